// The one recording fake of the main window's event host: every command as a line in
// `log`, the answers from public fields (an avatar "Me" at level 5 holding a rod, the
// owner "Amy", the sends and warps taken), the interface strings from a small table of
// their texts ("#n" for the others).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/MainWindowEvents.h"

// Answers the main window's event handling in place of the running game. Commands go through Put
// into `log` in call order, queries return public fields or fixed values, and the calls that send
// or warp are logged first and then answer with the flag the test chose. Unlike a host that
// installs itself, it has to be handed to the code under test.
class RecordingMainWindowEventHost : public IMainWindowEventHost {
public:
    // Trace text is dropped, so `log` holds nothing a test would have to filter out.
    void Trace(const std::string&) override {}
    void ErrorBox(const std::string& t) override { Put("error " + t); }
    void MessageBox(const std::string& t) override { Put("box " + t); }
    void ShowNotice(int kind, const std::string& t) override { Put("notice " + std::to_string(kind) + " " + t); }
    std::string UiString(int n) override
    {
        // Built once on first use and shared by all instances. The %s places are left for the
        // caller to fill, and a number not in the table, such as 5, comes back as "#5", which
        // shows in the log which string was asked for.
        static const std::map<int, std::string> kStrings = {
            {317, "The owner is %s."}, {251, "%s keeps where they are to themselves."},
            {757, "Server closed."},   {758, "Logged on elsewhere."},
            {949, "Blocked."},         {999, "Maintenance."},
            {1000, "Too long idle."},  {1369, "Welcome to level 2!"},
            {1397, "%s caught: %s"},   {1398, "nothing"},
            {1399, "a shoe"},          {1401, "a fish"},
            {1408, "a whale"},         {1410, "You caught: %s"}};
        const auto it = kStrings.find(n);
        return it == kStrings.end() ? "#" + std::to_string(n) : it->second;
    }
    int AccountMode() override { return mode; }
    void SetAccountMode(int m) override
    {
        // The mode is stored as well as logged, so a later AccountMode returns the new value.
        mode = m;
        Put("mode " + std::to_string(m));
    }
    void HideTopBar() override { Put("hide bar"); }
    void SetWarpArgument(int v) override { Put("argument " + std::to_string(v)); }
    bool CanWarpInto(int kind, const std::string& place, const std::string& extra) override
    {
        // The brackets keep an empty extra visible: it is logged as "[]".
        Put("can " + std::to_string(kind) + " " + place + " [" + extra + "]");
        return canWarp;
    }
    void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) override
    {
        std::string line = "bridge " + name;
        for (const std::string& a : args) line += " " + a;
        Put(line);
    }
    long long AreaCode() override { return area; }
    void EndDisconnectedGame() override { Put("quit"); }
    bool GetPortalOwner(std::string& o) override
    {
        o = owner;
        // An empty `owner` stands for a portal without one: the output is then emptied and the
        // call returns false.
        return !owner.empty();
    }
    void SetWorldOwner(const std::string& o) override { Put("owner " + o); }
    void EnableEnvironmentForOwner(const std::string& o) override { Put("environment " + o); }
    void PortalEnvironmentChanged() override { Put("environment changed"); }
    bool GetPlayerLocation(const std::string& user, std::string& place, C3DVector& pos, DWORD& result) override
    {
        Put("locate " + user);
        place = "1010100001";
        pos = C3DVector{1, 2, 3};
        // The lookup always succeeds with the same place and position; only this result code can
        // be varied, through `locationResult`.
        result = locationResult;
        return true;
    }
    void SendPlayerLocation(const std::string& r, const std::string& place, const C3DVector&, const std::string& text,
                            int arg) override
    {
        // The position is left out of the line, so a test cannot check it from `log`.
        Put("tell " + r + " " + place + " " + text + " " + std::to_string(arg));
    }
    bool HasAvatar() override { return true; }
    std::string AvatarName() override { return "Me"; }
    int AvatarLevel() override { return level; }
    int AvatarAction() override { return action; }
    bool HoldingFishingRod() override { return rod; }
    void RecastFishingRod(DWORD flags) override { Put("recast " + std::to_string(flags)); }
    void SetFishBaitBonus(int b) override { Put("bait " + std::to_string(b)); }
    void SetFishRodBonus(int b) override { Put("rod " + std::to_string(b)); }
    void SetFishSkillRange(int f) override { Put("skill " + std::to_string(f)); }
    void HistoryLine(const std::string& t) override { Put("history " + t); }
    bool FindAvatar(SSMACHINEID p, std::string& name) override
    {
        // For another id the call fails and leaves `name` as the caller had it.
        if (p != other) return false;
        name = "Bob";
        return true;
    }
    void PresentBalloon(SSMACHINEID, int kind, const std::string& text, bool picture) override
    {
        Put("balloon " + std::to_string(kind) + " " + text + (picture ? " picture" : ""));
    }
    void ShowLevelUpTip(int newLevel) override { Put("level-up tip " + std::to_string(newLevel)); }
    bool SendAddPlayerItem(int v1, DWORD v2, float v3, int, int, int, const _GUID&, int v7, const CString& t) override
    {
        // The price-like float is cut to four characters, so 1.5 is logged as "1.50". The three
        // ints and the GUID are not recorded.
        Put("add item " + std::to_string(v1) + " " + std::to_string(v2) + " " + std::to_string(v3).substr(0, 4) + " " +
            std::to_string(v7) + " " + t.str());
        // The line is written even when `sends` is false, so a test can see that a failed send was
        // tried.
        return sends;
    }
    bool SendSubPlayerItem(int v1, const _GUID&, int, int, int v4) override
    {
        Put("sub item " + std::to_string(v1) + " " + std::to_string(v4));
        return sends;
    }
    bool SendAddPlayerMoney(const CString& t, int v1, int, int, int) override
    {
        Put("money " + t.str() + " " + std::to_string(v1));
        return sends;
    }

    void Put(const std::string& s) { log.push_back(s); }
    std::vector<std::string> log;
    int mode = 0, level = 5, action = 0;
    bool canWarp = true, rod = true, sends = true;
    long long area = 1234567890;
    DWORD locationResult = 2;
    std::string owner = "Amy";
    // The one other player whose avatar is found (as "Bob").
    SSMACHINEID other = static_cast<SSMACHINEID>(0x1002);
};
