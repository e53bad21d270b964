// anyURI: a URI reference, checked after the characters a URI may not hold are %-escaped.
#ifndef TARKELC_ANYURIDATATYPEVALIDATOR_HPP
#define TARKELC_ANYURIDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

// Rejection is reported by exception only: checkValueSpace returns normally for a text it accepts,
// and null or empty content counts as accepted.
class TARKELC_EXPORT AnyURIDatatypeValidator : public AbstractStringValidator {
public:
    explicit AnyURIDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Makes a restriction of `baseValidator`, while the constructor above makes the type without
    // base or facets. The base is referenced, not owned.
    AnyURIDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~AnyURIDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

protected:
    // `content` is left unchanged, since the escaping is done on a copy.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
