// Common part of the date, time and duration validators: bounds and
// enumeration values parsed by the type's own routine, and the partial order.
#ifndef TARKELC_DATETIMEVALIDATOR_HPP
#define TARKELC_DATETIMEVALIDATOR_HPP

#include <tarkelc/util/XMLDateTime.hpp>
#include <tarkelc/validators/datatype/AbstractNumericFacetValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DateTimeValidator : public AbstractNumericFacetValidator {
public:
    ~DateTimeValidator() override;

    // -1, 0 or 1; -1 too when the texts are invalid or not comparable.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // dateTime, date and time have a canonical text; the others keep theirs.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

    // A new value parsed from `content` by this type's routine.
    virtual XMLDateTime* parse(const XMLCh* const content, MemoryManager* const manager);
    virtual void parse(XMLDateTime* const value) = 0;
    virtual int compareDates(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                             bool strict) const;

protected:
    DateTimeValidator(DatatypeValidator* const baseValidator,
                      RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                      const ValidatorType type, MemoryManager* const manager);

    int compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const override;
    XMLNumber* parseValue(const XMLCh* const text, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
