// The small conversions the dialogs use on the calls' results.
#include <gtest/gtest.h>

#include "rpc/ResultHelpers.h"

namespace {

using namespace rhmrpc;

// Fixes the conversions from call results to outcomes, string ids, slider values and shortened
// texts by comparing them with known values. The tests share no state and need neither a transport
// nor a server. Several cases sit on the edge of a range or just past it, where a changed limit or
// rounding rule would show first.
TEST(ResultHelpers, LogonResultsMapToTheirStrings)
{
    struct Case {
        bool transportOk;
        DWORD result;
        bool success, retry;
        int string;
    };
    // Result 8 is the one row that asks for a retry, although 7 and 10 share its string, 106. The
    // last row has result 0 but a failed transport, and must give 109 instead of success, so the
    // transport flag is judged before the result.
    const Case cases[] = {{true, 0, true, false, 0},     {true, 3, false, false, 119}, {true, 4, false, false, 128},
                          {true, 5, false, false, 949},  {true, 6, false, false, 118}, {true, 8, false, true, 106},
                          {true, 11, false, false, 125}, {true, 7, false, false, 106}, {true, 10, false, false, 106},
                          {false, 0, false, false, 109}};
    for (const Case& c : cases) {
        const LogonOutcome o = InterpretLogonResult(c.transportOk, c.result);
        EXPECT_EQ(o.success, c.success) << c.result;
        EXPECT_EQ(o.retry, c.retry) << c.result;
        EXPECT_EQ(o.stringId, c.string) << c.result;
    }
    EXPECT_TRUE(InterpretLogonResult(true, 4).offerRegistration);
}

TEST(ResultHelpers, WarpStatesAndOutcomes)
{
    EXPECT_EQ(InterpretWarpDestinationState(0), WarpDestinationState::Ready);
    EXPECT_EQ(InterpretWarpDestinationState(1), WarpDestinationState::Busy);
    EXPECT_EQ(InterpretWarpDestinationState(4), WarpDestinationState::WorldNotLoaded);
    // The values 2 and 3 lie between known states and still count as failed, so the known states
    // do not form a range.
    for (DWORD s : {2u, 3u, 5u, 0xFFFFFFFFu}) EXPECT_EQ(InterpretWarpDestinationState(s), WarpDestinationState::Failed);
    EXPECT_EQ(WarpCallOutcome(true, 0), 0);
    EXPECT_EQ(WarpCallOutcome(true, 4), 1);
    EXPECT_EQ(WarpCallOutcome(true, 9), 4);
    EXPECT_EQ(WarpCallOutcome(true, 5), 3);
    // A result of 0 means success only if the call itself went through; here it gives 3, the same
    // outcome as result 5.
    EXPECT_EQ(WarpCallOutcome(false, 0), 3);
    EXPECT_EQ(FormatPlaceCode(12), "0000000012");
    EXPECT_EQ(FormatPlaceCode(0), "0000000000");
}

TEST(ResultHelpers, EnvironmentColourLightAndSaturation)
{
    // The first slider belongs to the lowest byte, and each step is worth 8 around a centre of
    // 128. So 0x70 is 112, which gives (112 - 128) / 8 = -2, and 0xA0 is 160, which gives 4.
    EXPECT_EQ(SlidersFromColour(0x00A08070u), (ColourSliders{-2, 0, 4}));
    EXPECT_EQ(ColourFromSliders({0, 0, 0}), 0x00808080u);
    EXPECT_EQ(ColourFromSliders({-2, 0, 4}), 0x00A08070u);
    // The ends of the range: -16 gives 128 - 128 = 0 and 15 gives 128 + 120 = 248, or 0xF8, so
    // both fit in a byte.
    EXPECT_EQ(ColourFromSliders({-16, 15, 0}), 0x0080F800u);
    EXPECT_EQ(EnvironmentSwitchValue(true), 3);
    EXPECT_EQ(EnvironmentSwitchValue(false), 0);
    // (step * 145 / 4 + 100) / 255 with the numerator in integers: step 3 gives 208.
    EXPECT_FLOAT_EQ(LightFactorForLevel(3), 208.0f / 255.0f);
    EXPECT_FLOAT_EQ(LightFactorForLevel(0), 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(LightFactorForLevel(4), 245.0f / 255.0f);
    EXPECT_FLOAT_EQ(LightFactorForLevel(8), 208.0f / 255.0f); // modulo 5
    // Step 0 gives 1 rather than 0, and step 5 gives less than step 3, so the parameter does not
    // simply grow with the step.
    EXPECT_EQ(SaturationParameterForStep(0), 1);
    EXPECT_EQ(SaturationParameterForStep(3), 30);
    EXPECT_EQ(SaturationParameterForStep(5), 10);
}

TEST(ResultHelpers, SkillBitsAndFailureStrings)
{
    // The bit is 1 shifted left by the index plus 3: index 0 gives 8 and index 11 gives 1 << 14 =
    // 16384. Indexes outside 0 to 11 give no bit.
    EXPECT_EQ(SkillBit(0), 8u);
    EXPECT_EQ(SkillBit(11), 16384u);
    EXPECT_EQ(SkillBit(12), 0u);
    EXPECT_EQ(SkillBit(-1), 0u);
    EXPECT_EQ(UseSkillFailureString(12), 1396);
    EXPECT_EQ(UseSkillFailureString(7), 1376);
    EXPECT_EQ(UseFoodItemFailureString(9), 1380);
    EXPECT_EQ(UseFoodItemFailureString(1), 1376);
    EXPECT_EQ(UnionFailureString(18), 1042);
    EXPECT_EQ(UnionFailureString(19), 0);
    EXPECT_EQ(RepairFailureString(19), 25);
    EXPECT_EQ(RepairFailureString(0), 0);
    EXPECT_EQ(BuyItemResultString(19, false, false), 25);
    EXPECT_EQ(BuyItemResultString(7, false, false), 23);
    // The two flags can change the string for the same code: 21 gives 734 without them and 23 with
    // both.
    EXPECT_EQ(BuyItemResultString(21, false, false), 734);
    EXPECT_EQ(BuyItemResultString(21, true, true), 23);
    EXPECT_EQ(BuyItemResultString(2, false, true), 23);
    EXPECT_EQ(BuyItemResultString(2, false, false), 27);
    EXPECT_EQ(BuyFlowerResultString(5), 26);
    // 0.125 is 12.5 percent and comes out as 13, so a half is rounded up instead of being cut off.
    EXPECT_EQ(RatePercent(0.125f), 13);
    EXPECT_EQ(RatePercent(0.0f), 0);
}

TEST(ResultHelpers, TextCuts)
{
    EXPECT_EQ(CutText(CString(std::string(30, 'y')), kYellLineBytes).GetLength(), 24);
    EXPECT_EQ(CutText(CString(std::string(250, 'c')), kChatLineBytes).GetLength(), 200);
    EXPECT_EQ(CutText(CString(std::string(300, 'p')), kPhoneLineBytes).GetLength(), 210);
    EXPECT_EQ(CutText("short", kYellLineBytes), "short");
    // Sixteen characters pass unchanged. With seventeen, the first sixteen are kept and two dots
    // added, so a shortened name is 18 characters long.
    EXPECT_EQ(FriendTreeNick("0123456789abcdef"), "0123456789abcdef");
    EXPECT_EQ(FriendTreeNick("0123456789abcdefg"), "0123456789abcdef..");
    EXPECT_EQ(BoardDateLine(2004, 3, 7), "[2004-03-07]");
}

} // namespace
