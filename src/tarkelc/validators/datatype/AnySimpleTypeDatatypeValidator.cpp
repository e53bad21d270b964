#include <tarkelc/validators/datatype/AnySimpleTypeDatatypeValidator.hpp>
#include <tarkelc/util/RuntimeException.hpp>

namespace tarkelc_3_1 {

AnySimpleTypeDatatypeValidator::AnySimpleTypeDatatypeValidator(MemoryManager* const manager)
    : DatatypeValidator(nullptr, nullptr, DERIVATION_RESTRICTION, AnySimpleType, manager)
{
    setWhiteSpace(PRESERVE);
    setFinite(true);
}

AnySimpleTypeDatatypeValidator::~AnySimpleTypeDatatypeValidator() = default;

void AnySimpleTypeDatatypeValidator::validate(const XMLCh* const, ValidationContext* const,
                                              MemoryManager* const)
{
}

bool AnySimpleTypeDatatypeValidator::isSubstitutableBy(const DatatypeValidator* const) const
{
    return true;
}

DatatypeValidator* AnySimpleTypeDatatypeValidator::newInstance(
    RefHashTableOf<KVStringPair>* const facets, RefArrayVectorOf<XMLCh>* const enums,
    const int, MemoryManager* const manager)
{
    DatatypeValidator::PendingAdoption::currentAdopted();
    delete facets;
    delete enums;
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::OperationIsNotAllowed, manager);
}

} // namespace tarkelc_3_1
