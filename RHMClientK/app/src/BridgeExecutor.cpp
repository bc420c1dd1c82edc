// The executor of the pending bridge commands: each command's arguments are counted
// before use, numbers are read by a checked conversion, and a move that fails never
// leaves its loading picture drawing beside the main thread.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/BridgeCommands.h"
#include "app/Maths.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/Exception.h"

namespace {

bool g_firstWarpDone = false;

constexpr int kRefusedOtherText = 30; // language string of result 4
// Where "WarpIntoBuildingFront" puts the player: in front of the building.
constexpr float kFrontX = 4832.0f, kFrontY = -3872.0f, kFrontZ = 100.0f;

const BridgePicture kBuildingPicture{{"Interface\\enter_building.gif", "Interface\\intro_ba.gif"}, 2, 1000};
const BridgePicture kOutsidePicture{
    {"Interface\\loading1.gif", "Interface\\loading2.gif", "Interface\\loading3.gif"}, 1, 1000};
const BridgePicture kFrontPicture{{"Interface\\out.gif", "Interface\\intro_ba.gif"}, 3, 1000};

// The whole word as a decimal int; false for anything else (no partial reads).
bool ReadInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && !word.empty();
}

// A place code: a decimal number of 1 to 10 digits (the longest code the server keeps).
bool IsPlaceCode(const std::string& word)
{
    if (word.empty() || word.size() > 10) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// The whole word as a finite float.
bool ReadFloat(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && !word.empty() && std::isfinite(value);
}

int PlaceKind(int index)
{
    switch (index) {
    case kBridgeWarpIntoPrivRoom: return 1;
    case kBridgeWarpIntoShop: return 2;
    case kBridgeWarpIntoVesto: return 3;
    case kBridgeWarpIntoChattel: return 4;
    default: return 0;
    }
}

struct RunState {
    bool ok = false;
    bool keepAnimation = false;
    bool requeue = false;
    bool pictureStarted = false;
};

class Walk {
public:
    Walk(IBridgeServices& services, std::vector<std::string> words) : m_s(services), m_words(std::move(words)) {}

    void Run()
    {
        while (m_at < m_words.size()) {
            const BridgeCommandInfo* row = FindBridgeCommand(m_words[m_at]);
            if (!row) return;
            const int index = static_cast<int>(row - BridgeCommandTable().data());
            if (index == kBridgeKnockAndWarpIntoPrivRoom) return;
            ++m_at;
            if (!RunOne(index, *row)) return;
        }
    }

    RunState state;

private:
    size_t Remaining() const { return m_words.size() - m_at; }
    const std::string& Take() { return m_words[m_at++]; }

    void ShowFailure(const BridgeCommandInfo& row)
    {
        if (row.failureText >= 0) m_s.ShowSystemNotice(GetUiString(row.failureText));
    }

    void StartPicture(int index)
    {
        if (!g_firstWarpDone) return;
        if (const BridgePicture* picture = BridgeCommandPicture(index)) {
            m_s.StartLoadingPicture(*picture);
            state.pictureStarted = true;
        }
    }

    // Results other than 0: refusals put the player back where they were.
    void OnRefused(int result, const BridgeCommandInfo& row)
    {
        if (result == 1) {
            ShowFailure(row);
            state.requeue = state.ok = true;
        } else if (result == 4) {
            m_s.ShowSystemNotice(GetUiString(kRefusedOtherText));
            state.requeue = state.ok = true;
        } else {
            ShowFailure(row);
        }
    }

    // False ends the walk: the command's words were missing or not what it reads.
    bool RunOne(int index, const BridgeCommandInfo& row)
    {
        switch (index) {
        case kBridgeFirstConnect: {
            if (Remaining() < 2) return false;
            const std::string address = Take();
            int port = 0;
            if (!ReadInt(Take(), port)) return false;
            StartupSettings.serverAddress = address.c_str();
            StartupSettings.serverPort = port;
            return true;
        }
        case kBridgeSetPlayerAppearance: {
            bool left = false;
            if (m_s.LeaveCurrentPortal(left) && left) {
                m_s.OpenCharacterEditor();
                state.ok = state.keepAnimation = true;
            }
            return true;
        }
        case kBridgeWarpIntoPrivRoom:
        case kBridgeWarpIntoShop:
        case kBridgeWarpIntoVesto:
        case kBridgeWarpIntoChattel: {
            if (Remaining() < 1) return false;
            const std::string code = Take();
            // A password is only ever the list's last word.
            std::string password;
            if (Remaining() == 1) password = Take();
            if (!IsPlaceCode(code)) {
                ShowFailure(row);
                return false;
            }
            StartPicture(index);
            const int result = m_s.WarpIntoAnotherPortal(PlaceKind(index), code, password);
            if (result == 0) {
                m_s.EnterRoom(code, 0);
                state.ok = true;
            } else {
                OnRefused(result, row);
            }
            return true;
        }
        case kBridgeWarpIntoOutside:
        case kBridgeWarpIntoBuildingFront: {
            const bool outside = index == kBridgeWarpIntoOutside;
            if (Remaining() < (outside ? 5u : 2u)) return false;
            std::string code = Take();
            // The sixth and seventh characters name the zone's copy; the move asks for
            // the place itself. Only a code that has them is patched.
            if (code.size() > 5) code[5] = '0';
            if (code.size() > 6) code[6] = '0';
            float x = kFrontX, y = kFrontY, z = kFrontZ, degrees = 0.0f;
            int argument = 0;
            bool good = IsPlaceCode(code);
            if (outside) {
                good = ReadFloat(Take(), x) && good;
                good = ReadFloat(Take(), y) && good;
                good = ReadFloat(Take(), z) && good;
                good = ReadFloat(Take(), degrees) && good;
            } else {
                good = ReadInt(Take(), argument) && good;
            }
            if (!good) {
                ShowFailure(row);
                return false;
            }
            StartPicture(index);
            const int result = m_s.WarpIntoAnotherPortal(0, code, std::string());
            if (result == 0) {
                const float radians = degrees * kPi * (1.0f / 180.0f);
                m_s.EnterOutside(code, x, y, z, outside ? radians : 0.0f, argument);
                state.ok = true;
            } else {
                OnRefused(result, row);
            }
            return true;
        }
        default: return false;
        }
    }

    IBridgeServices& m_s;
    std::vector<std::string> m_words;
    size_t m_at = 0;
};

} // namespace

