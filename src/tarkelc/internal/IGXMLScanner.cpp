#include <tarkelc/internal/IGXMLScanner.hpp>

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>
#include <tarkelc/validators/DTD/DTDScanner.hpp>
#include <tarkelc/validators/DTD/DTDValidator.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kDTDGrammarKey[] = u"[dtd]";
const XMLCh kExtSubsetEntityName[] = u"DTD";
} // namespace

IGXMLScanner::IGXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : IGXMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager)
{
}

IGXMLScanner::IGXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                           XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                           XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : WFXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                   grammarResolver, manager)
    , fDTDGrammar(nullptr)
    , fOwnsDTDGrammar(false)
    , fDTDValidator(nullptr)
    , fIDRefList(nullptr)
    , fExtSubsetEntity(nullptr)
    , fResolver(manager)
    , fNormBuf(1023, manager)
    , fChecker(*this)
{
    try {
        commonInit();
    } catch (...) {
        delete fDTDValidator;
        delete fIDRefList;
        delete fSeenDefs;
        delete fPEntityDeclPool;
        throw;
    }
}

IGXMLScanner::~IGXMLScanner()
{
    restoreDocHandler();
    // The base deletes a validator only when it came from the user.
    if (fValidator == fDTDValidator && !fValidatorFromUser)
        fValidator = nullptr;
    delete fDTDValidator;
    delete fIDRefList;
    delete fSeenDefs;
    delete fExtSubsetEntity;
    // After the readers over its entities.
    fReaderMgr.reset();
    delete fPEntityDeclPool;
    if (fOwnsDTDGrammar)
        delete fDTDGrammar;
}

void IGXMLScanner::commonInit()
{
    fIDRefList = new (fMemoryManager) DTDValidator::IDRefTable(109, true, fMemoryManager);
    fSeenDefs = new (fMemoryManager) ValueVectorOf<const XMLAttDef*>(16, fMemoryManager);
    fPEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
    fDTDValidator = new (fMemoryManager) DTDValidator(fErrorReporter, fMemoryManager);
    fDTDValidator->setScannerInfo(this, &fReaderMgr, &fBufMgr);
    fDTDValidator->setIDRefList(fIDRefList);
    if (!fValidator)
        fValidator = fDTDValidator;
}

const XMLCh* IGXMLScanner::getName() const
{
    return XMLUni::fgIGXMLScanner;
}

