// Marks a DOM parser's parse in progress for the guard's lifetime: made at
// the start of a parse (refused, with IOException, while another is in
// progress, and before the platform is initialized), it ends the building
// of the document however the parse ends.
#ifndef TARKELC_DOMPARSERPARSEGUARD_HPP
#define TARKELC_DOMPARSERPARSEGUARD_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class AbstractDOMParser;

class DOMParserParseGuard {
public:
    explicit DOMParserParseGuard(AbstractDOMParser& parser);
    ~DOMParserParseGuard();

private:
    DOMParserParseGuard(const DOMParserParseGuard&) = delete;
    DOMParserParseGuard& operator=(const DOMParserParseGuard&) = delete;
    AbstractDOMParser& fParser;
};

} // namespace tarkelc_3_1

#endif
