/*
 * Holds what the datatype validators share: ownership of facets, pattern and name, pattern
 * matching, and default comparison and canonical forms. setPattern stores a pattern and notes
 * whether it is one of three known texts; matchesPattern then uses either the hand-written matcher
 * or the compiled expression. Facets on their way into a new validator are tracked per thread by
 * PendingAdoption until the base constructor takes them over, after which cleanUp frees the facet
 * table. Derived classes build on these parts and report bad values by exception.
 */
#include <tarkelc/validators/datatype/DatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLBigInteger.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <tarkelc/util/regx/RegularExpression.hpp>

#include <cstring>

namespace tarkelc_3_1 {

const XMLCh DatatypeValidator::fgSchemaURI[] = u"http://www.w3.org/2001/XMLSchema";
const XMLCh DatatypeValidator::fgLength[] = u"length";
const XMLCh DatatypeValidator::fgMinLength[] = u"minLength";
const XMLCh DatatypeValidator::fgMaxLength[] = u"maxLength";
const XMLCh DatatypeValidator::fgPattern[] = u"pattern";
const XMLCh DatatypeValidator::fgEnumeration[] = u"enumeration";
const XMLCh DatatypeValidator::fgMaxInclusive[] = u"maxInclusive";
const XMLCh DatatypeValidator::fgMaxExclusive[] = u"maxExclusive";
const XMLCh DatatypeValidator::fgMinInclusive[] = u"minInclusive";
const XMLCh DatatypeValidator::fgMinExclusive[] = u"minExclusive";
const XMLCh DatatypeValidator::fgTotalDigits[] = u"totalDigits";
const XMLCh DatatypeValidator::fgFractionDigits[] = u"fractionDigits";
const XMLCh DatatypeValidator::fgWhiteSpace[] = u"whiteSpace";
const XMLCh DatatypeValidator::fgFixed[] = u"fixed";
const XMLCh DatatypeValidator::fgPreserve[] = u"preserve";
const XMLCh DatatypeValidator::fgReplace[] = u"replace";
const XMLCh DatatypeValidator::fgCollapse[] = u"collapse";

namespace {

const XMLCh gEmpty[] = u"";

// The texts of the patterns matched by hand.
const XMLCh gNmtokenPattern[] = u"\\c+";
// Must stay in step with the LanguagePattern case below. setPattern compares whole texts, so an
// equivalent pattern written differently goes to the expression engine.
const XMLCh gLanguagePattern[] = u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*";
const XMLCh gIntegerPattern[] = u"[+\\-]?[0-9]+";

bool isAsciiLetter(XMLCh ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }
bool isAsciiDigit(XMLCh ch) { return ch >= u'0' && ch <= u'9'; }

} // namespace

bool DatatypeValidator::matchOwnPattern(int which, const XMLCh* text)
{
    switch (which) {
    case NmtokenPattern: {
        const XMLSize_t len = XMLString::stringLen(text);
        // The length test refuses empty text, since the pattern asks for at least one character.
        return len && XMLChar1_0::isValidNmtoken(text, len);
    }
    case LanguagePattern: {
        const XMLCh* p = text;
        int run = 0;
        while (isAsciiLetter(*p)) {
            ++p;
            ++run;
        }
        // The run is counted to its end and judged afterwards, so nine letters are refused here
        // rather than split.
        if (run < 1 || run > 8)
            return false;
        // For "en-US" the first run is 2 and this loop finds another run of 2, then the end. "en-"
        // is refused because the run after the hyphen is 0.
        while (*p == u'-') {
            ++p;
            run = 0;
            while (isAsciiLetter(*p) || isAsciiDigit(*p)) {
                ++p;
                ++run;
            }
            if (run < 1 || run > 8)
                return false;
        }
        // The pattern has to cover the whole text, so a leftover character means no match.
        return *p == 0;
    }
    case IntegerPattern:
        return matchesInteger(text);
    default:
        return false;
    }
}

namespace {
// The adoption under way on this thread, innermost first.
thread_local DatatypeValidator::PendingAdoption* tPending = nullptr;
} // namespace

// Entries form a stack through fOuter, which lets making one validator start the making of
// another. They must be destroyed in reverse order of construction, on the thread that made them.
DatatypeValidator::PendingAdoption::PendingAdoption(RefHashTableOf<KVStringPair>* facets,
                                                    RefArrayVectorOf<XMLCh>* enums)
    : fFacets(facets), fEnums(enums), fOuter(tPending)
{
    tPending = this;
}

DatatypeValidator::PendingAdoption::~PendingAdoption()
{
    tPending = fOuter;
    // Both pointers are null once adopted() has run, and the deletes then do nothing.
    delete fFacets;
    delete fEnums;
}

void DatatypeValidator::PendingAdoption::adopted()
{
    fFacets = nullptr;
    fEnums = nullptr;
}

void DatatypeValidator::PendingAdoption::currentAdopted()
{
    // There may be no entry, as when a validator is constructed directly; then there is nothing to
    // mark.
    if (tPending)
        tPending->adopted();
}

// The base must be fully set up beforehand, because fBaseChecks is computed from its pattern and
// type here. The base is not owned. The call in the body releases the enumeration from the pending
// entry as well, although this class does not store it, so the derived constructor has to take
// care of it.
DatatypeValidator::DatatypeValidator(DatatypeValidator* const baseValidator,
                                     RefHashTableOf<KVStringPair>* const facets,
                                     const int finalSet, const ValidatorType type,
                                     MemoryManager* const manager)
    : fAnonymous(false), fFinite(false), fBounded(false), fNumeric(false),
      fWhiteSpace(COLLAPSE), fFinalSet(finalSet), fFacetsDefined(0), fFixed(0), fType(type),
      fOrdered(ORDERED_FALSE), fBaseValidator(baseValidator), fFacets(facets), fPattern(nullptr),
      fRegex(nullptr), fTypeName(nullptr), fTypeLocalName(gEmpty), fTypeUri(gEmpty),
      fMemoryManager(manager), fOwnPattern(NoOwnPattern), fBaseChecks(baseChecksOf(baseValidator))
{
    // From here on the validator owns what it was handed.
    PendingAdoption::currentAdopted();
}

DatatypeValidator::~DatatypeValidator() { cleanUp(); }

// Each freed pointer is reset, so a second call, such as the destructor's, does no harm.
void DatatypeValidator::cleanUp()
{
    delete fFacets;
    fFacets = nullptr;
    if (fPattern)
        fMemoryManager->deallocate(fPattern);
    fPattern = nullptr;
    delete fRegex;
    fRegex = nullptr;
    if (fTypeName)
        fMemoryManager->deallocate(fTypeName);
    fTypeName = nullptr;
    // These two may point into the fTypeName buffer just freed, so they go back to the static
    // empty text. They are never freed themselves.
    fTypeLocalName = gEmpty;
    fTypeUri = gEmpty;
}

// Does not set FACET_PATTERN; callers must do that too, or checkPattern ignores the pattern.
// `pattern` must not be the validator's own fPattern, which is freed before the copy is taken.
void DatatypeValidator::setPattern(const XMLCh* pattern)
{
    if (fPattern)
        fMemoryManager->deallocate(fPattern);
    fPattern = nullptr;
    delete fRegex;
    fRegex = nullptr;
    // Reset before the null return, so that a removed pattern leaves no hand-written matcher
    // selected.
    fOwnPattern = NoOwnPattern;
    if (!pattern)
        return;
    fPattern = XMLString::replicate(pattern, fMemoryManager);
    if (XMLString::equals(pattern, gNmtokenPattern))
        fOwnPattern = NmtokenPattern;
    else if (XMLString::equals(pattern, gLanguagePattern))
        fOwnPattern = LanguagePattern;
    else if (XMLString::equals(pattern, gIntegerPattern))
        fOwnPattern = IntegerPattern;
    // The built-in patterns are matched by hand; the expression is compiled
    // for them too, so that a test can hold the two against each other.
    fRegex = new (fMemoryManager) RegularExpression(fPattern, u"X", fMemoryManager);
}

// Requires a pattern to be set: without one fRegex is null. checkPattern tests for this before
// calling.
bool DatatypeValidator::matchesPattern(const XMLCh* const content,
                                       MemoryManager* const manager) const
{
    if (fOwnPattern != NoOwnPattern)
        return matchOwnPattern(fOwnPattern, content);
    return fRegex->matches(content, manager);
}

void DatatypeValidator::failPattern(const XMLCh* const content,
                                    MemoryManager* const manager) const
{
    ThrowXMLwithMemMgr2(InvalidDatatypeValueException,
                        XMLExcepts::ValueDoesNotMatchRegularExpression, content, fPattern,
                        manager);
}

bool DatatypeValidator::isValidQuietly(const XMLCh* const rawData,
                                       MemoryManager* const manager) const
{
    try {
        // The cast is needed because validate is not const. Only XMLException counts as a refusal;
        // exceptions outside that family reach the caller.
        const_cast<DatatypeValidator*>(this)->validate(rawData, nullptr, manager);
        return true;
    } catch (const XMLException&) {
        return false;
    }
}

// Accepts "uri,local" or a bare local name, which is placed in the XML Schema namespace.
// `typeName` must not point into the current name buffer, which is freed first.
void DatatypeValidator::setTypeName(const XMLCh* const typeName)
{
    if (fTypeName)
        fMemoryManager->deallocate(fTypeName);
    fTypeName = nullptr;
    if (!typeName) {
        fTypeLocalName = gEmpty;
        fTypeUri = gEmpty;
        return;
    }
    fTypeName = XMLString::replicate(typeName, fMemoryManager);
    const int comma = XMLString::indexOf(fTypeName, u',');
    if (comma < 0) {
        fTypeUri = fgSchemaURI;
        fTypeLocalName = fTypeName;
    } else {
        // Overwriting the comma splits one buffer into two texts. For "urn:x,size" the comma is at
        // 5, so the URI is "urn:x" and the local name starts at 6. Reading fTypeName itself then
        // stops at the end of the URI.
        fTypeName[comma] = 0;
        fTypeUri = fTypeName;
        fTypeLocalName = fTypeName + comma + 1;
    }
}

void DatatypeValidator::setTypeName(const XMLCh* const name, const XMLCh* const uri)
{
    if (fTypeName)
        fMemoryManager->deallocate(fTypeName);
    fTypeName = nullptr;
    // Only when both are null is the name cleared. If one is null, that part becomes an empty
    // text.
    if (!name && !uri) {
        fTypeLocalName = gEmpty;
        fTypeUri = gEmpty;
        return;
    }
    const XMLSize_t uriLen = uri ? XMLString::stringLen(uri) : 0;
    const XMLSize_t nameLen = name ? XMLString::stringLen(name) : 0;
    // The 2 is for one terminator after each part. A URI of 5 units and a name of 4 take 11 units,
    // with the name starting at 6.
    fTypeName = static_cast<XMLCh*>(
        fMemoryManager->allocate((uriLen + nameLen + 2) * sizeof(XMLCh)));
    if (uriLen)
        std::memcpy(fTypeName, uri, uriLen * sizeof(XMLCh));
    fTypeName[uriLen] = 0;
    if (nameLen)
        std::memcpy(fTypeName + uriLen + 1, name, nameLen * sizeof(XMLCh));
    fTypeName[uriLen + 1 + nameLen] = 0;
    fTypeUri = fTypeName;
    fTypeLocalName = fTypeName + uriLen + 1;
}

bool DatatypeValidator::isLanguageTag(const XMLCh* const text)
{
    return matchOwnPattern(LanguagePattern, text);
}

const XMLCh* DatatypeValidator::getWSstring(const short theType)
{
    switch (theType) {
    case REPLACE:
        return fgReplace;
    case COLLAPSE:
        return fgCollapse;
    // An unknown value is treated as preserve, so the result is never null.
    default:
        return fgPreserve;
    }
}

bool DatatypeValidator::isSubstitutableBy(const DatatypeValidator* const toCheck) const
{
    // Climbs from `toCheck` towards its root, so a type accepts itself and whatever derives from
    // it. A null `toCheck` gives false.
    for (const DatatypeValidator* dv = toCheck; dv; dv = dv->getBaseValidator()) {
        if (dv == this)
            return true;
    }
    return false;
}

int DatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                               MemoryManager* const)
{
    return XMLString::compareString(value1, value2);
}