NameIdPool<DTDEntityDecl>* IGXMLScanner::getEntityDeclPool()
{
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

const NameIdPool<DTDEntityDecl>* IGXMLScanner::getEntityDeclPool() const
{
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

void IGXMLScanner::resetDTDGrammar()
{
    if (!fDTDGrammar && fGrammarResolver) {
        Grammar* found = fGrammarResolver->getGrammar(kDTDGrammarKey);
        if (found && found->getGrammarType() == Grammar::DTDGrammarType)
            fDTDGrammar = static_cast<DTDGrammar*>(found);
    }
    if (!fDTDGrammar) {
        fDTDGrammar = new (fGrammarPoolMemoryManager) DTDGrammar(fGrammarPoolMemoryManager);
        if (fGrammarResolver) {
            fGrammarResolver->putGrammar(fDTDGrammar);
        } else {
            fOwnsDTDGrammar = true;
        }
    } else {
        fDTDGrammar->reset();
    }
}

void IGXMLScanner::restoreDocHandler()
{
    if (fDocHandler == &fChecker)
        fDocHandler = fChecker.target();
}

void IGXMLScanner::scanDocument(const InputSource& src)
{
    struct Restore {
        IGXMLScanner& scanner;
        ~Restore() { scanner.restoreDocHandler(); }
    } restore{ *this };
    WFXMLScanner::scanDocument(src);
}

void IGXMLScanner::scanReset(const InputSource& src)
{
    restoreDocHandler();
    // No reader over an entity of the last parse is left when its
    // declarations go.
    fReaderMgr.reset();
    resetDTDGrammar();
    fGrammar = fDTDGrammar;
    fRootGrammar = nullptr;
    if (fValidator == fDTDValidator || fValidator->handlesDTD())
        fValidator->setGrammar(fDTDGrammar);
    fDTDValidator->setErrorReporter(fErrorReporter);
    fDTDValidator->reset();
    fDTDValidator->clearIDRefs();
    fValidate = fValScheme == ValAlways;
    delete fExtSubsetEntity;
    fExtSubsetEntity = nullptr;
    fExpansionGuard.reset();
    setStartTagHook(nullptr);
    fPEntityDeclPool->removeAll();
    fHookTag = nullptr;
    fHookDecl = nullptr;

    WFXMLScanner::scanReset(src);

    // External entities are resolved through the checks of the resolver,
    // which asks the application's handler first.
    fResolver.setApplicationHandler(fEntityHandler);
    fResolver.setDisableDefaultEntityResolution(fDisableDefaultEntityResolution);
    fResolver.setStandardUriConformant(fStandardUriConformant);
    fResolver.setUntrusted(fUntrustedInput);
    fResolver.clearAllowedRoots();
    if (fAllowedRoots) {
        // One root per line.
        XMLBuffer root(256, fMemoryManager);
        for (const XMLCh* p = fAllowedRoots;; ++p) {
            if (*p && *p != u'\n') {
                root.append(*p);
                continue;
            }
            if (!root.isEmpty())
                fResolver.addAllowedRoot(root.getRawBuffer());
            root.reset();
            if (!*p)
                break;
        }
    }
    // Untrusted input keeps the guard on whatever the feature says.
    fExpansionGuard.setEnabled(fEntityAmplificationLimit || fUntrustedInput);
    fExpansionGuard.setLimits(fEntityAmplificationFactor, fEntityAmplificationAllowance);
    fReaderMgr.setEntityHandler(&fResolver);

    // Validating from the start: a document without a DOCTYPE has no
    // declarations, which its elements are told.
    if (fValidate && fValidator)
        startChecking();
}

// ---------------------------------------------------------------------------
//  The DOCTYPE
// ---------------------------------------------------------------------------
void IGXMLScanner::scanDocTypeDecl()
{
    if (fDocTypeHandler)
        fDocTypeHandler->resetDocType();

    if (!fReaderMgr.skipPastSpaces()) {
        emitError(XMLErrs::WhitespaceExpected);
        fReaderMgr.skipPastChar(u'>');
        return;
    }

    XMLBufBid bbRootName(&fBufMgr);
    XMLBuffer& rootName = bbRootName.getBuffer();
    bool gotName;
    if (fDoNamespaces) {
        int colonPosition = -1;
        gotName = fReaderMgr.getQName(rootName, colonPosition);
    } else {
        gotName = fReaderMgr.getName(rootName);
    }
    if (!gotName) {
        if (rootName.isEmpty())
            emitError(XMLErrs::ExpectedRootElementInDOCTYPEDeclaration);
        else
            emitError(XMLErrs::InvalidRootElementInDOCTYPEDeclaration, rootName.getRawBuffer());
        fReaderMgr.skipPastChar(u'>');
        return;
    }
    setRootElemName(rootName.getRawBuffer());

    const unsigned int emptyNamespaceId = fDoNamespaces ? fEmptyNamespaceId : 0;
    DTDElementDecl* rootDecl = static_cast<DTDElementDecl*>(
        fDTDGrammar->getElemDecl(emptyNamespaceId, nullptr, rootName.getRawBuffer(), 0));
    if (!rootDecl) {
        rootDecl = new (fGrammarPoolMemoryManager) DTDElementDecl(
            rootName.getRawBuffer(), emptyNamespaceId, DTDElementDecl::Any,
            fGrammarPoolMemoryManager);
        rootDecl->setCreateReason(XMLElementDecl::AsRootElem);
        rootDecl->setExternalElemDeclaration(true);
        fDTDGrammar->putElemDecl(rootDecl);
    }

    fReaderMgr.skipPastSpaces();
    if (fReaderMgr.skippedChar(u'>')) {
        if (fDocTypeHandler)
            fDocTypeHandler->doctypeDecl(*rootDecl, nullptr, nullptr, false, false);
        return;
    }

    if (fValScheme == ValAuto && fValidator)
        fValidate = true;

    DTDScanner dtdScanner(fDTDGrammar, fDocTypeHandler, fGrammarPoolMemoryManager, fMemoryManager);
    dtdScanner.setScannerInfo(this, &fReaderMgr, &fBufMgr);
    dtdScanner.setExpansionGuard(&fExpansionGuard);
    dtdScanner.usePEntityDeclPool(fPEntityDeclPool);

    XMLBufBid bbPubId(&fBufMgr);
    XMLBufBid bbSysId(&fBufMgr);
    const XMLCh* pubId = nullptr;
    const XMLCh* sysId = nullptr;
    bool hasExtSubset = false;
    if (!fReaderMgr.lookingAtChar(u'[')) {
        hasExtSubset = true;
        fHasNoDTD = false;
        if (!dtdScanner.scanId(bbPubId.getBuffer(), bbSysId.getBuffer(),
                               DTDScanner::IDType_External)) {
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        if (!bbPubId.isEmpty())
            pubId = bbPubId.getRawBuffer();
        if (!bbSysId.isEmpty())
            sysId = bbSysId.getRawBuffer();
        fReaderMgr.skipPastSpaces();
    }
    const bool hasIntSubset = fReaderMgr.lookingAtChar(u'[');

    if (fDocTypeHandler)
        fDocTypeHandler->doctypeDecl(*rootDecl, pubId, sysId, hasIntSubset, hasExtSubset);

    if (hasIntSubset) {
        fReaderMgr.getNextChar();
        checkInternalDTD(hasExtSubset, sysId, pubId);
        const XMLSize_t docReader = fReaderMgr.getCurrentReaderNum();
        if (!dtdScanner.scanInternalSubset()) {
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        if (fReaderMgr.getCurrentReaderNum() != docReader) {
            emitError(XMLErrs::ParameterEntityPropagatedOutOfInternal);
            fReaderMgr.cleanStackBackTo(docReader);
        }
        fReaderMgr.skipPastSpaces();
    }

    if (!fReaderMgr.skippedChar(u'>')) {
        if (fReaderMgr.peekString(u"]>")) {
            emitError(XMLErrs::UnmatchedCharacterDetected);
            fReaderMgr.skipPastChar(u'>');
        } else {
            emitError(XMLErrs::UnterminatedDOCTYPEDeclaration);
            fReaderMgr.skipPastChar(u'>');
        }
    }

    if (hasExtSubset && (fLoadExternalDTD || fValidate))
        scanExternalSubset(dtdScanner, sysId, pubId);

    // Start tags need the hook once attributes are declared or the document
    // is validated; without either they keep the plain path.
    bool attributesDeclared = false;
    NameIdPoolEnumerator<DTDElementDecl> elems = fDTDGrammar->getElemEnumerator();
    while (!attributesDeclared && elems.hasMoreElements())
        attributesDeclared = elems.nextElement().hasAttDefs();
    if (attributesDeclared)
        setStartTagHook(this);
    if (fValidate && fValidator)
        startChecking();
}

void IGXMLScanner::startChecking()
{
    setStartTagHook(this);
    if (fDocHandler != &fChecker) {
        fChecker.reset(fDocHandler);
        fDocHandler = &fChecker;
    }
}

// ---------------------------------------------------------------------------
//  Element content
// ---------------------------------------------------------------------------
IGXMLScanner::ContentChecker::ContentChecker(IGXMLScanner& scanner)
    : fScanner(scanner)
    , fLevels(16, scanner.fMemoryManager)
    , fChildren(64, scanner.fMemoryManager)
{
}

IGXMLScanner::ContentChecker::~ContentChecker() {}

void IGXMLScanner::ContentChecker::reset(XMLDocumentHandler* target)
{
    fTarget = target;
    fLevels.removeAllElements();
    fChildren.removeAllElements();
}

void IGXMLScanner::ContentChecker::startElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                                                const XMLCh* prefixName,
                                                const RefVectorOf<XMLAttr>& attrList,
                                                XMLSize_t attrCount, bool isEmpty, bool isRoot)
{
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(
        fScanner.fDTDGrammar->getElemDecl(0, nullptr, elemDecl.getFullName(), 0));
    if (fLevels.size()) {
        QName* name = decl ? decl->getElementName()
                           : const_cast<QName*>(elemDecl.getElementName());
        fChildren.addElement(name);
    }
    fLevels.addElement(Level{ decl && decl->isDeclared() ? decl : nullptr, fChildren.size() });
    if (fTarget)
        fTarget->startElement(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
    if (isEmpty)
        checkEnd();
}

void IGXMLScanner::ContentChecker::endElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                                              bool isRoot, const XMLCh* prefixName)
{
    checkEnd();
    if (fTarget)
        fTarget->endElement(elemDecl, uriId, isRoot, prefixName);
}

void IGXMLScanner::ContentChecker::checkEnd()
{
    if (!fLevels.size())
        return;
    const Level level = fLevels.elementAt(fLevels.size() - 1);
    fLevels.removeElementAt(fLevels.size() - 1);
    const XMLSize_t count = fChildren.size() - level.firstChild;
    if (level.decl && fScanner.fValidator) {
        QName** children = count ? &fChildren.elementAt(level.firstChild) : nullptr;
        XMLSize_t failed = 0;
        if (!fScanner.fValidator->checkContent(level.decl, children, count, &failed)) {
            const XMLCh* model = level.decl->getFormattedContentModel();
            if (failed >= count) {
                if (count)
                    fScanner.fValidator->emitError(XMLValid::MissingElementsInContentModel, model);
                else
                    fScanner.fValidator->emitError(XMLValid::EmptyContentIsNotValidFor, model);
            } else {
                fScanner.fValidator->emitError(XMLValid::ElementIsNotAllowedForContent,
                                               children[failed]->getRawName(), model);
            }
        }
    }
    while (fChildren.size() > level.firstChild)
        fChildren.removeElementAt(fChildren.size() - 1);
}

void IGXMLScanner::ContentChecker::docCharacters(const XMLCh* chars, XMLSize_t length,
                                                 bool cdataSection)
{
    if (fLevels.size()) {
        const DTDElementDecl* decl = fLevels.elementAt(fLevels.size() - 1).decl;
        if (decl && fScanner.fValidator) {
            const DTDElementDecl::ModelTypes model = decl->getModelType();
            if (model == DTDElementDecl::Empty) {
                fScanner.fValidator->emitError(XMLValid::ElementDeclaredEMPTYAndCannotHave,
                                               decl->getFullName());
            } else if (model == DTDElementDecl::Children) {
                bool spaces = !cdataSection;
                for (XMLSize_t i = 0; spaces && i < length; ++i)
                    spaces = chars[i] == u' ' || chars[i] == u'\t' || chars[i] == u'\n'
                             || chars[i] == u'\r';
                if (spaces) {
                    if (fScanner.fStandalone && decl->isExternal())
                        fScanner.fValidator->emitError(
                            XMLValid::WhitespaceMustNotOccurBetweenExternally);
                    if (fTarget)
                        fTarget->ignorableWhitespace(chars, length, false);
                    return;
                }
                fScanner.fValidator->emitError(XMLValid::NoCharacterDataIsAllowedBy);
            }
        }
    }
    if (fTarget)
        fTarget->docCharacters(chars, length, cdataSection);
}

void IGXMLScanner::ContentChecker::checkNotEmpty()
{
    if (fLevels.size()) {
        const DTDElementDecl* decl = fLevels.elementAt(fLevels.size() - 1).decl;
        if (decl && decl->getModelType() == DTDElementDecl::Empty && fScanner.fValidator)
            fScanner.fValidator->emitError(XMLValid::ElementDeclaredEMPTYAndCannotHave,
                                           decl->getFullName());
    }
}

void IGXMLScanner::ContentChecker::docComment(const XMLCh* comment)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->docComment(comment);
}

void IGXMLScanner::ContentChecker::docPI(const XMLCh* target, const XMLCh* data)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->docPI(target, data);
}

void IGXMLScanner::ContentChecker::endDocument()
{
    fScanner.fDTDValidator->checkIDRefs();
    if (fTarget)
        fTarget->endDocument();
}

void IGXMLScanner::ContentChecker::endEntityReference(const XMLEntityDecl& entDecl)
{
    if (fTarget)
        fTarget->endEntityReference(entDecl);
}

void IGXMLScanner::ContentChecker::ignorableWhitespace(const XMLCh* chars, XMLSize_t length,
                                                       bool cdataSection)
{
    if (fTarget)
        fTarget->ignorableWhitespace(chars, length, cdataSection);
}

void IGXMLScanner::ContentChecker::resetDocument()
{
    if (fTarget)
        fTarget->resetDocument();
}

void IGXMLScanner::ContentChecker::startDocument()
{
    if (fTarget)
        fTarget->startDocument();
}

void IGXMLScanner::ContentChecker::startEntityReference(const XMLEntityDecl& entDecl)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->startEntityReference(entDecl);
}

