/*
 * Validates whitespace-separated lists. The base validator is either the item type or, for a
 * restriction, another list, and much of the code turns on that difference. checkContent splits
 * the text once, and checkTokens carries the same tokens down the chain of lists until the
 * innermost one validates each token against the item type; patterns are then checked on the way
 * back up. Length and enumeration facets are checked only at the level where asBase is false.
 * Comparison and canonical text are also built up item by item.
 */
#include <tarkelc/validators/datatype/ListDatatypeValidator.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

// The limit of 30 fits the 32-unit buffers of the caller; a 64-bit value needs at most 20 decimal
// digits.
void sizeText(XMLSize_t value, XMLCh* out, MemoryManager* const manager)
{
    XMLString::binToText(static_cast<unsigned long>(value), out, 30, 10, manager);
}

} // namespace

ListDatatypeValidator::ListDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, List, manager), fContent(nullptr)
{
}

ListDatatypeValidator::ListDatatypeValidator(DatatypeValidator* const baseValidator,
                                             RefHashTableOf<KVStringPair>* const facets,
                                             RefArrayVectorOf<XMLCh>* const enums,
                                             const int finalSet, MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, List, manager), fContent(nullptr)
{
    if (!baseValidator) {
        // The throw leaves before init is given enums, and the destructor of this class does not
        // run for an object whose constructor throws, so the vector is freed here.
        delete enums;
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException, XMLExcepts::ListItemTypeIsEmpty,
                           manager);
    }
    init(enums, manager);
}

ListDatatypeValidator::~ListDatatypeValidator() = default;

DatatypeValidator* ListDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                                      RefArrayVectorOf<XMLCh>* const enums,
                                                      const int finalSet,
                                                      MemoryManager* const manager)
{
    return new (manager) ListDatatypeValidator(this, facets, enums, finalSet, manager);
}

// True for a restriction of a list, false for a list built directly on its item type.
bool ListDatatypeValidator::baseIsList() const
{
    return fBaseValidator && fBaseValidator->getType() == List;
}

DatatypeValidator* ListDatatypeValidator::getItemTypeDTV() const
{
    DatatypeValidator* dv = fBaseValidator;
    // Passes over each list level. For a list of floats restricted twice, the chain is list, list,
    // list, float, and the float validator is returned.
    while (dv && dv->getType() == List)
        dv = dv->getBaseValidator();
    return dv;
}

XMLSize_t ListDatatypeValidator::getLength(const XMLCh* const content, MemoryManager* const) const
{
    XMLSize_t count = 0;
    bool inToken = false;
    for (const XMLCh* p = content; p && *p; ++p) {
        const bool ws = XMLChar1_0::isWhitespace(*p);
        // Counts a token at its first character only, so "a b  c" gives 3; null, empty or
        // all-blank text gives 0.
        if (!ws && !inToken)
            ++count;
        inToken = !ws;
    }
    return count;
}

// Nothing to check on the text as a whole: checkTokens validates the items instead.
void ListDatatypeValidator::checkValueSpace(const XMLCh* const, MemoryManager* const) {}

void ListDatatypeValidator::validate(const XMLCh* const content, ValidationContext* const context,
                                     MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

void ListDatatypeValidator::checkContent(const XMLCh* const content,
                                         ValidationContext* const context, bool asBase,
                                         MemoryManager* const manager)
{
    fContent = content;
    BaseRefVectorOf<XMLCh>* tokens = XMLString::tokenizeString(content, manager);
    // Frees the tokens even when a check throws.
    Janitor<BaseRefVectorOf<XMLCh>> janTokens(tokens);
    checkTokens(tokens, content, context, asBase, manager);
}

void ListDatatypeValidator::checkTokens(BaseRefVectorOf<XMLCh>* tokens,
                                        const XMLCh* const content,
                                        ValidationContext* const context, bool asBase,
                                        MemoryManager* const manager)
{
    if (baseIsList()) {
        // The cast relies on baseIsList having seen the type List. Passing true limits the base to
        // its items and pattern.
        static_cast<ListDatatypeValidator*>(fBaseValidator)
            ->checkTokens(tokens, content, context, true, manager);
    } else {
        DatatypeValidator* item = getItemTypeDTV();
        // An empty list has no tokens and passes here; only a facet such as minLength can refuse
        // it. The context goes along for item types that need it.
        for (XMLSize_t i = 0; i < tokens->size(); ++i)
            item->validate(tokens->elementAt(i), context, manager);
    }

    // Each level checks its own pattern against the whole text, not against single tokens.
    checkPattern(content, manager);
    if (asBase)
        return;

    const int defined = getFacetsDefined();
    const XMLSize_t count = tokens->size();
    XMLCh t1[32], t2[32];
    // Does not return: it formats the actual count and the facet value for the message and throws.
    auto fail = [&](XMLExcepts::Codes code, XMLSize_t facet) {
        sizeText(count, t1, manager);
        sizeText(facet, t2, manager);
        ThrowXMLwithMemMgr3(InvalidDatatypeValueException, code, content, t1, t2, manager);
    };
    if ((defined & FACET_MAXLENGTH) && count > fMaxLength)
        fail(XMLExcepts::ValueHasLengthWhichExceedsMaxLength, fMaxLength);
    if ((defined & FACET_MINLENGTH) && count < fMinLength)
        fail(XMLExcepts::ValueHasLengthWhichIsLess, fMinLength);
    if ((defined & FACET_LENGTH) && count != fLength)
        fail(XMLExcepts::ValueHasLengthWhichIsNot, fLength);

    if ((defined & FACET_ENUMERATION) && fEnumeration) {
        DatatypeValidator* item = getItemTypeDTV();
        for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
            const XMLCh* entry = fEnumeration->elementAt(i);
            // Identical text is accepted without splitting the entry or comparing items.
            if (XMLString::equals(entry, content))
                return;
            BaseRefVectorOf<XMLCh>* entryTokens = XMLString::tokenizeString(entry, manager);
            Janitor<BaseRefVectorOf<XMLCh>> janEntry(entryTokens);
            // A different number of items cannot match. Otherwise items are compared by value: for
            // floats, "1 2.0" matches the entry "1.0 2" although the texts differ.
            if (entryTokens->size() != count)
                continue;
            bool same = true;
            for (XMLSize_t j = 0; j < count && same; ++j) {
                try {
                    same = item->compare(tokens->elementAt(j), entryTokens->elementAt(j),
                                         manager) == 0;
                } catch (const XMLException&) {
                    // An item pair that cannot be compared counts as a mismatch, so the remaining
                    // entries still get their turn.
                    same = false;
                }
            }
            if (same)
                return;
        }
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueNotInEnumeration,
                            content, manager);
    }
}

