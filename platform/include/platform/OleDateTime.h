// Dates as a double of days since 1899-12-30 00:00, the form they take on the wire.
// Before that day the whole part counts days backwards while the fraction still
// counts the time of day forwards (-1.25 is 1899-12-29 06:00).
#pragma once

#include <compare>

#include "platform/Types.h"

class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    COleDateTimeSpan& operator=(double days)
    {
        m_span = days;
        return *this;
    }
    operator double() const { return m_span; }

    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24.0; }
    double GetTotalMinutes() const { return m_span * 24.0 * 60.0; }
    double GetTotalSeconds() const { return m_span * 24.0 * 60.0 * 60.0; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const { return m_span + o.m_span; }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const { return m_span - o.m_span; }
    auto operator<=>(const COleDateTimeSpan&) const = default;

    double m_span = 0.0;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    COleDateTime() = default;
    COleDateTime(double dt) : m_dt(dt) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    COleDateTime& operator=(double dt)
    {
        m_dt = dt;
        m_status = valid;
        return *this;
    }
    operator double() const { return m_dt; }

    // Sets the value, or marks it invalid (value 0) when a field is out of range.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    DateTimeStatus GetStatus() const { return m_status; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    int GetDayOfYear() const; // 1 = January 1st

    // The wall clock in local time.
    static COleDateTime GetCurrentTime();

    COleDateTime operator+(const COleDateTimeSpan& s) const;
    COleDateTime operator-(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-(const COleDateTime& o) const;
    bool operator==(const COleDateTime& o) const { return m_dt == o.m_dt; }
    bool operator<(const COleDateTime& o) const { return Linear() < o.Linear(); }
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    struct Fields {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    double Linear() const;
    static double FromLinear(double linear);
    Fields Split() const;
};
