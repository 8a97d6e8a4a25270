// Calendar, Julian day number and GPS time conversions.

// 64-bit time_t on the 32-bit board as well, so the C library's calendar can
// check dates past 2038.
#define _FILE_OFFSET_BITS 64
// glibc accepts a 64-bit _TIME_BITS only together with _FILE_OFFSET_BITS at 64, and both must be
// set before the first system header, so they stay above the includes.
#define _TIME_BITS 64

#include <gtest/gtest.h>

#include <ctime>

#include "DateConversion.h"

namespace {

// Subtracting it from a day number gives days since the time_t epoch, which is how the C library
// comparison below lines up the two scales.
constexpr int kUnixEpochJulianDay = 2440588; // 1970-01-01

struct DayCase {
    int year, month, day;
    int julianDay;
};

// The day numbers for 1582-10-04 and 1582-10-15 differ by one, because the ten dates between them
// were skipped when the calendar changed. Earlier rows are Julian calendar dates. Year -4713 means
// 4713 BC, so negative years are counted without a year zero.
TEST(DateConversion, CalendarAndDayNumberBothWays) {
    const DayCase cases[] = {
        {1980, 1, 6, 2444245},  {2000, 1, 1, 2451545}, {1582, 10, 15, 2299161},
        {1582, 10, 4, 2299160}, {1970, 1, 1, 2440588}, {2000, 2, 29, 2451604},
        {2100, 2, 28, 2488128}, {2100, 3, 1, 2488129}, {1900, 3, 1, 2415080},
        {2400, 2, 29, 2597701}, {1, 1, 1, 1721424},    {-4713, 1, 1, 0},
    };
    for (const DayCase& c : cases) {
        EXPECT_EQ(convertCalendarToJulianDay(c.year, c.month, c.day), c.julianDay)
            << c.year << "-" << c.month << "-" << c.day;
        int y = 0, m = 0, d = 0;
        convertJulianDayToCalendar(c.julianDay, &y, &m, &d);
        EXPECT_EQ(y, c.year) << c.julianDay;
        EXPECT_EQ(m, c.month) << c.julianDay;
        EXPECT_EQ(d, c.day) << c.julianDay;
    }
}

// 2100 is not divisible by 400, so 1 March follows 28 February directly and the year has 365 days.
// 2000 is a leap year, so the same step spans 29 February and gives 2.
TEST(DateConversion, CenturyYearsFollowTheGregorianRule) {
    EXPECT_EQ(convertCalendarToJulianDay(2100, 3, 1) - convertCalendarToJulianDay(2100, 2, 28), 1);
    EXPECT_EQ(convertCalendarToJulianDay(2000, 3, 1) - convertCalendarToJulianDay(2000, 2, 28), 2);
    EXPECT_EQ(convertCalendarToJulianDay(2101, 1, 1) - convertCalendarToJulianDay(2100, 1, 1), 365);
    EXPECT_EQ(convertCalendarToJulianDay(1582, 10, 15) - convertCalendarToJulianDay(1582, 10, 4),
              1);
}

// Every day number from the GPS epoch on, for 130 years, against the C
// library's own calendar (gmtime_r and timegm on that day's midnight).
TEST(DateConversion, EveryDayFromGpsEpochMatchesTheCLibrary) {
    // 47580 days reach into 2110, which takes the run past 2038 and over the missing leap day of
    // 2100.
    const int days = 130 * 366;
    for (int j = kGpsEpochJulianDay; j < kGpsEpochJulianDay + days; ++j) {
        // The cast comes before the multiplication because an int product would overflow from day
        // 24856 on, in January 2038.
        const time_t t = static_cast<time_t>(j - kUnixEpochJulianDay) * 86400;
        struct tm expected {};
        ASSERT_NE(gmtime_r(&t, &expected), nullptr);
        int y = 0, m = 0, d = 0;
        convertJulianDayToCalendar(j, &y, &m, &d);
        ASSERT_EQ(y, expected.tm_year + 1900) << j;
        ASSERT_EQ(m, expected.tm_mon + 1) << j;
        ASSERT_EQ(d, expected.tm_mday) << j;
        ASSERT_EQ(convertCalendarToJulianDay(y, m, d), j) << y << "-" << m << "-" << d;
        struct tm back {};
        back.tm_year = y - 1900;
        back.tm_mon = m - 1;
        back.tm_mday = d;
        ASSERT_EQ(timegm(&back) / 86400 + kUnixEpochJulianDay, j);
    }
}

struct GpsCase {
    int week;
    double seconds;
    CalendarTime time;
};

TEST(DateConversion, GpsTimeToCalendarAndBack) {
    // Week 2100 starts on 2020-04-05, and 262861.5 s is 3 days (259200 s) plus 3661.5 s, hence 8
    // April at 01:01:01.500. No leap second offset is applied in either direction.
    const GpsCase cases[] = {
        {0, 0.0, {1980, 1, 6, 0, 0, 0, 0}},
        {2000, 0.0, {2018, 5, 6, 0, 0, 0, 0}},
        {2100, 262861.5, {2020, 4, 8, 1, 1, 1, 500}},
        {2100, 604799.999, {2020, 4, 11, 23, 59, 59, 999}},
        {1042, 86400.0, {1999, 12, 27, 0, 0, 0, 0}},
    };
    for (const GpsCase& c : cases) {
        CalendarTime t{};
        EXPECT_NE(gpstimeToLocaltime(c.week, &t, c.seconds), 0);
        const CalendarTime& e = c.time;
        EXPECT_EQ(t.year, e.year);
        EXPECT_EQ(t.month, e.month);
        EXPECT_EQ(t.day, e.day);
        EXPECT_EQ(t.hour, e.hour);
        EXPECT_EQ(t.minute, e.minute);
        EXPECT_EQ(t.second, e.second);
        // seconds × 1000 is truncated, so 604799.999 may give 998 ms.
        EXPECT_NEAR(t.millisecond, e.millisecond, 1) << c.week << " " << c.seconds;

        // Starting at -1 makes the week 0, second 0 row fail if the function leaves its outputs
        // unwritten.
        int week = -1;
        double seconds = -1;
        EXPECT_NE(localtimeToGpstime(&e, &week, &seconds), 0);
        EXPECT_EQ(week, c.week);
        EXPECT_NEAR(seconds, c.seconds, 1e-6);
    }
}

// Negative seconds count as 0. The upper limit is 2^32 - 1 milliseconds rather than one week, so
// large values run on into later dates: 6 January plus 49 days is 24 February.
TEST(DateConversion, SecondsOutsideTheWeekRangeAreClamped) {
    CalendarTime t{};
    gpstimeToLocaltime(0, &t, -5.0);
    EXPECT_EQ(t.year, 1980);
    EXPECT_EQ(t.day, 6);
    EXPECT_EQ(t.hour, 0);
    gpstimeToLocaltime(0, &t, 1e30); // 4294967.295 s: 49 days, 17:02:47.295
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 24);
    EXPECT_EQ(t.hour, 17);
    EXPECT_EQ(t.minute, 2);
    EXPECT_EQ(t.second, 47);
    EXPECT_EQ(t.millisecond, 295);
}

} // namespace
