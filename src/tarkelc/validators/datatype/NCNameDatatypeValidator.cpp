#include <tarkelc/validators/datatype/NCNameDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

NCNameDatatypeValidator::NCNameDatatypeValidator(MemoryManager* const manager)
    : StringDatatypeValidator(nullptr, nullptr, 0, NCName, manager)
{
}

NCNameDatatypeValidator::NCNameDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : StringDatatypeValidator(baseValidator, facets, finalSet, NCName, manager)
{
    init(enums, manager);
}

NCNameDatatypeValidator::~NCNameDatatypeValidator() = default;

DatatypeValidator* NCNameDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) NCNameDatatypeValidator(this, facets, enums, finalSet, manager);
}

void NCNameDatatypeValidator::checkValueSpace(const XMLCh* const content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    if (!len || !XMLChar1_0::isValidNCName(content, len))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidNCName, content,
                            manager);
}

int NCNameDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2, MemoryManager* const)
{
    return XMLString::equals(value1, value2) ? 0 : -1;
}

} // namespace tarkelc_3_1
