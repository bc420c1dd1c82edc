/*
 * Turns calendar dates and times into a count of days with a fraction, where day 0 is 1899-12-30,
 * and back again. The stored m_dt folds negative values: its whole part carries the sign, while
 * the fraction still runs forward from midnight. Linear() unfolds that to a plain number line and
 * FromLinear() folds it back, so sums, differences and the split into fields go through the linear
 * form. The getters work through Split(), which rounds to whole seconds first.
 */
#include "platform/OleDateTime.h"

#include <cmath>
#include <ctime>

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is taken to start in March, so a leap day falls at its end. 1970-01-01 becomes year
    // 1969, giving 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // The -399 turns truncating division into rounding down: year -1 lands in era -1 with yoe 399,
    // never a negative yoe.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The correction terms stop leap days from spilling into a further year. On the last day of an
    // era, doe 146096, the sum is 145999 and yoe 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr long long kEpochOffset = 25569; // 1899-12-30 to 1970-01-01 in days

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

} // namespace

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_span(days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0)
{
}

// Whole units of the span, rounded to the nearest second first so that values like
// 0.5 days read back as 12 hours despite floating-point noise.
static long long SpanSeconds(double span) { return std::llround(span * 86400.0); }
// Division truncates towards zero, so a negative span gives negative parts: -1.5 days reads as -1
// day and -12 hours. The smaller units are remainders, not totals.
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before DaysInMonth uses it as an array index.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        // 0.0 is also a real date, 1899-12-30 at midnight, so only m_status tells a failure from
        // it.
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                      kEpochOffset);
    double linear = days + (hour * 3600 + minute * 60 + second) / 86400.0;
    m_dt = FromLinear(linear);
    m_status = valid;
    return 0;
}

double COleDateTime::Linear() const
{
    // A stored -1.75 is 18:00 on day -1: whole is -1 and the result -0.25.
    if (m_dt >= 0) return m_dt;
    double whole = std::ceil(m_dt);
    return whole + (whole - m_dt);
}

double COleDateTime::FromLinear(double linear)
{
    if (linear >= 0) return linear;
    // The reverse fold: -0.25 has floor -1 and a fraction of 0.75, which gives -1.75.
    double whole = std::floor(linear);
    return whole - (linear - whole);
}

COleDateTime::Fields COleDateTime::Split() const
{
    // Values outside years 100 to 9999 (or not numbers at all, as a bad file may
    // hold) have no fields.
    const double linear = Linear();
    // The test is negated because every comparison with NaN is false, which sends NaN here too.
    if (!(linear >= -657435.0 && linear < 2958466.0)) return Fields{};
    long long secs = std::llround(linear * 86400.0);
    // Rounds down for negative times, so rem stays within 0 to 86399: -21600 seconds gives day -1
    // and rem 64800, which is 18:00.
    long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    long long rem = secs - days * 86400;
    Fields f{};
    CivilFromDays(days - kEpochOffset, f.year, f.month, f.day);
    f.hour = static_cast<int>(rem / 3600);
    f.minute = static_cast<int>(rem / 60 % 60);
    f.second = static_cast<int>(rem % 60);
    // 1899-12-30 was a Saturday (7).
    long long dow = (days % 7 + 7 + 6) % 7;
    // Sunday is 1: day 1, 1899-12-31, gives dow 0.
    f.dayOfWeek = static_cast<int>(dow) + 1;
    f.dayOfYear = static_cast<int>(days - kEpochOffset - DaysFromCivil(f.year, 1, 1)) + 1;
    return f;
}

// The getters do not look at m_status: after a failed SetDateTime they read 1899-12-30.
int COleDateTime::GetYear() const { return Split().year; }
int COleDateTime::GetMonth() const { return Split().month; }
int COleDateTime::GetDay() const { return Split().day; }
int COleDateTime::GetHour() const { return Split().hour; }
int COleDateTime::GetMinute() const { return Split().minute; }
int COleDateTime::GetSecond() const { return Split().second; }
int COleDateTime::GetDayOfWeek() const { return Split().dayOfWeek; }
int COleDateTime::GetDayOfYear() const { return Split().dayOfYear; }

COleDateTime COleDateTime::GetCurrentTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const
{
    // Adding to m_dt itself would go wrong before day 0: -1.75 plus half a day must give 0.25, not
    // -1.25.
    return COleDateTime(FromLinear(Linear() + s.m_span));
}
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const
{
    return COleDateTime(FromLinear(Linear() - s.m_span));
}
COleDateTimeSpan COleDateTime::operator-(const COleDateTime& o) const
{
    return COleDateTimeSpan(Linear() - o.Linear());
}
