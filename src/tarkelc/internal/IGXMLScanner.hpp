// The integrated scanner: everything the well-formedness scanner does, plus
// the document type declaration. It reads the internal subset and, when the
// external DTD is to be loaded or the document validated, the external
// subset, into the document's DTD grammar, and expands the general entities
// declared there in content and attribute values.
//
// Its content loop and start tags are the well-formedness scanner's; the
// DTD-specific steps are the overrides below.
#ifndef TARKELC_IGXMLSCANNER_HPP
#define TARKELC_IGXMLSCANNER_HPP

#include <tarkelc/framework/XMLRefInfo.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/internal/ExternalEntityResolver.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>

namespace tarkelc_3_1 {

class DTDGrammar;
class DTDElementDecl;
class DTDEntityDecl;
class DTDScanner;
class DTDValidator;

class TARKELC_EXPORT IGXMLScanner : public WFXMLScanner, private StartTagHook {
public:
    IGXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    IGXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                 XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                 XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~IGXMLScanner() override;

    Grammar::GrammarType getCurrentGrammarType() const override { return Grammar::DTDGrammarType; }
    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override;
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override;

    // The grammar of the document being (or last) parsed.
    DTDGrammar* getDTDGrammar() const { return fDTDGrammar; }
    // The ID values of the document: declared by ID attributes, used by
    // IDREF and IDREFS ones.
    RefHashTableOf<XMLRefInfo>* getIDRefList() const { return fIDRefList; }
    // The bound on entity amplification (on by default); its limits apply
    // from the next parse on.
    EntityExpansionGuard& getExpansionGuard() { return fExpansionGuard; }
    // What external entities and DTDs may be read: regular files only
    // unless the application's entity handler hands the stream in, and in
    // untrusted mode only files under the allowed roots.
    ExternalEntityResolver& getExternalEntityResolver() { return fResolver; }

protected:
    void scanReset(const InputSource& src) override;
    EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                               bool& escaped) override;
    void scanDocTypeDecl() override;

private:
    // Around each start tag once the DTD declares attributes or the
    // document is validated: values normalised by their declared type,
    // defaults added, and, when validating, the element and its attributes
    // checked against their declarations.
    bool acceptsPlainTag(const XMLElementDecl& elemDecl) override;
    void attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index) override;
    XMLSize_t tagEnd(const XMLElementDecl& elemDecl, RefVectorOf<XMLAttr>& attrs,
                     XMLSize_t attCount, bool isEmpty) override;
    // The grammar's declaration for the tag's element (null when none).
    DTDElementDecl* declFor(const XMLElementDecl& elemDecl);

    IGXMLScanner(const IGXMLScanner&) = delete;
    IGXMLScanner& operator=(const IGXMLScanner&) = delete;

    void commonInit();
    // The grammar under "[dtd]" in the grammar resolver, made there (or, with
    // no resolver, here) on first need and reset for each parse.
    void resetDTDGrammar();
    // Reads the external subset named by the DOCTYPE.
    void scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* sysId, const XMLCh* pubId);

    DTDGrammar* fDTDGrammar;
    bool fOwnsDTDGrammar;
    DTDValidator* fDTDValidator;
    RefHashTableOf<XMLRefInfo>* fIDRefList;
    // The entity the external subset's reader is pushed under.
    DTDEntityDecl* fExtSubsetEntity;
    EntityExpansionGuard fExpansionGuard;
    ExternalEntityResolver fResolver;
    // The tag the hook is working on: its carrier, its declaration and the
    // definitions its written attributes matched.
    const XMLElementDecl* fHookTag = nullptr;
    DTDElementDecl* fHookDecl = nullptr;
    ValueVectorOf<const XMLAttDef*>* fSeenDefs = nullptr;
    XMLBuffer fNormBuf;
    // Records of defaulted attributes for lists that do not own theirs.
    RefVectorOf<XMLAttr>* fDefaultAttrs = nullptr;
    XMLSize_t fDefaultsUsed = 0;
};

} // namespace tarkelc_3_1

#endif