XMLCh* DatatypeValidator::copyText(const XMLCh* text, MemoryManager* const manager) const
{
    return XMLString::replicate(text, manager ? manager : fMemoryManager);
}

const XMLCh* DatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                           MemoryManager* const memMgr,
                                                           bool toValidate) const
{
    // The copy belongs to the caller, who must free it through this same manager.
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    return XMLString::replicate(rawData, toUse);
}

XMLSize_t DatatypeValidator::parseFacetSize(const XMLCh* value, XMLExcepts::Codes invalid,
                                            XMLExcepts::Codes negative,
                                            MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(value);
    XMLCh* digits = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    // Set before parsing, so the buffer is released on the error paths as well as on return.
    ArrayJanitor<XMLCh> janDigits(digits, manager);
    int sign = 0;
    try {
        XMLBigInteger::parseBigInteger(value, digits, sign, manager);
    } catch (const NumberFormatException&) {
        // Translates the parser's error into a facet error, with the code the caller chose for its
        // facet.
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, invalid, value, manager);
    }
    if (sign < 0)
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, negative, value, manager);
    XMLSize_t result = 0;
    const XMLSize_t limit = static_cast<XMLSize_t>(-1);
    for (const XMLCh* p = digits; *p; ++p) {
        const XMLSize_t digit = static_cast<XMLSize_t>(*p - u'0');
        // Tested before multiplying, so the arithmetic cannot wrap. With a 64-bit size,
        // 1844674407370955161 followed by 5 still fits and gives exactly the limit; followed by 6
        // it exceeds (limit - 6) / 10 and the limit is returned.
        if (result > (limit - digit) / 10)
            return limit;
        result = result * 10 + digit;
    }
    return result;
}

int DatatypeValidator::parseFixed(const XMLCh* value, MemoryManager* const manager) const
{
    unsigned int bits = 0;
    // Text that cannot be converted is reported as an internal error of the fixed facet, and the
    // message does not quote the value.
    if (!XMLString::textToBin(value, bits, manager))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::InternalErrorWhileProcessingFixedFacet, manager);
    return static_cast<int>(bits);
}

} // namespace tarkelc_3_1
