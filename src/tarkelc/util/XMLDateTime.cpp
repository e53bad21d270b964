/*
 * Turns the XML Schema texts for dates, times and durations into integer fields and a decimal
 * fraction, then orders those values and writes them in canonical form. A constructor or setBuffer
 * supplies the text; one parse method then reads it, and for all kinds but durations validates the
 * fields and shifts a zoned value to UTC, which comparing and writing rely on. The parse helpers
 * share fStart as the cursor and fEnd as the end of the text. Fraction digits stay in the text
 * buffer and are reached through fFracStart and fFracLen, so the buffer is part of the value.
 * Input that breaks a rule ends in a thrown exception.
 */
#include <tarkelc/util/XMLDateTime.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/SchemaDateTimeException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Years and duration fields beyond this magnitude are refused, which keeps
// every later step of the date arithmetic inside 64-bit integers.
const long long kFieldLimit = 1000000000LL;

// Days in 400 Gregorian years.
const long long kDaysPer400Years = 146097;

// Floor division: C++ rounds toward zero, so a remainder with operands of opposite sign takes one
// off. For -1 over 60 the raw quotient 0 becomes -1 and modulo then gives 59, which lets a
// negative minute or hour borrow from the next larger field. b must not be zero.
long long fQuotient(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long modulo(long long a, long long b) { return a - fQuotient(a, b) * b; }

// Quotient and modulo for a field that runs from low up to, but not including, high. With months
// as 1 to 13, month 13 gives quotient 1 and modulo 1, and month 0 gives quotient -1 and modulo 12.
long long fQuotient(long long a, long long low, long long high)
{
    return fQuotient(a - low, high - low);
}

long long modulo(long long a, long long low, long long high)
{
    return modulo(a - low, high - low) + low;
}

// 2000 is a leap year through the 400 test; 1900 is not, being a multiple of 100 but not of 400.
bool isLeapYear(long long year)
{
    return (year % 4 == 0) & ((year % 100 != 0) | (year % 400 == 0));
}

// The days of a month from 1 to 12. Months and years come in any order,
// so the days are looked up and the leap day added, with no branch on
// either.
int daysInMonth(long long year, long long month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is an unchecked table index here, so callers must have validated it or folded it
    // into 1 to 12.
    return kDays[month - 1] + ((month == 2) & isLeapYear(year));
}

// The same for any month number, counted on from the year's months.
int maxDayInMonthFor(long long year, long long month)
{
    // Month 0 of 1697 becomes December 1696, which is what callers get when they ask for the month
    // before January.
    return daysInMonth(year + fQuotient(month, 1, 13), modulo(month, 1, 13));
}

// Year arithmetic that steps over the year 0, which the lexical space does
// not have.
long long addYears(long long year, long long delta)
{
    // A result that reaches or crosses 0 moves one further: 1 minus 1 gives -1, -1 plus 1 gives 1,
    // and 5 minus 10 gives -6.
    long long result = year + delta;
    if (year > 0 && result <= 0)
        --result;
    else if (year < 0 && result >= 0)
        ++result;
    return result;
}

// Writes value in decimal, zero-padded to width, and moves out past it. The value must not be
// negative, since its remainders would give characters below '0', and the caller must provide the
// room.
void writeDigits(XMLCh*& out, long long value, int width)
{
    XMLCh tmp[24];
    int n = 0;
    // Digits are collected from the lowest up and written in reverse. The loop body runs once even
    // for 0; 7 at width 2 comes out as 07, and a number longer than width is not cut.
    do {
        tmp[n++] = static_cast<XMLCh>(u'0' + value % 10);
        value /= 10;
    } while (value);
    while (n < width)
        tmp[n++] = u'0';
    while (n)
        *out++ = tmp[--n];
}

void writeYear(XMLCh*& out, long long year)
{
    // The sign goes out before the padding, so -44 is written as -0044.
    if (year < 0) {
        *out++ = u'-';
        year = -year;
    }
    writeDigits(out, year, 4);
}

// The reference instants a duration is added to when two durations are
// ordered.
const int gRefInstants[4][3] = {{1696, 9, 1}, {1697, 2, 1}, {1903, 3, 1}, {1903, 7, 1}};

} // namespace

XMLDateTime::XMLDateTime(MemoryManager* const manager)
    : fStart(0), fEnd(0), fBufferMaxLen(0), fMiliSecond(0), fHasTime(false), fBuffer(nullptr),
      fBorrowed(false), fCheckOnly(false), fMemoryManager(manager), fFracStart(0), fFracLen(0),
      fFracComplement(false)
{
    // fBuffer and fBorrowed must already have their initial values here, because reset reads them
    // to decide whether it may write a terminator.
    reset();
}

XMLDateTime::XMLDateTime(const XMLCh* const aString, MemoryManager* const manager)
    : fStart(0), fEnd(0), fBufferMaxLen(0), fMiliSecond(0), fHasTime(false), fBuffer(nullptr),
      fBorrowed(false), fCheckOnly(false), fMemoryManager(manager), fFracStart(0), fFracLen(0),
      fFracComplement(false)
{
    setBuffer(aString);
}

// With len above zero and no trailing whitespace, the object points straight at the caller's text,
// which must then stay alive and unchanged as long as this object uses it. CheckText also turns
// off normalisation.
XMLDateTime::XMLDateTime(const XMLCh* const aString, TextUse use, MemoryManager* const manager)
    : fStart(0), fEnd(0), fBufferMaxLen(0), fMiliSecond(0), fHasTime(false), fBuffer(nullptr),
      fBorrowed(false), fCheckOnly(use == CheckText), fMemoryManager(manager), fFracStart(0),
      fFracLen(0), fFracComplement(false)
{
    const XMLSize_t len = aString ? HotPath::stringLength(aString) : 0;
    // A borrowed text ends at its own terminator, and trimming would mean writing into the
    // caller's memory, so text with trailing whitespace is copied instead. Null and empty text
    // take that path too.
    if (len && !XMLChar1_0::isWhitespace(aString[len - 1])) {
        // reset sets fEnd to 0, so it has to come before the end is stored.
        reset();
        fBuffer = const_cast<XMLCh*>(aString);
        fBorrowed = true;
        fEnd = len;
        return;
    }
    setBuffer(aString);
}

