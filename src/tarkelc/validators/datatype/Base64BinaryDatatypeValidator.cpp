/*
 * Checks Base64 text, measures it in decoded octets and compares it without regard to white space.
 * Base64::getDataLength serves both validity and length, a negative result meaning that the text
 * is not Base64. Enumeration values, content, comparison operands and canonical forms all go
 * through the same removeWS, so they end up in one form that can be matched unit by unit.
 */
#include <tarkelc/validators/datatype/Base64BinaryDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Base64.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

Base64BinaryDatatypeValidator::Base64BinaryDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, Base64Binary, manager)
{
}

Base64BinaryDatatypeValidator::Base64BinaryDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, Base64Binary, manager)
{
    // Called here rather than in the base constructor so that virtual calls under init reach the
    // overrides below, such as normalizeEnumeration.
    init(enums, manager);
}

Base64BinaryDatatypeValidator::~Base64BinaryDatatypeValidator() = default;

DatatypeValidator* Base64BinaryDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) Base64BinaryDatatypeValidator(this, facets, enums, finalSet, manager);
}

void Base64BinaryDatatypeValidator::checkValueSpace(const XMLCh* const content,
                                                    MemoryManager* const manager)
{
    // Null and empty content pass without being decoded: they stand for zero octets.
    if (content && *content &&
        Base64::getDataLength(content, manager, Base64::SchemaConformance) < 0)
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                            XMLExcepts::ValueIsInvalidBase64EncodedBinary, content, manager);
}

XMLSize_t Base64BinaryDatatypeValidator::getLength(const XMLCh* const content,
                                                   MemoryManager* const manager) const
{
    if (!content || !*content)
        return 0;
    const int len = Base64::getDataLength(content, manager, Base64::SchemaConformance);
    // A negative result cast to the unsigned XMLSize_t would become a huge length, so undecodable
    // text counts as 0 here. Rejecting it is left to checkValueSpace.
    return len < 0 ? 0 : static_cast<XMLSize_t>(len);
}

void Base64BinaryDatatypeValidator::normalizeEnumeration(MemoryManager* const manager)
{
    if (!fEnumeration)
        return;
    // The stored values are rewritten in place, so their original spacing is gone afterwards.
    for (XMLSize_t i = 0; i < fEnumeration->size(); ++i)
        XMLString::removeWS(fEnumeration->elementAt(i), manager);
}

void Base64BinaryDatatypeValidator::normalizeContent(XMLCh* const content,
                                                     MemoryManager* const manager) const
{
    XMLString::removeWS(content, manager);
}

const XMLCh* Base64BinaryDatatypeValidator::getCanonicalRepresentation(
    const XMLCh* const rawData, MemoryManager* const memMgr, bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    // Validation sees the raw text, before any white space is removed.
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    XMLCh* result = XMLString::replicate(rawData, toUse);
    XMLString::removeWS(result, toUse);
    // The caller owns the copy, which comes from `memMgr` or else from the validator's manager.
    return result;
}

int Base64BinaryDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                          MemoryManager* const manager)
{
    // White space carries no octets.
    XMLCh* left = XMLString::replicate(value1, manager);
    // Guards the first copy before the second is made, so it is freed if that allocation throws.
    // Copies are needed because removeWS edits its argument and the operands are const.
    ArrayJanitor<XMLCh> janLeft(left, manager);
    XMLCh* right = XMLString::replicate(value2, manager);
    ArrayJanitor<XMLCh> janRight(right, manager);
    XMLString::removeWS(left, manager);
    XMLString::removeWS(right, manager);
    return XMLString::compareString(left, right);
}

} // namespace tarkelc_3_1
