/*
 * Checks where trace text ends up: on standard error when RHM_TRACE asks for it, or in an
 * installed sink while the variable is unset. Both cases use a fixture that puts the variable back
 * and drops the sink, because the two settings are process-wide and would carry into later tests.
 * The sink appends to a global vector, which its case empties before use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Trace.h"

namespace {

std::vector<std::string> g_taken;
void Take(const char* text) { g_taken.emplace_back(text); }

// Restores the caller's RHM_TRACE when a case has changed it.
class TraceSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied, since a later setenv may invalidate the pointer getenv returned; m_had tells an
        // unset variable from one set to nothing.
        if (const char* v = std::getenv("RHM_TRACE")) m_saved = v, m_had = true;
    }
    void TearDown() override
    {
        if (m_had) setenv("RHM_TRACE", m_saved.c_str(), 1);
        else unsetenv("RHM_TRACE");
        platform::SetTraceSink(nullptr);
    }
    std::string m_saved;
    bool m_had = false;
};

} // namespace

TEST_F(TraceSwitch, StandardErrorGetsTracesOnlyWhenTheEnvironmentAsks)
{
    struct Case {
        const char* value; // nullptr: not set
        const char* format;
        std::string written;
    };
    const Case cases[] = {
        {nullptr, "slot_type %d\n", ""},
        {"", "slot_type %d\n", ""},
        {"0", "slot_type %d\n", ""},
        {"1", "slot_type %d\n", "slot_type 7\n"},
        // A trace without a line feed still ends its line.
        {"yes", "slot_type %d", "slot_type 7\n"},
    };
    for (const Case& c : cases) {
        if (c.value) setenv("RHM_TRACE", c.value, 1);
        else unsetenv("RHM_TRACE");
        // Expected text doubles as the expected switch state: empty for unset, "" and "0", so off.
        EXPECT_EQ(platform::TraceOn(), !c.written.empty()) << (c.value ? c.value : "(unset)");
        ::testing::internal::CaptureStderr();
        platform::Trace(c.format, 7);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(TraceSwitch, ASinkTakesEveryTraceAsFormattedAndNothingReachesStandardError)
{
    unsetenv("RHM_TRACE");
    g_taken.clear();
    platform::SetTraceSink(&Take);
    EXPECT_TRUE(platform::TraceOn());
    ::testing::internal::CaptureStderr();
    platform::Trace("onLeftBtnPress: %s\n", "Try Drag");
    platform::Trace("%s......", "ItemBox2World");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The second text arrives without an added line feed, unlike on standard error.
    EXPECT_EQ(g_taken, (std::vector<std::string>{"onLeftBtnPress: Try Drag\n", "ItemBox2World......"}));
    platform::SetTraceSink(nullptr);
    EXPECT_FALSE(platform::TraceOn());
}
