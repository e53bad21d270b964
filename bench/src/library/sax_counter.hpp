// Shared by the library's SAX modes: a handler that counts what the parse
// delivers (values and text in UTF-8 bytes, as every parse mode counts them). Include after the generated header that brings in the SAX headers.
#ifndef TARKELC_BENCH_SAX_COUNTER_HPP
#define TARKELC_BENCH_SAX_COUNTER_HPP

#include "harness.hpp"

namespace bench {

class SaxCounter : public tarkelc::DefaultHandler {
public:
    void startElement(const tarkelc::XMLCh* const, const tarkelc::XMLCh* const, const tarkelc::XMLCh* const,
                      const tarkelc::Attributes& attrs) override
    {
        ++c.elements;
        const tarkelc::XMLSize_t n = attrs.getLength();
        c.attributes += n;
        for (tarkelc::XMLSize_t i = 0; i < n; ++i)
            c.attrChars += tarkelc::UTF8Length::of(attrs.getValue(i));
    }
    void characters(const tarkelc::XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        c.chars += tarkelc::UTF8Length::of(chars, length);
    }
    void ignorableWhitespace(const tarkelc::XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        c.chars += tarkelc::UTF8Length::of(chars, length);
    }
    void startPrefixMapping(const tarkelc::XMLCh* const, const tarkelc::XMLCh* const) override { ++c.nsDecls; }

    Counts c;
};

} // namespace bench

#endif
