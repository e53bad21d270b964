// The library's SAX 2 reader validating against the document's DTD (the
// validation feature on, so every element is checked; the external subset
// is loaded from beside the document), reading the document in place from
// memory. A validity error fails the run: the documents are valid.
#include "harness.hpp"
#include "tarkelc_dtd_headers.hpp"
#include "sax_counter.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class ValidatingCounter : public SaxCounter {
public:
    void error(const SAXParseException& e) override { note(e); }
    void fatalError(const SAXParseException& e) override { note(e); }

    std::string firstError;

private:
    void note(const SAXParseException& e)
    {
        if (firstError.empty())
            firstError = narrow(e.getMessage()) + " at line " + std::to_string(e.getLineNumber());
    }
};

class DtdMode : public Mode {
public:
    DtdMode() { XMLPlatformUtils::Initialize(); }
    ~DtdMode() override
    {
        finish();
        XMLPlatformUtils::Terminate();
    }

    bool accepts(const Input& in) const override { return in.isUTF8; }
    void run(const Input& in) override
    {
        ValidatingCounter counter;
        reader_ = XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager, nullptr);
        reader_->setFeature(XMLUni::fgSAX2CoreValidation, true);
        reader_->setContentHandler(&counter);
        reader_->setErrorHandler(&counter);
        // The system id is the file's path, so that the DTD beside it is found.
        MemBufInputSource src(in.data, in.size, in.path.c_str(), false, XMLPlatformUtils::fgMemoryManager);
        src.setCopyBufToStream(false);
        try {
            reader_->parse(src);
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
        reader_->setContentHandler(nullptr);
        reader_->setErrorHandler(nullptr);
        if (!counter.firstError.empty())
            throw ModeError("tarkelc: " + counter.firstError);
        last_ = counter.c;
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

Register<DtdMode> reg("tarkelc-dtd", Group::Parse, false);

} // namespace
} // namespace bench
