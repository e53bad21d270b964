// time.
#ifndef TARKELC_TIMEDATATYPEVALIDATOR_HPP
#define TARKELC_TIMEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// A root validator stands without a base; restrictions are made from an existing validator through
// newInstance and parse values the same way.
class TARKELC_EXPORT TimeDatatypeValidator : public DateTimeValidator {
public:
    explicit TimeDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Restriction of baseValidator; enums is handed to init once the base class is built.
    TimeDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~TimeDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // Declaring parse here would hide the base's overloads of that name, so the using-declaration
    // above is needed to keep them callable.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
