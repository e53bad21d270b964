// What the scanners that read the DTD add to the scanner core: the DOCTYPE
// read into the document's DTD grammar (the internal subset and, when the
// external DTD is to be loaded or the document validated, the external
// one), the general entities declared there, expanded in content and
// attribute values, and around each start tag (as its StartTagHook)
// attribute values normalised by declared type, defaults added and, when
// validating, the element and its attributes checked; element content and
// ID references are checked as the document goes by.
//
// IGXMLScanner and DGXMLScanner each hold one and hand it these steps; the
// content loop, tags and text stay the core's.
#ifndef TARKELC_DTDSCANSTEPS_HPP
#define TARKELC_DTDSCANSTEPS_HPP

#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLRefInfo.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/internal/ExternalEntityResolver.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/validators/DTD/DTDValidator.hpp>

namespace tarkelc_3_1 {

class DTDGrammar;
class DTDElementDecl;
class DTDEntityDecl;
class DTDScanner;

class TARKELC_EXPORT DTDScanSteps : private StartTagHook {
public:
    // For the scanner that holds it; its validator becomes the scanner's
    // when the scanner has none.
    DTDScanSteps(XMLScanner& scanner, MemoryManager* manager);
    ~DTDScanSteps() override;

    NameIdPool<DTDEntityDecl>* getEntityDeclPool();
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const;
    // The grammar of the document being (or last) parsed.
    DTDGrammar* getDTDGrammar() const { return fDTDGrammar; }
    // The ID values of the document: declared by ID attributes, used by
    // IDREF and IDREFS ones.
    DTDValidator::IDRefTable* getIDRefList() const { return fIDRefList; }
    // The bound on entity amplification (on by default); its limits apply
    // from the next parse on.
    EntityExpansionGuard& getExpansionGuard() { return fExpansionGuard; }
    // What external entities and DTDs may be read: regular files only
    // unless the application's entity handler hands the stream in, and in
    // untrusted mode only files under the allowed roots.
    ExternalEntityResolver& getExternalEntityResolver() { return fResolver; }

    // The scanner's steps.
    void scanDocument(const InputSource& src);
    void scanReset(const InputSource& src);
    void scanDocTypeDecl();
    XMLScanner::EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                                           bool& escaped);

private:
    DTDScanSteps(const DTDScanSteps&) = delete;
    DTDScanSteps& operator=(const DTDScanSteps&) = delete;

    // Around each start tag once the DTD declares attributes or the
    // document is validated: values normalised by their declared type,
    // defaults added, and, when validating, the element and its attributes
    // checked against their declarations.
    bool acceptsPlainTag(const XMLElementDecl& elemDecl) override;
    void attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index) override;
    void tagEnd(const XMLElementDecl& elemDecl, const RefVectorOf<XMLAttr>& attrs,
                XMLSize_t attCount, bool isEmpty, StartTagAttrs& more) override;
    // The grammar's declaration for the tag's element (null when none).
    DTDElementDecl* declFor(const XMLElementDecl& elemDecl);

    // Stands between the scanner and the application's document handler
    // while a document is validated: element content is judged at each end
    // tag, character data by the element's content model (white space in
    // element content goes on as ignorable), and ID references at the end.
    class ContentChecker : public XMLDocumentHandler {
    public:
        explicit ContentChecker(DTDScanSteps& steps);
        ~ContentChecker() override;
        void reset(XMLDocumentHandler* target);
        XMLDocumentHandler* target() const { return fTarget; }

        void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdataSection) override;
        void docComment(const XMLCh* comment) override;
        void docPI(const XMLCh* target, const XMLCh* data) override;
        void endDocument() override;
        void endElement(const XMLElementDecl& elemDecl, unsigned int uriId, bool isRoot,
                        const XMLCh* prefixName) override;
        void endEntityReference(const XMLEntityDecl& entDecl) override;
        void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdataSection) override;
        void resetDocument() override;
        void startDocument() override;
        void startElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                          const XMLCh* prefixName, const RefVectorOf<XMLAttr>& attrList,
                          XMLSize_t attrCount, bool isEmpty, bool isRoot) override;
        void startEntityReference(const XMLEntityDecl& entDecl) override;
        void XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr,
                     const XMLCh* standaloneStr, const XMLCh* actualEncodingStr) override;

    private:
        struct Level {
            DTDElementDecl* decl;
            XMLSize_t firstChild;
            // Its element content held white space from a reference.
            bool escapedSpaces;
        };
        void checkEnd();
        // A comment, PI or entity reference in the current element, which
        // an EMPTY element may not hold.
        void checkNotEmpty();

        DTDScanSteps& fSteps;
        XMLDocumentHandler* fTarget = nullptr;
        ValueVectorOf<Level> fLevels;
        ValueVectorOf<QName*> fChildren;
    };

    // Validation of start tags and content from here on.
    void startChecking();
    // The document handler again, once the checker is no longer needed.
    void restoreDocHandler();

    void commonInit();
    // The grammar under "[dtd]" in the grammar resolver, made there (or, with
    // no resolver, here) on first need and reset for each parse.
    void resetDTDGrammar();
    // Reads the external subset named by the DOCTYPE.
    void scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* sysId, const XMLCh* pubId);

    XMLScanner& fScanner;
    MemoryManager* fMemoryManager;
    DTDGrammar* fDTDGrammar;
    bool fOwnsDTDGrammar;
    DTDValidator* fDTDValidator;
    DTDValidator::IDRefTable* fIDRefList;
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
    ContentChecker fChecker;
    // The parameter entities of the document's DTD, for the whole parse.
    NameIdPool<DTDEntityDecl>* fPEntityDeclPool = nullptr;
};

} // namespace tarkelc_3_1

#endif