// fCheckOnly is deliberately not taken over from the source: a copy of a check-only value
// normalises when asked to.
XMLDateTime::XMLDateTime(const XMLDateTime& toCopy)
    : XMLNumber(toCopy), fStart(0), fEnd(0), fBufferMaxLen(0), fMiliSecond(0), fHasTime(false),
      fBuffer(nullptr), fBorrowed(false), fCheckOnly(false), fMemoryManager(toCopy.fMemoryManager),
      fFracStart(0), fFracLen(0), fFracComplement(false)
{
    copy(toCopy);
}

XMLDateTime& XMLDateTime::operator=(const XMLDateTime& rhs)
{
    if (this != &rhs)
        copy(rhs);
    return *this;
}

XMLDateTime::~XMLDateTime()
{
    // The buffer may be the inline array, the caller's text or a block from the memory manager;
    // only the last is released.
    if (fBuffer && fBuffer != fInline && !fBorrowed)
        fMemoryManager->deallocate(fBuffer);
}

// Makes fBuffer writable with room for len characters and a terminator. Old contents are not
// carried over, so callers write the whole text afterwards.
void XMLDateTime::reserve(XMLSize_t len)
{
    // A borrowed text is never reused, whatever its length, because the following write would land
    // in the caller's memory.
    if (fBuffer && !fBorrowed && fBufferMaxLen >= len)
        return;
    XMLCh* fresh = len < sizeof(fInline) / sizeof(XMLCh)
                       ? fInline
                       : static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    // The old block goes only after the new one has been obtained, so an allocation that throws
    // leaves the object with its old buffer.
    if (fBuffer && fBuffer != fInline && !fBorrowed)
        fMemoryManager->deallocate(fBuffer);
    fBuffer = fresh;
    fBorrowed = false;
    fBufferMaxLen = fresh == fInline ? sizeof(fInline) / sizeof(XMLCh) - 1 : len;
}

void XMLDateTime::reset()
{
    for (int i = 0; i < TOTAL_SIZE; ++i)
        fValue[i] = 0;
    fMiliSecond = 0;
    fHasTime = false;
    fTimeZone[hh] = fTimeZone[mm] = 0;
    fStart = fEnd = 0;
    fFracStart = fFracLen = 0;
    fFracComplement = false;
    // Only an owned buffer is emptied; a borrowed text belongs to the caller.
    if (fBuffer && !fBorrowed)
        *fBuffer = 0;
}

void XMLDateTime::copy(const XMLDateTime& rhs)
{
    for (int i = 0; i < TOTAL_SIZE; ++i)
        fValue[i] = rhs.fValue[i];
    fMiliSecond = rhs.fMiliSecond;
    fHasTime = rhs.fHasTime;
    fTimeZone[hh] = rhs.fTimeZone[hh];
    fTimeZone[mm] = rhs.fTimeZone[mm];
    fStart = rhs.fStart;
    fEnd = rhs.fEnd;
    fFracStart = rhs.fFracStart;
    fFracLen = rhs.fFracLen;
    fFracComplement = rhs.fFracComplement;
    if (rhs.fBuffer) {
        // The length comes from the terminator, not from fEnd. The whole text is copied from its
        // start, so the cursor and fraction indexes taken over above fit the new buffer unchanged.
        const XMLSize_t len = XMLString::stringLen(rhs.fBuffer);
        reserve(len);
        std::memcpy(fBuffer, rhs.fBuffer, (len + 1) * sizeof(XMLCh));
    } else if (fBorrowed) {
        // A borrowed pointer is dropped rather than cleared, again to leave the caller's text
        // alone.
        fBuffer = nullptr;
        fBorrowed = false;
    } else if (fBuffer) {
        *fBuffer = 0;
    }
}

// Takes a private copy without trailing whitespace; leading whitespace stays and makes the parse
// fail. Null is stored as an empty text. aString must not point into this object's own buffer,
// which reset empties first.
void XMLDateTime::setBuffer(const XMLCh* const aString)
{
    reset();
    XMLSize_t len = aString ? XMLString::stringLen(aString) : 0;
    while (len && XMLChar1_0::isWhitespace(aString[len - 1]))
        --len;
    reserve(len);
    if (len)
        std::memcpy(fBuffer, aString, len * sizeof(XMLCh));
    fBuffer[len] = 0;
    fEnd = len;
}

// Rewinds the cursor and reports whether there is any text to parse. It does not clear the fields.
bool XMLDateTime::initParser()
{
    fStart = 0;
    return fBuffer && fEnd > 0;
}

// Throws and does not return; the parsers rely on that and read on without a further test after
// each check.
void XMLDateTime::fail(XMLExcepts::Codes code) const
{
    ThrowXMLwithMemMgr1(SchemaDateTimeException, code, fBuffer ? fBuffer : u"", fMemoryManager);
}

// Reads the digits from start up to, but not including, end. An empty range or any other
// character, a sign included, throws.
int XMLDateTime::parseInt(XMLSize_t start, XMLSize_t end) const
{
    if (start >= end)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           fMemoryManager);
    long long value = 0;
    for (XMLSize_t i = start; i < end; ++i) {
        const XMLCh ch = fBuffer[i];
        if (ch < u'0' || ch > u'9')
            ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                               fMemoryManager);
        value = value * 10 + (ch - u'0');
        // Testing after every digit keeps value below ten times the limit, so a number of any
        // length cannot overflow, and the final cast to int fits.
        if (value >= kFieldLimit)
            fail(XMLExcepts::IllegalYearValue);
    }
    return static_cast<int>(value);
}

