// The library's SAX 2 reader with a handler that counts only the calls:
// elements, attributes, declarations and text callbacks.
#include "harness.hpp"
#include "tarkelc_sax_calls_headers.hpp"
#include "sax_support.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class CallCounter : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++c.elements;
        c.attributes += attrs.getLength();
    }
    void characters(const XMLCh* const, const XMLSize_t) override { ++c.chars; }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override { ++c.chars; }
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override { ++c.nsDecls; }

    Counts c;
};

Register<SaxMode<CallCounter>> reg("tarkelc-sax-calls", Group::Parse, false);

} // namespace
} // namespace bench
