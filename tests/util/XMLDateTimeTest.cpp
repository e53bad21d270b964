/*
 * Checks the parsing, canonical text and ordering of XMLDateTime for dates, times, their partial
 * forms and durations. Each table row names a Kind, and the helpers build a value from the text,
 * run the parser for that Kind and only then compare it or ask for its canonical form. Parsing has
 * to come first, since the constructor is not told which form the text has. Failures are expected
 * as exception codes, and orderings as -1, 0, 1 or 2, where 2 means that the order cannot be
 * decided.
 */
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/XMLDateTime.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::codeOf;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

class XMLDateTimeTest : public tarkelc_tests::PlatformTest {};

// Selects the parser, and with it the verdict: the text 2000 is valid as GYear but incomplete as
// GYearMonth.
enum Kind { DT, D, T, GDay, GMonth, GMonthDay, GYear, GYearMonth, Dur };

// There is no default branch, so a new Kind needs its own case here; without one the value would
// stay unparsed and the callers would go on to use it.
void parseAs(XMLDateTime& value, Kind kind)
{
    switch (kind) {
    case DT: value.parseDateTime(); break;
    case D: value.parseDate(); break;
    case T: value.parseTime(); break;
    case GDay: value.parseDay(); break;
    case GMonth: value.parseMonth(); break;
    case GMonthDay: value.parseMonthDay(); break;
    case GYear: value.parseYear(); break;
    case GYearMonth: value.parseYearMonth(); break;
    case Dur: value.parseDuration(); break;
    }
}

// Gives the code of the exception thrown, or -1 when the text parses, which is how the tables mark
// valid rows. Construction and parsing both sit inside the lambda, so a throw from either is seen.
int parseCode(Kind kind, const char16_t* text)
{
    return codeOf([&] {
        XMLDateTime value(text);
        parseAs(value, kind);
    });
}

// Both texts are parsed as the same Kind. A parse error is not caught here, so it ends the calling
// test instead of passing for an ordering.
int compareTexts(Kind kind, const char16_t* l, const char16_t* r)
{
    XMLDateTime a(l), b(r);
    parseAs(a, kind);
    parseAs(b, kind);
    // Durations go through the overload with a third argument, the other kinds through the
    // two-argument one; the results share the same -1, 0, 1 and 2 scale.
    return kind == Dur ? XMLDateTime::compare(&a, &b, true) : XMLDateTime::compare(&a, &b);
}

// Only DT, D and T belong here: whatever is neither DT nor D falls through to the time form, so
// another Kind would be written out as a time.
std::u16string canonical(Kind kind, const char16_t* text)
{
    XMLDateTime value(text);
    parseAs(value, kind);
    // The same manager goes to the call that makes the string and to owned, so both work with one
    // allocator.
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    if (kind == DT)
        return owned(value.getDateTimeCanonicalRepresentation(mm), mm);
    if (kind == D)
        return owned(value.getDateCanonicalRepresentation(mm), mm);
    return owned(value.getTimeCanonicalRepresentation(mm), mm);
}

} // namespace

