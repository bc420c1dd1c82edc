#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, AnInstalledClockDrivesTheMillisecondReadings)
{
    platform::FakeClock fake(0xFFFFFFF0u);
    platform::SetClock(&fake);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    Sleep(0x20);
    // Readings wrap, and elapsed time is still a plain unsigned difference.
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetTickCount() - 0xFFFFFFF0u, 0x20u);
    platform::SetClock(nullptr);
    EXPECT_NE(&platform::Clock(), &fake);
}
