/*
 * Adds DTD handling to a scanner core: it reads the DOCTYPE, expands general entity references and
 * judges elements, attributes and content against the declarations. For a new document scanReset
 * comes first, closing old readers, emptying the grammar and passing the scanner's settings to the
 * resolver and the expansion guard. scanDocTypeDecl then fills the grammar and decides whether
 * start tags come through attribute and tagEnd. When the document is validated, a ContentChecker
 * stands in front of the application's document handler, gathers children from the events and
 * passes the events on. That swap is undone when the parse ends, even by an exception.
 */
#include <tarkelc/internal/DTDScanSteps.hpp>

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
// Must be the key under which putGrammar files the DTD grammar, as resetDTDGrammar looks for an
// earlier one by it.
const XMLCh kDTDGrammarKey[] = u"[dtd]";
const XMLCh kExtSubsetEntityName[] = u"DTD";
} // namespace

DTDScanSteps::DTDScanSteps(XMLScanner& scanner, MemoryManager* const manager)
    : fScanner(scanner)
    , fMemoryManager(manager)
    , fDTDGrammar(nullptr)
    , fOwnsDTDGrammar(false)
    , fDTDValidator(nullptr)
    , fIDRefList(nullptr)
    , fExtSubsetEntity(nullptr)
    , fResolver(manager)
    , fNormBuf(1023, manager)
    , fChecker(*this)
{
    // A constructor that throws gets no destructor call, so whatever commonInit had already made
    // is deleted here. The scanner is left without a pointer to the deleted validator, because
    // commonInit hands it over as its last step.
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

// Needs a scanner that is still alive, since it changes the scanner's handler, validator and
// readers. A scanner holding these steps as a member meets this, as members are destroyed before
// the base class.
DTDScanSteps::~DTDScanSteps()
{
    // The scanner may still point at fChecker, which is a part of this object and goes with it.
    restoreDocHandler();
    // The base deletes a validator only when it came from the user.
    if (fScanner.fValidator == fDTDValidator && !fScanner.fValidatorFromUser)
        fScanner.fValidator = nullptr;
    // Deleted before the ID table that commonInit lent it.
    delete fDTDValidator;
    delete fIDRefList;
    delete fSeenDefs;
    delete fExtSubsetEntity;
    // After the readers over its entities.
    fScanner.fReaderMgr.reset();
    delete fPEntityDeclPool;
    // With a grammar resolver the grammar was handed over by putGrammar, and deleting it here as
    // well would free it twice.
    if (fOwnsDTDGrammar)
        delete fDTDGrammar;
}

void DTDScanSteps::commonInit()
{
    fIDRefList = new (fMemoryManager) DTDValidator::IDRefTable(109, true, fMemoryManager);
    fSeenDefs = new (fMemoryManager) ValueVectorOf<const XMLAttDef*>(16, fMemoryManager);
    fPEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
    fDTDValidator = new (fMemoryManager) DTDValidator(fScanner.fErrorReporter, fMemoryManager);
    fDTDValidator->setScannerInfo(&fScanner, &fScanner.fReaderMgr, &fScanner.fBufMgr);
    fDTDValidator->setIDRefList(fIDRefList);
    // A validator the scanner already has stays in place. fDTDValidator is still made, because
    // defaulted attributes and the final ID check go through it in either case.
    if (!fScanner.fValidator)
        fScanner.fValidator = fDTDValidator;
}

NameIdPool<DTDEntityDecl>* DTDScanSteps::getEntityDeclPool()
{
    // Null until the first scanReset has found or made a grammar.
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

const NameIdPool<DTDEntityDecl>* DTDScanSteps::getEntityDeclPool() const
{
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

// Leaves fDTDGrammar non-null and without declarations of an earlier document. A grammar already
// held or found in the resolver is emptied and used again; otherwise a new one is made, owned by
// the resolver if there is one and by this object if not.
void DTDScanSteps::resetDTDGrammar()
{
    if (!fDTDGrammar && fScanner.fGrammarResolver) {
        Grammar* found = fScanner.fGrammarResolver->getGrammar(kDTDGrammarKey);
        // The type is checked because the static_cast below would not notice another kind of
        // grammar.
        if (found && found->getGrammarType() == Grammar::DTDGrammarType)
            fDTDGrammar = static_cast<DTDGrammar*>(found);
    }
    if (!fDTDGrammar) {
        fDTDGrammar = new (fScanner.fGrammarPoolMemoryManager) DTDGrammar(fScanner.fGrammarPoolMemoryManager);
        if (fScanner.fGrammarResolver) {
            fScanner.fGrammarResolver->putGrammar(fDTDGrammar);
        } else {
            fOwnsDTDGrammar = true;
        }
    } else {
        fDTDGrammar->reset();
    }
}

void DTDScanSteps::restoreDocHandler()
{
    // Does nothing unless the checker is installed, so it may be called repeatedly and leaves a
    // handler the application has set in the meantime alone.
    if (fScanner.fDocHandler == &fChecker)
        fScanner.fDocHandler = fChecker.target();
}

void DTDScanSteps::scanDocument(const InputSource& src)
{
    // A destructor does the restoring, so the application's handler is back in place even when the
    // scan ends by an exception.
    struct Restore {
        DTDScanSteps& steps;
        ~Restore() { steps.restoreDocHandler(); }
    } restore{ *this };
    // The qualified name calls the core directly. A virtual call would come back through the
    // scanner's override into this method and never end.
    fScanner.XMLScanner::scanDocument(src);
}

void DTDScanSteps::scanReset(const InputSource& src)
{
    // Done first, so that a checker left over from the last parse is not taken for the
    // application's handler when startChecking saves its target.
    restoreDocHandler();
    // No reader over an entity of the last parse is left when its
    // declarations go.
    fScanner.fReaderMgr.reset();
    resetDTDGrammar();
    fScanner.fGrammar = fDTDGrammar;
    fScanner.fRootGrammar = nullptr;
    // A validator that does not handle DTDs keeps its own grammar. fValidator is not null here,
    // since commonInit fills an empty one.
    if (fScanner.fValidator == fDTDValidator || fScanner.fValidator->handlesDTD())
        fScanner.fValidator->setGrammar(fDTDGrammar);
    // The reporter may have been set or changed since the validator was constructed.
    fDTDValidator->setErrorReporter(fScanner.fErrorReporter);
    fDTDValidator->reset();
    fDTDValidator->clearIDRefs();
    // Only ValAlways validates from the first element. ValAuto starts as false and is switched on
    // by scanDocTypeDecl when the DOCTYPE has an external id or an internal subset.
    fScanner.fValidate = fScanner.fValScheme == XMLScanner::ValAlways;
    delete fExtSubsetEntity;
    fExtSubsetEntity = nullptr;
    fExpansionGuard.reset();
    // The hook is decided anew for each document; a document without attribute declarations or
    // validation then has none left over from the last one.
    fScanner.setStartTagHook(nullptr);
    fPEntityDeclPool->removeAll();
    fHookTag = nullptr;
    fHookDecl = nullptr;

    // Qualified for the same reason as in scanDocument: the virtual call would lead back here.
    fScanner.XMLScanner::scanReset(src);

    // External entities are resolved through the checks of the resolver,
    // which asks the application's handler first.
    fResolver.setApplicationHandler(fScanner.fEntityHandler);
    fResolver.setDisableDefaultEntityResolution(fScanner.fDisableDefaultEntityResolution);
    fResolver.setStandardUriConformant(fScanner.fStandardUriConformant);
    fResolver.setUntrusted(fScanner.fUntrustedInput);
    fResolver.clearAllowedRoots();
    if (fScanner.fAllowedRoots) {
        // One root per line.
        XMLBuffer root(256, fMemoryManager);
        // The end of the text closes a root as a newline does, and the test for the end comes
        // after the root is added, so the last line needs no newline. Blank lines add nothing:
        // "/a", a blank line and "/b" give the two roots "/a" and "/b".
        for (const XMLCh* p = fScanner.fAllowedRoots;; ++p) {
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
    fExpansionGuard.setEnabled(fScanner.fEntityAmplificationLimit || fScanner.fUntrustedInput);
    fExpansionGuard.setLimits(fScanner.fEntityAmplificationFactor,
                              fScanner.fEntityAmplificationAllowance);
    fScanner.fReaderMgr.setEntityHandler(&fResolver);

    // Validating from the start: a document without a DOCTYPE has no
    // declarations, which its elements are told.
    if (fScanner.fValidate && fScanner.fValidator)
        startChecking();
}

// ---------------------------------------------------------------------------
//  The DOCTYPE
// ---------------------------------------------------------------------------
void DTDScanSteps::scanDocTypeDecl()
{
    if (fScanner.fDocTypeHandler)
        fScanner.fDocTypeHandler->resetDocType();

    // As with the other syntax errors in this method, the rest up to the next '>' is skipped, so
    // that scanning can go on behind the declaration if the error did not end the parse.
    if (!fScanner.fReaderMgr.skipPastSpaces()) {
        fScanner.emitError(XMLErrs::WhitespaceExpected);
        fScanner.fReaderMgr.skipPastChar(u'>');
        return;
    }

    XMLBufBid bbRootName(&fScanner.fBufMgr);
    XMLBuffer& rootName = bbRootName.getBuffer();
    bool gotName;
    if (fScanner.fDoNamespaces) {
        int colonPosition = -1;
        gotName = fScanner.fReaderMgr.getQName(rootName, colonPosition);
    } else {
        gotName = fScanner.fReaderMgr.getName(rootName);
    }
    // An empty buffer means that no name was there at all; otherwise the buffer holds the text
    // that failed as a name, and the error quotes it.
    if (!gotName) {
        if (rootName.isEmpty())
            fScanner.emitError(XMLErrs::ExpectedRootElementInDOCTYPEDeclaration);
        else
            fScanner.emitError(XMLErrs::InvalidRootElementInDOCTYPEDeclaration, rootName.getRawBuffer());
        fScanner.fReaderMgr.skipPastChar(u'>');
        return;
    }
    // Kept for tagEnd, which compares it with the name of the outermost element.
    fScanner.setRootElemName(rootName.getRawBuffer());

    const unsigned int emptyNamespaceId = fScanner.fDoNamespaces ? fScanner.fEmptyNamespaceId : 0;
    DTDElementDecl* rootDecl = static_cast<DTDElementDecl*>(
        fDTDGrammar->getElemDecl(emptyNamespaceId, nullptr, rootName.getRawBuffer(), 0));
    if (!rootDecl) {
        rootDecl = new (fScanner.fGrammarPoolMemoryManager) DTDElementDecl(
            rootName.getRawBuffer(), emptyNamespaceId, DTDElementDecl::Any,
            fScanner.fGrammarPoolMemoryManager);
        rootDecl->setCreateReason(XMLElementDecl::AsRootElem);
        rootDecl->setExternalElemDeclaration(true);
        fDTDGrammar->putElemDecl(rootDecl);
    }

    fScanner.fReaderMgr.skipPastSpaces();
    // A bare "<!DOCTYPE a>" ends here. It has no subsets to read, and ValAuto does not start
    // validating because of it.
    if (fScanner.fReaderMgr.skippedChar(u'>')) {
        if (fScanner.fDocTypeHandler)
            fScanner.fDocTypeHandler->doctypeDecl(*rootDecl, nullptr, nullptr, false, false);
        return;
    }

    // Set before the subsets are read, because fValidate also decides below whether the external
    // subset is loaded.
    if (fScanner.fValScheme == XMLScanner::ValAuto && fScanner.fValidator)
        fScanner.fValidate = true;

    // One scanner reads both subsets into the same grammar. The parameter entity pool belongs to
    // this object and not to the local scanner, so its entities live on after this method and are
    // removed by the next scanReset, once the readers are closed.
    DTDScanner dtdScanner(fDTDGrammar, fScanner.fDocTypeHandler, fScanner.fGrammarPoolMemoryManager, fMemoryManager);
    dtdScanner.setScannerInfo(&fScanner, &fScanner.fReaderMgr, &fScanner.fBufMgr);
    dtdScanner.setExpansionGuard(&fExpansionGuard);
    dtdScanner.usePEntityDeclPool(fPEntityDeclPool);

    XMLBufBid bbPubId(&fScanner.fBufMgr);
    XMLBufBid bbSysId(&fScanner.fBufMgr);
    const XMLCh* pubId = nullptr;
    const XMLCh* sysId = nullptr;
    bool hasExtSubset = false;
    // Anything but '[' at this point has to be an external id, as in "<!DOCTYPE a SYSTEM
    // "a.dtd">".
    if (!fScanner.fReaderMgr.lookingAtChar(u'[')) {
        hasExtSubset = true;
        // From here on an undeclared entity may have its declaration outside the document, which
        // changes how scanEntityRef reports it.
        fScanner.fHasNoDTD = false;
        if (!dtdScanner.scanId(bbPubId.getBuffer(), bbSysId.getBuffer(),
                               DTDScanner::IDType_External)) {
            fScanner.fReaderMgr.skipPastChar(u'>');
            return;
        }
        if (!bbPubId.isEmpty())
            pubId = bbPubId.getRawBuffer();
        if (!bbSysId.isEmpty())
            sysId = bbSysId.getRawBuffer();
        fScanner.fReaderMgr.skipPastSpaces();
    }
    const bool hasIntSubset = fScanner.fReaderMgr.lookingAtChar(u'[');

    // Announced before either subset is read, so the handler knows the root and the ids before the
    // first declaration arrives.
    if (fScanner.fDocTypeHandler)
        fScanner.fDocTypeHandler->doctypeDecl(*rootDecl, pubId, sysId, hasIntSubset, hasExtSubset);

    if (hasIntSubset) {
        fScanner.fReaderMgr.getNextChar();
        fScanner.checkInternalDTD(hasExtSubset, sysId, pubId);
        // The reader number tells whether the subset ended in the entity it began in. If a
        // parameter entity is still open at the end, its readers are dropped, so that the closing
        // '>' is looked for in the document itself.
        const XMLSize_t docReader = fScanner.fReaderMgr.getCurrentReaderNum();
        if (!dtdScanner.scanInternalSubset()) {
            fScanner.fReaderMgr.skipPastChar(u'>');
            return;
        }
        if (fScanner.fReaderMgr.getCurrentReaderNum() != docReader) {
            fScanner.emitError(XMLErrs::ParameterEntityPropagatedOutOfInternal);
            fScanner.fReaderMgr.cleanStackBackTo(docReader);
        }
        fScanner.fReaderMgr.skipPastSpaces();
    }

    if (!fScanner.fReaderMgr.skippedChar(u'>')) {
        // Tells a stray ']' from a declaration that is not closed: "<!DOCTYPE a SYSTEM "a.dtd" ]>"
        // gets the first error. Both cases go on after the next '>'.
        if (fScanner.fReaderMgr.peekString(u"]>")) {
            fScanner.emitError(XMLErrs::UnmatchedCharacterDetected);
            fScanner.fReaderMgr.skipPastChar(u'>');
        } else {
            fScanner.emitError(XMLErrs::UnterminatedDOCTYPEDeclaration);
            fScanner.fReaderMgr.skipPastChar(u'>');
        }
    }

    // Read after the internal subset, since in XML the first declaration of an entity or attribute
    // is the binding one and the document's own are to win. Validation needs the declarations and
    // so loads them even when fLoadExternalDTD is off.
    if (hasExtSubset && (fScanner.fLoadExternalDTD || fScanner.fValidate))
        scanExternalSubset(dtdScanner, sysId, pubId);

    // Start tags need the hook once attributes are declared or the document
    // is validated; without either they keep the plain path.
    bool attributesDeclared = false;
    // One element with attribute definitions is enough, so the search stops at the first.
    NameIdPoolEnumerator<DTDElementDecl> elems = fDTDGrammar->getElemEnumerator();
    while (!attributesDeclared && elems.hasMoreElements())
        attributesDeclared = elems.nextElement().hasAttDefs();
    if (attributesDeclared)
        fScanner.setStartTagHook(this);
    if (fScanner.fValidate && fScanner.fValidator)
        startChecking();
}

// May run twice for one document, from scanReset under ValAlways and again after the DOCTYPE. The
// test keeps the second call from making the checker its own target, which would forward events to
// itself without end.
void DTDScanSteps::startChecking()
{
    fScanner.setStartTagHook(this);
    if (fScanner.fDocHandler != &fChecker) {
        fChecker.reset(fScanner.fDocHandler);
        fScanner.fDocHandler = &fChecker;
    }
}

// ---------------------------------------------------------------------------
//  Element content
// ---------------------------------------------------------------------------
DTDScanSteps::ContentChecker::ContentChecker(DTDScanSteps& steps)
    : fSteps(steps)
    , fLevels(16, steps.fMemoryManager)
    , fChildren(64, steps.fMemoryManager)
{
}

DTDScanSteps::ContentChecker::~ContentChecker() {}

// Both lists have to be emptied, as a parse that broke off leaves elements open in them. The
// target may be null; events are then checked but not forwarded.
void DTDScanSteps::ContentChecker::reset(XMLDocumentHandler* target)
{
    fTarget = target;
    fLevels.removeAllElements();
    fChildren.removeAllElements();
}

// Enters the element in its parent's list of children and opens a level of its own. All open
// elements share fChildren, and each level remembers where its part begins. For a holding b and c,
// a begins at 0; b is stored at 0 and begins at 1, c is stored at 1 and begins at 2, and at a's
// end 2 - 0 gives two children.
void DTDScanSteps::ContentChecker::startElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                                                const XMLCh* prefixName,
                                                const RefVectorOf<XMLAttr>& attrList,
                                                XMLSize_t attrCount, bool isEmpty, bool isRoot)
{
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(
        fSteps.fDTDGrammar->getElemDecl(0, nullptr, elemDecl.getFullName(), 0));
    // With no level open this is the root, which is nobody's child.
    if (fLevels.size()) {
        QName* name = decl ? decl->getElementName()
                           : const_cast<QName*>(elemDecl.getElementName());
        fChildren.addElement(name);
    }
    // Taken after the element itself was added, so that it does not count as its own child. An
    // element without a declaration gets a null decl and its content is not judged, but it still
    // needs a level to keep starts and ends paired.
    fLevels.addElement(Level{ decl && decl->isDeclared() ? decl : nullptr, fChildren.size(), false });
    if (fTarget)
        fTarget->startElement(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
    // An empty-element tag closes its level at once. An endElement for the same tag would then pop
    // the parent's level too early.
    if (isEmpty)
        checkEnd();
}

void DTDScanSteps::ContentChecker::endElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                                              bool isRoot, const XMLCh* prefixName)
{
    // Content errors are reported before the target hears of the end.
    checkEnd();
    if (fTarget)
        fTarget->endElement(elemDecl, uriId, isRoot, prefixName);
}

// Closes the innermost level: judges its children if the element is declared and cuts them off the
// shared list in any case. The element itself stays in the list as a child of its parent.
void DTDScanSteps::ContentChecker::checkEnd()
{
    if (!fLevels.size())
        return;
    // A copy, because the entry is removed on the next line while its values are needed to the
    // end.
    const Level level = fLevels.elementAt(fLevels.size() - 1);
    fLevels.removeElementAt(fLevels.size() - 1);
    const XMLSize_t count = fChildren.size() - level.firstChild;
    if (level.decl && fSteps.fScanner.fValidator && level.escapedSpaces)
        fSteps.fScanner.fValidator->emitError(XMLValid::ContentModelOfElementDoesNot,
                                              level.decl->getFullName());
    if (level.decl && fSteps.fScanner.fValidator) {
        // Without children firstChild may lie just past the end of the list, so no element address
        // is taken.
        QName** children = count ? &fChildren.elementAt(level.firstChild) : nullptr;
        XMLSize_t failed = 0;
        if (!fSteps.fScanner.fValidator->checkContent(level.decl, children, count, &failed)) {
            const XMLCh* model = level.decl->getFormattedContentModel();
            // An index at or past the count points to no child: the content stopped too soon. With
            // two children, index 2 reports missing elements, while index 1 names the second child
            // as not allowed.
            if (failed >= count) {
                if (count)
                    fSteps.fScanner.fValidator->emitError(XMLValid::MissingElementsInContentModel, model);
                else
                    fSteps.fScanner.fValidator->emitError(XMLValid::EmptyContentIsNotValidFor, model);
            } else {
                fSteps.fScanner.fValidator->emitError(XMLValid::ElementIsNotAllowedForContent,
                                               children[failed]->getRawName(), model);
            }
        }
    }
    // Also runs for undeclared elements, as the parent's count would otherwise include their
    // children.
    while (fChildren.size() > level.firstChild)
        fChildren.removeElementAt(fChildren.size() - 1);
}

// Judges text by the model of the innermost open element. Models other than Empty and Children are
// not checked here. After an error the text still goes to the target; blanks between child
// elements reach it as ignorable whitespace instead.
void DTDScanSteps::ContentChecker::docCharacters(const XMLCh* chars, XMLSize_t length,
                                                 bool cdataSection)
{
    if (fLevels.size()) {
        const DTDElementDecl* decl = fLevels.elementAt(fLevels.size() - 1).decl;
        if (decl && fSteps.fScanner.fValidator) {
            const DTDElementDecl::ModelTypes model = decl->getModelType();
            if (model == DTDElementDecl::Empty) {
                fSteps.fScanner.fValidator->emitError(XMLValid::ElementDeclaredEMPTYAndCannotHave,
                                               decl->getFullName());
            } else if (model == DTDElementDecl::Children) {
                // A CDATA section is character data even if it holds nothing but blanks, so it
                // never counts as whitespace between children.
                bool spaces = !cdataSection;
                for (XMLSize_t i = 0; spaces && i < length; ++i)
                    spaces = chars[i] == u' ' || chars[i] == u'\t' || chars[i] == u'\n'
                             || chars[i] == u'\r';
                if (spaces) {
                    // Blanks written as character references do not count as white space between
                    // elements in XML. The level is marked here, and checkEnd reports it once,
                    // however many such references there were.
                    if (fSteps.fScanner.fElemStack.getReferenceEscaped())
                        fLevels.elementAt(fLevels.size() - 1).escapedSpaces = true;
                    // In a standalone document no outside declaration may affect what the
                    // application receives, and here one turns text into ignorable whitespace.
                    if (fSteps.fScanner.fStandalone && decl->isExternal())
                        fSteps.fScanner.fValidator->emitError(
                            XMLValid::WhitespaceMustNotOccurBetweenExternally);
                    if (fTarget)
                        fTarget->ignorableWhitespace(chars, length, false);
                    return;
                }
                fSteps.fScanner.fValidator->emitError(XMLValid::NoCharacterDataIsAllowedBy);
            }
        }
    }
    if (fTarget)
        fTarget->docCharacters(chars, length, cdataSection);
}

// For events that carry no text: an element declared EMPTY may not hold comments, processing
// instructions or entity references either.
void DTDScanSteps::ContentChecker::checkNotEmpty()
{
    if (fLevels.size()) {
        const DTDElementDecl* decl = fLevels.elementAt(fLevels.size() - 1).decl;
        if (decl && decl->getModelType() == DTDElementDecl::Empty && fSteps.fScanner.fValidator)
            fSteps.fScanner.fValidator->emitError(XMLValid::ElementDeclaredEMPTYAndCannotHave,
                                           decl->getFullName());
    }
}

void DTDScanSteps::ContentChecker::docComment(const XMLCh* comment)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->docComment(comment);
}

void DTDScanSteps::ContentChecker::docPI(const XMLCh* target, const XMLCh* data)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->docPI(target, data);
}

void DTDScanSteps::ContentChecker::endDocument()
{
    // IDs can be matched only now, because an IDREF may refer to an element further down the
    // document. This asks fDTDValidator even if the scanner works with another validator.
    fSteps.fDTDValidator->checkIDRefs();
    if (fTarget)
        fTarget->endDocument();
}

void DTDScanSteps::ContentChecker::endEntityReference(const XMLEntityDecl& entDecl)
{
    // Needs no check of its own, since startEntityReference has already made it for the same
    // reference.
    if (fTarget)
        fTarget->endEntityReference(entDecl);
}

void DTDScanSteps::ContentChecker::ignorableWhitespace(const XMLCh* chars, XMLSize_t length,
                                                       bool cdataSection)
{
    if (fTarget)
        fTarget->ignorableWhitespace(chars, length, cdataSection);
}

void DTDScanSteps::ContentChecker::resetDocument()
{
    if (fTarget)
        fTarget->resetDocument();
}

void DTDScanSteps::ContentChecker::startDocument()
{
    if (fTarget)
        fTarget->startDocument();
}

void DTDScanSteps::ContentChecker::startEntityReference(const XMLEntityDecl& entDecl)
{
    checkNotEmpty();
    if (fTarget)
        fTarget->startEntityReference(entDecl);
}

void DTDScanSteps::ContentChecker::XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr,
                                           const XMLCh* standaloneStr,
                                           const XMLCh* actualEncodingStr)
{
    if (fTarget)
        fTarget->XMLDecl(versionStr, encodingStr, standaloneStr, actualEncodingStr);
}

// ---------------------------------------------------------------------------
//  Start tags
// ---------------------------------------------------------------------------
DTDElementDecl* DTDScanSteps::declFor(const XMLElementDecl& elemDecl)
{
    // Keeps the declaration found for the current tag, so that its attributes and its end share
    // one lookup and one list of seen definitions. The name is compared too, because the same
    // XMLElementDecl object may stand for another element by now. A miss clears fSeenDefs, which
    // is how a new tag starts with an empty list.
    if (fHookTag != &elemDecl || !fHookDecl
        || !XMLString::equals(fHookDecl->getFullName(), elemDecl.getFullName())) {
        fHookTag = &elemDecl;
        fHookDecl = static_cast<DTDElementDecl*>(
            fDTDGrammar->getElemDecl(0, nullptr, elemDecl.getFullName(), 0));
        fSeenDefs->removeAllElements();
    }
    return fHookDecl;
}

bool DTDScanSteps::acceptsPlainTag(const XMLElementDecl&)
{
    // The attribute calls see the values of both readings alike.
    return true;
}

// Gives an attribute its declared type, normalises the value for that type and then validates the
// result. The first attribute has to come with index 0, as that is what starts a new tag, and
// tagEnd has to follow the last one to add the defaults.
void DTDScanSteps::attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index)
{
    if (index == 0) {
        // A new tag: forget the last one.
        fHookTag = nullptr;
    }
    DTDElementDecl* decl = declFor(elemDecl);
    DTDAttDef* attDef = decl ? decl->getAttDef(attr.getQName()) : nullptr;
    // An undeclared attribute keeps its type and value as scanned; it is an error only when
    // validating.
    if (!attDef) {
        if (fScanner.fValidate && fScanner.fValidator)
            fScanner.fValidator->emitError(XMLValid::AttributeIsNotDeclaredForElement, attr.getQName(),
                                  elemDecl.getFullName());
        return;
    }
    // Noted before the value is judged, so that tagEnd adds no default beside a specified
    // attribute whose value is invalid.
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
                // A space is held back until another character follows, so trailing ones are never
                // written; with the buffer still empty, leading ones are dropped. "  a   b "
                // becomes "a b". Only the space character is folded, and a tab in the value stays.
                pendingSpace = !fNormBuf.isEmpty();
                continue;
            }
            if (pendingSpace)
                fNormBuf.append(u' ');
            pendingSpace = false;
            fNormBuf.append(*p);
        }
        if (!XMLString::equals(fNormBuf.getRawBuffer(), value)) {
            // An external declaration may not alter a value in a standalone document. The check
            // belongs inside this branch, as a value that was already normal is not altered.
            if (fScanner.fValidate && fScanner.fStandalone && attDef->isExternal() && fScanner.fValidator)
                fScanner.fValidator->emitError(XMLValid::AttributeMustNotBeChangedBy, attr.getQName());
            // Has to come before the prefix is bound again, which reads the value back from the
            // attribute.
            attr.setValue(fNormBuf.getRawBuffer(), fNormBuf.getLen());
            // A namespace declaration names the normalised value.
            if (fScanner.fDoNamespaces) {
                // With "xmlns:p" the prefix is xmlns and the name p, so p is bound anew; a plain
                // "xmlns" binds the empty prefix.
                const bool prefixed = XMLString::equals(attr.getPrefix(), XMLUni::fgXMLNSString);
                if (prefixed
                    || (!*attr.getPrefix() && XMLString::equals(attr.getName(), XMLUni::fgXMLNSString)))
                    fScanner.fElemStack.rebindPrefix(prefixed ? attr.getName() : u"",
                                                     fScanner.fURIStringPool->addOrFind(attr.getValue()));
            }
        }
    }
    if (fScanner.fValidate && fScanner.fValidator)
        fScanner.fValidator->validateAttrValue(attDef, attr.getValue(), false, decl);
}