void IGXMLScanner::ContentChecker::XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr,
                                           const XMLCh* standaloneStr,
                                           const XMLCh* actualEncodingStr)
{
    if (fTarget)
        fTarget->XMLDecl(versionStr, encodingStr, standaloneStr, actualEncodingStr);
}

// ---------------------------------------------------------------------------
//  Start tags
// ---------------------------------------------------------------------------
DTDElementDecl* IGXMLScanner::declFor(const XMLElementDecl& elemDecl)
{
    if (fHookTag != &elemDecl || !fHookDecl
        || !XMLString::equals(fHookDecl->getFullName(), elemDecl.getFullName())) {
        fHookTag = &elemDecl;
        fHookDecl = static_cast<DTDElementDecl*>(
            fDTDGrammar->getElemDecl(0, nullptr, elemDecl.getFullName(), 0));
        fSeenDefs->removeAllElements();
    }
    return fHookDecl;
}

bool IGXMLScanner::acceptsPlainTag(const XMLElementDecl&)
{
    // The attribute calls see the values of both readings alike.
    return true;
}

void IGXMLScanner::attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index)
{
    if (index == 0) {
        // A new tag: forget the last one.
        fHookTag = nullptr;
    }
    DTDElementDecl* decl = declFor(elemDecl);
    DTDAttDef* attDef = decl ? decl->getAttDef(attr.getQName()) : nullptr;
    if (!attDef) {
        if (fValidate && fValidator)
            fValidator->emitError(XMLValid::AttributeIsNotDeclaredForElement, attr.getQName(),
                                  elemDecl.getFullName());
        return;
    }
    fSeenDefs->addElement(attDef);
    const XMLAttDef::AttTypes type = attDef->getType();
    attr.setType(type);
    if (type != XMLAttDef::CData) {
        // Tokenised types: no leading or trailing spaces, single spaces
        // between tokens.
        const XMLCh* value = attr.getValue();
        fNormBuf.reset();
        bool pendingSpace = false;
        for (const XMLCh* p = value; *p; ++p) {
            if (*p == u' ') {
                pendingSpace = !fNormBuf.isEmpty();
                continue;
            }
            if (pendingSpace)
                fNormBuf.append(u' ');
            pendingSpace = false;
            fNormBuf.append(*p);
        }
        if (!XMLString::equals(fNormBuf.getRawBuffer(), value)) {
            if (fValidate && fStandalone && attDef->isExternal() && fValidator)
                fValidator->emitError(XMLValid::AttributeMustNotBeChangedBy, attr.getQName());
            attr.setValue(fNormBuf.getRawBuffer(), fNormBuf.getLen());
        }
    }
    if (fValidate && fValidator)
        fValidator->validateAttrValue(attDef, attr.getValue(), false, decl);
}

