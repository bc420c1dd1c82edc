// Small pure functions that turn the results of the game's calls into what the
// dialogs show or send: language-string numbers, conversions of the environment
// values, skill bits and text cuts. A language string is named by its number in the
// installation's string file; 0 means "nothing to show".
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

namespace rhmrpc {

// A call's own result meaning success in the room, estate, profile, privilege and
// player-information calls.
inline constexpr DWORD kRoomCallSuccess = 2;

// ---- log-on ---------------------------------------------------------------------

struct LogonOutcome {
    bool success = false;
    bool retry = false;             // server busy: send Logon again at once
    int stringId = 0;               // what to show on failure
    bool offerRegistration = false; // OK/Cancel box that opens the registration page
};
// `transportOk` false means the call itself failed (no answer).
LogonOutcome InterpretLogonResult(bool transportOk, DWORD result);
// How many more times a busy answer (8) is retried.
inline constexpr int kLogonBusyRetries = 3;

// ---- warps ----------------------------------------------------------------------

enum class WarpDestinationState { Ready, Busy, Failed, WorldNotLoaded };
WarpDestinationState InterpretWarpDestinationState(DWORD state);

// The return value of the client's warp into another portal for a warp call's
// result: 0 warped, 1 refused (4), 4 refused quietly (9), 3 failed and disconnected.
int WarpCallOutcome(bool transportOk, BYTE result);

// The place code of the place being left: ten digits, "0000000000" outside a world.
CString FormatPlaceCode(int code);

// ---- environment ----------------------------------------------------------------

// The scene's light factor for a light level (taken modulo 5), limited to 0..1.
float LightFactorForLevel(LONG brightness);
// The renderer's saturation parameter for a saturation step (taken modulo 4).
int SaturationParameterForStep(LONG saturation);
struct ColourSliders {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ColourSliders&) const = default;
};
// Each colour byte b becomes the slider position b / 8 - 16 (-16 .. 15).
ColourSliders SlidersFromColour(DWORD colour);
// Slider positions back to a colour: each byte = position * 8 + 128.
DWORD ColourFromSliders(const ColourSliders& sliders);
// The switch value that the environment dialog sends.
inline constexpr LONG EnvironmentSwitchValue(bool on) { return on ? 3 : 0; }

// ---- skills, food, items ----------------------------------------------------------

// Skill number n (0..11) as its single bit, 8 << n; 0 for any other number.
DWORD SkillBit(int skill);
int UseSkillFailureString(DWORD result);
int UseFoodItemFailureString(DWORD result);
// Union and repair failures: the string to show, 0 for none.
int UnionFailureString(int result);
int RepairFailureString(int result);
// What the shop boxes show for a purchase result (1 is success and shows nothing
// here); `beautyShop` is true for the hair and skin shop, `hairOrSkin` for a hair or
// skin item.
int BuyItemResultString(int result, bool beautyShop, bool hairOrSkin);
int BuyFlowerResultString(DWORD result);
// A rate (0..1) as a rounded percentage: rate * 100 + 0.5, cut toward zero.
int RatePercent(float rate);

// ---- texts ------------------------------------------------------------------------

inline constexpr int kChatLineBytes = 200;
inline constexpr int kYellLineBytes = 24;
inline constexpr int kPhoneLineBytes = 210;
inline constexpr int kFriendNickBytes = 16;

// The first maxBytes bytes of a text.
CString CutText(const CString& text, int maxBytes);
// A friend's nickname as the friend tree shows it: longer than 16 bytes becomes its
// first 16 bytes and "..".
CString FriendTreeNick(const CString& nick);
// The official board's date line, "[20yy-mm-dd]".
CString BoardDateLine(int year, int month, int day);

} // namespace rhmrpc
