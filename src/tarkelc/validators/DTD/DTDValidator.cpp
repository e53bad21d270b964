/*
 * Checks a document against a DTD grammar. preContentValidation looks over the grammar itself,
 * checkContent matches an element's children against its declared model, and validateAttrValue
 * splits an attribute value into tokens and checks them by declared type. ID, IDREF and IDREFS
 * tokens go into a table supplied through setIDRefList, with fRefOrder remembering the order in
 * which records were made. checkIDRefs reads that order once the values have been seen, because an
 * IDREF may come before its ID. The grammar has to be set before preContentValidation, which
 * otherwise returns without checking.
 */
#include <tarkelc/validators/DTD/DTDValidator.hpp>

#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/common/XMLContentModel.hpp>

#include <cstring>

namespace tarkelc_3_1 {

DTDValidator::DTDValidator(XMLErrorReporter* errReporter, MemoryManager* manager)
    : XMLValidator(errReporter)
    , fDTDGrammar(nullptr)
    , fIDRefList(nullptr)
    , fRefOrder(16, manager)
{
}

// fRefOrder holds bare pointers to records of the table in use, so it is emptied when the table
// changes. Records already in the new table are not added to it, so checkIDRefs covers only those
// made here afterwards.
void DTDValidator::setIDRefList(IDRefTable* idRefList)
{
    fIDRefList = idRefList;
    fRefOrder.removeAllElements();
}

void DTDValidator::clearIDRefs()
{
    // The table and the order list must be emptied together; pointers left in fRefOrder would
    // outlive the records they name.
    if (fIDRefList)
        fIDRefList->removeAll();
    fRefOrder.removeAllElements();
}

DTDValidator::~DTDValidator() {}

void DTDValidator::setGrammar(Grammar* newGrammar)
{
    // The cast is unchecked, so the caller must pass a DTDGrammar or null.
    fDTDGrammar = static_cast<DTDGrammar*>(newGrammar);
}

bool DTDValidator::doNamespaces() const
{
    return getScanner() && getScanner()->getDoNamespaces();
}

bool DTDValidator::checkContent(XMLElementDecl* elemDecl, QName** children, XMLSize_t childCount,
                                XMLSize_t* indexFailingChild)
{
    if (!elemDecl)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidElementId,
                           XMLPlatformUtils::fgMemoryManager);
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(elemDecl);
    switch (decl->getModelType()) {
    case DTDElementDecl::Empty:
        // EMPTY allows no children at all, so the first one is already the failing one. On success
        // the index is left untouched.
        if (childCount) {
            *indexFailingChild = 0;
            return false;
        }
        return true;
    case DTDElementDecl::Any:
        return true;
    case DTDElementDecl::Mixed_Simple:
    case DTDElementDecl::Children: {
        XMLContentModel* model = decl->getContentModel();
        // The validator can run without a grammar or scanner attached; the platform's memory
        // manager and the id 1 then stand in.
        MemoryManager* manager = fDTDGrammar ? fDTDGrammar->getMemoryManager()
                                             : XMLPlatformUtils::fgMemoryManager;
        const unsigned int emptyNamespaceId =
            getScanner() ? getScanner()->getEmptyNamespaceId() : 1;
        return model->validateContent(children, childCount, emptyNamespaceId, indexFailingChild,
                                      manager);
    }
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentModelType,
                       XMLPlatformUtils::fgMemoryManager);
}

// Builds an attribute from its declaration alone, with the declared name, value and type.
void DTDValidator::faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const
{
    toFill.set(0, attDef.getFullName(), attDef.getValue(), attDef.getType(), nullptr, false);
}