TEST_F(XMLDateTimeTest, LexicalFormsAndTheirErrors)
{
    // Many rows sit next to a valid neighbour to pin one limit. 1900 is divisible by 100 but not
    // by 400, so it has no 29 February, while 2000 has one. Without a year, --02-29 is accepted
    // and --02-30 is not. Hour 24 is valid only as 24:00:00, a zone may not pass 14:00, and a year
    // of more than four digits may not start with 0.
    struct Case {
        Kind kind;
        const char16_t* text;
        int code; // -1: valid
    } cases[] = {
        {DT, u"2002-10-10T12:00:00-05:00", -1},
        {DT, u"2002-10-10T12:00:00.25Z", -1},
        {DT, u"12002-10-10T12:00:00", -1},
        {DT, u"-0044-03-15T12:00:00", -1},
        {DT, u"2002-10-10 12:00:00", XMLExcepts::MissingTSeparatorInDateTimeValue},
        {DT, u"", XMLExcepts::InvalidDateTimeValue},
        {DT, u"2002-10-10T12:00:60", XMLExcepts::SecondsValueMustBeBetween0},
        {DT, u"2002-10-10T12:00:00.", XMLExcepts::ExpectedFractionalSecondsAfterInTime},
        {DT, u"2002-10-10T12:00:00Zx", XMLExcepts::UnexpectedTextAfterZInTime},
        {DT, u"2002-10-10T12:00:00+5:00", XMLExcepts::InvalidTimeZoneValue},
        {DT, u"2002-10-10T12:00:00+14:01", XMLExcepts::MinutesValueMustBeBetween0_320},
        {DT, u"2002-10-10T24:00:01", XMLExcepts::HoursValueMustBeBetween0},
        {DT, u"0000-01-01T00:00:00", XMLExcepts::IllegalYearValue},
        {DT, u"02002-10-10T12:00:00", XMLExcepts::InvalidLeadingZeroInGYearValue},
        {DT, u"999999999999-01-01T00:00:00", XMLExcepts::IllegalYearValue},
        {D, u"2000-02-29", -1},
        {D, u"2001-02-29", XMLExcepts::DayValueMustBeBetween1},
        {D, u"1900-02-29", XMLExcepts::DayValueMustBeBetween1},
        {D, u"2001-13-01", XMLExcepts::MonthValueMustBeBetween1},
        {D, u"2001-1-01", XMLExcepts::IncompleteDateValue},
        {D, u"2001-01-01T", XMLExcepts::TimeZoneExpectedIn},
        {D, u"01-01-01xx", XMLExcepts::YearValueMustFollowCCYYFormat},
        {T, u"24:00:00", -1},
        {T, u"13:20:00.000001+01:00", -1},
        {T, u"13:20", XMLExcepts::IncompleteTimeValue},
        {T, u"13:20:00x", XMLExcepts::MinutesValueMustBeBetween0},
        {T, u"13:60:00", XMLExcepts::MinutesValueMustBeBetween0},
        {GMonth, u"--05--", -1},
        {GMonth, u"--05", -1},
        {GMonth, u"--13", XMLExcepts::MonthValueMustBeBetween1},
        {GDay, u"---31", -1},
        {GDay, u"--31", XMLExcepts::InvalidGDayValue},
        {GMonthDay, u"--02-29", -1},
        {GMonthDay, u"--02-30", XMLExcepts::DayValueMustBeBetween1},
        {GYear, u"2000", -1},
        {GYear, u"-12000Z", -1},
        {GYear, u"0000", XMLExcepts::IllegalYearValue},
        {GYear, u"02000", XMLExcepts::InvalidLeadingZeroInGYearValue},
        {GYear, u"200", XMLExcepts::YearValueMustFollowCCYYFormat},
        {GYearMonth, u"2000-12", -1},
        {GYearMonth, u"2000", XMLExcepts::IncompleteGYearMonthValue},
        {GYearMonth, u"200012x", XMLExcepts::MonthComponentMissingInGYearMonthValue},
        {Dur, u"P1Y2M3DT4H5M6.7S", -1},
        {Dur, u"-P1D", -1},
        {Dur, u"PT0S", -1},
        {Dur, u"P", XMLExcepts::DurationValueMustHaveAtLeast},
        {Dur, u"PT", XMLExcepts::DurationValueHasNoTimeComponent},
        {Dur, u"P1DT", XMLExcepts::DurationValueHasNoTimeComponent},
        {Dur, u"1D", XMLExcepts::DurationValueMustStartWithOr},
        {Dur, u"-1D", XMLExcepts::DurationValueMustContainP},
        {Dur, u"P-1D", XMLExcepts::DurationValueCanContainOnlyAs},
        {Dur, u"P1H", XMLExcepts::DurationValueContainsInvalidTextBefore},
        {Dur, u"P1D1Y", XMLExcepts::DurationValueContainsInvalidTextBefore},
        {Dur, u"PT1.S", XMLExcepts::DurationValueMustHaveAtLeast_299},
        {Dur, u"PT1H2", XMLExcepts::DurationValueHasNoTimeComponent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        EXPECT_EQ(parseCode(c.kind, c.text), c.code);
    }
}

TEST_F(XMLDateTimeTest, CanonicalForms)
{
    struct Case {
        Kind kind;
        const char16_t* text;
        // Zoned times move to UTC: 12:00:00-05:00 becomes 17:00:00Z, and the shift may carry into
        // the day, month or year. Text without a zone gets no Z. Dates keep a zone, but one
        // outside -11:59 to +12:00 moves to the neighbouring day: 2002-10-10-12:00 starts at
        // 12:00Z on the 10th, the same instant at which 2002-10-11+12:00 starts.
        const char16_t* canonical;
    } cases[] = {
        {DT, u"2002-10-10T12:00:00-05:00", u"2002-10-10T17:00:00Z"},
        {DT, u"2002-10-10T12:00:00.2500", u"2002-10-10T12:00:00.25"},
        {DT, u"2002-12-31T24:00:00Z", u"2003-01-01T00:00:00Z"},
        {DT, u"2000-03-01T01:00:00+02:00", u"2000-02-29T23:00:00Z"},
        {DT, u"12345-01-01T00:00:00Z", u"12345-01-01T00:00:00Z"},
        {DT, u"-0001-01-01T00:00:00Z", u"-0001-01-01T00:00:00Z"},
        // Normalising steps over the year 0, which does not exist.
        {DT, u"0001-01-01T00:30:00+01:00", u"-0001-12-31T23:30:00Z"},
        {T, u"24:00:00", u"00:00:00"},
        {T, u"13:20:00.500-05:00", u"18:20:00.5Z"},
        {T, u"23:00:00-05:00", u"04:00:00Z"},
        {D, u"2002-10-10", u"2002-10-10"},
        {D, u"2002-10-10Z", u"2002-10-10Z"},
        {D, u"2002-10-10+00:00", u"2002-10-10Z"},
        {D, u"2002-10-10-05:00", u"2002-10-10-05:00"},
        {D, u"2002-10-10+05:30", u"2002-10-10+05:30"},
        {D, u"2002-10-10-12:00", u"2002-10-11+12:00"},
        {D, u"2002-10-10+13:00", u"2002-10-09-11:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        const std::u16string canon = canonical(c.kind, c.text);
        EXPECT_EQ(canon, c.canonical);
        // The canonical form reads back as an equal value.
        EXPECT_EQ(compareTexts(c.kind, c.text, canon.c_str()), XMLDateTime::EQUAL);
    }
}

TEST_F(XMLDateTimeTest, OrderWithTimeZonesIsPartial)
{
    struct Case {
        Kind kind;
        const char16_t* left;
        const char16_t* right;
        // A text without a zone may lie up to 14 hours either side of the same clock time in UTC.
        // Noon on 10 October thus spans 22:00Z on the 9th to 02:00Z on the 11th: both ends give 2,
        // and one second beyond gives a definite order. Months are vague in the same way, lasting
        // 28 to 31 days, so P1M is above P27D, below P32D and undecided against P28D or P30D.
        // P400Y is exact: 400 * 365 + 97 leap days = 146097.
        int result;
    } cases[] = {
        {DT, u"2002-10-10T12:00:00-05:00", u"2002-10-10T17:00:00Z", 0},
        {DT, u"2002-10-10T12:00:00", u"2002-10-10T12:00:00Z", 2},
        {DT, u"2002-10-10T12:00:00", u"2002-10-11T01:59:59Z", 2},
        {DT, u"2002-10-10T12:00:00", u"2002-10-11T02:00:01Z", -1},
        {DT, u"2002-10-11T02:00:01Z", u"2002-10-10T12:00:00", 1},
        // Exactly 14 hours apart: still not known to be equal or ordered.
        {DT, u"2002-10-09T22:00:00Z", u"2002-10-10T12:00:00", 2},
        {DT, u"2002-10-10T12:00:00", u"2002-10-11T02:00:00Z", 2},
        {DT, u"2002-10-09T21:59:59Z", u"2002-10-10T12:00:00", -1},
        {DT, u"2002-10-10T12:00:00.1", u"2002-10-10T12:00:00.09999999999999999999", 1},
        {DT, u"2002-10-10T12:00:00.10", u"2002-10-10T12:00:00.1", 0},
        {DT, u"-0001-12-31T23:59:59Z", u"0001-01-01T00:00:00Z", -1},
        {DT, u"10000-01-01T00:00:00Z", u"9999-12-31T23:59:59Z", 1},
        {DT, u"2002-12-31T24:00:00", u"2003-01-01T00:00:00", 0},
        {T, u"24:00:00", u"00:00:00", 0},
        {T, u"23:00:00-05:00", u"04:00:00Z", 0},
        {D, u"2002-10-10+05:00", u"2002-10-10", 2},
        {D, u"2002-10-10Z", u"2002-10-11Z", -1},
        {GYear, u"-0002", u"-0001", -1},
        {Dur, u"P1Y", u"P12M", 0},
        {Dur, u"P1M", u"P30D", 2},
        {Dur, u"P1D", u"PT24H", 0},
        {Dur, u"P1M", u"P28D", 2},
        {Dur, u"P1M", u"P27D", 1},
        {Dur, u"P1M", u"P32D", -1},
        {Dur, u"P400Y", u"P146097D", 0},
        {Dur, u"-P1D", u"PT0S", -1},
        {Dur, u"PT1.5S", u"PT1.25S", 1},
        {Dur, u"-PT1.5S", u"-PT1.25S", -1},
        {Dur, u"-PT1S", u"-PT0.5S", -1},
        {Dur, u"PT0.5S", u"PT1S", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.left) + " vs " + narrow(c.right));
        // Rows are compared in one direction only, so a reversed pair needs a row of its own, as
        // with 02:00:01Z against the unzoned noon.
        EXPECT_EQ(compareTexts(c.kind, c.left, c.right), c.result);
    }
}

TEST_F(XMLDateTimeTest, HugeDurationsAreOrderedQuickly)
{
    // Nearly a billion days each: the day arithmetic goes by 400-year cycles.
    EXPECT_EQ(compareTexts(Dur, u"P999999999D", u"P999999998DT24H"), 0);
    // The same number in different units: 999,999,999 days are only about 2.7 million years.
    EXPECT_EQ(compareTexts(Dur, u"P999999999D", u"P999999999Y"), -1);
    EXPECT_EQ(compareTexts(Dur, u"-P999999999DT999999999H", u"P0D"), -1);
    // Nine digits are accepted above, ten are refused while parsing, with the same code as a year
    // that is too large.
    EXPECT_EQ(parseCode(Dur, u"P9999999999D"), XMLExcepts::IllegalYearValue);
}
