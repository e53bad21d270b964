// The values of the date, time and duration types: parsing of each lexical
// form, validation of the fields, time-zone normalisation, the order (partial
// where time zones or month lengths leave it open) and the canonical texts.
#ifndef TARKELC_XMLDATETIME_HPP
#define TARKELC_XMLDATETIME_HPP

#include <tarkelc/util/XMLNumber.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLDateTime : public XMLNumber {
public:
    enum valueIndex {
        CentYear = 0,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        MiliSecond,
        utc,
        TOTAL_SIZE
    };
    enum utcType { UTC_UNKNOWN = 0, UTC_STD, UTC_POS, UTC_NEG };
    enum timezoneIndex { hh = 0, mm, TIMEZONE_ARRAYSIZE };

    // Results of compare.
    static constexpr int LESS_THAN = -1;
    static constexpr int EQUAL = 0;
    static constexpr int GREATER_THAN = 1;
    static constexpr int INDETERMINATE = 2;

    explicit XMLDateTime(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Keeps the text (trailing white space removed); parses nothing yet.
    XMLDateTime(const XMLCh* const aString,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Parses from `aString` in place (no copy) when it has no trailing white
    // space; the text must then outlive the value. For short-lived values,
    // such as a validator's. With CheckText the value is only checked: the
    // parse leaves the fields as written instead of normalizing them to UTC
    // (which no text can fail), so it is not for comparing.
    enum TextUse { BorrowText, CheckText };
    XMLDateTime(const XMLCh* const aString, TextUse use,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLDateTime(const XMLDateTime& toCopy);
    XMLDateTime& operator=(const XMLDateTime& toAssign);
    ~XMLDateTime() override;

    const XMLCh* getRawData() const override { return fBuffer; }
    const XMLCh* getFormattedString() const override { return fBuffer; }
    int getSign() const override { return 0; }

    void setBuffer(const XMLCh* const aString);

    void parseDateTime();
    void parseDate();
    void parseTime();
    void parseDay();
    void parseMonth();
    void parseYear();
    void parseMonthDay();
    void parseYearMonth();
    void parseDuration();

    // Order of two values of one of the date and time types: LESS_THAN,
    // EQUAL, GREATER_THAN or INDETERMINATE.
    static int compare(const XMLDateTime* const lValue, const XMLDateTime* const rValue);
    // Order of two durations; with `strict`, any disagreement between the
    // reference instants is INDETERMINATE.
    static int compare(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                       bool strict);
    // Field-by-field order of two normalised values.
    static int compareOrder(const XMLDateTime* const lValue, const XMLDateTime* const rValue);

    // Canonical texts, owned by the caller; the value must have been parsed
    // by the matching routine.
    XMLCh* getDateTimeCanonicalRepresentation(MemoryManager* const memMgr) const;
    XMLCh* getDateCanonicalRepresentation(MemoryManager* const memMgr) const;
    XMLCh* getTimeCanonicalRepresentation(MemoryManager* const memMgr) const;

    int getField(valueIndex index) const { return fValue[index]; }
    double getMiliSecond() const { return fMiliSecond; }
    bool hasTime() const { return fHasTime; }
    bool hasTimeZone() const { return fValue[utc] != UTC_UNKNOWN; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    void reset();
    void copy(const XMLDateTime& rhs);
    bool initParser();
    XMLCh at(XMLSize_t pos) const { return pos < fEnd ? fBuffer[pos] : XMLCh(0); }
    [[noreturn]] void fail(XMLExcepts::Codes code) const;

    // Reads a year at fStart up to a non-digit: [-]CCYY, more digits only
    // without a leading zero.
    int parseIntYear(XMLSize_t end) const;
    // Decimal digits between start and end, else NumberFormatException.
    int parseInt(XMLSize_t start, XMLSize_t end) const;
    // parseInt(start, start + 2), inline: most fields are two digits.
    int parseTwoDigits(XMLSize_t start) const
    {
        const unsigned tens = static_cast<unsigned>(fBuffer[start]) - u'0';
        const unsigned ones = static_cast<unsigned>(fBuffer[start + 1]) - u'0';
        if ((tens > 9) | (ones > 9))
            failDigit();
        return static_cast<int>(tens * 10 + ones);
    }
    [[noreturn]] void failDigit() const;
    void getDate(XMLExcepts::Codes invalid);
    void getTime(XMLExcepts::Codes invalid);
    void getYearMonth(XMLExcepts::Codes invalid);
    // A time zone from fStart to the end, or nothing when at the end.
    void getTimeZone(XMLExcepts::Codes invalid);
    void readFraction(XMLExcepts::Codes noDigit);

    void validateDateTime() const;
    void normalize();
    void addDays(long long days);

    static int compareFractions(const XMLDateTime* const lValue, const XMLDateTime* const rValue);
    static int compareResult(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                             bool strict);
    static void addDuration(XMLDateTime* fDuration, const XMLDateTime* const fBaseDate,
                            int index);

    void writeFraction(XMLCh*& out) const;
    // hh:mm:ss, the fraction, 'Z' for a zoned value, the terminator.
    void writeTimeOfDay(XMLCh*& out) const;

    int fValue[TOTAL_SIZE];
    int fTimeZone[TIMEZONE_ARRAYSIZE];
    XMLSize_t fStart;
    XMLSize_t fEnd;
    XMLSize_t fBufferMaxLen;
    double fMiliSecond;
    bool fHasTime;
    XMLCh* fBuffer;
    // fBuffer is the caller's text: never written, never freed.
    bool fBorrowed;
    // Parses skip the normalization (CheckText).
    bool fCheckOnly;
    MemoryManager* fMemoryManager;
    // The fraction of a second as written, trailing zeros dropped: positions
    // in fBuffer. Kept as digits so that no precision is lost in comparisons.
    XMLSize_t fFracStart;
    XMLSize_t fFracLen;
    // Duration only: the fraction is to be taken as 1 - digits (after a
    // borrow from the seconds when a negative duration was added).
    bool fFracComplement;
    // Short texts are kept here instead of on the heap.
    XMLCh fInline[48];
    // A buffer for `len` characters and the terminator.
    void reserve(XMLSize_t len);
};

} // namespace tarkelc_3_1

#endif
