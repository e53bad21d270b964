// Reads the internal and external subsets of a document type declaration
// into a DTD grammar, through the owning scanner's reader manager. Every
// declaration, comment, processing instruction and text declaration goes to
// the DocTypeHandler as it is parsed; the validity constraints that can be
// judged from the DTD alone are reported while reading.
//
// Nesting never costs C++ stack per level: parameter entities, INCLUDE
// sections and parenthesised groups of content models are followed with
// explicit stacks.
#ifndef TARKELC_DTDSCANNER_HPP
#define TARKELC_DTDSCANNER_HPP

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/XMLBufferMgr.hpp>
#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLValidityCodes.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>

namespace tarkelc_3_1 {

class ContentSpecNode;
class EntityExpansionGuard;
class DocTypeHandler;
class ReaderMgr;
class XMLScanner;

class TARKELC_EXPORT DTDScanner : public XMemory {
public:
    enum EntityExpRes {
        EntityExp_Failed = 0,
        EntityExp_Pushed = 1,
        EntityExp_Returned = 2
    };

    enum IDTypes {
        IDType_Public = 0,
        IDType_External = 1,
        IDType_Either = 2
    };

    // The grammar and handler are not owned; everything stored in the grammar
    // comes from grammarPoolMemoryManager.
    DTDScanner(DTDGrammar* dtdGrammar, DocTypeHandler* docTypeHandler,
               MemoryManager* grammarPoolMemoryManager, MemoryManager* manager);
    ~DTDScanner();

    // Must be called before scanning.
    void setScannerInfo(XMLScanner* owningScanner, ReaderMgr* readerMgr, XMLBufferMgr* bufMgr);
    // Charged for every entity the DTD expands (not owned; null for none).
    void setExpansionGuard(EntityExpansionGuard* guard) { fExpansionGuard = guard; }
    DocTypeHandler* getDocTypeHandler() { return fDocTypeHandler; }
    void setDocTypeHandler(DocTypeHandler* handler) { fDocTypeHandler = handler; }

    // After the '[' of the DOCTYPE. False when the input ended inside the
    // subset or a '>' came where markup was expected.
    bool scanInternalSubset();
    // The external subset (false, true), or the body of an external
    // parameter entity referenced between declarations (false, false). An
    // INCLUDE section (true, false) runs to its "]]>".
    void scanExtSubsetDecl(bool inIncludeSect, bool isDTD);

    // An external id; the DOCTYPE's is read with IDType_External.
    bool scanId(XMLBuffer& pubIdToFill, XMLBuffer& sysIdToFill, IDTypes whatKind);

    // Parameter entities declared so far.
    NameIdPool<DTDEntityDecl>* getPEntityDeclPool() { return fPEntityDeclPool; }
    // Keeps the parameter entities in a pool that outlives this scanner (not
    // owned): readers over them may still be open when it is deleted.
    void usePEntityDeclPool(NameIdPool<DTDEntityDecl>* pool);

private:
    DTDScanner(const DTDScanner&) = delete;
    DTDScanner& operator=(const DTDScanner&) = delete;

    // What one step of the subset loop found.
    enum MarkupResult {
        Markup_Done = 0,
        Markup_Include = 1 // an INCLUDE section was opened
    };

    bool isReadingExternalEntity() const;
    bool validating() const;
    void emitValidity(XMLValid::Codes code, const XMLCh* text1 = nullptr,
                      const XMLCh* text2 = nullptr, const XMLCh* text3 = nullptr);
    void emitCharError(XMLErrs::Codes code, XMLCh ch, const XMLCh* text0 = nullptr);

