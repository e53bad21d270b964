// boolean: "true", "false", "1", "0"; only a pattern may restrict it.
#ifndef TARKELC_BOOLEANDATATYPEVALIDATOR_HPP
#define TARKELC_BOOLEANDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Restrictions form a chain through the base pointer, and a value has to match the pattern of each
// level. Text is compared by truth value, so "1" and "true" are equal although they are spelled
// differently.
class TARKELC_EXPORT BooleanDatatypeValidator : public DatatypeValidator {
public:
    explicit BooleanDatatypeValidator(MemoryManager* const manager =
                                          XMLPlatformUtils::fgMemoryManager);
    // Takes over `facets` and `enums`. A non-null `enums`, even an empty one, raises
    // InvalidDatatypeFacetException, as does a facet key other than pattern.
    BooleanDatatypeValidator(DatatypeValidator* const baseValidator,
                             RefHashTableOf<KVStringPair>* const facets,
                             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BooleanDatatypeValidator() override;

    const RefArrayVectorOf<XMLCh>* getEnumString() const override { return nullptr; }
    // Raises InvalidDatatypeValueException on failure. `context` is only passed along the chain
    // and does not affect the result.
    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // 0 when both texts denote the same truth value, 1 otherwise.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // Returns a new copy of "true" or "false" that the caller must free.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    // `asBase` is true when a derived validator calls its base: patterns are then checked, but the
    // spelling test is left to the derived one.
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager);
};

} // namespace tarkelc_3_1

#endif
