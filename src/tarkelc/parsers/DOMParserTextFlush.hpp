// Gives a DOM parser's pending text to its node when a scanner call returns
// or throws, so that the application always sees whole text nodes. During
// unwinding a failure to copy does not end the program: the node keeps the
// text it had.
#ifndef TARKELC_DOMPARSERTEXTFLUSH_HPP
#define TARKELC_DOMPARSERTEXTFLUSH_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class AbstractDOMParser;

class DOMParserTextFlush {
public:
    explicit DOMParserTextFlush(AbstractDOMParser& parser);
    ~DOMParserTextFlush() noexcept(false);

private:
    DOMParserTextFlush(const DOMParserTextFlush&) = delete;
    DOMParserTextFlush& operator=(const DOMParserTextFlush&) = delete;
    AbstractDOMParser& fParser;
    const int fUncaught;
};

} // namespace tarkelc_3_1

#endif