void DTDScanSteps::tagEnd(const XMLElementDecl& elemDecl, const RefVectorOf<XMLAttr>&,
                          XMLSize_t attCount, bool, StartTagAttrs& more)
{
    // Without attributes there was no index 0 to forget the last tag, whose list of seen
    // definitions could otherwise be used for this one.
    if (attCount == 0)
        fHookTag = nullptr;
    DTDElementDecl* decl = declFor(elemDecl);
    if (fScanner.fValidate && fScanner.fValidator) {
        if (!decl || !decl->isDeclared())
            fScanner.fValidator->emitError(XMLValid::NoDeclarationFoundForElement, elemDecl.getFullName());
        // Level 1 is the outermost element. fRootElemName may be null, and then there is no name
        // to compare with.
        if (fScanner.fElemStack.getLevel() == 1 && fScanner.fRootElemName
            && !XMLString::equals(fScanner.fRootElemName, elemDecl.getFullName()))
            fScanner.fValidator->emitError(XMLValid::RootElementDiffersFromThatDeclared);
    }
    if (!decl || !decl->hasAttDefs()) {
        fHookTag = nullptr;
        return;
    }

    XMLAttDefList& defs = decl->getAttDefList();
    const XMLSize_t defCount = defs.getAttDefCount();
    // Goes through the declared attributes the tag did not give. Defaults are added whether or not
    // the document is validated; the errors are for validation alone.
    for (XMLSize_t i = 0; i < defCount; ++i) {
        const XMLAttDef& def = defs.getAttDef(i);
        if (fSeenDefs->containsElement(&def))
            continue;
        const XMLAttDef::DefAttTypes defType = def.getDefaultType();
        // A required attribute has no default to fall back on, so there is nothing to add.
        if (defType == XMLAttDef::Required) {
            if (fScanner.fValidate && fScanner.fValidator)
                fScanner.fValidator->emitError(XMLValid::MissingRequiredAttribute, def.getFullName());
            continue;
        }
        if ((defType != XMLAttDef::Default && defType != XMLAttDef::Fixed) || !def.getValue())
            continue;
        if (fScanner.fValidate && fScanner.fStandalone && def.isExternal() && fScanner.fValidator)
            fScanner.fValidator->emitError(XMLValid::AttributeInElementHasDefaultValue, def.getFullName(),
                                  elemDecl.getFullName());
        // The default costs what it adds.
        fExpansionGuard.chargeOrStop(fScanner, XMLString::stringLen(def.getValue()));
        // Filled by fDTDValidator whichever validator is active. Marked as not specified after the
        // filling, so that the application can tell it from an attribute written in the tag.
        XMLAttr& record = more.addAttribute(def.getFullName());
        fDTDValidator->faultInAttr(record, def);
        record.setSpecified(false);
    }
    fHookTag = nullptr;
}