void IGXMLScanner::tagEnd(const XMLElementDecl& elemDecl, const RefVectorOf<XMLAttr>&,
                          XMLSize_t attCount, bool, StartTagAttrs& more)
{
    if (attCount == 0)
        fHookTag = nullptr;
    DTDElementDecl* decl = declFor(elemDecl);
    if (fValidate && fValidator) {
        if (!decl || !decl->isDeclared())
            fValidator->emitError(XMLValid::NoDeclarationFoundForElement, elemDecl.getFullName());
        if (fElemStack.getLevel() == 1 && fRootElemName
            && !XMLString::equals(fRootElemName, elemDecl.getFullName()))
            fValidator->emitError(XMLValid::RootElementDiffersFromThatDeclared);
    }
    if (!decl || !decl->hasAttDefs()) {
        fHookTag = nullptr;
        return;
    }

    XMLAttDefList& defs = decl->getAttDefList();
    const XMLSize_t defCount = defs.getAttDefCount();
    for (XMLSize_t i = 0; i < defCount; ++i) {
        const XMLAttDef& def = defs.getAttDef(i);
        if (fSeenDefs->containsElement(&def))
            continue;
        const XMLAttDef::DefAttTypes defType = def.getDefaultType();
        if (defType == XMLAttDef::Required) {
            if (fValidate && fValidator)
                fValidator->emitError(XMLValid::MissingRequiredAttribute, def.getFullName());
            continue;
        }
        if ((defType != XMLAttDef::Default && defType != XMLAttDef::Fixed) || !def.getValue())
            continue;
        if (fValidate && fStandalone && def.isExternal() && fValidator)
            fValidator->emitError(XMLValid::AttributeInElementHasDefaultValue, def.getFullName(),
                                  elemDecl.getFullName());
        // The default costs what it adds.
        fExpansionGuard.chargeOrStop(*this, XMLString::stringLen(def.getValue()));
        XMLAttr& record = more.addAttribute(def.getFullName());
        fDTDValidator->faultInAttr(record, def);
        record.setSpecified(false);
    }
    fHookTag = nullptr;
}

