/*
 * Checks that a value is a non-empty NCName and reports it to the validation context as an ID. The
 * order in checkContent matters: the inherited string checks come first and throw on failure, so a
 * value they refuse is not added to the context.
 */
#include <tarkelc/validators/datatype/IDDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

IDDatatypeValidator::IDDatatypeValidator(MemoryManager* const manager)
    : StringDatatypeValidator(nullptr, nullptr, 0, ID, manager)
{
}

IDDatatypeValidator::IDDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : StringDatatypeValidator(baseValidator, facets, finalSet, ID, manager)
{
    // Called here and not from the base constructor, where virtual calls would not yet reach the
    // checkValueSpace of this class.
    init(enums, manager);
}

IDDatatypeValidator::~IDDatatypeValidator() = default;

DatatypeValidator* IDDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) IDDatatypeValidator(this, facets, enums, finalSet, manager);
}

void IDDatatypeValidator::checkValueSpace(const XMLCh* const content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    // Empty text is refused by its length, without a call to isValidNCName.
    if (!len || !XMLChar1_0::isValidNCName(content, len))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidNCName, content,
                            manager);
}

void IDDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    StringDatatypeValidator::checkContent(content, context, asBase, manager);
    // A check run for a derived type must not add the ID, or one value could be added once per
    // level. Without a context nothing is recorded.
    if (!asBase && context)
        context->addId(content);
}

} // namespace tarkelc_3_1
