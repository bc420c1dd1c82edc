/*
 * Converts between calendar times, Unix seconds and 100-nanosecond file times, decides whether an
 * installed file's time differs from a listed one, and edits path strings. Calendar arithmetic
 * goes through a day count relative to 1970, so comparing two times becomes subtracting two
 * integers. SystemTimeToUnix is where calendar fields are range-checked, and the comparison relies
 * on it to reject impossible dates.
 */
#include "launcher/TimeOps.h"

#include <cstdio>
#include <cstring>

#include "platform/FileOps.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before.
    y -= m <= 2;
    // Plain division truncates toward zero; the shift by 399 makes negative years round down,
    // which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11. For 1970-01-01 this gives day 306 of the year
    // that began in March 1969.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives era 4, day 135080 of the era, year 369 of it and day 306
// of that year, which comes back as 1970-01-01.
void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the whole years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

// Column 0 is a filler so that months index from 1.
const int kMonthDays[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

int DaysInMonth(int year, int month) { return kMonthDays[IsLeapYear(year) ? 1 : 0][month]; }

} // namespace

bool SystemTimeToUnix(const SYSTEMTIME& t, int64_t* seconds)
{
    // The month is tested before the day because DaysInMonth indexes its table with it unchecked.
    if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 ||
        t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999)
        return false;
    *seconds = DaysFromCivil(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    return true;
}

SYSTEMTIME UnixToSystemTime(int64_t seconds, int milliseconds)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Times before 1970 leave a negative remainder; borrowing a day fixes it. For -1 the result is
    // day -1 with 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    // The remainder can be as low as -6, so adding 11 (4 plus a full week) keeps the sum positive.
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    t.wHour = static_cast<WORD>(rest / 3600);
    t.wMinute = static_cast<WORD>(rest / 60 % 60);
    t.wSecond = static_cast<WORD>(rest % 60);
    t.wMilliseconds = static_cast<WORD>(milliseconds);
    return t;
}

bool FileTimeToUtcSystemTime(uint64_t fileTime, SYSTEMTIME* out)
{
    constexpr uint64_t kEpochDiff = 11644473600ull; // seconds from 1601 to 1970
    // Refusing values with the top bit set keeps the range to what a signed 64-bit file time can
    // hold.
    if (fileTime >= 0x8000000000000000ull) return false;
    const uint64_t seconds = fileTime / 10000000ull;
    const int ms = static_cast<int>(fileTime % 10000000ull / 10000ull);
    *out = UnixToSystemTime(static_cast<int64_t>(seconds) - static_cast<int64_t>(kEpochDiff), ms);
    return true;
}

std::optional<SYSTEMTIME> FileLastWriteTime(const std::filesystem::path& file)
{
    platform::FileFacts facts;
    if (platform::ReadFileFacts(file, true, facts) != 0) return std::nullopt;
    // Moves the epoch from 1970 to 1601 and counts in 100-nanosecond steps.
    const uint64_t fileTime = (static_cast<uint64_t>(facts.modified) + 11644473600ull) * 10000000ull +
                              static_cast<uint64_t>(facts.modifiedNanoseconds) / 100u;
    SYSTEMTIME t;
    if (!FileTimeToUtcSystemTime(fileTime, &t)) return std::nullopt;
    return t;
}

int64_t RoundedSecondsBetween(const SYSTEMTIME& installed, const SYSTEMTIME& listed)
{
    SYSTEMTIME a = installed, b = listed;
    a.wMilliseconds = b.wMilliseconds = 0;
    int64_t sa = 0, sb = 0;
    // An invalid time gives the largest span, so TimesDiffer reports a difference.
    if (!SystemTimeToUnix(a, &sa) || !SystemTimeToUnix(b, &sb)) return INT64_MAX;
    const int64_t span = sa - sb;
    // span + 0.5 with the fraction dropped (toward zero).
    return span >= 0 ? span : span + 1;
}

bool TimesDiffer(const SYSTEMTIME& installed, const SYSTEMTIME& listed)
{
    // Identical structures count as equal even if their fields are not a valid date.
    if (std::memcmp(&installed, &listed, sizeof(SYSTEMTIME)) == 0) return false;
    const int64_t seconds = RoundedSecondsBetween(installed, listed);
    // Because negative spans are rounded toward zero, an installed file 6 seconds older gives -5
    // and still matches, while one 6 seconds newer differs.
    return seconds < -5 || seconds > 5;
}

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Subtracts the bias in whole hours, dropping leftover minutes: hour 20 with a bias of -540
// becomes 29, which is 5 o'clock the next day. Work is done on local copies, so a return of 1
// leaves the time untouched.
int ShiftTimeByBias(int biasMinutes, SYSTEMTIME* t)
{
    int hour = static_cast<int>(t->wHour) - biasMinutes / 60;
    int year = t->wYear, month = t->wMonth, day = t->wDay, dow = t->wDayOfWeek;
    if (month < 1 || month > 12) return 1;
    if (hour >= 24) {
        int days = hour / 24;
        hour %= 24;
        ++dow;
        while (days-- > 0) {
            if (++day > DaysInMonth(year, month)) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
    } else if (hour < 0) {
        hour += 24;
        --dow;
        if (--day < 1) {
            if (--month < 1) {
                if (year <= 1) return 1;
                month = 12;
                --year;
            }
            day = DaysInMonth(year, month);
        }
    }
    if (dow < 0) dow = 6;
    if (dow >= 7) dow = 0;
    t->wYear = static_cast<WORD>(year);
    t->wMonth = static_cast<WORD>(month);
    t->wDay = static_cast<WORD>(day);
    t->wDayOfWeek = static_cast<WORD>(dow);
    t->wHour = static_cast<WORD>(hour);
    return 0;
}

void DumpSystemTime(const SYSTEMTIME& t)
{
    std::printf("wDay(%d), wDayOfWeek(%d), wHour(%d), wMilliseconds(%d), wMinute(%d), wMonth(%d), wSecond(%d), "
                "wYear(%d)\n",
                t.wDay, t.wDayOfWeek, t.wHour, t.wMilliseconds, t.wMinute, t.wMonth, t.wSecond, t.wYear);
}

std::string GetFileNameOfPath(const std::string& path)
{
    // A colon also ends the folder part, so "C:a.txt" gives "a.txt".
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const size_t sep = path.find_last_of("\\/:");
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last separator, so "dir.x/file" has no extension to remove,
    // while "a.tar.gz" loses just ".gz".
    std::string base = dot != std::string::npos && (sep == std::string::npos || dot > sep) ? path.substr(0, dot) : path;
    if (extension.empty()) return base;
    return base + (extension.front() == '.' ? "" : ".") + extension;
}