void DTDValidator::preContentValidation(bool reuseGrammar, bool validateDefAttr)
{
    if (!fDTDGrammar)
        return;
    // Marked before the checks run, so the mark means that the grammar was looked at, not that it
    // passed.
    fDTDGrammar->setValidated(true);

    NameIdPoolEnumerator<DTDElementDecl> elemEnum = fDTDGrammar->getElemEnumerator();
    while (elemEnum.hasMoreElements()) {
        const DTDElementDecl& decl = elemEnum.nextElement();
        // The create reason tells how the element got into the grammar. Only a real declaration or
        // use as the root passes without remark.
        switch (decl.getCreateReason()) {
        case XMLElementDecl::Declared:
        case XMLElementDecl::AsRootElem:
            break;
        // Such an element has attributes but no declaration of its own. It is reported through the
        // scanner, so without one nothing is said.
        case XMLElementDecl::AttList:
            if (getScanner())
                getScanner()->emitError(XMLErrs::ElementIsReferencedInAnATTLIST,
                                        decl.getFullName());
            break;
        case XMLElementDecl::InContentModel:
            if (getScanner())
                getScanner()->emitError(XMLErrs::ElementIsReferencedInAContent,
                                        decl.getFullName());
            break;
        // Elements faulted in during earlier parsing are expected when a grammar is reused; in a
        // fresh grammar they are an internal error and throw.
        case XMLElementDecl::JustFaultIn:
            if (!reuseGrammar)
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownCreationReasonValue,
                                   XMLPlatformUtils::fgMemoryManager);
            break;
        default:
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownCreationReasonValue,
                               XMLPlatformUtils::fgMemoryManager);
        }

        if (!decl.hasAttDefs())
            continue;
        // An element may have at most one ID and one NOTATION attribute. Breaking either rule ends
        // the loop over this element's attributes, and checking goes on with the next element.
        XMLAttDefList& attDefs = decl.getAttDefList();
        bool seenId = false;
        bool seenNotation = false;
        for (XMLSize_t i = 0; i < attDefs.getAttDefCount(); ++i) {
            const XMLAttDef& attDef = attDefs.getAttDef(i);
            if (attDef.getType() == XMLAttDef::ID) {
                if (seenId) {
                    emitError(XMLValid::ElementHasMoreThanOneID, decl.getFullName());
                    break;
                }
                seenId = true;
            } else if (attDef.getType() == XMLAttDef::Notation) {
                if (seenNotation) {
                    emitError(XMLValid::ElementHasMoreThanOneAttribute, decl.getFullName());
                    break;
                }
                seenNotation = true;
                // A NOTATION attribute says how to interpret an element's content, which an EMPTY
                // element cannot have.
                if (decl.getModelType() == DTDElementDecl::Empty) {
                    emitError(XMLValid::ElementDeclaredEMPTYButHasAttribute, decl.getFullName(),
                              attDef.getFullName());
                    break;
                }
                if (attDef.getEnumeration())
                    checkTokenList(attDef, true);
            } else if (attDef.getType() == XMLAttDef::Enumeration && attDef.getEnumeration()) {
                checkTokenList(attDef, false);
            }
            // With preValidation true, validateAttrValue skips the #FIXED comparison, the entity
            // lookup and the marking of IDs as used, since no document value is involved yet.
            if (validateDefAttr && attDef.getValue())
                validateAttrValue(&attDef, attDef.getValue(), true, &decl);
        }
    }

    NameIdPoolEnumerator<DTDEntityDecl> entEnum = fDTDGrammar->getEntityEnumerator();
    while (entEnum.hasMoreElements()) {
        const DTDEntityDecl& entity = entEnum.nextElement();
        // The lookup uses the collected grammar, so it does not matter whether the notation was
        // declared before or after the entity.
        if (entity.isUnparsed() && !fDTDGrammar->getNotationDecl(entity.getNotationName()))
            emitError(XMLValid::NotationIsReferencedButWasNever, entity.getNotationName());
    }
}