void XMLDateTime::failDigit() const
{
    ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                       fMemoryManager);
}

// Reads the year from fStart up to end, so the cursor must still be on the sign or first digit.
// The four-digit minimum does not count the sign.
int XMLDateTime::parseIntYear(XMLSize_t end) const
{
    XMLSize_t start = fStart;
    const bool negative = at(start) == u'-';
    if (negative)
        ++start;
    const XMLSize_t length = end > start ? end - start : 0;
    if (length < 4)
        fail(XMLExcepts::YearValueMustFollowCCYYFormat);
    // Extra digits are allowed only when needed: 02024 is refused, 12024 is not. 0000 passes here
    // and is refused later by validateDateTime.
    if (length > 4 && fBuffer[start] == u'0')
        fail(XMLExcepts::InvalidLeadingZeroInGYearValue);
    const int year = parseInt(start, end);
    return negative ? -year : year;
}

// [-]CCYY-MM-DD at fStart.
void XMLDateTime::getDate(XMLExcepts::Codes invalid)
{
    getYearMonth(invalid);
    if (at(fStart) != u'-')
        fail(invalid);
    ++fStart;
    if (fStart + 2 > fEnd)
        fail(invalid);
    fValue[Day] = parseTwoDigits(fStart);
    fStart += 2;
}

