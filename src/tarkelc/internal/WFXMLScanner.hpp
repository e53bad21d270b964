// The well-formedness scanner: checks well-formedness and namespaces only.
// It never validates or loads grammars, skips the DOCTYPE without reading it
// and knows no entities but the five predefined ones and character
// references. It is the fastest scanner, and its content loop is the hot
// path of every parse that uses it.
#ifndef TARKELC_WFXMLSCANNER_HPP
#define TARKELC_WFXMLSCANNER_HPP

#include <tarkelc/internal/StartTagScanner.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/ValueHashTableOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>

namespace tarkelc_3_1 {

class XMLElementDecl;

class TARKELC_EXPORT WFXMLScanner : public XMLScanner {
public:
    WFXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    WFXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                 XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                 XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~WFXMLScanner() override;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanDocument;
    using XMLScanner::scanReset;

    Grammar::GrammarType getCurrentGrammarType() const override { return Grammar::UnKnown; }
    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override { return nullptr; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override { return nullptr; }
    void scanDocument(const InputSource& src) override;
    bool scanNext(XMLPScanToken& toFill) override;
    Grammar* loadGrammar(const InputSource& src, short grammarType, bool toCache = false) override;

protected:
    void scanReset(const InputSource& src) override;
    void scanCDSection() override;
    void scanCharData(XMLBuffer& toToUse) override;
    EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                               bool& escaped) override;
    void scanDocTypeDecl() override;
    void sendCharData(XMLBuffer& toSend) override;
    InputSource* resolveSystemId(const XMLCh* sysId, const XMLCh* pubId) override;

private:
    WFXMLScanner(const WFXMLScanner&) = delete;
    WFXMLScanner& operator=(const WFXMLScanner&) = delete;

    void commonInit();
    void cleanUp();

    bool scanContent();
    // One markup construct after senseNextToken; gotData turns false when
    // the root element closed.
    void scanMarkup(XMLTokens curToken, bool& gotData);
    // The start tags, read by the start-tag scanner.
    bool scanStartTag(bool& gotData);
    bool scanStartTagNS(bool& gotData);
    void scanEndTag(bool& gotData);
    // The end tag of the open element that binds no prefix when its name
    // and '>' follow in the buffer of its start tag's entity; false, with
    // nothing done, otherwise.
    bool scanPlainEndTag(bool& gotData);
    // The rest of scanCharData, after the run that toUse holds.
    void scanCharDataOn(XMLBuffer& toUse);

    // Text content for a handler that merges character chunks: a run of
    // text and references from one reader buffer is gathered here (room
    // for a whole buffer, made on first use) and handed on in one call.
    bool scanMergedCharData(XMLBuffer& toUse, XMLReader& reader);
    XMLCh* fTextRun = nullptr;

    ValueHashTableOf<XMLCh>* fEntityTable;
    // endDocument went out in this progressive parse.
    bool fDocumentEnded = false;
    // The warning that validation is not available came in this parse.
    bool fValidationWarned = false;
    // The table holds the five predefined entities.
    bool fPredefinedEntities;
    // References to the predefined entities may be taken in place: they
    // are known, and no security manager counts them.
    bool plainEntityRefs() const { return fPredefinedEntities && !fSecurityManager; }
};

} // namespace tarkelc_3_1

#endif
