#include <tarkelc/validators/datatype/NOTATIONDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

NOTATIONDatatypeValidator::NOTATIONDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, NOTATION, manager)
{
}

NOTATIONDatatypeValidator::NOTATIONDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, NOTATION, manager)
{
    init(enums, manager);
}

NOTATIONDatatypeValidator::~NOTATIONDatatypeValidator() = default;

DatatypeValidator* NOTATIONDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) NOTATIONDatatypeValidator(this, facets, enums, finalSet, manager);
}

void NOTATIONDatatypeValidator::checkValueSpace(const XMLCh* const content,
                                                MemoryManager* const manager)
{
    if (!XMLString::isValidNOTATION(content, manager))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                            XMLExcepts::NOTATIONMustBeValidQName, content, manager);
}

void NOTATIONDatatypeValidator::checkContent(const XMLCh* const content,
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
    checkEnumeration(content, manager);
    checkAdditionalFacet(content, manager);
}

} // namespace tarkelc_3_1