// Opens the external subset and reads it with the scanner that has read the internal one. A subset
// that cannot be opened ends the parse with an exception.
void DTDScanSteps::scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* sysId,
                                      const XMLCh* pubId)
{
    InputSource* srcUsed = nullptr;
    XMLReader* reader = fScanner.fReaderMgr.createReader(
        sysId, pubId, false, XMLReader::NonLiteral, XMLReader::GeneralEntity, XMLReader::External,
        srcUsed, fScanner.fCalculateSrcOfs, fScanner.fLowWaterMark, fScanner.fDisableDefaultEntityResolution);
    // Takes over the input source and deletes it on every way out, including the throw below,
    // which first reads the system id from it.
    Janitor<InputSource> janSrc(srcUsed);
    if (!reader)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenDTDDocument,
                            srcUsed ? srcUsed->getSystemId() : sysId, fMemoryManager);

    delete fExtSubsetEntity;
    // Cleared before the allocation: if that throws, the destructor would otherwise delete the old
    // entity a second time.
    fExtSubsetEntity = nullptr;
    fExtSubsetEntity =
        new (fMemoryManager) DTDEntityDecl(kExtSubsetEntityName, false, fMemoryManager);
    fExtSubsetEntity->setSystemId(srcUsed ? srcUsed->getSystemId() : sysId);
    fExtSubsetEntity->setIsExternal(true);

    // The end of the subset has to be signalled, since the document's own reader lies beneath this
    // one and the declarations must not run on into it.
    reader->setThrowAtEnd(true);
    fScanner.fReaderMgr.pushReader(reader, fExtSubsetEntity);
    dtdScanner.scanExtSubsetDecl(false, true);
}

