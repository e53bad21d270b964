/*
 * Checks a value in two stages: first as a string that must be an NCName, then, through the
 * validation context, as the name of an entity. checkContent runs the inherited string checks
 * before it turns to the context, so a value that makes them throw does not reach checkEntity.
 */
#include <tarkelc/validators/datatype/ENTITYDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

ENTITYDatatypeValidator::ENTITYDatatypeValidator(MemoryManager* const manager)
    : StringDatatypeValidator(nullptr, nullptr, 0, ENTITY, manager)
{
}

ENTITYDatatypeValidator::ENTITYDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : StringDatatypeValidator(baseValidator, facets, finalSet, ENTITY, manager)
{
    init(enums, manager);
}

ENTITYDatatypeValidator::~ENTITYDatatypeValidator() = default;

DatatypeValidator* ENTITYDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) ENTITYDatatypeValidator(this, facets, enums, finalSet, manager);
}

void ENTITYDatatypeValidator::checkValueSpace(const XMLCh* const content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    // The length test refuses empty text before isValidNCName is called. "a:b" fails the second
    // test, since an NCName holds no colon.
    if (!len || !XMLChar1_0::isValidNCName(content, len))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidNCName, content,
                            manager);
}

int ENTITYDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2, MemoryManager* const)
{
    // The result carries no order: -1 only means different, and swapping two unequal names still
    // gives -1.
    return XMLString::equals(value1, value2) ? 0 : -1;
}

void ENTITYDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    StringDatatypeValidator::checkContent(content, context, asBase, manager);
    // Skipped when the check runs for a derived type, and when there is no context to ask.
    if (!asBase && context)
        context->checkEntity(content);
}

} // namespace tarkelc_3_1
