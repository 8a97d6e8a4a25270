// Day-number arithmetic in the form the receiver documentation uses: the
// Julian-calendar branch below 1582-10-15, the Gregorian one above, with the
// century correction that the compact Gregorian formula needs.

#include "DateConversion.h"

#include <cmath>

namespace {

// Day number 2299160 is the Julian 1582-10-04, so the two calendars meet here without a gap in the
// count.
constexpr int kFirstGregorianDay = 2299161; // 1582-10-15
constexpr uint32_t kMsPerDay = 86400000;

bool isJulianCalendarDate(int y, int m, int d) {
    // The skipped dates 1582-10-05 to 10-14 count as Julian. Their day numbers coincide with those
    // of 10-15 to 10-24, so they come back from the reverse conversion as the Gregorian dates.
    return y < 1582 || (y == 1582 && (m < 10 || (m == 10 && d <= 14)));
}

} // namespace

int convertCalendarToJulianDay(int year, int month, int day) {
    int y = year;
    // Years BC are shifted to a count that has a year 0: inputs 0 and -1 both become 0, and -5
    // becomes -4. The formulas below need this unbroken count.
    if (y == 0) y = -1;
    if (y < 0) y += 1;
    const double Y = y;
    const double M = month;
    if (isJulianCalendarDate(y, month, day)) {
        return day + 1729777 + 367 * y -
               static_cast<int>(
                   std::trunc(7.0 * (Y + 5001.0 + std::trunc((M - 9.0) / 7.0)) / 4.0)) +
               static_cast<int>(std::trunc(275.0 * M / 9.0));
    }
    // For 1980-01-06, a is 3465, c is 19 and e is -15, which gives 2444245, the GPS epoch day. The
    // truncations toward zero are part of the formula.
    const int a = static_cast<int>(std::trunc(7.0 * (Y + std::trunc((M + 9.0) / 12.0)) / 4.0));
    const int c = static_cast<int>(std::trunc((Y + (M - 9.0) / 7.0) / 100.0));
    const int e = (-3 * (c + 1)) / 4;
    int jd = day + 1721029 + 367 * y - a + static_cast<int>(std::trunc(275.0 * M / 9.0)) + e;
    // In these months c still holds the previous century although its dropped leap day has already
    // passed. For 1900-03-01, c is 18, e is -14 instead of -15, and the sum 2415081 is one too
    // high.
    if ((y % 100 == 0 && y % 400 != 0 && month > 2 && month < 9) ||
        ((y - 1) % 100 == 0 && (y - 1) % 400 != 0 && month == 1)) {
        jd -= 1;
    }
    return jd;
}

// 64-bit intermediates: the products overflow 32 bits for day numbers far
// outside any GPS week the header can hold.
void convertJulianDayToCalendar(int julianDay, int* year, int* month, int* day) {
    const long long j = julianDay;
    long long m = 0;
    if (j < kFirstGregorianDay) {
        const long long q = (j + 1401) / 1461;
        const long long r = j + 1402 - 1461 * q;
        // Year within the four-year cycle, 0 to 3. The second term matters on the cycle's last
        // day, r = 1461, where the first quotient would already be 4.
        const long long n = (r - 1) / 365 - r / 1461;
        const long long d = r - 365 * n + 30;
        m = (80 * d) / 2447;
        *day = static_cast<int>(d - (2447 * m) / 80);
        *month = static_cast<int>(m + 2 - 12 * (m / 11));
        // This count has a year 0, so results below 1 are lowered by one more: 0 is returned as
        // -1.
        const long long y = m / 11 + 4 * q + n;
        *year = static_cast<int>((y - 4716 < 1) ? y - 4717 : y - 4716);
        return;
    }
    const long long a = (4 * (j + 68569)) / 146097;
    const long long b = j + 68569 - (146097 * a + 3) / 4;
    const long long c = (4000 * (b + 1)) / 1461001;
    const long long d = b + (-1461 * c) / 4 + 31;
    m = (80 * d) / 2447;
    *day = static_cast<int>(d - (2447 * m) / 80);
    *month = static_cast<int>(m + 2 - 12 * (m / 11));
    *year = static_cast<int>(100 * (a - 49) + c + m / 11);
    if (*year > 1599 && *year % 100 == 0 && *year % 400 != 0 && *month == 2 && *day == 29) {
        *month = 3;
        *day = 1;
    }
}

int gpstimeToLocaltime(int week, CalendarTime* out, double secondsOfWeek) {
    // Bounded before the cast below; the negated comparison also turns NaN into 0.
    double msWanted = secondsOfWeek * 1000.0;
    // Converting an out-of-range double to an integer is undefined.
    if (!(msWanted >= 0.0)) msWanted = 0.0;
    if (msWanted > 4294967295.0) msWanted = 4294967295.0;
    const uint32_t ms = static_cast<uint32_t>(msWanted);
    // The clamped range reaches 49 days, so seconds beyond one week move the date on. For 86401.5
    // seconds, days is 1 and r is 1500, giving 00:00:01.500.
    const uint32_t days = ms / kMsPerDay;
    const uint32_t r = ms % kMsPerDay;
    out->hour = static_cast<int32_t>(r / 3600000);
    const uint32_t r2 = r % 3600000;
    out->minute = static_cast<int32_t>(r2 / 60000);
    const uint32_t r3 = r2 % 60000;
    out->second = static_cast<int32_t>(r3 / 1000);
    out->millisecond = static_cast<int32_t>(r3 % 1000);
    const long long jd =
        static_cast<long long>(convertCalendarToJulianDay(1980, 1, 6)) + 7LL * week + days;
    int y = 0, m = 0, d = 0;
    convertJulianDayToCalendar(static_cast<int>(jd), &y, &m, &d);
    out->year = y;
    out->month = m;
    out->day = d;
    return jd != 0;
}

// Splits the days since the epoch into whole weeks and a remainder: 1980-01-14 at midnight is day
// 8, hence week 1 and 86400 seconds.
int localtimeToGpstime(const CalendarTime* in, int* week, double* secondsOfWeek) {
    const int n = convertCalendarToJulianDay(in->year, in->month, in->day) - kGpsEpochJulianDay;
    *week = n / 7;
    *secondsOfWeek = ((n % 7) * 86400000.0 + in->hour * 3600000.0 + in->minute * 60000.0 +
                      in->second * 1000.0 + in->millisecond) /
                     1000.0;
    return 1;
}