void IGXMLScanner::scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* sysId,
                                      const XMLCh* pubId)
{
    InputSource* srcUsed = nullptr;
    XMLReader* reader = fReaderMgr.createReader(
        sysId, pubId, false, XMLReader::NonLiteral, XMLReader::GeneralEntity, XMLReader::External,
        srcUsed, fCalculateSrcOfs, fLowWaterMark, fDisableDefaultEntityResolution);
    Janitor<InputSource> janSrc(srcUsed);
    if (!reader)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenDTDDocument,
                            srcUsed ? srcUsed->getSystemId() : sysId, fMemoryManager);

    delete fExtSubsetEntity;
    fExtSubsetEntity = nullptr;
    fExtSubsetEntity =
        new (fMemoryManager) DTDEntityDecl(kExtSubsetEntityName, false, fMemoryManager);
    fExtSubsetEntity->setSystemId(srcUsed ? srcUsed->getSystemId() : sysId);
    fExtSubsetEntity->setIsExternal(true);

    reader->setThrowAtEnd(true);
    fReaderMgr.pushReader(reader, fExtSubsetEntity);
    dtdScanner.scanExtSubsetDecl(false, true);
}

// ---------------------------------------------------------------------------
//  Entity references
// ---------------------------------------------------------------------------
XMLScanner::EntityExpRes IGXMLScanner::scanEntityRef(bool inAttVal, XMLCh& firstCh,
                                                     XMLCh& secondCh, bool& escaped)
{
    // Character references are the well-formedness scanner's. The look
    // stays in the current entity: a reference may not run past its end.
    XMLCh nextCh = 0;
    XMLReader* curRdr = fReaderMgr.getCurrentReader();
    if (curRdr && curRdr->peekNextChar(nextCh) && nextCh == u'#')
        return WFXMLScanner::scanEntityRef(inAttVal, firstCh, secondCh, escaped);

    firstCh = 0;
    secondCh = 0;
    escaped = false;
    const XMLSize_t curReader = fReaderMgr.getCurrentReaderNum();

    XMLBufBid bbName(&fBufMgr);
    if (!fReaderMgr.getName(bbName.getBuffer())) {
        emitError(XMLErrs::ExpectedEntityNameForReference);
        return EntityFailed;
    }
    const XMLCh* name = bbName.getRawBuffer();
    if (!fReaderMgr.skippedChar(u';'))
        emitError(XMLErrs::UnterminatedEntityReference, name);
    if (curReader != fReaderMgr.getCurrentReaderNum())
        emitError(XMLErrs::PartialMarkupInEntityValue);

    DTDEntityDecl* decl = fDTDGrammar->getEntityDecl(name);
    if (!decl) {
        if (fStandalone || fHasNoDTD)
            emitError(XMLErrs::EntityNotFound, name);
        else if (fValidate && fValidator)
            fValidator->emitError(XMLValid::EntityNotFound, name);
        return EntityFailed;
    }
    if (fStandalone && !decl->getDeclaredInIntSubset())
        emitError(XMLErrs::ReferenceToExternalEntityDeclarationIs, name);

    if (decl->getIsSpecialChar()) {
        firstCh = decl->getValue()[0];
        escaped = true;
        return EntityReturned;
    }

    XMLReader* reader;
    Janitor<InputSource> janSrc(nullptr);
    if (decl->isExternal()) {
        if (decl->isUnparsed()) {
            emitError(XMLErrs::UnparsedEntityReferenceIsInvalidAt, name);
            return EntityFailed;
        }
        if (inAttVal)
            emitError(XMLErrs::ExternalEntityCannotBeReferredTo);
        // Refused before anything is resolved or opened; still a reference
        // the guard counts, so that refusals cannot repeat without bound.
        if (fReaderMgr.isEntityOpen(name)) {
            emitError(XMLErrs::RecursiveEntityExpansion, name);
            fExpansionGuard.chargeOrStop(*this, 0);
            return EntityFailed;
        }
        InputSource* srcUsed = nullptr;
        reader = fReaderMgr.createReader(decl->getBaseURI(), decl->getSystemId(),
                                         decl->getPublicId(), false, XMLReader::NonLiteral,
                                         XMLReader::GeneralEntity, XMLReader::External, srcUsed,
                                         fCalculateSrcOfs, fLowWaterMark,
                                         fDisableDefaultEntityResolution);
        janSrc.reset(srcUsed);
        if (!reader)
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenExternalEntity,
                                srcUsed ? srcUsed->getSystemId() : decl->getSystemId(),
                                fMemoryManager);
    } else {
        reader = fReaderMgr.createIntEntReader(name, XMLReader::NonLiteral,
                                               XMLReader::GeneralEntity, decl->getValue(),
                                               decl->getValueLen(), false, true, 100);
    }
    if (!fReaderMgr.pushReader(reader, decl)) {
        emitError(XMLErrs::RecursiveEntityExpansion, name);
        return EntityFailed;
    }
    fExpansionGuard.chargeOrStop(*this, decl->isExternal() ? EntityExpansionGuard::kExternalCost
                                                          : decl->getValueLen());

    if (fSecurityManager && ++fEntityExpansionCount > fEntityExpansionLimit) {
        XMLCh limitText[32];
        XMLString::sizeToText(fEntityExpansionLimit, limitText, 31, 10, fMemoryManager);
        emitError(XMLErrs::ParserHasEncounteredMoreThanEntity, limitText);
        fEntityExpansionCount = 0;
    }
    if (!inAttVal && fDocHandler)
        fDocHandler->startEntityReference(*decl);

    if (checkXMLDecl(true)) {
        if (decl->isExternal()) {
            scanXMLDecl(TextDeclType);
        } else {
            emitError(XMLErrs::TEXTDeclarationIsIllegalAtThis);
            fReaderMgr.skipPastChar(u'>');
        }
    }
    return EntityPushed;
}

} // namespace tarkelc_3_1
