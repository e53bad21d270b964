// The library's SAX 2 reader with its default settings (namespaces on,
// no validation), reading the document in place from memory.
#include "harness.hpp"
#include "tarkelc_sax_headers.hpp"
#include "sax_counter.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class SaxMode : public Mode {
public:
    SaxMode() { XMLPlatformUtils::Initialize(); }
    ~SaxMode() override
    {
        finish();
        XMLPlatformUtils::Terminate();
    }

    void run(const Input& in) override
    {
        SaxCounter counter;
        reader_ = XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager, nullptr);
        reader_->setContentHandler(&counter);
        reader_->setErrorHandler(&counter);
        MemBufInputSource src(in.data, in.size, "bench.xml", false, XMLPlatformUtils::fgMemoryManager);
        src.setCopyBufToStream(false);
        try {
            reader_->parse(src);
        } catch (const SAXParseException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()) + " at line " +
                            std::to_string(e.getLineNumber()));
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
        last_ = counter.c;
        // The handlers live on this stack frame only.
        reader_->setContentHandler(nullptr);
        reader_->setErrorHandler(nullptr);
    }
    void finish() override
    {
        delete reader_;
        reader_ = nullptr;
    }
    Counts counts() override { return last_; }

private:
    SAX2XMLReader* reader_ = nullptr;
    Counts last_;
};

Register<SaxMode> reg("tarkelc-sax", Group::Parse, false);

} // namespace
} // namespace bench