// Checks that the enumeration entries are themselves valid for the base.
void ListDatatypeValidator::inspectFacetBase(MemoryManager* const manager)
{
    // With a list as base, an entry can be checked whole by the inherited code. With an item type
    // as base it cannot, since "1 2" is not one float, so the code below checks token by token.
    if (baseIsList()) {
        AbstractStringValidator::inspectFacetBase(manager);
        return;
    }
    if (!fEnumeration || fEnumerationInherited)
        return;
    DatatypeValidator* item = getItemTypeDTV();
    for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
        const XMLCh* entry = fEnumeration->elementAt(i);
        BaseRefVectorOf<XMLCh>* tokens = XMLString::tokenizeString(entry, manager);
        Janitor<BaseRefVectorOf<XMLCh>> janTokens(tokens);
        try {
            // The null context keeps entries of the schema from being recorded as IDs or
            // references of a document.
            for (XMLSize_t j = 0; j < tokens->size(); ++j)
                item->validate(tokens->elementAt(j), nullptr, manager);
        } catch (const XMLException&) {
            // Replaces the item's exception with a facet exception that names the whole entry, not
            // just the failing token.
            ThrowXMLwithMemMgr1(InvalidDatatypeFacetException,
                                XMLExcepts::EnumerationValueMustBeFromThe, entry, manager);
        }
    }
}

void ListDatatypeValidator::inheritFacet()
{
    // Facets of an item type must not pass to the list: a maxLength of 5 on a string item limits
    // its characters, whereas on the list it would limit the number of items.
    if (baseIsList())
        inheritStringFacets();
}

int ListDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                   MemoryManager* const manager)
{
    BaseRefVectorOf<XMLCh>* lTokens = XMLString::tokenizeString(value1, manager);
    Janitor<BaseRefVectorOf<XMLCh>> janL(lTokens);
    BaseRefVectorOf<XMLCh>* rTokens = XMLString::tokenizeString(value2, manager);
    Janitor<BaseRefVectorOf<XMLCh>> janR(rTokens);
    // The shorter list sorts first, whatever its items are.
    if (lTokens->size() != rTokens->size())
        return lTokens->size() < rTokens->size() ? -1 : 1;
    DatatypeValidator* item = getItemTypeDTV();
    for (XMLSize_t i = 0; i < lTokens->size(); ++i) {
        const int r = item->compare(lTokens->elementAt(i), rTokens->elementAt(i), manager);
        // The first unequal pair decides, and its result is passed on unchanged, including the 2
        // that FloatDatatypeValidator gives for values without an order.
        if (r != 0)
            return r;
    }
    return 0;
}

const XMLCh* ListDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                               MemoryManager* const memMgr,
                                                               bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    BaseRefVectorOf<XMLCh>* tokens = XMLString::tokenizeString(rawData, toUse);
    Janitor<BaseRefVectorOf<XMLCh>> janTokens(tokens);
    DatatypeValidator* item = getItemTypeDTV();
    XMLBuffer result(2 * XMLString::stringLen(rawData) + 1, toUse);
    for (XMLSize_t i = 0; i < tokens->size(); ++i) {
        // Validation is off for the items, because the whole list was already checked above if the
        // caller asked for it.
        const XMLCh* canonical = item->getCanonicalRepresentation(tokens->elementAt(i), toUse,
                                                                  false);
        // One item without a canonical form leaves the whole list without one.
        if (!canonical)
            return nullptr;
        // Single spaces replace whatever separated the items, with none before the first: "1   2"
        // is joined with one space.
        if (i)
            result.append(u' ');
        result.append(canonical);
        // The item's text came from toUse and has been appended, so it goes back to that same
        // manager.
        toUse->deallocate(const_cast<XMLCh*>(canonical));
    }
    // The buffer dies on return, so the caller receives a copy allocated from toUse.
    return XMLString::replicate(result.getRawBuffer(), toUse);
}

} // namespace tarkelc_3_1
