// The library's serializer writing a parsed tree as UTF-8 into memory.
#include "harness.hpp"
#include "tarkelc_serialize_headers.hpp"
#include "dom_support.hpp"

namespace bench {
namespace {

using namespace tarkelc;

// Writes an already parsed tree to a memory buffer as UTF-8. The tree, serializer and output
// object are built by the first prepare() and reused by later runs, while each run() gets its own
// target. That target lives until finish(), so counts() has to be called between run() and
// finish().
class SerializeMode : public Mode {
public:
    SerializeMode() { XMLPlatformUtils::Initialize(); }
    ~SerializeMode() override
    {
        // finish() still uses output_, so it comes before the releases, and all library objects go
        // before Terminate().
        finish();
        if (output_)
            output_->release();
        if (serializer_)
            serializer_->release();
        delete parser_;
        XMLPlatformUtils::Terminate();
    }

    void prepare(const Input& in) override
    {
        // Callers may prepare before each run; only the first call parses.
        if (parser_)
            return;
        parser_ = parseTree(in);
        DOMImplementation* impl = DOMImplementation::getImplementation();
        serializer_ = impl->createLSSerializer(XMLPlatformUtils::fgMemoryManager);
        output_ = impl->createLSOutput(XMLPlatformUtils::fgMemoryManager);
        output_->setEncoding(u"UTF-8");
    }

    void run(const Input&) override
    {
        target_ = new MemBufFormatTarget(1023, XMLPlatformUtils::fgMemoryManager);
        output_->setByteStream(target_);
        bool ok = false;
        try {
            ok = serializer_->write(parser_->getDocument(), output_);
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
        // write() can also report failure through its result, without an exception.
        if (!ok)
            throw ModeError("tarkelc: the serializer reported errors");
    }

    void finish() override
    {
        // Detach the target first, so that output_ does not keep a pointer to freed memory.
        if (output_)
            output_->setByteStream(nullptr);
        delete target_;
        target_ = nullptr;
    }

    // Parses the serialized bytes again and counts what they contain, which also fails if they are
    // not well-formed.
    Counts counts() override { return recount(target_->getRawBuffer(), target_->getLen()); }

private:
    TarkelDOMParser* parser_ = nullptr;
    DOMLSSerializer* serializer_ = nullptr;
    DOMLSOutput* output_ = nullptr;
    MemBufFormatTarget* target_ = nullptr;
};

Register<SerializeMode> reg("tarkelc-serialize", Group::Serialize, false);

} // namespace
} // namespace bench