// ---------------------------------------------------------------------------
//  Entity references
// ---------------------------------------------------------------------------
XMLScanner::EntityExpRes DTDScanSteps::scanEntityRef(bool inAttVal, XMLCh& firstCh,
                                                     XMLCh& secondCh, bool& escaped)
{
    // Character references are the core's. The look
    // stays in the current entity: a reference may not run past its end.
    XMLCh nextCh = 0;
    XMLReader* curRdr = fScanner.fReaderMgr.getCurrentReader();
    if (curRdr && curRdr->peekNextChar(nextCh) && nextCh == u'#')
        return fScanner.XMLScanner::scanEntityRef(inAttVal, firstCh, secondCh, escaped);

    // Set before any return, so the caller finds defined values even when the reference fails.
    firstCh = 0;
    secondCh = 0;
    escaped = false;
    // Compared after the name and the ';' have been read: a different number means that the
    // reference began in one entity and ended in another.
    const XMLSize_t curReader = fScanner.fReaderMgr.getCurrentReaderNum();

    XMLBufBid bbName(&fScanner.fBufMgr);
    if (!fScanner.fReaderMgr.getName(bbName.getBuffer())) {
        fScanner.emitError(XMLErrs::ExpectedEntityNameForReference);
        return XMLScanner::EntityFailed;
    }
    const XMLCh* name = bbName.getRawBuffer();
    // A missing ';' is reported, but the name is complete, so the lookup goes on if the error did
    // not end the parse.
    if (!fScanner.fReaderMgr.skippedChar(u';'))
        fScanner.emitError(XMLErrs::UnterminatedEntityReference, name);
    if (curReader != fScanner.fReaderMgr.getCurrentReaderNum())
        fScanner.emitError(XMLErrs::PartialMarkupInEntityValue);

    DTDEntityDecl* decl = fDTDGrammar->getEntityDecl(name);
    if (!decl) {
        // With no declarations outside the document, or a standalone one, an unknown entity breaks
        // well-formedness. Otherwise it may be declared in a part that was not read, so it is a
        // validity error and passes silently when not validating.
        if (fScanner.fStandalone || fScanner.fHasNoDTD)
            fScanner.emitError(XMLErrs::EntityNotFound, name);
        else if (fScanner.fValidate && fScanner.fValidator)
            fScanner.fValidator->emitError(XMLValid::EntityNotFound, name);
        return XMLScanner::EntityFailed;
    }
    if (fScanner.fStandalone && !decl->getDeclaredInIntSubset())
        fScanner.emitError(XMLErrs::ReferenceToExternalEntityDeclarationIs, name);

    // Handed back as a plain character without pushing a reader. The escaped flag tells the caller
    // that it came from a reference, so that a '<' does not start a tag.
    if (decl->getIsSpecialChar()) {
        firstCh = decl->getValue()[0];
        escaped = true;
        return XMLScanner::EntityReturned;
    }

    XMLReader* reader;
    Janitor<InputSource> janSrc(nullptr);
    if (decl->isExternal()) {
        // An unparsed entity has a notation and no text to expand; it may be named in an attribute
        // value but not referred to.
        if (decl->isUnparsed()) {
            fScanner.emitError(XMLErrs::UnparsedEntityReferenceIsInvalidAt, name);
            return XMLScanner::EntityFailed;
        }
        if (inAttVal)
            fScanner.emitError(XMLErrs::ExternalEntityCannotBeReferredTo);
        // Refused before anything is resolved or opened; still a reference
        // the guard counts, so that refusals cannot repeat without bound.
        if (fScanner.fReaderMgr.isEntityOpen(name)) {
            fScanner.emitError(XMLErrs::RecursiveEntityExpansion, name);
            fExpansionGuard.chargeOrStop(fScanner, 0);
            return XMLScanner::EntityFailed;
        }
        InputSource* srcUsed = nullptr;
        reader = fScanner.fReaderMgr.createReader(decl->getBaseURI(), decl->getSystemId(),
                                         decl->getPublicId(), false, XMLReader::NonLiteral,
                                         XMLReader::GeneralEntity, XMLReader::External, srcUsed,
                                         fScanner.fCalculateSrcOfs, fScanner.fLowWaterMark,
                                         fScanner.fDisableDefaultEntityResolution);
        // The source is deleted when this method returns, so the reader must not depend on it
        // afterwards.
        janSrc.reset(srcUsed);
        if (!reader)
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenExternalEntity,
                                srcUsed ? srcUsed->getSystemId() : decl->getSystemId(),
                                fMemoryManager);
    } else {
        reader = fScanner.fReaderMgr.createIntEntReader(name, XMLReader::NonLiteral,
                                               XMLReader::GeneralEntity, decl->getValue(),
                                               decl->getValueLen(), false, true, 100);
    }
    // The push is refused when the entity is already open further down the stack, which would make
    // it contain itself.
    if (!fScanner.fReaderMgr.pushReader(reader, decl)) {
        fScanner.emitError(XMLErrs::RecursiveEntityExpansion, name);
        return XMLScanner::EntityFailed;
    }
    // An external entity is charged a fixed cost and an internal one the length of its value, so
    // each reference to a 10-character entity charges 10.
    fExpansionGuard.chargeOrStop(fScanner, decl->isExternal() ? EntityExpansionGuard::kExternalCost
                                                          : decl->getValueLen());

    // This count applies only with a security manager. With a limit of 2, the third reference
    // raises it to 3 and is reported. It then starts again from 0, so a parse that goes on reports
    // after three more and not at every reference.
    if (fScanner.fSecurityManager && ++fScanner.fEntityExpansionCount > fScanner.fEntityExpansionLimit) {
        XMLCh limitText[32];
        XMLString::sizeToText(fScanner.fEntityExpansionLimit, limitText, 31, 10, fMemoryManager);
        fScanner.emitError(XMLErrs::ParserHasEncounteredMoreThanEntity, limitText);
        fScanner.fEntityExpansionCount = 0;
    }
    // References in attribute values are not announced, as the handler gets the finished value
    // with the start tag. When validating, the handler is the checker, which objects to a
    // reference inside an EMPTY element.
    if (!inAttVal && fScanner.fDocHandler)
        fScanner.fDocHandler->startEntityReference(*decl);

    // Looked for after the push, so it is the entity's own beginning that is examined. Only
    // external entities may open with a text declaration; in an internal one it is an error and is
    // skipped up to its '>'.
    if (fScanner.checkXMLDecl(true)) {
        if (decl->isExternal()) {
            fScanner.scanXMLDecl(XMLScanner::TextDeclType);
        } else {
            fScanner.emitError(XMLErrs::TEXTDeclarationIsIllegalAtThis);
            fScanner.fReaderMgr.skipPastChar(u'>');
        }
    }
    // The text itself has not been read yet: the new reader is on top of the stack, and the caller
    // goes on scanning from there.
    return XMLScanner::EntityPushed;
}

} // namespace tarkelc_3_1
