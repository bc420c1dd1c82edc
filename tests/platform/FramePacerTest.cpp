#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/FramePacer.h"

namespace {
class PacedClock : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    // Shows frames that each take drawMs to draw; returns when the drawing of each
    // next frame began.
    std::vector<DWORD> Run(platform::FramePacer& pacer, int frames, DWORD drawMs)
    {
        std::vector<DWORD> begun;
        for (int i = 0; i < frames; ++i) {
            clock.Advance(drawMs);
            pacer.FrameShown();
            begun.push_back(clock.NowMs());
        }
        return begun;
    }
    platform::FakeClock clock{0xFFFFF000u}; // the millisecond clock wraps on the way
};
} // namespace

TEST_F(PacedClock, FastFramesAreHeldToTheRate)
{
    platform::FramePacer pacer(60);
    const auto shown = Run(pacer, 61, 0);
    // 60 steps of 16.67 ms: one second, to the millisecond, whatever the rounding.
    EXPECT_EQ(static_cast<DWORD>(shown.back() - shown.front()), 1000u);
    for (size_t i = 1; i < shown.size(); ++i) {
        const DWORD step = shown[i] - shown[i - 1];
        EXPECT_TRUE(step == 16 || step == 17) << i << ": " << step;
    }
}

TEST_F(PacedClock, SlowFramesAreNotDelayedAndALateOneStartsAfresh)
{
    platform::FramePacer pacer(60);
    auto shown = Run(pacer, 5, 40); // slower than the rate: no waiting at all
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(static_cast<DWORD>(shown[i] - shown[i - 1]), 40u);
    // After a stall the next frames keep their spacing instead of rushing.
    clock.Advance(500);
    pacer.FrameShown();
    shown = Run(pacer, 3, 0);
    EXPECT_GE(static_cast<DWORD>(shown[1] - shown[0]), 16u);
}

TEST_F(PacedClock, NoLimit)
{
    platform::FramePacer pacer(0);
    const auto shown = Run(pacer, 100, 0);
    EXPECT_EQ(shown.back(), shown.front());
    pacer.SetRate(30);
    EXPECT_EQ(pacer.Rate(), 30u);
    const auto paced = Run(pacer, 31, 0);
    EXPECT_EQ(static_cast<DWORD>(paced.back() - paced.front()), 1000u);
}

TEST(PresentationRate, SettingThenVerticalBlankThenSixty)
{
    struct Case {
        const char* setting;
        bool vsync;
        int refresh;
        unsigned rate;
    } cases[] = {
        {nullptr, false, 0, 60},  {"", false, 75, 60},     {nullptr, true, 75, 150}, {nullptr, true, 0, 120},
        {"0", true, 60, 0},       {"144", false, 0, 144},  {"abc", false, 0, 60},    {"-5", false, 0, 60},
        {"30fps", true, 60, 120}, {"99999", false, 0, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::PresentationRate(c.setting, c.vsync, c.refresh), c.rate)
            << (c.setting ? c.setting : "null");
}
