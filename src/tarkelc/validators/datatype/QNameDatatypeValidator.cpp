#include <tarkelc/validators/datatype/QNameDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

QNameDatatypeValidator::QNameDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, QName, manager)
{
}

QNameDatatypeValidator::QNameDatatypeValidator(DatatypeValidator* const baseValidator,
                                               RefHashTableOf<KVStringPair>* const facets,
                                               RefArrayVectorOf<XMLCh>* const enums,
                                               const int finalSet, MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, QName, manager)
{
    init(enums, manager);
}

QNameDatatypeValidator::~QNameDatatypeValidator() = default;

DatatypeValidator* QNameDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                                       RefArrayVectorOf<XMLCh>* const enums,
                                                       const int finalSet,
                                                       MemoryManager* const manager)
{
    return new (manager) QNameDatatypeValidator(this, facets, enums, finalSet, manager);
}

void QNameDatatypeValidator::checkValueSpace(const XMLCh* const content,
                                             MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    if (!len || !XMLChar1_0::isValidQName(content, len))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidQName,
                            content, manager);
}

namespace {

const XMLCh* localPart(const XMLCh* qname)
{
    const int colon = XMLString::indexOf(qname, u':');
    return colon > 0 ? qname + colon + 1 : qname;
}

} // namespace

void QNameDatatypeValidator::checkContent(const XMLCh* const content,
                                          ValidationContext* const context, bool asBase,
                                          MemoryManager* const manager)
{
    if (fBaseChecks)
        static_cast<AbstractStringValidator*>(fBaseValidator)
            ->checkContent(content, context, true, manager);
    checkPattern(content, manager);
    if (asBase)
        return;
    checkValueSpace(content, manager);
    if (!context)
        return;

    XMLCh* normalized = XMLString::replicate(content, manager);
    ArrayJanitor<XMLCh> janNormalized(normalized, manager);
    XMLString::collapseWS(normalized, manager);
    const int colon = XMLString::indexOf(normalized, u':');
    XMLCh* prefix = nullptr;
    ArrayJanitor<XMLCh> janPrefix(nullptr, manager);
    if (colon > 0) {
        prefix = static_cast<XMLCh*>(manager->allocate((colon + 1) * sizeof(XMLCh)));
        janPrefix.reset(prefix, manager);
        XMLString::subString(prefix, normalized, 0, static_cast<XMLSize_t>(colon), manager);
        if (context->isPrefixUnknown(prefix))
            ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                                XMLExcepts::UndefinedPrefixInQNameValue, content, manager);
    }

    if ((getFacetsDefined() & FACET_ENUMERATION) && fEnumeration) {
        const XMLCh* valueLocal = localPart(normalized);
        const XMLCh* valueURI = nullptr;
        bool looked = false;
        bool found = false;
        for (XMLSize_t i = 0; i < fEnumeration->size();
             i += 2) {
            const XMLCh* entry = fEnumeration->elementAt(i);
            if (!XMLString::equals(localPart(entry), valueLocal))
                continue;
            if (XMLString::indexOf(entry, u':') <= 0) {
                found = true;
                break;
            }
            if (!looked) {
                valueURI = context->getURIForPrefix(prefix ? prefix : normalized);
                looked = true;
            }
            const XMLCh* entryURI =
                i + 1 < fEnumeration->size() ? fEnumeration->elementAt(i + 1) : nullptr;
            if (valueURI && entryURI && XMLString::equals(valueURI, entryURI)) {
                found = true;
                break;
            }
        }
        if (!found)
            ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueNotInEnumeration,
                                content, manager);
    }
    checkAdditionalFacet(content, manager);
}

void QNameDatatypeValidator::inspectFacetBase(MemoryManager* const manager)
{
    if (!fBaseValidator || (!getFacetsDefined() && !fEnumeration))
        return;
    if (fEnumeration && !fEnumerationInherited) {
        AbstractStringValidator* base = static_cast<AbstractStringValidator*>(fBaseValidator);
        for (XMLSize_t i = 0; i < fEnumeration->size(); i += 2)
            base->checkContent(fEnumeration->elementAt(i), nullptr, false, manager);
    }
    checkAdditionalFacetConstraints(manager);
}

} // namespace tarkelc_3_1
