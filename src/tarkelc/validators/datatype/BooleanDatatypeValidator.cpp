/*
 * Recognises the four spellings of a boolean and maps them to two truth values. truthOf does the
 * recognition for validation, comparison and the canonical form alike, so the three agree on what
 * a text means. Validation first walks up the base chain applying patterns, then tests the
 * spelling once, at the validator that was asked. Restrictions are limited by the constructor,
 * which refuses facets other than a pattern.
 */
#include <tarkelc/validators/datatype/BooleanDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

const XMLCh gFalse[] = u"false";
const XMLCh gTrue[] = u"true";

// The first four units of a text as one number, low unit first.
constexpr XMLUInt64 headOf(const char (&text)[5])
{
    // Each unit is widened before it is shifted, because shifts by 32 and 48 do not fit in an int.
    return XMLUInt64(XMLUInt64(text[0]) | XMLUInt64(text[1]) << 16 | XMLUInt64(text[2]) << 32 |
                     XMLUInt64(text[3]) << 48);
}

// 0 for false, 1 for true, -1 for anything else. The first six units are
// read with no branch on them (the reading stops at the terminator and
// reads it again), then held against the four literals at once: the
// literals come in any order, so branches on them would be guesses.
int truthOf(const XMLCh* text)
{
    if (!text)
        return -1;
    const XMLCh* p = text;
    XMLUInt64 head = 0;
    for (int i = 0; i < 4; ++i) {
        const XMLCh ch = *p;
        // Unit i lands in bits 16*i and up, the layout headOf uses. A one-character text such as
        // "1" leaves the upper units zero, so head equals u'1' itself.
        head |= XMLUInt64(ch) << (16 * i);
        // Advances only past a nonzero unit. For "1" the pointer stays on the terminator, and the
        // remaining reads see 0 instead of running past the end.
        p += ch != 0;
    }
    const XMLCh fifth = *p;
    p += fifth != 0;
    const XMLCh sixth = *p;
    // The sixth unit must be 0 so that longer texts such as "falsey" are refused.
    const int isFalse = ((head == headOf("fals")) & (fifth == u'e') & (sixth == 0)) |
                        ((head == u'0') & (fifth == 0));
    const int isTrue = ((head == headOf("true")) | (head == u'1')) & (fifth == 0);
    // At most one flag is set: false gives 1 + 0 - 1 = 0, true gives 0 + 2 - 1 = 1, and neither
    // gives -1.
    return isFalse + 2 * isTrue - 1;
}

} // namespace

BooleanDatatypeValidator::BooleanDatatypeValidator(MemoryManager* const manager)
    : DatatypeValidator(nullptr, nullptr, 0, Boolean, manager)
{
    setFinite(true);
}

BooleanDatatypeValidator::BooleanDatatypeValidator(DatatypeValidator* const baseValidator,
                                                   RefHashTableOf<KVStringPair>* const facets,
                                                   RefArrayVectorOf<XMLCh>* const enums,
                                                   const int finalSet,
                                                   MemoryManager* const manager)
    : DatatypeValidator(baseValidator, facets, finalSet, Boolean, manager)
{
    setFinite(true);
    if (enums) {
        // The base constructor took over only the facet table, so the enumeration is freed by hand
        // before the throw. The facet table is freed by the base destructor during unwinding.
        delete enums;
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag,
                            fgEnumeration, manager);
    }
    if (facets) {
        RefHashTableOfEnumerator<KVStringPair> e(facets);
        while (e.hasMoreElements()) {
            KVStringPair& pair = e.nextElement();
            if (XMLString::equals(pair.getKey(), fgPattern)) {
                setPattern(pair.getValue());
                // checkPattern needs both this bit and the stored pattern; without the bit the
                // pattern would never be applied.
                setFacetsDefined(FACET_PATTERN);
            } else {
                ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag,
                                    pair.getKey(), manager);
            }
        }
    }
}

BooleanDatatypeValidator::~BooleanDatatypeValidator() = default;

DatatypeValidator* BooleanDatatypeValidator::newInstance(
    RefHashTableOf<KVStringPair>* const facets, RefArrayVectorOf<XMLCh>* const enums,
    const int finalSet, MemoryManager* const manager)
{
    return new (manager) BooleanDatatypeValidator(this, facets, enums, finalSet, manager);
}

void BooleanDatatypeValidator::checkContent(const XMLCh* const content,
                                            ValidationContext* const context, bool asBase,
                                            MemoryManager* const manager)
{
    // The cast relies on each base that is walked being a boolean validator too. The walk is
    // skipped when no ancestor can reject a text.
    if (fBaseChecks)
        static_cast<BooleanDatatypeValidator*>(fBaseValidator)
            ->checkContent(content, context, true, manager);
    checkPattern(content, manager);
    // Ancestors contribute only their patterns. The spelling is the same question at every level,
    // so the outermost call answers it once.
    if (asBase)
        return;
    if (truthOf(content) < 0)
        ThrowXMLwithMemMgr2(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalid, content,
                            u"boolean", manager);
}

void BooleanDatatypeValidator::validate(const XMLCh* const content,
                                        ValidationContext* const context,
                                        MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

int BooleanDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                      MemoryManager* const)
{
    const int left = truthOf(value1);
    // A text that is no boolean equals nothing, not even an identical text.
    if (left < 0)
        return 1;
    return truthOf(value2) == left ? 0 : 1;
}

const XMLCh* BooleanDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                                  MemoryManager* const memMgr,
                                                                  bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    // "0" and "false" become "false", and other input becomes "true". A caller that leaves
    // `toValidate` off must therefore pass a text already known to be valid.
    return XMLString::replicate(truthOf(rawData) == 0 ? gFalse : gTrue, toUse);
}

} // namespace tarkelc_3_1
