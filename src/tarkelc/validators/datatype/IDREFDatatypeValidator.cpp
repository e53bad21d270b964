/*
 * Checks that a value is a non-empty NCName and reports it to the validation context as a
 * reference to an ID. No matching ID is looked for here; checkContent only hands the name to
 * addIdRef, after the inherited string checks have passed without throwing.
 */
#include <tarkelc/validators/datatype/IDREFDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

IDREFDatatypeValidator::IDREFDatatypeValidator(MemoryManager* const manager)
    : StringDatatypeValidator(nullptr, nullptr, 0, IDREF, manager)
{
}

IDREFDatatypeValidator::IDREFDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : StringDatatypeValidator(baseValidator, facets, finalSet, IDREF, manager)
{
    // Runs once the base part is complete, so that virtual calls can reach the checkValueSpace of
    // this class.
    init(enums, manager);
}

IDREFDatatypeValidator::~IDREFDatatypeValidator() = default;

DatatypeValidator* IDREFDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) IDREFDatatypeValidator(this, facets, enums, finalSet, manager);
}

void IDREFDatatypeValidator::checkValueSpace(const XMLCh* const content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    // Empty text fails on its length alone; a name such as "1a" fails because an NCName cannot
    // start with a digit.
    if (!len || !XMLChar1_0::isValidNCName(content, len))
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidNCName, content,
                            manager);
}

void IDREFDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    StringDatatypeValidator::checkContent(content, context, asBase, manager);
    // Only the call with asBase false records the reference, which keeps a chain of derived types
    // from adding it again at each level.
    if (!asBase && context)
        context->addIdRef(content);
}

} // namespace tarkelc_3_1
