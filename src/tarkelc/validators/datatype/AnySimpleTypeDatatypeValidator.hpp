// anySimpleType: every text is valid; nothing derives from it by restriction.
#ifndef TARKELC_ANYSIMPLETYPEDATATYPEVALIDATOR_HPP
#define TARKELC_ANYSIMPLETYPEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Only the manager constructor exists, with no overload taking a base, facets or enumerations. The
// contract of newInstance in the base class still holds here: the facet table and enumeration
// passed in are taken over even though the call raises.
class TARKELC_EXPORT AnySimpleTypeDatatypeValidator : public DatatypeValidator {
public:
    explicit AnySimpleTypeDatatypeValidator(MemoryManager* const manager =
                                                XMLPlatformUtils::fgMemoryManager);
    ~AnySimpleTypeDatatypeValidator() override;

    // XML Schema counts anySimpleType as neither atomic, list nor union, so the default of true
    // does not fit.
    bool isAtomic() const override { return false; }
    // Null means there is no enumeration, so test the result before using it.
    const RefArrayVectorOf<XMLCh>* getEnumString() const override { return nullptr; }
    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    bool isSubstitutableBy(const DatatypeValidator* const toCheck) const override;
    // Raises RuntimeException: no type restricts anySimpleType directly.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