// The caller has already made sure that the enumeration is not null and, for notations, that a
// grammar is set.
void DTDValidator::checkTokenList(const XMLAttDef& attDef, bool toValidateNotation)
{
    const XMLCh* list = attDef.getEnumeration();
    const XMLSize_t len = XMLString::stringLen(list);
    XMLCh token[256];
    XMLCh* heapToken = nullptr;
    XMLCh* buf = token;
    // A token can be as long as the whole list, so the buffer is sized for that: 255 characters
    // and the terminator just fit the array, 256 need the heap.
    if (len >= 256) {
        heapToken = static_cast<XMLCh*>(
            XMLPlatformUtils::fgMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
        buf = heapToken;
    }
    // Freed however the check ends (a validity error may end the parse).
    ArrayJanitor<XMLCh> janToken(heapToken, XMLPlatformUtils::fgMemoryManager);
    XMLSize_t start = 0;
    // For "a b a" (length 5) the tokens start at 0, 2 and 4. The first "a" meets its twin at 4 and
    // is reported; the last one has nothing after it. The start then becomes 6 and the loop ends.
    while (start <= len) {
        XMLSize_t end = start;
        while (end < len && list[end] != u' ')
            ++end;
        const XMLSize_t tokLen = end - start;
        std::memcpy(buf, list + start, tokLen * sizeof(XMLCh));
        buf[tokLen] = 0;
        // Later occurrences of the same token.
        XMLSize_t pos = end + 1;
        while (pos <= len) {
            XMLSize_t e = pos;
            while (e < len && list[e] != u' ')
                ++e;
            // Comparing lengths first keeps "ab" from matching the beginning of "abc". The break
            // limits the report to one for each occurrence that has a later twin.
            if (e - pos == tokLen && std::memcmp(list + pos, buf, tokLen * sizeof(XMLCh)) == 0) {
                emitError(XMLValid::AttributeHasNonDistinctToken, attDef.getFullName(), buf);
                break;
            }
            pos = e + 1;
        }
        if (toValidateNotation && !fDTDGrammar->getNotationDecl(buf))
            emitError(XMLValid::AttributeRefersToUndeclaredNotation, attDef.getFullName(), buf);
        start = end + 1;
    }
}

void DTDValidator::validateAttrValue(const XMLAttDef* attDef, const XMLCh* attrValue,
                                     bool preValidation, const XMLElementDecl*)
{
    const XMLAttDef::AttTypes type = attDef->getType();
    const XMLAttDef::DefAttTypes defType = attDef->getDefaultType();
    const XMLCh* fullName = attDef->getFullName();

    // This comes before the CDATA return because #FIXED applies to attributes of that type too.
    // During pre-validation the value is the declared one itself, so comparing would be pointless.
    if (defType == XMLAttDef::Fixed && !preValidation
        && !XMLString::equals(attDef->getValue(), attrValue))
        emitError(XMLValid::AttributeHasValueThatDoesNot, fullName, attrValue,
                  attDef->getValue());

    // CDATA takes any string; the remaining types need at least one token.
    if (type == XMLAttDef::CData)
        return;
    if (!attrValue || !*attrValue) {
        emitError(XMLValid::AttributeCannotHaveEmptyValue, fullName);
        return;
    }

    const bool multipleValues = type == XMLAttDef::IDRefs || type == XMLAttDef::Entities
                                || type == XMLAttDef::NmTokens || type == XMLAttDef::Notation
                                || type == XMLAttDef::Enumeration;
    // These types need a full name, whose first character is more restricted than the rest.
    // NMTOKEN, NMTOKENS and enumerations accept a name character in first place, so "1a" is a
    // valid NMTOKEN but not a valid ID.
    const bool firstNameChar = type == XMLAttDef::ID || type == XMLAttDef::IDRef
                               || type == XMLAttDef::IDRefs || type == XMLAttDef::Entity
                               || type == XMLAttDef::Entities || type == XMLAttDef::Notation;
    const bool isRefType =
        type == XMLAttDef::ID || type == XMLAttDef::IDRef || type == XMLAttDef::IDRefs;
    const bool namespaces = doNamespaces();
    // XML 1.1 allows a wider set of name characters than 1.0. Without a scanner the 1.0 rules
    // apply.
    const bool v11 = getScanner() && getScanner()->getXMLVersion() == XMLReader::V1_1;
    auto isFirst = [v11](XMLCh ch) {
        return v11 ? XMLChar1_1::isFirstNameChar(ch) : XMLChar1_0::isFirstNameChar(ch);
    };
    auto isName = [v11](XMLCh ch) {
        return v11 ? XMLChar1_1::isNameChar(ch) : XMLChar1_0::isNameChar(ch);
    };

    // A working copy, split in place at the spaces.
    const XMLSize_t len = XMLString::stringLen(attrValue);
    XMLCh local[100];
    XMLCh* heapCopy = nullptr;
    XMLCh* copy = local;
    // 99 characters and the terminator fill the local array; a longer value goes to the heap.
    if (len >= 100) {
        heapCopy = static_cast<XMLCh*>(
            XMLPlatformUtils::fgMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
        copy = heapCopy;
    }
    // Freed however the check ends (a validity error may end the parse).
    ArrayJanitor<XMLCh> janCopy(heapCopy, XMLPlatformUtils::fgMemoryManager);
    std::memcpy(copy, attrValue, (len + 1) * sizeof(XMLCh));

    XMLCh* cur = copy;
    bool stop = false;
    // For the IDREFS value "a1 b2" the first pass stops at index 2, turns the space into a
    // terminator and handles "a1". The second starts at index 3, handles "b2", finds the end of
    // the string and leaves.
    while (!stop && *cur) {
        XMLCh* tokStart = cur;
        // A bad first character is reported here without leaving the loop, so the rest of the
        // token is still scanned.
        if (firstNameChar && !isFirst(*cur)) {
            emitError(XMLValid::ValueForAttributeIsInvalidName, cur, fullName);
        } else if (!firstNameChar && !isName(*cur)) {
            // A name token's first character must be a name character too.
            emitError(XMLValid::ValueForAttributeIsInvalidName, cur, fullName);
            break;
        }
        ++cur;
        // The rest of the token.
        while (*cur) {
            if (*cur == u' ') {
                // A space is an error for single-valued types. Setting stop also ends the outer
                // loop, so the ID "a b" is reported and "a" is not recorded.
                if (!multipleValues) {
                    emitError(XMLValid::AttributeDoesNotAllowMultipleValues, fullName);
                    stop = true;
                }
                break;
            }
            // With namespaces on, names of these types must not contain a colon. Scanning
            // continues after the report, unlike with a character that no name may hold.
            if (*cur == u':' && firstNameChar && namespaces) {
                emitError(XMLValid::AttributeOfTypeIDIDREFIDREFS);
            } else if (!isName(*cur)) {
                emitError(XMLValid::ValueForAttributeIsInvalidName, cur, fullName);
                stop = true;
                break;
            }
            ++cur;
        }
        if (stop)
            break;
        // The space has to be noted before the terminator overwrites it, or the loop could not
        // tell whether another token follows.
        const bool more = *cur == u' ';
        *cur = 0;
        const XMLCh* token = tokStart;

        if (!isRefType) {
            // Entity names are looked up only for document values, and the entity must be an
            // unparsed one. Without a grammar the name counts as unknown.
            if ((type == XMLAttDef::Entity || type == XMLAttDef::Entities) && !preValidation) {
                const DTDEntityDecl* entity =
                    fDTDGrammar ? fDTDGrammar->getEntityDecl(token) : nullptr;
                if (!entity)
                    emitError(XMLValid::AttributeRefersToUnknownEntity, fullName, token);
                else if (!entity->isUnparsed())
                    emitError(XMLValid::ValueForAttributeOfTypeENTITY, token, fullName);
            } else if (type == XMLAttDef::Notation || type == XMLAttDef::Enumeration) {
                // Whole tokens of the space-separated list.
                const XMLCh* list = attDef->getEnumeration();
                const XMLSize_t tokLen = XMLString::stringLen(token);
                bool found = false;
                // Steps through the declared list one token at a time. Against "red green", the
                // token "gre" fails on length (3 against 5) and is reported.
                for (const XMLCh* p = list; p && *p && !found;) {
                    const XMLCh* e = p;
                    while (*e && *e != u' ')
                        ++e;
                    found = XMLSize_t(e - p) == tokLen
                            && std::memcmp(p, token, tokLen * sizeof(XMLCh)) == 0;
                    p = *e ? e + 1 : e;
                }
                if (!found)
                    emitError(XMLValid::ValueForAttributeDoesNotMatch, token, fullName);
            }
        } else if (fIDRefList) {
            XMLRefInfo* info = fIDRefList->get(token);
            // A name's first appearance, as ID or as reference, makes its record. With a null
            // table this whole branch is skipped and IDs go unchecked.
            if (!info) {
                MemoryManager* manager = fIDRefList->getMemoryManager();
                info = new (manager) XMLRefInfo(token, false, false, manager);
                // Keyed by the record's own name, because token points into the working copy,
                // which is gone when this method returns.
                fIDRefList->put(info->getRefName(), info);
                fRefOrder.addElement(info);
            } else if (info->getDeclared() && type == XMLAttDef::ID) {
                emitError(XMLValid::IDValueHasAlreadyBeenUsed, token);
            }
            // An IDREF "x" met first makes a record marked used. A later ID "x" finds it not yet
            // declared, marks it declared without an error, and checkIDRefs then has nothing to
            // report. A second ID "x" would be reported above.
            if (type == XMLAttDef::ID)
                info->setDeclared(true);
            else if (!preValidation)
                info->setUsed(true);
        }

        if (!more)
            break;
        cur = cur + 1;
    }

}

void DTDValidator::checkIDRefs()
{
    // Run this only after the document's attribute values have all been validated, since a
    // reference may point forward. Walking fRefOrder instead of the hash table gives the errors a
    // stable order.
    for (XMLSize_t i = 0; i < fRefOrder.size(); ++i) {
        const XMLRefInfo* info = fRefOrder.elementAt(i);
        if (info->getUsed() && !info->getDeclared())
            emitError(XMLValid::IDAttributeIsReferencedButWas, info->getRefName());
    }
}

} // namespace tarkelc_3_1
