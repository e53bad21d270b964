/*
 * Checks text against the XML Schema built-in types and turns it into a canonical string or a
 * typed value. The three public operations, validate, getCanonicalRepresentation and
 * getActualValue, follow the same path: reject an unknown type, settle blank text, set the status
 * to StatusOk, then use inGroup to pick the helper for numbers, date-times or strings. Helpers
 * touch the status only to report why there is no result. Parsing errors thrown by the number and
 * date classes are caught in the helpers and become status codes. Looking types up by name depends
 * on a process-wide table that must be initialized first.
 */
#include <tarkelc/psvi/XSValue.hpp>
#include <tarkelc/util/Base64.hpp>
#include <tarkelc/util/HexBin.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/SchemaDateTimeException.hpp>
#include <tarkelc/util/ValueHashTableOf.hpp>
#include <tarkelc/util/XMLBigDecimal.hpp>
#include <tarkelc/util/XMLBigInteger.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLDateTime.hpp>
#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUri.hpp>
#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Null before initializeXSValue and after terminateXSValue; getDataType then knows no type at all.
ValueHashTableOf<XSValue::DataType>* gDataTypeRegistry = nullptr;

// Indexed by DataType, so the order must match the enumeration: initializeXSValue turns each index
// straight into the type registered under that name. A type added in one place must be added at
// the same position here, in inGroup and in numericSign.
const XMLCh* const gTypeNames[XSValue::dt_MAXCOUNT] = {
    u"string",       u"boolean",        u"decimal",
    u"float",        u"double",         u"duration",
    u"dateTime",     u"time",           u"date",
    u"gYearMonth",   u"gYear",          u"gMonthDay",
    u"gDay",         u"gMonth",         u"hexBinary",
    u"base64Binary", u"anyURI",         u"QName",
    u"NOTATION",     u"normalizedString", u"token",
    u"language",     u"NMTOKEN",        u"NMTOKENS",
    u"Name",         u"NCName",         u"ID",
    u"IDREF",        u"IDREFS",         u"ENTITY",
    u"ENTITIES",     u"integer",        u"nonPositiveInteger",
    u"negativeInteger", u"long",        u"int",
    u"short",        u"byte",           u"nonNegativeInteger",
    u"unsignedLong", u"unsignedInt",    u"unsignedShort",
    u"unsignedByte", u"positiveInteger"};

// The character tests of one XML version.
struct CharTables {
    bool (*isWhitespace)(XMLCh);
    // The second argument is the low half of a surrogate pair, or 0 when the character is a single
    // code unit.
    bool (*isXMLChar)(XMLCh, XMLCh);
    // The name tests take a length because eachToken passes them tokens from the middle of a
    // longer string, with no null after the token.
    bool (*isValidName)(const XMLCh*, XMLSize_t);
    bool (*isValidNCName)(const XMLCh*, XMLSize_t);
    bool (*isValidNmtoken)(const XMLCh*, XMLSize_t);
    bool (*isValidQName)(const XMLCh*, XMLSize_t);
};

