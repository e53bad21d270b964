/*
 * Validates, compares and normalises date and time texts, leaving the reading of the text to the
 * one-argument parse that a concrete class overrides. A text is put into an XMLDateTime first, and
 * parse then fills in its fields, so a value must not be compared before parse has run on it.
 * Facet values and content both take this route, and their comparisons end in compareDates.
 */
#include <tarkelc/validators/datatype/DateTimeValidator.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DateTimeValidator::DateTimeValidator(DatatypeValidator* const baseValidator,
                                     RefHashTableOf<KVStringPair>* const facets,
                                     const int finalSet, const ValidatorType type,
                                     MemoryManager* const manager)
    : AbstractNumericFacetValidator(baseValidator, facets, finalSet, type, manager)
{
    // The order is partial because compareDates can answer INDETERMINATE for two valid values.
    setOrdered(ORDERED_PARTIAL);
}

DateTimeValidator::~DateTimeValidator() = default;

XMLDateTime* DateTimeValidator::parse(const XMLCh* const content, MemoryManager* const manager)
{
    XMLDateTime* value = new (manager) XMLDateTime(content, manager);
    // Frees the value if parse throws; release hands it to the caller once parsing has succeeded.
    Janitor<XMLDateTime> janValue(value);
    parse(value);
    return janValue.release();
}

// The unnamed flag is ignored here; the method is virtual, so a subclass can give it a meaning.
int DateTimeValidator::compareDates(const XMLDateTime* const lValue,
                                    const XMLDateTime* const rValue, bool) const
{
    return XMLDateTime::compare(lValue, rValue);
}

// The casts rely on both numbers being XMLDateTime objects, as parseValue and checkContent create
// them. INDETERMINATE is passed on unchanged, unlike in compare.
int DateTimeValidator::compareValues(const XMLNumber* const lValue,
                                     const XMLNumber* const rValue) const
{
    return compareDates(static_cast<const XMLDateTime*>(lValue),
                        static_cast<const XMLDateTime*>(rValue), true);
}

XMLNumber* DateTimeValidator::parseValue(const XMLCh* const text, MemoryManager* const manager)
{
    return parse(text, manager);
}

void DateTimeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                                     bool asBase, MemoryManager* const manager)
{
    checkPatternAndBase(content, context, manager);
    // With `asBase` set, the pattern and base checks are all that is done and the value is not
    // parsed.
    if (asBase)
        return;
    const bool compared = getFacetsDefined() & (FACET_ENUMERATION | FACET_MAXINCLUSIVE |
                                                FACET_MAXEXCLUSIVE | FACET_MININCLUSIVE |
                                                FACET_MINEXCLUSIVE);
    XMLDateTime value(content, compared ? XMLDateTime::BorrowText : XMLDateTime::CheckText,
                      manager);
    // Needed even without bounds or an enumeration, since parsing is then the only check of the
    // text's form.
    parse(&value);
    if (compared)
        checkEnumerationAndBounds(&value, content, manager);
}

int DateTimeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                               MemoryManager* const manager)
{
    try {
        XMLDateTime lValue(value1, manager);
        parse(&lValue);
        XMLDateTime rValue(value2, manager);
        parse(&rValue);
        const int result = compareDates(&lValue, &rValue, true);
        // A result of -1 therefore does not prove that value1 is the earlier one.
        return result == XMLDateTime::INDETERMINATE ? -1 : result;
    } catch (const XMLException&) {
        return -1;
    }
}

const XMLCh* DateTimeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                           MemoryManager* const memMgr,
                                                           bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    // parse is not const while this method is; only the local value is handed to it.
    DateTimeValidator* self = const_cast<DateTimeValidator*>(this);
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    // Types such as Day get a plain copy, with no parsing, so without `toValidate` their text is
    // not checked at all.
    if (fType != DateTime && fType != Date && fType != Time)
        return XMLString::replicate(rawData, toUse);
    try {
        XMLDateTime value(rawData, toUse);
        self->parse(&value);
        if (fType == DateTime)
            return value.getDateTimeCanonicalRepresentation(toUse);
        if (fType == Date)
            return value.getDateCanonicalRepresentation(toUse);
        return value.getTimeCanonicalRepresentation(toUse);
    } catch (const XMLException&) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