// [-]CCYY-MM at fStart.
void XMLDateTime::getYearMonth(XMLExcepts::Codes invalid)
{
    // Most years are four digits: read them in place. What follows gives
    // the same fields as the scan below would.
    if (fStart + 7 <= fEnd && fBuffer[fStart + 4] == u'-') {
        // A character below '0' wraps to a huge unsigned value, so one comparison with 10 rejects
        // everything that is not a digit. A leading minus fails it too and goes to the scan.
        const XMLCh* const y = fBuffer + fStart;
        const unsigned d0 = static_cast<unsigned>(y[0]) - u'0';
        const unsigned d1 = static_cast<unsigned>(y[1]) - u'0';
        const unsigned d2 = static_cast<unsigned>(y[2]) - u'0';
        const unsigned d3 = static_cast<unsigned>(y[3]) - u'0';
        if ((d0 < 10) & (d1 < 10) & (d2 < 10) & (d3 < 10)) {
            fValue[CentYear] = static_cast<int>(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
            fStart += 5;
            fValue[Month] = parseTwoDigits(fStart);
            fStart += 2;
            return;
        }
    }
    // The search starts after a leading minus, which would otherwise be taken for the separator
    // behind the year.
    XMLSize_t yearEnd = fStart + (at(fStart) == u'-' ? 1 : 0);
    while (yearEnd < fEnd && fBuffer[yearEnd] != u'-')
        ++yearEnd;
    if (yearEnd >= fEnd)
        fail(invalid == XMLExcepts::InvalidGYearMonthValue
                 ? XMLExcepts::MonthComponentMissingInGYearMonthValue
                 : invalid);
    // parseIntYear starts reading at fStart, so the cursor moves on only afterwards.
    fValue[CentYear] = parseIntYear(yearEnd);
    fStart = yearEnd + 1;
    if (fStart + 2 > fEnd)
        fail(invalid);
    fValue[Month] = parseTwoDigits(fStart);
    fStart += 2;
}

void XMLDateTime::readFraction(XMLExcepts::Codes noDigit)
{
    // fStart is on the '.'.
    XMLSize_t pos = ++fStart;
    // lastNonZero ends up just behind the last digit that counts: .500 keeps a length of 1 and
    // .000 a length of 0. compareFractions and the hour 24 check depend on this trimming.
    XMLSize_t lastNonZero = pos;
    // Up to 18 digits are an exact integer, divided once by their power of
    // ten; longer fractions are summed digit by digit.
    XMLUInt64 digits = 0;
    while (pos < fEnd && fBuffer[pos] >= u'0' && fBuffer[pos] <= u'9') {
        digits = digits * 10 + (fBuffer[pos] - u'0');
        // Zeros come at random: no branch on them.
        lastNonZero = fBuffer[pos] != u'0' ? pos + 1 : lastNonZero;
        ++pos;
        if (pos - fStart == 18)
            break;
    }
    if (pos == fStart)
        fail(noDigit);
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    double fraction = static_cast<double>(digits) / kPowers[pos - fStart];
    // The first digit past the eighteenth is thus weighted 1e-19. The double loses such digits,
    // but ordering two plain fractions and writing them use the text.
    double scale = 1e-18;
    while (pos < fEnd && fBuffer[pos] >= u'0' && fBuffer[pos] <= u'9') {
        scale /= 10;
        fraction += (fBuffer[pos] - u'0') * scale;
        if (fBuffer[pos] != u'0')
            lastNonZero = pos + 1;
        ++pos;
    }
    fMiliSecond = fraction;
    fFracStart = fStart;
    fFracLen = lastNonZero - fStart;
    fStart = pos;
}

// hh:mm:ss[.fraction] at fStart, then an optional time zone.
void XMLDateTime::getTime(XMLExcepts::Codes invalid)
{
    // This one length check covers the eight characters hh:mm:ss, so the fixed offsets below stay
    // inside the text.
    if (fStart + 8 > fEnd)
        fail(invalid);
    if (fBuffer[fStart + 2] != u':' || fBuffer[fStart + 5] != u':')
        fail(invalid);
    fValue[Hour] = parseTwoDigits(fStart);
    fValue[Minute] = parseTwoDigits(fStart + 3);
    fValue[Second] = parseTwoDigits(fStart + 6);
    fStart += 8;
    if (fStart == fEnd)
        return;
    const XMLCh next = fBuffer[fStart];
    if (next == u'.') {
        readFraction(XMLExcepts::ExpectedFractionalSecondsAfterInTime);
        getTimeZone(invalid);
    } else if (next == u'Z' || next == u'+' || next == u'-') {
        getTimeZone(invalid);
    } else {
        fail(XMLExcepts::MinutesValueMustBeBetween0);
    }
}

// Reads Z or a signed hh:mm at the cursor, which must be the last thing in the text. With nothing
// left, fValue[utc] keeps its value from reset, which marks a value without a zone. The offset
// itself is applied later by normalize.
void XMLDateTime::getTimeZone(XMLExcepts::Codes)
{
    if (fStart >= fEnd)
        return;
    const XMLCh sign = fBuffer[fStart];
    if (sign == u'Z') {
        if (fStart + 1 != fEnd)
            fail(XMLExcepts::UnexpectedTextAfterZInTime);
        fValue[utc] = UTC_STD;
        fStart = fEnd;
        return;
    }
    if (sign != u'+' && sign != u'-')
        fail(XMLExcepts::TimeZoneExpectedIn);
    // Requiring exactly six characters rejects both short zones and trailing text, and guards the
    // access to the colon.
    if (fStart + 6 != fEnd || fBuffer[fStart + 3] != u':')
        fail(XMLExcepts::InvalidTimeZoneValue);
    fTimeZone[hh] = parseTwoDigits(fStart + 1);
    fTimeZone[mm] = parseTwoDigits(fStart + 4);
    fValue[utc] = sign == u'+' ? UTC_POS : UTC_NEG;
    fStart = fEnd;
}

void XMLDateTime::parseDateTime()
{
    if (!initParser())
        fail(XMLExcepts::InvalidDateTimeValue);
    getDate(XMLExcepts::InvalidDateTimeValue);
    if (at(fStart) != u'T')
        fail(XMLExcepts::MissingTSeparatorInDateTimeValue);
    ++fStart;
    getTime(XMLExcepts::InvalidDateTimeValue);
    fHasTime = true;
    // Validation must come before normalisation, which assumes a month from 1 to 12 and fields
    // within range. The other parse methods keep the same order.
    validateDateTime();
    normalize();
}

void XMLDateTime::parseDate()
{
    if (!initParser())
        fail(XMLExcepts::InvalidDateValue);
    if (fEnd < 10)
        fail(XMLExcepts::IncompleteDateValue);
    getDate(XMLExcepts::InvalidDateValue);
    getTimeZone(XMLExcepts::InvalidDateValue);
    validateDateTime();
    // The hour is still 0 here, so a zone turns the date into the UTC instant at which it starts:
    // 2002-10-10+13:00 becomes 2002-10-09 at hour 11. getDateCanonicalRepresentation reads the
    // zone back out of that hour.
    normalize();
}

void XMLDateTime::parseTime()
{
    if (!initParser())
        fail(XMLExcepts::InvalidTimeValue);
    if (fEnd < 8)
        fail(XMLExcepts::IncompleteTimeValue);
    // The date must be filled in first, as validateDateTime refuses a month or day of 0.
    fValue[CentYear] = 2000;
    fValue[Month] = 1;
    fValue[Day] = 15;
    getTime(XMLExcepts::InvalidTimeValue);
    fHasTime = true;
    validateDateTime();
    normalize();
    // A time is a time of day: the date that normalisation moved to is
    // dropped, so 24:00:00 is 00:00:00 and 23:00:00-05:00 is 04:00:00Z.
    fValue[CentYear] = 2000;
    fValue[Month] = 1;
    fValue[Day] = 15;
}

void XMLDateTime::parseDay()
{
    if (!initParser() || fEnd < 5 || fBuffer[0] != u'-' || fBuffer[1] != u'-' ||
        fBuffer[2] != u'-')
        fail(XMLExcepts::InvalidGDayValue);
    // January has 31 days, so every day number a month can have passes validation.
    fValue[CentYear] = 2000;
    fValue[Month] = 1;
    fValue[Day] = parseTwoDigits(3);
    fStart = 5;
    getTimeZone(XMLExcepts::InvalidGDayValue);
    validateDateTime();
    normalize();
}

void XMLDateTime::parseMonth()
{
    if (!initParser() || fEnd < 4 || fBuffer[0] != u'-' || fBuffer[1] != u'-')
        fail(XMLExcepts::InvalidGMonthValue);
    fValue[CentYear] = 2000;
    // From day 15 a zone can shift the date by at most one day, so normalisation leaves the month
    // as written.
    fValue[Day] = 15;
    fValue[Month] = parseTwoDigits(2);
    fStart = 4;
    // The form --MM-- is accepted as well.
    if (at(4) == u'-' && at(5) == u'-') {
        // The two dashes count only if the text ends or a zone follows. A zone such as -05:00
        // straight after the month has a digit at index 5 and is not mistaken for them.
        const XMLCh after = at(6);
        if (after == 0 || after == u'Z' || after == u'+' || after == u'-')
            fStart = 6;
    }
    getTimeZone(XMLExcepts::InvalidGMonthValue);
    validateDateTime();
    normalize();
}

void XMLDateTime::parseYear()
{
    if (!initParser())
        fail(XMLExcepts::InvalidGYearValue);
    XMLSize_t yearEnd = at(0) == u'-' ? 1 : 0;
    // Stopping at the first non-digit keeps a zone's sign out of the year: 2024-05:00 is the year
    // 2024 in zone -05:00.
    while (yearEnd < fEnd && fBuffer[yearEnd] >= u'0' && fBuffer[yearEnd] <= u'9')
        ++yearEnd;
    fValue[CentYear] = parseIntYear(yearEnd);
    fValue[Month] = 1;
    fValue[Day] = 15;
    fStart = yearEnd;
    getTimeZone(XMLExcepts::InvalidGYearValue);
    validateDateTime();
    normalize();
}

void XMLDateTime::parseMonthDay()
{
    if (!initParser() || fEnd < 7 || fBuffer[0] != u'-' || fBuffer[1] != u'-' ||
        fBuffer[4] != u'-')
        fail(XMLExcepts::InvalidGMonthDayValue);
    // 2000 is a leap year, so --02-29 is accepted.
    fValue[CentYear] = 2000;
    fValue[Month] = parseTwoDigits(2);
    fValue[Day] = parseTwoDigits(5);
    fStart = 7;
    getTimeZone(XMLExcepts::InvalidGMonthDayValue);
    validateDateTime();
    normalize();
}

void XMLDateTime::parseYearMonth()
{
    if (!initParser())
        fail(XMLExcepts::InvalidGYearMonthValue);
    if (fEnd < 7)
        fail(XMLExcepts::IncompleteGYearMonthValue);
    getYearMonth(XMLExcepts::InvalidGYearMonthValue);
    fValue[Day] = 15;
    getTimeZone(XMLExcepts::InvalidGYearMonthValue);
    validateDateTime();
    normalize();
}

// Reads [-]PnYnMnDTnHnMn.nS. Fields are stored as written, without carrying, so PT90M keeps 90
// minutes, and neither validateDateTime nor normalize is run; addDuration does the carrying when
// two durations are compared.
void XMLDateTime::parseDuration()
{
    if (!initParser())
        fail(XMLExcepts::InvalidDurationValue);
    XMLSize_t pos = 0;
    const XMLCh first = fBuffer[0];
    if (first != u'P' && first != u'-')
        fail(XMLExcepts::DurationValueMustStartWithOr);
    const bool negative = first == u'-';
    if (negative) {
        if (at(1) != u'P')
            fail(XMLExcepts::DurationValueMustContainP);
        pos = 2;
    } else {
        pos = 1;
    }
    // For a duration this slot holds the sign, not a zone. addDuration needs it because a field
    // such as the 0 in -PT0.3S cannot show that it is negative.
    fValue[utc] = negative ? UTC_NEG : UTC_STD;
    const int sign = negative ? -1 : 1;
    // Only one minus is allowed, in front of the P; it applies to every field.
    for (XMLSize_t i = pos; i < fEnd; ++i) {
        if (fBuffer[i] == u'-')
            fail(XMLExcepts::DurationValueCanContainOnlyAs);
    }

    // The T divides the text in two, which is how M before it means months and M after it minutes.
    XMLSize_t tPos = pos;
    while (tPos < fEnd && fBuffer[tPos] != u'T')
        ++tPos;

    bool any = false;
    // Date part: numbers before Y, M and D, in that order.
    static const XMLCh dateDesignators[] = {u'Y', u'M', u'D'};
    static const valueIndex dateFields[] = {CentYear, Month, Day};
    int next = 0;
    XMLSize_t cur = pos;
    while (cur < tPos) {
        XMLSize_t numEnd = cur;
        while (numEnd < tPos && fBuffer[numEnd] >= u'0' && fBuffer[numEnd] <= u'9')
            ++numEnd;
        if (numEnd == cur || numEnd == tPos)
            fail(XMLExcepts::DurationValueContainsInvalidTextBefore);
        // The search starts behind the last designator used, so each may be skipped but not
        // repeated or put out of order. In P1M2Y, M leaves next at 2, Y is then not found, and the
        // text is refused.
        int slot = next;
        while (slot < 3 && dateDesignators[slot] != fBuffer[numEnd])
            ++slot;
        if (slot == 3)
            fail(XMLExcepts::DurationValueContainsInvalidTextBefore);
        fValue[dateFields[slot]] = sign * parseInt(cur, numEnd);
        next = slot + 1;
        any = true;
        cur = numEnd + 1;
    }

    if (tPos < fEnd) {
        cur = tPos + 1;
        if (cur == fEnd)
            fail(XMLExcepts::DurationValueHasNoTimeComponent);
        static const XMLCh timeDesignators[] = {u'H', u'M', u'S'};
        static const valueIndex timeFields[] = {Hour, Minute, Second};
        next = 0;
        while (cur < fEnd) {
            XMLSize_t numEnd = cur;
            while (numEnd < fEnd && fBuffer[numEnd] >= u'0' && fBuffer[numEnd] <= u'9')
                ++numEnd;
            if (numEnd == fEnd)
                fail(XMLExcepts::DurationValueHasNoTimeComponent);
            if (fBuffer[numEnd] == u'.') {
                // Only the seconds carry a fraction.
                if (numEnd == cur || next > 2)
                    fail(XMLExcepts::DurationValueHasNoTimeComponent);
                fValue[Second] = sign * parseInt(cur, numEnd);
                // readFraction works at the cursor, so it is set to the '.' first; afterwards the
                // cursor must be on an S that ends the text.
                fStart = numEnd;
                readFraction(XMLExcepts::DurationValueMustHaveAtLeast_299);
                if (at(fStart) != u'S' || fStart + 1 != fEnd)
                    fail(XMLExcepts::DurationValueHasNoTimeComponent);
                any = true;
                cur = fEnd;
                break;
            }
            if (numEnd == cur)
                fail(XMLExcepts::DurationValueHasNoTimeComponent);
            int slot = next;
            while (slot < 3 && timeDesignators[slot] != fBuffer[numEnd])
                ++slot;
            if (slot == 3)
                fail(XMLExcepts::DurationValueHasNoTimeComponent);
            fValue[timeFields[slot]] = sign * parseInt(cur, numEnd);
            next = slot + 1;
            any = true;
            cur = numEnd + 1;
        }
    }
    if (!any)
        fail(XMLExcepts::DurationValueMustHaveAtLeast);
    // readFraction stores a positive value, so the sign is applied here; the digits in the buffer
    // stay unsigned.
    if (negative)
        fMiliSecond = -fMiliSecond;
}

void XMLDateTime::validateDateTime() const
{
    if (fValue[CentYear] == 0)
        fail(XMLExcepts::IllegalYearValue);
    if (fValue[Month] < 1 || fValue[Month] > 12)
        fail(XMLExcepts::MonthValueMustBeBetween1);
    // The month has to be checked before this call, which uses it as a table index.
    const int maxDay = daysInMonth(fValue[CentYear], fValue[Month]);
    if (fValue[Day] < 1 || fValue[Day] > maxDay) {
        XMLCh maxText[4];
        XMLString::binToText(maxDay, maxText, 3, 10, fMemoryManager);
        ThrowXMLwithMemMgr2(SchemaDateTimeException, XMLExcepts::DayValueMustBeBetween1, fBuffer,
                            maxText, fMemoryManager);
    }
    // 24 is allowed only as exactly 24:00:00. A fraction of zeros has length 0 and does not spoil
    // it.
    if (fValue[Hour] < 0 || fValue[Hour] > 24 ||
        (fValue[Hour] == 24 && (fValue[Minute] != 0 || fValue[Second] != 0 || fFracLen != 0)))
        fail(XMLExcepts::HoursValueMustBeBetween0);
    if (fValue[Minute] < 0 || fValue[Minute] > 59)
        fail(XMLExcepts::MinutesValueMustBeBetween0);
    // There are no leap seconds in this value space.
    if (fValue[Second] < 0 || fValue[Second] > 59)
        fail(XMLExcepts::SecondsValueMustBeBetween0);
    // Offsets reach at most 14:00 either way, the same bound that compare uses for values without
    // a zone.
    if (fTimeZone[hh] > 14 || (fTimeZone[hh] == 14 && fTimeZone[mm] != 0))
        fail(XMLExcepts::MinutesValueMustBeBetween0_320);
    if (fTimeZone[mm] >= 60)
        fail(XMLExcepts::MinutesValueMustBeBetween0);
}

void XMLDateTime::addDays(long long days)
{
    long long year = fValue[CentYear];
    long long month = fValue[Month];
    long long day = fValue[Day] + days;
    // Whole 400-year cycles first, so that huge day counts cost nothing.
    if (day > kDaysPer400Years || day < -kDaysPer400Years) {
        // The division truncates toward zero, so day stays within one cycle of either sign. A
        // cycle always has the same number of days, hence month and day of month are not
        // disturbed.
        const long long cycles = day / kDaysPer400Years;
        day -= cycles * kDaysPer400Years;
        year = addYears(year, cycles * 400);
    }
    for (;;) {
        const int maxDay = maxDayInMonthFor(year, month);
        if (day < 1) {
            // Day 0 is the last day of the previous month: for 1 March less one day, day 0 plus
            // February's 28 or 29 gives the right date.
            day += maxDayInMonthFor(year, month - 1);
            if (--month < 1) {
                month = 12;
                year = addYears(year, -1);
            }
        } else if (day > maxDay) {
            day -= maxDay;
            if (++month > 12) {
                month = 1;
                year = addYears(year, 1);
            }
        } else {
            break;
        }
    }
    // The limit of two thousand million also guarantees that the casts to int below lose nothing.
    if (year >= kFieldLimit * 2 || year <= -kFieldLimit * 2)
        fail(XMLExcepts::IllegalYearValue);
    fValue[CentYear] = static_cast<int>(year);
    fValue[Month] = static_cast<int>(month);
    fValue[Day] = static_cast<int>(day);
}

// Turns 24:00:00 into hour 0 of the next day and moves a value with an offset to UTC. Seconds
// never change, as offsets have none.
void XMLDateTime::normalize()
{
    // A check-only value keeps its fields as written, offset included, so it is not ready for
    // comparing or for canonical output.
    if (fCheckOnly)
        return;
    long long carryDays = 0;
    if (fValue[Hour] == 24) {
        fValue[Hour] = 0;
        carryDays = 1;
    }
    if (fValue[utc] == UTC_POS || fValue[utc] == UTC_NEG) {
        // A zone ahead of UTC is subtracted, one behind it added. For 23:30-05:45 the minutes give
        // 75, so 15 and carry 1; the hours give 29, so 5 and one day on: 05:15 UTC.
        const int negate = fValue[utc] == UTC_POS ? -1 : 1;
        long long minute = fValue[Minute] + negate * fTimeZone[mm];
        long long carry = fQuotient(minute, 60);
        fValue[Minute] = static_cast<int>(modulo(minute, 60));
        long long hour = fValue[Hour] + negate * fTimeZone[hh] + carry;
        // After validation the total is -1, 0 or 1: a 24:00:00 already counted as one day restarts
        // at hour 0, from which an offset cannot add another.
        carryDays += fQuotient(hour, 24);
        fValue[Hour] = static_cast<int>(modulo(hour, 24));
        fValue[utc] = UTC_STD;
    }
    if (carryDays)
        addDays(carryDays);
}

// Orders two fractions by their digits in the text, which keeps precision a double would lose.
int XMLDateTime::compareFractions(const XMLDateTime* const lValue,
                                  const XMLDateTime* const rValue)
{
    const XMLCh* l = lValue->fBuffer ? lValue->fBuffer + lValue->fFracStart : u"";
    const XMLCh* r = rValue->fBuffer ? rValue->fBuffer + rValue->fFracStart : u"";
    const XMLSize_t lLen = lValue->fFracLen;
    const XMLSize_t rLen = rValue->fFracLen;
    if (lValue->fFracComplement != rValue->fFracComplement) {
        // One side stands for 1 - digits; the other is then normally zero.
        const double lf = lValue->fFracComplement ? 1 - lValue->fMiliSecond : lValue->fMiliSecond;
        const double rf = rValue->fFracComplement ? 1 - rValue->fMiliSecond : rValue->fMiliSecond;
        if (lf == rf)
            return 0;
        return lf < rf ? -1 : 1;
    }
    int result = 0;
    const XMLSize_t common = lLen < rLen ? lLen : rLen;
    for (XMLSize_t i = 0; i < common && !result; ++i) {
        if (l[i] != r[i])
            result = l[i] < r[i] ? -1 : 1;
    }
    // Trailing zeros were trimmed, so with equal leading digits the longer fraction is the larger:
    // .123 is above .12.
    if (!result && lLen != rLen)
        result = lLen < rLen ? -1 : 1;
    // When both stand for 1 minus their digits, more digits mean a smaller value, so the order
    // turns round.
    return lValue->fFracComplement ? -result : result;
}

// Compares field by field and stops at the first difference, so it relies on the value indexes
// running from the year down. The fraction decides last, and its -1, 0 and 1 are returned directly
// as the result codes.
int XMLDateTime::compareOrder(const XMLDateTime* const lValue, const XMLDateTime* const rValue)
{
    for (int i = 0; i < TOTAL_SIZE; ++i) {
        if (lValue->fValue[i] != rValue->fValue[i])
            return lValue->fValue[i] < rValue->fValue[i] ? LESS_THAN : GREATER_THAN;
    }
    return compareFractions(lValue, rValue);
}

int XMLDateTime::compare(const XMLDateTime* const lValue, const XMLDateTime* const rValue)
{
    // normalize leaves UTC_STD on every value that had a zone, so this tells zoned values from
    // local ones.
    const bool lZone = lValue->fValue[utc] == UTC_STD;
    const bool rZone = rValue->fValue[utc] == UTC_STD;
    if (lZone == rZone)
        return compareOrder(lValue, rValue);

    // One value has a time zone, the other none: the other lies anywhere from
    // 14 hours before to 14 hours after its local reading. Only an order that
    // holds at both ends holds; touching an end is not equality.
    const XMLDateTime* zoned = lZone ? lValue : rValue;
    const XMLDateTime* local = lZone ? rValue : lValue;
    // Working on copies leaves the arguments alone and has normalize do the shift. Noon on the
    // 15th gives 22:00 on the 14th as earliest and 02:00 on the 16th as latest.
    XMLDateTime earliest(*local);
    earliest.fValue[utc] = UTC_POS;
    earliest.fTimeZone[hh] = 14;
    earliest.fTimeZone[mm] = 0;
    earliest.normalize();
    XMLDateTime latest(*local);
    latest.fValue[utc] = UTC_NEG;
    latest.fTimeZone[hh] = 14;
    latest.fTimeZone[mm] = 0;
    latest.normalize();
    int result = INDETERMINATE;
    if (compareOrder(zoned, &earliest) == LESS_THAN)
        result = LESS_THAN;
    else if (compareOrder(zoned, &latest) == GREATER_THAN)
        result = GREATER_THAN;
    // The result was worked out for the zoned value against the local one; if the zoned value is
    // on the right, the sides are swapped by changing the sign, which needs LESS_THAN and
    // GREATER_THAN to be opposites.
    if (result == INDETERMINATE || lZone)
        return result;
    return -result;
}

// Adds the duration to reference instant index and stores the sum in fNewDate. Months and years go
// first, then time of day, then days, because the length of the months passed depends on where the
// first step lands.
void XMLDateTime::addDuration(XMLDateTime* fNewDate, const XMLDateTime* const fDuration, int index)
{
    const int* ref = gRefInstants[index];
    const int* d = fDuration->fValue;
    // Nine plus 14 months is 23, which folds to month 11 with one year carried.
    long long temp = ref[1] + static_cast<long long>(d[Month]);
    long long month = modulo(temp, 1, 13);
    long long year = ref[0] + static_cast<long long>(d[CentYear]) + fQuotient(temp, 1, 13);

    // A negative duration with a fraction borrows one second; the fraction is
    // then 1 - digits.
    long long second = d[Second];
    // For -PT0.3S, second becomes -1, which folds to 59 with a carry of -1, and the fraction
    // stands for 0.7.
    const bool borrow = fDuration->fFracLen != 0 && fDuration->fValue[utc] == UTC_NEG;
    if (borrow)
        --second;
    // Floor division carries negative amounts downward. -PT90S gives second 30 with carry -2,
    // minute 58 with carry -1, hour 23 with carry -1, so one day is taken off: 23:58:30 the day
    // before.
    long long carry = fQuotient(second, 60);
    const long long newSecond = modulo(second, 60);
    temp = d[Minute] + carry;
    carry = fQuotient(temp, 60);
    const long long newMinute = modulo(temp, 60);
    temp = d[Hour] + carry;
    carry = fQuotient(temp, 24);
    const long long newHour = modulo(temp, 24);

    long long day = ref[2];
    const int maxDay = maxDayInMonthFor(year, month);
    if (day > maxDay)
        day = maxDay;
    day += d[Day] + carry;

    // Whole 400-year cycles first, then month by month.
    if (day > kDaysPer400Years || day < -kDaysPer400Years) {
        const long long cycles = day / kDaysPer400Years;
        day -= cycles * kDaysPer400Years;
        // Years are plain numbers here and may pass through 0, unlike in addDays; the sums serve
        // only to be ordered against each other.
        year += cycles * 400;
    }
    for (;;) {
        const int max = maxDayInMonthFor(year, month);
        if (day < 1) {
            day += maxDayInMonthFor(year, month - 1);
            temp = month - 1;
        } else if (day > max) {
            day -= max;
            temp = month + 1;
        } else {
            break;
        }
        month = modulo(temp, 1, 13);
        year += fQuotient(temp, 1, 13);
    }

    // parseInt keeps each duration field below a thousand million, so years, folded months and
    // carried days together still fit an int.
    fNewDate->fValue[CentYear] = static_cast<int>(year);
    fNewDate->fValue[Month] = static_cast<int>(month);
    fNewDate->fValue[Day] = static_cast<int>(day);
    fNewDate->fValue[Hour] = static_cast<int>(newHour);
    fNewDate->fValue[Minute] = static_cast<int>(newMinute);
    fNewDate->fValue[Second] = static_cast<int>(newSecond);
    fNewDate->fValue[MiliSecond] = 0;
    // Both sums get the same marker, so the sign of the duration no longer affects compareOrder;
    // -P0D and P0D come out equal.
    fNewDate->fValue[utc] = UTC_STD;
    // The stored fraction of a negative duration is negative; a borrow makes it positive again so
    // that compareFractions can take it from 1.
    fNewDate->fMiliSecond = borrow ? -fDuration->fMiliSecond : fDuration->fMiliSecond;
    fNewDate->fFracComplement = borrow;
}

// Orders two durations by adding each to all four reference instants. P1M against P30D is equal
// from 1696-09-01, less from 1697-02-01 and greater from 1903-03-01, hence INDETERMINATE.
int XMLDateTime::compareResult(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                               bool strict)
{
    int combined = EQUAL;
    for (int i = 0; i < 4; ++i) {
        // The sums start as copies because addDuration leaves the text and the fraction's position
        // alone; compareFractions reads the digits from there.
        XMLDateTime lSum(*lValue);
        XMLDateTime rSum(*rValue);
        addDuration(&lSum, lValue, i);
        addDuration(&rSum, rValue, i);
        const int r = compareOrder(&lSum, &rSum);
        if (i == 0) {
            combined = r;
            continue;
        }
        if (r == combined)
            continue;
        // Strict needs the same answer four times; otherwise EQUAL gives way to a definite order,
        // and only opposite orders conflict. P1M against P28D is greater three times and equal
        // from 1697-02-01: GREATER_THAN, or INDETERMINATE when strict.
        if (strict || (r != EQUAL && combined != EQUAL))
            return INDETERMINATE;
        if (combined == EQUAL)
            combined = r;
    }
    return combined;
}

int XMLDateTime::compare(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                         bool strict)
{
    // Only equality is taken from the raw fields. They cannot give an order, since P1M and P30D
    // differ in several of them at once.
    if (compareOrder(lValue, rValue) == EQUAL)
        return EQUAL;
    return compareResult(lValue, rValue, strict);
}

// Writes hh:mm:ss, the fraction, a Z for values with a zone, and the terminator. out ends up on
// the terminator.
void XMLDateTime::writeTimeOfDay(XMLCh*& out) const
{
    writeDigits(out, fValue[Hour], 2);
    *out++ = u':';
    writeDigits(out, fValue[Minute], 2);
    *out++ = u':';
    writeDigits(out, fValue[Second], 2);
    writeFraction(out);
    if (fValue[utc] == UTC_STD)
        *out++ = u'Z';
    *out = 0;
}

void XMLDateTime::writeFraction(XMLCh*& out) const
{
    if (!fFracLen)
        return;
    *out++ = u'.';
    // The digits are copied from the source text without their trailing zeros, so none are lost to
    // rounding.
    std::memcpy(out, fBuffer + fFracStart, fFracLen * sizeof(XMLCh));
    out += fFracLen;
}

XMLCh* XMLDateTime::getDateTimeCanonicalRepresentation(MemoryManager* const memMgr) const
{
    // The 40 characters beyond the fraction cover a sign, a ten-digit year, the fixed fields,
    // point, Z and terminator. The block comes from memMgr and belongs to the caller.
    XMLCh* result = static_cast<XMLCh*>(memMgr->allocate((fFracLen + 40) * sizeof(XMLCh)));
    XMLCh* out = result;
    writeYear(out, fValue[CentYear]);
    *out++ = u'-';
    writeDigits(out, fValue[Month], 2);
    *out++ = u'-';
    writeDigits(out, fValue[Day], 2);
    *out++ = u'T';
    writeTimeOfDay(out);
    return result;
}

XMLCh* XMLDateTime::getTimeCanonicalRepresentation(MemoryManager* const memMgr) const
{
    XMLCh* result = static_cast<XMLCh*>(memMgr->allocate((fFracLen + 16) * sizeof(XMLCh)));
    XMLCh* out = result;
    writeTimeOfDay(out);
    return result;
}

XMLCh* XMLDateTime::getDateCanonicalRepresentation(MemoryManager* const memMgr) const
{
    XMLCh* result = static_cast<XMLCh*>(memMgr->allocate(40 * sizeof(XMLCh)));
    XMLCh* out = result;
    // addDays changes the fields, so it works on a copy and the value itself stays as it was.
    XMLDateTime date(*this);
    XMLCh zone[7] = {0};
    if (fValue[utc] == UTC_STD) {
        // The date is written in the zone between -11:59 and +12:00 whose
        // midnight is the same instant as the value's start.
        const int hour = fValue[Hour];
        const int minute = fValue[Minute];
        if (hour >= 12) {
            // From noon on, the nearer midnight is the next one. 2002-10-10+05:45 is stored as
            // 2002-10-09 18:15; the day moves back to the 10th, and 24 - 18 - 1 hours with 60 - 15
            // minutes gives +05:45.
            date.addDays(1);
            const int zh = 24 - hour - (minute ? 1 : 0);
            const int zm = minute ? 60 - minute : 0;
            XMLCh* z = zone;
            *z++ = u'+';
            writeDigits(z, zh, 2);
            *z++ = u':';
            writeDigits(z, zm, 2);
        } else if (hour == 0 && minute == 0) {
            zone[0] = u'Z';
        } else {
            // Before noon the stored time is itself the offset: 2002-10-10+13:00, stored as
            // 2002-10-09 at 11:00, is written 2002-10-09-11:00.
            XMLCh* z = zone;
            *z++ = u'-';
            writeDigits(z, hour, 2);
            *z++ = u':';
            writeDigits(z, minute, 2);
        }
    }
    writeYear(out, date.fValue[CentYear]);
    *out++ = u'-';
    writeDigits(out, date.fValue[Month], 2);
    *out++ = u'-';
    writeDigits(out, date.fValue[Day], 2);
    for (const XMLCh* z = zone; *z; ++z)
        *out++ = *z;
    *out = 0;
    return result;
}

} // namespace tarkelc_3_1