// Lambdas without captures convert to the plain function pointers of CharTables. The XML version
// is thus chosen once, by picking a table, and the checks themselves need not know it.
const CharTables gTables10 = {
    [](XMLCh c) { return XMLChar1_0::isWhitespace(c); },
    [](XMLCh c, XMLCh c2) { return XMLChar1_0::isXMLChar(c, c2); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_0::isValidName(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_0::isValidNCName(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_0::isValidNmtoken(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_0::isValidQName(t, n); }};

const CharTables gTables11 = {
    [](XMLCh c) { return XMLChar1_1::isWhitespace(c); },
    [](XMLCh c, XMLCh c2) { return XMLChar1_1::isXMLChar(c, c2); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_1::isValidName(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_1::isValidNCName(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_1::isValidNmtoken(t, n); },
    [](const XMLCh* t, XMLSize_t n) { return XMLChar1_1::isValidQName(t, n); }};

const CharTables& tablesFor(XSValue::XMLVersion version)
{
    // Every version other than ver_11 gets the XML 1.0 tables.
    return version == XSValue::ver_11 ? gTables11 : gTables10;
}

bool isEmptyText(const XMLCh* content, const CharTables& tables)
{
    // Null, a string of length zero and text made only of white space all count as empty. Once a
    // public operation is past this test, its helpers can rely on content that is not null and has
    // at least one other character.
    if (!content)
        return true;
    for (const XMLCh* p = content; *p; ++p) {
        if (!tables.isWhitespace(*p))
            return false;
    }
    return true;
}

// A copy of `content` without leading and trailing white space.
XMLCh* trimmedCopy(const XMLCh* content, MemoryManager* const manager)
{
    // The content is const, so trimming needs a copy. The copy comes from the given manager and
    // belongs to the caller, who hands it to an ArrayJanitor at once so that it is freed on every
    // way out, exceptions included.
    XMLCh* copy = XMLString::replicate(content, manager);
    XMLString::trim(copy);
    return copy;
}

// Every code unit an XML character (pairs of surrogates together); with
// `noControls`, no tab, line feed or carriage return either.
bool allXMLChars(const XMLCh* text, const CharTables& tables, bool noControls)
{
    for (const XMLCh* p = text; *p; ++p) {
        if (noControls && (*p == 0x09 || *p == 0x0A || *p == 0x0D))
            return false;
        // Reading p[1] stays within the string: p[0] is not null, so p[1] is at worst the
        // terminator, which is outside the low-surrogate range. For the pair 0xD83D 0xDE00 both
        // units are tested together, then this step and the loop's own increment move past the two
        // of them.
        if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            if (!tables.isXMLChar(p[0], p[1]))
                return false;
            ++p;
            continue;
        }
        if (!tables.isXMLChar(*p, 0))
            return false;
    }
    return true;
}

// Each token between separators (single spaces, or any white space) passes
// `check`; at least one token.
bool eachToken(const XMLCh* text, bool anyWhitespace, const CharTables& tables,
               bool (*check)(const XMLCh*, XMLSize_t))
{
    const XMLCh* p = text;
    bool any = false;
    while (*p) {
        auto isSep = [&](XMLCh c) { return anyWhitespace ? tables.isWhitespace(c) : c == u' '; };
        // In single-space mode this loop never advances, so a leading or doubled space is left in
        // place and shows up below as an empty token.
        while (*p && isSep(*p) && anyWhitespace)
            ++p;
        if (!*p)
            break;
        const XMLCh* start = p;
        while (*p && !isSep(*p))
            ++p;
        // An empty token can arise only in single-space mode. For "a  b" the step after "a" passes
        // one space and the next round starts on the second, so start equals p and the list is
        // refused.
        if (p == start || !check(start, static_cast<XMLSize_t>(p - start)))
            return false;
        any = true;
        // In single-space mode exactly one separator is passed, and it must be followed by
        // something: "a " fails here. With any white space allowed, trailing separators are
        // skipped at the top of the loop instead and the list ends normally.
        if (*p && !anyWhitespace) {
            ++p;
            if (!*p)
                return false;
        }
    }
    return any;
}

bool isTimeZoneCode(XMLExcepts::Codes code)
{
    // The error codes that can lead to StatusInvalidTimeZone; any other code is reported as a
    // plain lexical error.
    return code == XMLExcepts::TimeZoneExpectedIn || code == XMLExcepts::UnexpectedTextAfterZInTime ||
           code == XMLExcepts::InvalidTimeZoneValue ||
           code == XMLExcepts::MinutesValueMustBeBetween0_320;
}

// A time-zone fault of a dateTime, time or date has its own status.
XSValue::Status dateTimeStatus(const SchemaDateTimeException& e, XSValue::DataType datatype)
{
    // Other date-time types, gYear for example, can carry a zone too, but a fault in it is
    // reported for them as StatusInvalidLexical.
    const bool zoned = datatype == XSValue::dt_dateTime || datatype == XSValue::dt_time ||
                       datatype == XSValue::dt_date;
    return zoned && isTimeZoneCode(e.getCode()) ? XSValue::StatusInvalidTimeZone
                                                : XSValue::StatusInvalidLexical;
}

void parseDateTimeOfType(XMLDateTime& value, XSValue::DataType datatype)
{
    // The parse methods report bad text by throwing, so every caller wraps this in a try block.
    // The default branch stands for gMonth; callers must pass only types of the dg_datetimes
    // group, or the text would be read as a month.
    switch (datatype) {
    case XSValue::dt_duration:
        value.parseDuration();
        break;
    case XSValue::dt_dateTime:
        value.parseDateTime();
        break;
    case XSValue::dt_time:
        value.parseTime();
        break;
    case XSValue::dt_date:
        value.parseDate();
        break;
    case XSValue::dt_gYearMonth:
        value.parseYearMonth();
        break;
    case XSValue::dt_gYear:
        value.parseYear();
        break;
    case XSValue::dt_gMonthDay:
        value.parseMonthDay();
        break;
    case XSValue::dt_gDay:
        value.parseDay();
        break;
    default:
        value.parseMonth();
        break;
    }
}

bool isBigIntegerType(XSValue::DataType dt)
{
    // These types are validated as digit strings of any length, because their values may lie
    // beyond 32 bits or have no bound. The remaining integer types, from int down to unsignedByte,
    // are checked by getActualNumericValue instead.
    switch (dt) {
    case XSValue::dt_integer:
    case XSValue::dt_nonPositiveInteger:
    case XSValue::dt_negativeInteger:
    case XSValue::dt_long:
    case XSValue::dt_nonNegativeInteger:
    case XSValue::dt_unsignedLong:
    case XSValue::dt_positiveInteger:
        return true;
    default:
        return false;
    }
}

// Meaningful only for the integer types: numericSign is also true for strings and dates, where it
// says nothing.
bool isUnsignedType(XSValue::DataType dt) { return !XSValue::numericSign[dt]; }

} // namespace

// Chooses the helper for each DataType by index. The grouping is by handling and not by meaning:
// boolean, hexBinary and base64Binary count as strings, and duration as a date-time.
const XSValue::DataGroup XSValue::inGroup[XSValue::dt_MAXCOUNT] = {
    dg_strings,   dg_strings,   dg_numerics,  dg_numerics,  dg_numerics,  dg_datetimes,
    dg_datetimes, dg_datetimes, dg_datetimes, dg_datetimes, dg_datetimes, dg_datetimes,
    dg_datetimes, dg_datetimes, dg_strings,   dg_strings,   dg_strings,   dg_strings,
    dg_strings,   dg_strings,   dg_strings,   dg_strings,   dg_strings,   dg_strings,
    dg_strings,   dg_strings,   dg_strings,   dg_strings,   dg_strings,   dg_strings,
    dg_strings,   dg_numerics,  dg_numerics,  dg_numerics,  dg_numerics,  dg_numerics,
    dg_numerics,  dg_numerics,  dg_numerics,  dg_numerics,  dg_numerics,  dg_numerics,
    dg_numerics,  dg_numerics};

// Indexed by DataType. The six false entries at the end are nonNegativeInteger, unsignedLong,
// unsignedInt, unsignedShort, unsignedByte and positiveInteger. They decide which limit
// getActualNumericValue applies, and so must agree with the types that getActValNumerics stores in
// f_uint, f_ushort and f_uchar.
const bool XSValue::numericSign[XSValue::dt_MAXCOUNT] = {
    true, true, true, true, true, true, true, true, true,  true,  true,  true,  true,  true,  true,
    true, true, true, true, true, true, true, true, true,  true,  true,  true,  true,  true,  true,
    true, true, true, true, true, true, true, true, false, false, false, false, false, false};

XSValue::XSValue(DataType dt, MemoryManager* const manager)
    : fDataType(dt), fMemAllocated(false), fMemMgr(manager)
{
    // Zeroing everything leaves f_byteVal null and gives a defined value to any field that the
    // chosen type does not fill.
    std::memset(&fData, 0, sizeof(fData));
}

XSValue::~XSValue()
{
    // The flag is set only where getActValStrings stores decoded bytes. Those bytes came from the
    // manager passed to the constructor, so the same manager must free them.
    if (fMemAllocated && fData.f_byteVal)
        fMemMgr->deallocate(fData.f_byteVal);
}

XSValue::DataType XSValue::getDataType(const XMLCh* const dtString)
{
    // dt_MAXCOUNT serves as the answer for a null name, an unknown name or a missing table. It can
    // be passed on as it is, since the public operations refuse it with StatusUnknownType.
    if (!dtString || !gDataTypeRegistry || !gDataTypeRegistry->containsKey(dtString))
        return dt_MAXCOUNT;
    return gDataTypeRegistry->get(dtString);
}

// ---------------------------------------------------------------------------
// validate
// ---------------------------------------------------------------------------
bool XSValue::validate(const XMLCh* const content, DataType datatype, Status& status,
                       XMLVersion version, MemoryManager* const manager)
{
    if (datatype < 0 || datatype >= dt_MAXCOUNT) {
        status = StatusUnknownType;
        return false;
    }
    // Blank text is settled here for every type, so the helpers never see it. Only the types
    // listed accept it; a number, date or name needs content.
    if (isEmptyText(content, tablesFor(version))) {
        switch (datatype) {
        case dt_string:
        case dt_hexBinary:
        case dt_base64Binary:
        case dt_anyURI:
        case dt_normalizedString:
        case dt_token:
            status = StatusOk;
            return true;
        default:
            status = StatusNoContent;
            return false;
        }
    }
    // Set before the helpers run because they write the status only when they fail.
    status = StatusOk;
    switch (inGroup[datatype]) {
    case dg_numerics:
        return validateNumerics(content, datatype, status, manager);
    case dg_datetimes:
        return validateDateTimes(content, datatype, status, manager);
    default:
        return validateStrings(content, datatype, status, version, manager);
    }
}

bool XSValue::getActualNumericValue(const XMLCh* const content, Status& status,
                                    std::int64_t& value, DataType datatype)
{
    // Reads white space, an optional sign, digits and trailing white space into a value of at most
    // 32 bits. The content must not be null. On failure the status tells text that is wrong for
    // the type from a number that is merely too big to store, and value may already have been
    // written, so the caller must go by the return value.
    const XMLCh* p = content;
    while (*p && XMLChar1_0::isWhitespace(*p))
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    if (*p < u'0' || *p > u'9') {
        status = StatusInvalidLexical;
        return false;
    }
    const bool isUnsigned = isUnsignedType(datatype);
    // The limit is on the magnitude, hence one more on the negative side: -2147483648 fits and
    // 2147483648 does not. It holds for the wide types as well, so 3000000000 is too large as a
    // dt_long but fits as a dt_unsignedLong.
    const std::int64_t limit = isUnsigned ? 4294967295LL : (negative ? 2147483648LL : 2147483647LL);
    std::int64_t magnitude = 0;
    bool overflow = false;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        // Adding up stops once the limit is passed, so the magnitude never exceeds about ten times
        // the limit and cannot overflow 64 bits, however many digits follow.
        if (!overflow) {
            magnitude = magnitude * 10 + (*p - u'0');
            if (magnitude > limit)
                overflow = true;
        }
    }
    // A minus sign is fine for zero, even on the unsigned types.
    if (isUnsigned && negative && (overflow || magnitude != 0)) {
        status = StatusInvalidLexical;
        return false;
    }
    // An overflowing number is replaced by one just past the limit, with its sign kept, so that
    // the sign tests below still work. As dt_nonPositiveInteger, 99999999999 becomes 2147483648
    // and breaks the type's rule, while -99999999999 becomes -2147483649, obeys it and is reported
    // as out of range further down.
    const std::int64_t saturated = overflow ? limit + 1 : magnitude;
    value = negative ? -saturated : saturated;

    bool inRange = true;
    switch (datatype) {
    case dt_nonPositiveInteger:
        inRange = value <= 0;
        break;
    case dt_negativeInteger:
        inRange = value < 0;
        break;
    case dt_short:
        // For the types with fixed bounds of 32 bits or less an overflow is a violation of the
        // type itself, so it gives StatusInvalidLexical and not StatusIntegerOutOfRange.
        inRange = !overflow && value >= -32768 && value <= 32767;
        break;
    case dt_byte:
        inRange = !overflow && value >= -128 && value <= 127;
        break;
    case dt_unsignedShort:
        inRange = !overflow && value < 65536;
        break;
    case dt_unsignedByte:
        inRange = !overflow && value < 256;
        break;
    case dt_positiveInteger:
        // A negative number other than zero was refused above, so zero is the only value left to
        // exclude.
        inRange = value != 0;
        break;
    case dt_int:
    case dt_unsignedInt:
        inRange = !overflow;
        break;
    default:
        break;
    }
    // Tested before the overflow, so that breaking the rule of the type takes precedence over
    // being too large to store.
    if (!inRange) {
        status = StatusInvalidLexical;
        return false;
    }
    if (overflow) {
        status = StatusIntegerOutOfRange;
        return false;
    }
    // Only white space may follow the digits: "12 " passes, while "12a" and "1.0" stop at the
    // letter or the point and fail.
    for (; *p; ++p) {
        if (*p != u' ' && *p != 0x09 && *p != 0x0A && *p != 0x0D) {
            status = StatusInvalidLexical;
            return false;
        }
    }
    return true;
}

bool XSValue::validateNumerics(const XMLCh* const content, DataType datatype, Status& status,
                               MemoryManager* const manager)
{
    try {
        switch (datatype) {
        case dt_decimal:
            // Called only for its check: it throws NumberFormatException on bad text, which the
            // handler at the end turns into StatusInvalidLexical. The float and double objects
            // below are built and dropped for the same reason.
            XMLBigDecimal::parseDecimal(content, manager);
            return true;
        case dt_float: {
            XMLFloat value(content, manager);
            return true;
        }
        case dt_double: {
            XMLDouble value(content, manager);
            return true;
        }
        default:
            break;
        }
        if (isBigIntegerType(datatype)) {
            const XMLSize_t len = XMLString::stringLen(content);
            // The digits cannot outnumber the characters of the content, so its length plus a
            // terminator is enough. The janitor frees the buffer even when the parse throws.
            XMLCh* digits = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
            ArrayJanitor<XMLCh> janDigits(digits, manager);
            int sign = 0;
            XMLBigInteger::parseBigInteger(content, digits, sign, manager);
            // Numbers are compared as a digit string plus a separate sign, so bounds are written
            // without a minus. For dt_long, -9223372036854775808 compares equal to the lower bound
            // and is accepted; one less is refused.
            auto cmp = [&](const XMLCh* bound, int boundSign) {
                return XMLBigInteger::compareValues(digits, sign, bound, boundSign, manager);
            };
            bool ok = true;
            switch (datatype) {
            case dt_nonPositiveInteger:
                ok = sign <= 0;
                break;
            case dt_negativeInteger:
                ok = sign < 0;
                break;
            case dt_long:
                ok = cmp(u"9223372036854775808", -1) >= 0 && cmp(u"9223372036854775807", 1) <= 0;
                break;
            case dt_nonNegativeInteger:
                ok = sign >= 0;
                break;
            case dt_unsignedLong:
                // The sign test settles negative numbers, so only the upper bound has to be
                // compared.
                ok = sign >= 0 && cmp(u"18446744073709551615", 1) <= 0;
                break;
            case dt_positiveInteger:
                ok = sign > 0;
                break;
            default:
                break;
            }
            if (!ok)
                status = StatusInvalidLexical;
            return ok;
        }
        // Only int, short, byte and their unsigned forms get here. Each of them treats an overflow
        // as a violation of the type, so a failure always carries StatusInvalidLexical.
        std::int64_t value = 0;
        if (getActualNumericValue(content, status, value, datatype))
            return true;
        return false;
    } catch (const NumberFormatException&) {
        status = StatusInvalidLexical;
        return false;
    }
}

bool XSValue::validateDateTimes(const XMLCh* const content, DataType datatype, Status& status,
                                MemoryManager* const manager)
{
    // White space around a date or time is allowed, so the parse works on a trimmed copy and
    // leaves the caller's text alone.
    XMLCh* trimmed = trimmedCopy(content, manager);
    ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
    try {
        XMLDateTime value(trimmed, manager);
        parseDateTimeOfType(value, datatype);
        return true;
    } catch (const SchemaDateTimeException& e) {
        status = dateTimeStatus(e, datatype);
    } catch (const NumberFormatException&) {
        status = StatusInvalidLexical;
    }
    return false;
}

bool XSValue::validateStrings(const XMLCh* const content, DataType datatype, Status& status,
                              XMLVersion version, MemoryManager* const manager)
{
    const CharTables& tables = tablesFor(version);
    bool ok = false;
    // Which text is tested depends on the type. Boolean, hexBinary, QName and NOTATION use the
    // trimmed copy, while the other types look at the content as given. So " a:b " passes as a
    // QName, but " a " fails as an NCName.
    XMLCh* trimmed = trimmedCopy(content, manager);
    ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
    const XMLSize_t trimmedLen = XMLString::stringLen(trimmed);
    switch (datatype) {
    case dt_string:
        ok = allXMLChars(content, tables, false);
        break;
    case dt_boolean:
        ok = XMLString::equals(trimmed, u"false") || XMLString::equals(trimmed, u"true") ||
             XMLString::equals(trimmed, u"0") || XMLString::equals(trimmed, u"1");
        break;
    case dt_hexBinary:
        // The length itself is of no interest; -1 is the answer for text that cannot be decoded.
        ok = HexBin::getDataLength(trimmed) != -1;
        break;
    case dt_base64Binary:
        ok = Base64::getDataLength(content, manager, Base64::RFC2045Conformance) != -1;
        break;
    case dt_anyURI:
        ok = XMLUri::isValidURI(true, content, true);
        break;
    case dt_QName:
        ok = trimmedLen && tables.isValidQName(trimmed, trimmedLen);
        break;
    case dt_NOTATION:
        ok = XMLString::isValidNOTATION(trimmed, manager);
        break;
    case dt_normalizedString:
        ok = allXMLChars(content, tables, true);
        break;
    case dt_token:
    case dt_language: {
        const XMLSize_t len = XMLString::stringLen(content);
        // A token has no white space at either end and no tab, line feed or carriage return
        // anywhere.
        ok = len && !tables.isWhitespace(content[0]) && !tables.isWhitespace(content[len - 1]) &&
             allXMLChars(content, tables, true);
        // Two neighbouring white-space characters are refused. Starting at 1 lets each step look
        // back by one: "a  b" fails at index 2, where the characters at 2 and 1 are both spaces,
        // while "a b" passes.
        for (XMLSize_t i = 1; ok && i < len; ++i)
            ok = !(tables.isWhitespace(content[i]) && tables.isWhitespace(content[i - 1]));
        // A language is a token first, so the tag check runs only on text that has already met the
        // token rules.
        if (ok && datatype == dt_language)
            ok = DatatypeValidator::isLanguageTag(content);
        break;
    }
    case dt_NMTOKEN: {
        const XMLSize_t len = XMLString::stringLen(content);
        ok = len && tables.isValidNmtoken(content, len);
        break;
    }
    case dt_NMTOKENS:
        // Items must be separated by exactly one space, which is stricter than for IDREFS and
        // ENTITIES below: "a  b" is refused here and accepted there.
        ok = eachToken(content, false, tables, tables.isValidNmtoken);
        break;
    case dt_Name: {
        const XMLSize_t len = XMLString::stringLen(content);
        ok = len && tables.isValidName(content, len);
        break;
    }
    // These four share the test of the form only. Whether an ID is unique, or an IDREF or ENTITY
    // points to something that exists, depends on the document and is not looked at.
    case dt_NCName:
    case dt_ID:
    case dt_IDREF:
    case dt_ENTITY: {
        const XMLSize_t len = XMLString::stringLen(content);
        ok = len && tables.isValidNCName(content, len);
        break;
    }
    case dt_IDREFS:
    case dt_ENTITIES:
        ok = eachToken(content, true, tables, tables.isValidNCName);
        break;
    // Every type that inGroup now assigns to the strings has a case above, so this is reached only
    // if a type is added to that group without one.
    default:
        status = StatusNotSupported;
        return false;
    }
    if (!ok)
        status = StatusInvalidLexical;
    return ok;
}

// ---------------------------------------------------------------------------
// getCanonicalRepresentation
// ---------------------------------------------------------------------------
XMLCh* XSValue::getCanonicalRepresentation(const XMLCh* const content, DataType datatype,
                                           Status& status, XMLVersion version, bool toValidate,
                                           MemoryManager* const manager)
{
    if (datatype < 0 || datatype >= dt_MAXCOUNT) {
        status = StatusUnknownType;
        return nullptr;
    }
    // Unlike in validate, blank text is refused for every type, even dt_string: there is nothing
    // to convert. A string returned by the helpers was allocated from the manager and passes to
    // the caller, who has to release it there.
    if (isEmptyText(content, tablesFor(version))) {
        status = StatusNoContent;
        return nullptr;
    }
    status = StatusOk;
    switch (inGroup[datatype]) {
    case dg_numerics:
        return getCanRepNumerics(content, datatype, status, toValidate, manager);
    case dg_datetimes:
        return getCanRepDateTimes(content, datatype, status, toValidate, manager);
    default:
        return getCanRepStrings(content, datatype, status, version, toValidate, manager);
    }
}

XMLCh* XSValue::getCanRepNumerics(const XMLCh* const content, DataType datatype, Status& status,
                                  bool toValidate, MemoryManager* const manager)
{
    // This is the only place where the bounds of a type matter. With toValidate off, "300" as
    // dt_byte is handled like any other integer and is not refused for its size.
    if (toValidate && !validateNumerics(content, datatype, status, manager))
        return nullptr;
    XMLCh* result = nullptr;
    if (datatype == dt_decimal)
        result = XMLBigDecimal::getCanonicalRepresentation(content, manager);
    else if (datatype == dt_float)
        result = XMLFloat::getCanonicalRepresentation(content, manager);
    else if (datatype == dt_double)
        result = XMLDouble::getCanonicalRepresentation(content, manager);
    else
        result = XMLBigInteger::getCanonicalRepresentation(content, manager);
    // A null from the conversion means that the text was not a number of this kind.
    if (!result)
        status = StatusInvalidLexical;
    return result;
}

XMLCh* XSValue::getCanRepDateTimes(const XMLCh* const content, DataType datatype,
                                   Status& status, bool toValidate, MemoryManager* const manager)
{
    // Only dateTime, date and time have a canonical form here. The rest are still validated on
    // request, so a malformed gYear gives a lexical error and a good one gives
    // StatusNoCanonicalRep. A null result therefore need not mean bad input.
    if (datatype != dt_dateTime && datatype != dt_date && datatype != dt_time) {
        if (toValidate && !validateDateTimes(content, datatype, status, manager))
            return nullptr;
        status = StatusNoCanonicalRep;
        return nullptr;
    }
    XMLCh* trimmed = trimmedCopy(content, manager);
    ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
    try {
        XMLDateTime value(trimmed, manager);
        // Parsing already checks the text, so toValidate makes no difference for these three
        // types.
        parseDateTimeOfType(value, datatype);
        if (datatype == dt_dateTime)
            return value.getDateTimeCanonicalRepresentation(manager);
        if (datatype == dt_date)
            return value.getDateCanonicalRepresentation(manager);
        return value.getTimeCanonicalRepresentation(manager);
    } catch (const SchemaDateTimeException& e) {
        status = dateTimeStatus(e, datatype);
    } catch (const NumberFormatException&) {
        status = StatusInvalidLexical;
    }
    return nullptr;
}

XMLCh* XSValue::getCanRepStrings(const XMLCh* const content, DataType datatype, Status& status,
                                 XMLVersion version, bool toValidate,
                                 MemoryManager* const manager)
{
    // For boolean and hexBinary the conversion itself refuses bad text, so only base64Binary
    // consults toValidate. Both spellings of a boolean lead to one word: "1" and "true" give
    // "true", "0" and "false" give "false".
    if (datatype == dt_boolean || datatype == dt_hexBinary || datatype == dt_base64Binary) {
        XMLCh* trimmed = trimmedCopy(content, manager);
        ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
        XMLCh* result = nullptr;
        if (datatype == dt_boolean) {
            if (XMLString::equals(trimmed, u"false") || XMLString::equals(trimmed, u"0"))
                result = XMLString::replicate(u"false", manager);
            else if (XMLString::equals(trimmed, u"true") || XMLString::equals(trimmed, u"1"))
                result = XMLString::replicate(u"true", manager);
        } else if (datatype == dt_hexBinary) {
            result = HexBin::getCanonicalRepresentation(trimmed, manager);
        } else if (!toValidate || validateStrings(content, datatype, status, version, manager)) {
            result = Base64::getCanonicalRepresentation(content, manager,
                                                        Base64::RFC2045Conformance);
        }
        if (!result)
            status = StatusInvalidLexical;
        return result;
    }
    if (toValidate && !validateStrings(content, datatype, status, version, manager))
        return nullptr;
    // Valid text of the other string types also ends with null; the status is what tells it from
    // invalid text.
    status = StatusNoCanonicalRep;
    return nullptr;
}

// ---------------------------------------------------------------------------
// getActualValue
// ---------------------------------------------------------------------------
XSValue* XSValue::getActualValue(const XMLCh* const content, DataType datatype, Status& status,
                                 XMLVersion version, bool toValidate,
                                 MemoryManager* const manager)
{
    if (datatype < 0 || datatype >= dt_MAXCOUNT) {
        status = StatusUnknownType;
        return nullptr;
    }
    if (isEmptyText(content, tablesFor(version))) {
        status = StatusNoContent;
        return nullptr;
    }
    status = StatusOk;
    switch (inGroup[datatype]) {
    case dg_numerics:
        return getActValNumerics(content, datatype, status, toValidate, manager);
    case dg_datetimes:
        // Takes no toValidate, because building the value means parsing the text, which checks it
        // in any case.
        return getActValDateTimes(content, datatype, status, manager);
    default:
        return getActValStrings(content, datatype, status, version, toValidate, manager);
    }
}

XSValue* XSValue::getActValNumerics(const XMLCh* const content, DataType datatype,
                                    Status& status, bool toValidate,
                                    MemoryManager* const manager)
{
    try {
        if (datatype == dt_decimal) {
            // The value is read as a double below, and that notation is wider than a decimal's:
            // "1e5" is a double but not a decimal. This check throws for such text, and without
            // toValidate it is skipped.
            if (toValidate)
                XMLBigDecimal::parseDecimal(content, manager);
            XMLDouble value(content, manager);
            // The decimal is handed out as a double, so one that had to be altered to fit is
            // reported as out of range and not returned changed.
            if (value.isDataConverted()) {
                status = StatusDecimalOutOfRange;
                return nullptr;
            }
            XSValue* result = new (manager) XSValue(datatype, manager);
            result->fData.f_decimal.f_dvalue = value.getValue();
            return result;
        }
        if (datatype == dt_float || datatype == dt_double) {
            const bool isFloat = datatype == dt_float;
            // The common base class lets float and double share the classification below. The
            // janitor deletes the object on every way out.
            XMLAbstractDoubleFloat* value =
                isFloat ? static_cast<XMLAbstractDoubleFloat*>(new (manager) XMLFloat(content, manager))
                        : static_cast<XMLAbstractDoubleFloat*>(new (manager) XMLDouble(content, manager));
            Janitor<XMLAbstractDoubleFloat> janValue(value);
            DoubleFloatType kind = DoubleFloatType_Normal;
            double number = value->getValue();
            // When the value was converted, the number is set to 0 and the kind carries the
            // meaning, so a reader must look at the kind first. A PosINF float, for instance,
            // comes back as f_float 0 with DoubleFloatType_PosINF. A converted value that is
            // neither infinite nor NaN counts as zero.
            if (value->isDataConverted()) {
                number = 0;
                switch (value->getType()) {
                case XMLAbstractDoubleFloat::NegINF:
                    kind = DoubleFloatType_NegINF;
                    break;
                case XMLAbstractDoubleFloat::PosINF:
                    kind = DoubleFloatType_PosINF;
                    break;
                case XMLAbstractDoubleFloat::NaN:
                    kind = DoubleFloatType_NaN;
                    break;
                default:
                    kind = DoubleFloatType_Zero;
                    break;
                }
            }
            XSValue* result = new (manager) XSValue(datatype, manager);
            if (isFloat) {
                result->fData.f_floatType.f_float = static_cast<float>(number);
                result->fData.f_floatType.f_fltEnum = kind;
            } else {
                result->fData.f_doubleType.f_double = number;
                result->fData.f_doubleType.f_dblEnum = kind;
            }
            return result;
        }
    } catch (const NumberFormatException&) {
        status = StatusInvalidLexical;
        return nullptr;
    }

    // Checks the true bounds of the wide types before the 32-bit reading. As dt_long,
    // 9223372036854775808 is thus StatusInvalidLexical, while without toValidate it is only
    // StatusIntegerOutOfRange. The smaller types need no such step, as getActualNumericValue tests
    // their bounds itself.
    if (toValidate && isBigIntegerType(datatype) &&
        !validateNumerics(content, datatype, status, manager))
        return nullptr;
    std::int64_t value = 0;
    if (!getActualNumericValue(content, status, value, datatype))
        return nullptr;
    XSValue* result = new (manager) XSValue(datatype, manager);
    // The casts lose nothing, because getActualNumericValue has already held the value to the
    // range of the type or to 32 bits.
    switch (datatype) {
    case dt_short:
        result->fData.f_short = static_cast<std::int16_t>(value);
        break;
    case dt_byte:
        result->fData.f_char = static_cast<std::int8_t>(value);
        break;
    case dt_unsignedShort:
        result->fData.f_ushort = static_cast<std::uint16_t>(value);
        break;
    case dt_unsignedByte:
        result->fData.f_uchar = static_cast<std::uint8_t>(value);
        break;
    // These have a false entry in numericSign, so their limit was 4294967295 and they need the
    // unsigned field. The types in the default branch were held to the signed range and fit f_int.
    case dt_nonNegativeInteger:
    case dt_unsignedLong:
    case dt_unsignedInt:
    case dt_positiveInteger:
        result->fData.f_uint = static_cast<std::uint32_t>(value);
        break;
    default:
        result->fData.f_int = static_cast<std::int32_t>(value);
        break;
    }
    return result;
}

XSValue* XSValue::getActValDateTimes(const XMLCh* const content, DataType datatype,
                                     Status& status, MemoryManager* const manager)
{
    XMLCh* trimmed = trimmedCopy(content, manager);
    ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
    try {
        XMLDateTime value(trimmed, manager);
        parseDateTimeOfType(value, datatype);
        // Created only after the parse has succeeded, so a parse that throws leaves no value
        // behind to release.
        XSValue* result = new (manager) XSValue(datatype, manager);
        auto& dt = result->fData.f_datetime;
        dt.f_year = value.getField(XMLDateTime::CentYear);
        dt.f_month = value.getField(XMLDateTime::Month);
        dt.f_day = value.getField(XMLDateTime::Day);
        dt.f_hour = value.getField(XMLDateTime::Hour);
        dt.f_min = value.getField(XMLDateTime::Minute);
        dt.f_second = value.getField(XMLDateTime::Second);
        dt.f_milisec = value.getMiliSecond();
        // Sets to 0 the date, hour and minute fields that the type does not have, whatever the
        // parser left in them: a time gets year, month and day 0, and a gYear keeps only its year
        // among these. A dateTime and a duration keep every field.
        switch (datatype) {
        case dt_time:
            dt.f_year = dt.f_month = dt.f_day = 0;
            break;
        case dt_date:
            dt.f_hour = dt.f_min = 0;
            break;
        case dt_gYearMonth:
            dt.f_day = dt.f_hour = dt.f_min = 0;
            break;
        case dt_gYear:
            dt.f_month = dt.f_day = dt.f_hour = dt.f_min = 0;
            break;
        case dt_gMonthDay:
            dt.f_year = dt.f_hour = dt.f_min = 0;
            break;
        case dt_gDay:
            dt.f_year = dt.f_month = dt.f_hour = dt.f_min = 0;
            break;
        case dt_gMonth:
            dt.f_year = dt.f_day = dt.f_hour = dt.f_min = 0;
            break;
        default:
            break;
        }
        return result;
    } catch (const SchemaDateTimeException& e) {
        status = dateTimeStatus(e, datatype);
    } catch (const NumberFormatException&) {
        status = StatusInvalidLexical;
    }
    return nullptr;
}

XSValue* XSValue::getActValStrings(const XMLCh* const content, DataType datatype, Status& status,
                                   XMLVersion version, bool toValidate,
                                   MemoryManager* const manager)
{
    XMLCh* trimmed = trimmedCopy(content, manager);
    ArrayJanitor<XMLCh> janTrimmed(trimmed, manager);
    // Checked whether or not toValidate is set, since a word other than the four spellings has no
    // truth value to return.
    if (datatype == dt_boolean) {
        bool truth;
        if (XMLString::equals(trimmed, u"false") || XMLString::equals(trimmed, u"0")) {
            truth = false;
        } else if (XMLString::equals(trimmed, u"true") || XMLString::equals(trimmed, u"1")) {
            truth = true;
        } else {
            status = StatusInvalidLexical;
            return nullptr;
        }
        XSValue* result = new (manager) XSValue(datatype, manager);
        result->fData.f_bool = truth;
        return result;
    }
    if (datatype == dt_hexBinary || datatype == dt_base64Binary) {
        XMLByte* bytes = nullptr;
        if (datatype == dt_hexBinary) {
            bytes = HexBin::decodeToXMLByte(trimmed, manager);
        } else {
            // Needed for the call only: the result keeps the pointer to the bytes and not their
            // number.
            XMLSize_t len = 0;
            bytes = Base64::decodeToXMLByte(content, &len, manager, Base64::RFC2045Conformance);
        }
        if (!bytes) {
            status = StatusInvalidLexical;
            return nullptr;
        }
        XSValue* result = new (manager) XSValue(datatype, manager);
        result->fData.f_byteVal = bytes;
        // Passes the decoded bytes to the value, whose destructor frees them. Without the flag
        // they would leak.
        result->fMemAllocated = true;
        return result;
    }
    if (toValidate && !validateStrings(content, datatype, status, version, manager))
        return nullptr;
    // The remaining string types have no typed value beyond their text. Null with this status
    // means that no fault was reported, so callers must look at the status and not only at the
    // pointer.
    status = StatusNoActualValue;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Process-wide registry
// ---------------------------------------------------------------------------
void XMLInitializer::initializeXSValue()
{
    // Has to run before getDataType can recognize a name. The table comes from the process-wide
    // manager, as it belongs to no single parser.
    gDataTypeRegistry = new (XMLPlatformUtils::fgMemoryManager)
        ValueHashTableOf<XSValue::DataType>(43, XMLPlatformUtils::fgMemoryManager);
    for (int i = 0; i < XSValue::dt_MAXCOUNT; ++i)
        gDataTypeRegistry->put(gTypeNames[i], static_cast<XSValue::DataType>(i));
}

void XMLInitializer::terminateXSValue()
{
    delete gDataTypeRegistry;
    // Resetting the pointer makes a later getDataType answer dt_MAXCOUNT instead of reading a
    // deleted table.
    gDataTypeRegistry = nullptr;
}

} // namespace tarkelc_3_1
