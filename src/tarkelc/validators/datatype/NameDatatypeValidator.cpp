#include <tarkelc/validators/datatype/NameDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

NameDatatypeValidator::NameDatatypeValidator(MemoryManager* const manager)
    : StringDatatypeValidator(nullptr, nullptr, 0, Name, manager)
{
}

NameDatatypeValidator::NameDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : StringDatatypeValidator(baseValidator, facets, finalSet, Name, manager)
{
    init(enums, manager);
}

NameDatatypeValidator::~NameDatatypeValidator() = default;

DatatypeValidator* NameDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) NameDatatypeValidator(this, facets, enums, finalSet, manager);
}

void NameDatatypeValidator::checkValueSpace(const XMLCh* const content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    if (!len || !XMLChar1_0::isValidName(content, len))
        ThrowXMLwithMemMgr2(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalid, content, u"Name",
                            manager);
}

int NameDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2, MemoryManager* const)
{
    return XMLString::equals(value1, value2) ? 0 : -1;
}

} // namespace tarkelc_3_1