const BridgePicture* BridgeCommandPicture(int index)
{
    switch (index) {
    case kBridgeWarpIntoPrivRoom:
    case kBridgeWarpIntoShop:
    case kBridgeWarpIntoVesto:
    case kBridgeWarpIntoChattel: return &kBuildingPicture;
    case kBridgeWarpIntoOutside: return &kOutsidePicture;
    case kBridgeWarpIntoBuildingFront: return &kFrontPicture;
    default: return nullptr;
    }
}

bool ExecuteBridgeCommands(IBridgeServices& services)
{
    if (services.IsBridgeBlocked()) {
        ClearBridgeCommand();
        return true;
    }
    if (!HasBridgeCommand()) return true;

    services.ShowBusyCursor();
    // The walk reads its own copy: what the moves queue meanwhile is decided below.
    Walk walk(services, PendingBridgeCommands());
    try {
        walk.Run();
    } catch (const CException&) {
        // A failed step ends the walk; what ran so far stands.
    }
    const RunState& run = walk.state;

    if (run.requeue) services.QueueWarpToCurrentPosition();
    else ClearBridgeCommand();
    services.ShowNormalCursor();

    // Every picture this run started is stopped, whether the move went or not, so the
    // main window comes back and only the main thread draws.
    if (run.pictureStarted && !run.keepAnimation) services.StopLoadingPicture();
    g_firstWarpDone = true;
    return run.ok;
}

bool BridgeFirstWarpDone() { return g_firstWarpDone; }
void ResetBridgeFirstWarp() { g_firstWarpDone = false; }
