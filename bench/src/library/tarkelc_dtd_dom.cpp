// The library's DOM parser validating against the document's DTD (every
// element), reading the document in place from memory; entity references
// are expanded in place (no entity-reference nodes), as libxml2-dtd's tree
// has them. The tree is freed outside the timing. A validity error fails
// the run: the documents are valid.
#include "harness.hpp"
#include "tarkelc_dtd_dom_headers.hpp"
#include "dom_support.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class FirstError : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { note(e); }
    void fatalError(const SAXParseException& e) override { note(e); }
    void resetErrors() override {}

    std::string first;

private:
    void note(const SAXParseException& e)
    {
        if (first.empty())
            first = narrow(e.getMessage()) + " at line " + std::to_string(e.getLineNumber());
    }
};

class DtdDomMode : public Mode {
public:
    DtdDomMode() { XMLPlatformUtils::Initialize(); }
    ~DtdDomMode() override
    {
        finish();
        XMLPlatformUtils::Terminate();
    }
    bool accepts(const Input& in) const override { return in.isUTF8; }
    void run(const Input& in) override
    {
        FirstError errors;
        parser_ = new TarkelDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, nullptr);
        parser_->setDoNamespaces(true);
        parser_->setValidationScheme(TarkelDOMParser::ValAlways);
        parser_->setCreateEntityReferenceNodes(false);
        parser_->setErrorHandler(&errors);
        // The system id is the file's path, so that the DTD beside it is found.
        MemBufInputSource src(in.data, in.size, in.path.c_str(), false, XMLPlatformUtils::fgMemoryManager);
        src.setCopyBufToStream(false);
        try {
            parser_->parse(src);
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
        parser_->setErrorHandler(nullptr);
        if (!errors.first.empty())
            throw ModeError("tarkelc: " + errors.first);
        if (!parser_->getDocument() || !parser_->getDocument()->getDocumentElement())
            throw ModeError("tarkelc: the parse gave no document element");
    }
    void finish() override
    {
        delete parser_;
        parser_ = nullptr;
    }
    Counts counts() override { return walkTree(parser_->getDocument()); }

private:
    TarkelDOMParser* parser_ = nullptr;
};

Register<DtdDomMode> reg("tarkelc-dtd-dom", Group::Parse, true);

} // namespace
} // namespace bench
