#include <tarkelc/validators/datatype/FloatDatatypeValidator.hpp>
#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

FloatDatatypeValidator::FloatDatatypeValidator(MemoryManager* const manager)
    : AbstractNumericValidator(nullptr, nullptr, 0, Float, manager)
{
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
}

FloatDatatypeValidator::FloatDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractNumericValidator(baseValidator, facets, finalSet, Float, manager)
{
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
    init(enums, manager);
}

FloatDatatypeValidator::~FloatDatatypeValidator() = default;

DatatypeValidator* FloatDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) FloatDatatypeValidator(this, facets, enums, finalSet, manager);
}

int FloatDatatypeValidator::compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const
{
    return XMLAbstractDoubleFloat::compareValues(static_cast<const XMLFloat*>(lValue),
                                                 static_cast<const XMLFloat*>(rValue),
                                                 fMemoryManager);
}

void FloatDatatypeValidator::setMaxInclusive(const XMLCh* const value)
{
    fMaxInclusive = new (fMemoryManager) XMLFloat(value, fMemoryManager);
}

void FloatDatatypeValidator::setMaxExclusive(const XMLCh* const value)
{
    fMaxExclusive = new (fMemoryManager) XMLFloat(value, fMemoryManager);
}

void FloatDatatypeValidator::setMinInclusive(const XMLCh* const value)
{
    fMinInclusive = new (fMemoryManager) XMLFloat(value, fMemoryManager);
}

void FloatDatatypeValidator::setMinExclusive(const XMLCh* const value)
{
    fMinExclusive = new (fMemoryManager) XMLFloat(value, fMemoryManager);
}

void FloatDatatypeValidator::setEnumeration(MemoryManager* const manager)
{
    checkEnumerationTexts(manager);
    const XMLSize_t count = fStrEnumeration->size();
    fEnumeration = new (fMemoryManager) RefVectorOf<XMLNumber>(count ? count : 1, true,
                                                              fMemoryManager);
    for (XMLSize_t i = 0; i < count; ++i)
        fEnumeration->addElement(
            new (fMemoryManager) XMLFloat(fStrEnumeration->elementAt(i), fMemoryManager));
}

void FloatDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    checkPatternAndBase(content, context, manager);
    if (asBase)
        return;
    XMLFloat value(content, manager);
    checkEnumerationAndBounds(&value, content, manager);
}

int FloatDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                   MemoryManager* const manager)
{
    XMLFloat lValue(value1, manager);
    XMLFloat rValue(value2, manager);
    return XMLAbstractDoubleFloat::compareValues(&lValue, &rValue, manager);
}

const XMLCh* FloatDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                               MemoryManager* const memMgr,
                                               bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate) {
        try {
            const_cast<FloatDatatypeValidator*>(this)->validate(rawData, nullptr, toUse);
        } catch (const XMLException&) {
            return nullptr;
        }
    }
    return XMLFloat::getCanonicalRepresentation(rawData, toUse);
}

} // namespace tarkelc_3_1
