// The library's DOM-building parser; the tree is freed outside the timing.
#include "harness.hpp"
#include "tarkelc_dom_headers.hpp"
#include "dom_support.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class DomMode : public Mode {
public:
    DomMode() { XMLPlatformUtils::Initialize(); }
    ~DomMode() override
    {
        finish();
        XMLPlatformUtils::Terminate();
    }
    void run(const Input& in) override { parser_ = parseTree(in); }
    void finish() override
    {
        delete parser_;   // and with it the document it owns
        parser_ = nullptr;
    }
    Counts counts() override { return walkTree(parser_->getDocument()); }

private:
    TarkelDOMParser* parser_ = nullptr;
};

Register<DomMode> reg("tarkelc-dom", Group::Parse, true);

} // namespace
} // namespace bench
