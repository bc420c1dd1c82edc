/*
 * Checks that calendar fields turn into a day number and back, where the whole part counts days
 * from 30 December 1899 and the fraction is the time of day.
 */
#include <gtest/gtest.h>

#include "platform/OleDateTime.h"

TEST(OleDateTime, DaysCountFromTheEpochOf1899)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double value;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},     {1900, 1, 1, 0, 0, 0, 2.0},     {1970, 1, 1, 0, 0, 0, 25569.0},
        {2000, 2, 29, 12, 0, 0, 36585.5}, {1899, 12, 29, 6, 0, 0, -1.25}, // before the epoch the fraction still counts forwards
    };
    for (const Case& c : cases) {
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        // Noon on 29 February 2000 is 36585 whole days and half a day, so 36585.5.
        EXPECT_DOUBLE_EQ(t.m_dt, c.value) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
    }
}

TEST(OleDateTime, FieldsAndArithmetic)
{
    COleDateTime t(2026, 12, 14, 23, 59, 30);
    EXPECT_EQ(t.GetMinute(), 59);
    EXPECT_EQ(t.GetSecond(), 30);
    EXPECT_EQ(t.GetDayOfWeek(), 2); // a Monday
    // 2026 is no leap year: the eleven months before December hold 334 days, and 334 + 14 = 348.
    EXPECT_EQ(t.GetDayOfYear(), 348);

    COleDateTime next = t + COleDateTimeSpan(0, 0, 1, 0);
    EXPECT_EQ(next.GetDay(), 15);
    EXPECT_EQ(next.GetHour(), 0);
    EXPECT_EQ(next.GetSecond(), 30);

    COleDateTimeSpan span = next - COleDateTime(2026, 12, 13, 0, 0, 30);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 0);
    EXPECT_TRUE(t < next);

    // Crossing the epoch backwards keeps the time of day.
    COleDateTime early = COleDateTime(1899, 12, 30, 6, 0, 0) - COleDateTimeSpan(1.0);
    // 30 December at 6:00 is 0.25, and plain subtraction would give -0.75, which reads as 18:00
    // that day; the result must be -1.25, 6:00 on the 29th.
    EXPECT_DOUBLE_EQ(early.m_dt, -1.25);
}

TEST(OleDateTime, OutOfRangeFieldsMarkTheValueInvalid)
{
    EXPECT_EQ(COleDateTime(2025, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2024, 13, 1, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2024, 1, 1, 24, 0, 0).GetStatus(), COleDateTime::invalid);
}
