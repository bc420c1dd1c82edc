/*
 * Turns raw server results and packed values into what the client shows: outcomes, string ids,
 * slider positions and short texts. The functions keep no state and do not call one another, so
 * each can be changed alone. Result codes without a case of their own fall to a default in every
 * switch.
 */
#include "rpc/ResultHelpers.h"

#include <algorithm>

namespace rhmrpc {

LogonOutcome InterpretLogonResult(bool transportOk, DWORD result)
{
    LogonOutcome o;
    // A failed transport is decided before the result is looked at, since no server answer then
    // stands behind that number.
    if (!transportOk) {
        o.stringId = 109;
        return o;
    }
    switch (result) {
    case 0: o.success = true; break;
    case 3: o.stringId = 119; break;
    case 4:
        o.stringId = 128;
        o.offerRegistration = true;
        break;
    case 5: o.stringId = 949; break;
    case 6: o.stringId = 118; break;
    // Shares string 106 with the default case but also asks for a retry.
    case 8:
        o.retry = true;
        o.stringId = 106;
        break;
    case 11: o.stringId = 125; break;
    default: o.stringId = 106; break;
    }
    return o;
}

WarpDestinationState InterpretWarpDestinationState(DWORD state)
{
    switch (state) {
    case 0: return WarpDestinationState::Ready;
    case 1: return WarpDestinationState::Busy;
    case 4: return WarpDestinationState::WorldNotLoaded;
    default: return WarpDestinationState::Failed;
    }
}

int WarpCallOutcome(bool transportOk, BYTE result)
{
    // A failed transport and an unlisted result give the same outcome, 3.
    if (!transportOk) return 3;
    switch (result) {
    case 0: return 0;
    case 4: return 1;
    case 9: return 4;
    default: return 3;
    }
}

CString FormatPlaceCode(int code)
{
    CString s;
    // The precision pads with zeros to ten digits: 123 becomes 0000000123.
    s.Format("%.10d", code);
    return s;
}

float LightFactorForLevel(LONG brightness)
{
    // The level repeats every five steps. Integer division makes steps 0 to 4 into 100, 136, 172,
    // 208 and 245 before scaling by 255. A negative brightness leaves a negative remainder: -4
    // gives -45, which the clamp lifts to 0.
    const LONG step = brightness % 5;
    const float f = static_cast<float>(step * 145 / 4 + 100) / 255.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

// Steps 0 to 3 give 1, 10, 20 and 30, and then repeat. Multiplying before dividing keeps the
// thirds from being lost early.
int SaturationParameterForStep(LONG saturation) { return (saturation % 4) * 29 / 3 + 1; }

ColourSliders SlidersFromColour(DWORD colour)
{
    // Dividing by 8 maps a byte of 0 to 255 onto positions -16 to 15; the colour's top byte is
    // ignored.
    return {static_cast<int>(colour & 0xFF) / 8 - 16, static_cast<int>((colour >> 8) & 0xFF) / 8 - 16,
            static_cast<int>((colour >> 16) & 0xFF) / 8 - 16};
}

DWORD ColourFromSliders(const ColourSliders& s)
{
    // The clamp keeps each channel within its byte, so none spills into the next. The low three
    // bits do not survive a round trip: 200 becomes 9 and returns as 200, but 255 becomes 15 and
    // returns as 248.
    auto byte = [](int pos) { return static_cast<DWORD>(std::clamp(pos, -16, 15) * 8 + 128); };
    return byte(s.red) | (byte(s.green) << 8) | (byte(s.blue) << 16);
}

// Skill 0 is bit 3 (8) and skill 11 is bit 14 (16384). The range test also keeps the shift count
// valid.
DWORD SkillBit(int skill) { return skill >= 0 && skill <= 11 ? 8u << skill : 0u; }

int UseSkillFailureString(DWORD result)
{
    switch (result) {
    case 4: return 1374;
    case 5: return 1375;
    case 6: return 1373;
    case 8: return 1371;
    case 9: return 1372;
    case 12: return 1396;
    default: return 1376;
    }
}

int UseFoodItemFailureString(DWORD result)
{
    switch (result) {
    case 4: return 1379;
    case 9: return 1380;
    case 10: return 1377;
    case 11: return 1378;
    default: return 1376;
    }
}

int UnionFailureString(int result)
{
    switch (result) {
    case 18: return 1042;
    case 20: return 1029;
    case 36: return 1030;
    // Here 0 stands for a result with no string listed, so callers must tell it from a real string
    // id.
    default: return 0;
    }
}

int RepairFailureString(int result)
{
    switch (result) {
    case 19: return 25;
    case 20: return 1035;
    case 36: return 1036;
    default: return 0;
    }
}

int BuyItemResultString(int result, bool beautyShop, bool hairOrSkin)
{
    switch (result) {
    case 1: return 0;
    case 2: return hairOrSkin ? 23 : 27;
    case 19: return 25;
    case 21: return beautyShop ? 23 : 734;
    case 35: return 950;
    default: return 23;
    }
}

int BuyFlowerResultString(DWORD result)
{
    switch (result) {
    case 0: return 24;
    case 3: return 25;
    case 5: return 26;
    default: return 23;
    }
}

// Adding a half rounds positive rates to the nearest percent: 0.29f times 100 falls just under 29
// and would otherwise truncate to 28.
int RatePercent(float rate) { return static_cast<int>(static_cast<double>(rate) * 100.0 + 0.5); }

CString CutText(const CString& text, int maxBytes)
{
    // A negative limit is below any length, so it reaches Left as 0 and gives an empty text.
    return text.GetLength() > maxBytes ? text.Left(std::max(maxBytes, 0)) : text;
}

CString FriendTreeNick(const CString& nick)
{
    // The dots come on top of the limit, so a cut nick is two bytes longer than kFriendNickBytes.
    return nick.GetLength() > kFriendNickBytes ? nick.Left(kFriendNickBytes) + ".." : nick;
}

CString BoardDateLine(int year, int month, int day)
{
    CString s;
    // The century is fixed text, so years 7 and 2007 both print as 2007.
    s.Format("[20%.2d-%.2d-%.2d]", year % 100, month, day);
    return s;
}

} // namespace rhmrpc
