// Shared by the library's SAX 2 modes: the reader with its default settings
// (namespaces on, no validation) reading the document in place from memory,
// with the handler the mode gives. Include after the generated header that
// brings in the reader's headers.
#ifndef TARKELC_BENCH_SAX_SUPPORT_HPP
#define TARKELC_BENCH_SAX_SUPPORT_HPP

#include "harness.hpp"

namespace bench {

// Handler: a DefaultHandler with a Counts member c.
template <class Handler>
class SaxMode : public Mode {
public:
    SaxMode() { tarkelc::XMLPlatformUtils::Initialize(); }
    ~SaxMode() override
    {
        finish();
        tarkelc::XMLPlatformUtils::Terminate();
    }

    void run(const Input& in) override
    {
        using namespace tarkelc;
        Handler counter;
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
    tarkelc::SAX2XMLReader* reader_ = nullptr;
    Counts last_;
};

} // namespace bench

#endif
