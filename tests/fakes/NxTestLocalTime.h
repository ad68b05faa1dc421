#pragma once
// Seconds since the epoch of a local date and time (month 1 to 12), as the program's own
// timestamps are kept; daylight saving as the machine's zone says.

#include <cstdint>
#include <ctime>

inline int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}
