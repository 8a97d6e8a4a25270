// Calendar dates, Julian day numbers and GPS week/second pairs.
// Times stay in the GPS time scale: no leap seconds, no time zone.
#pragma once

#include <cstdint>

// Calendar time: year, month 1-12, day 1-31, hour, minute, second, millisecond.
struct CalendarTime {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
};

constexpr int kGpsEpochJulianDay = 2444245; // 1980-01-06
constexpr int kSecondsPerGpsWeek = 604800;

// Julian calendar before 1582-10-15, Gregorian from then on.  Year 0 means
// 1 BC on input; results have no year 0.
int convertCalendarToJulianDay(int year, int month, int day);
void convertJulianDayToCalendar(int julianDay, int* year, int* month, int* day);

// Non-zero when the resulting day number is not 0.  Seconds outside
// 0..4294967.295 (the millisecond range of the header) are clamped to it.
int gpstimeToLocaltime(int week, CalendarTime* out, double secondsOfWeek);
int localtimeToGpstime(const CalendarTime* in, int* week, double* secondsOfWeek);
