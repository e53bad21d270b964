// The library's SAX 2 reader with a handler that does what applications do
// with the events: the UTF-8 bytes of every attribute value and character run,
// through the library's own UTF8Length.
#include "harness.hpp"
#include "tarkelc_sax_headers.hpp"
#include "sax_support.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class Counter : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++c.elements;
        const XMLSize_t n = attrs.getLength();
        c.attributes += n;
        for (XMLSize_t i = 0; i < n; ++i)
            c.attrChars += UTF8Length::of(attrs.getValue(i));
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        c.chars += UTF8Length::of(chars, length);
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override
    {
        c.chars += UTF8Length::of(chars, length);
    }
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override { ++c.nsDecls; }

    Counts c;
};

Register<SaxMode<Counter>> reg("tarkelc-sax", Group::Parse, false);

} // namespace
} // namespace bench