    bool checkForPERef(bool inLiteral, bool inMarkup);
    bool expandPERef(bool scanExternal, bool inLiteral, bool inMarkup, bool throwEndOfEntity);
    bool requireSpace();
    // White space and then the name a declaration starts with; on failure
    // the rest of the declaration is skipped.
    bool scanDeclName(XMLBuffer& toFill, XMLErrs::Codes missingCode);
    // A reader for an external entity; RuntimeException when none can be
    // made. The input source goes to srcOut.
    XMLReader* createExternalReader(const DTDEntityDecl& decl, XMLReader::RefFrom refFrom,
                                    XMLReader::Types type, Janitor<InputSource>& srcOut);

    // Where a subset loop stands when an entity ends under it.
    struct SubsetState {
        bool inMarkup;
        bool inSpaces;
        bool openedInclude;
        XMLBuffer* spaces;
    };

    bool scanCommonSubsetItem(XMLCh nextCh, bool parseTextDecl, SubsetState& state);
    void endOfEntityInSubset(SubsetState& state);
    bool endedEntityHere(XMLCh& nextCh, XMLSize_t* const readerNum = nullptr);
    MarkupResult scanMarkupDecl(bool parseTextDecl);
    void scanSubsetLoop(bool inIncludeSect, bool parseTextDecl);
    void skipIgnoredSection();

    void scanElementDecl();
    bool scanContentSpec(DTDElementDecl& toFill);
    bool scanMixed(DTDElementDecl& toFill);
    ContentSpecNode* scanChildren(const DTDElementDecl& elemDecl, XMLBuffer& bufToUse);
    ContentSpecNode* makeLeaf(const XMLCh* name, XMLBuffer& bufToUse);
    DTDElementDecl* findOrMakeElement(const XMLCh* name, XMLElementDecl::CreateReasons reason);

    void scanAttListDecl();
    DTDAttDef* scanAttDef(DTDElementDecl& parentElem, XMLBuffer& bufToUse);
    bool scanEnumeration(const DTDAttDef& attDef, XMLBuffer& toFill, bool notation);
    bool scanAttValue(const XMLCh* attrName, XMLBuffer& toFill, XMLAttDef::AttTypes type);
    EntityExpRes scanEntityRef(XMLCh& firstCh, XMLCh& secondCh, bool& escaped);
    bool scanCharRef(XMLCh& first, XMLCh& second);

    void scanEntityDecl();
    bool scanEntityDef(DTDEntityDecl& decl, bool isPEDecl);
    bool scanEntityLiteral(XMLBuffer& toFill);
    bool scanPublicLiteral(XMLBuffer& toFill);
    bool scanSystemLiteral(XMLBuffer& toFill);
    bool scanIdLiteral(XMLBuffer& toFill, bool publicId);

    void scanNotationDecl();
    void scanTextDecl();
    void scanTextDeclParts();
    void scanPI();
    void scanComment();

    // The system id of the innermost external entity, as a base URI.
    const XMLCh* lastExtEntitySystemId() const;
    void checkChar(XMLCh ch, bool& gotLeadingSurrogate, XMLErrs::Codes invalidCode,
                   const XMLCh* valueText = nullptr);

    MemoryManager* fMemoryManager;
    MemoryManager* fGrammarPoolMemoryManager;
    DocTypeHandler* fDocTypeHandler;
    DTDAttDef* fDumAttDef;
    DTDElementDecl* fDumElemDecl;
    DTDEntityDecl* fDumEntityDecl;
    bool fInternalSubset;
    XMLSize_t fNextAttrId;
    DTDGrammar* fDTDGrammar;
    XMLBufferMgr* fBufMgr;
    ReaderMgr* fReaderMgr;
    XMLScanner* fScanner;
    NameIdPool<DTDEntityDecl>* fPEntityDeclPool;
    bool fOwnsPEntityDeclPool = true;
    unsigned int fEmptyNamespaceId;
    XMLSize_t fDocTypeReaderId;
    EntityExpansionGuard* fExpansionGuard;
    // Charges a pushed entity to the guard, if any.
    void chargeExpansion(const DTDEntityDecl& decl);
};

} // namespace tarkelc_3_1

#endif
