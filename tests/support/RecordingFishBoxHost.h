// The one recording fake of the fishing panels' host: what the panel does to the
// avatar, the sounds, the link and the error box is a line in `log` ("pull out 3",
// "prepare", "end fishing", "sound 5", "ui sound 19", "open <address>", "error box
// <text>"); the avatar's presence, rod, action and level, the frame time and the
// language come from public fields, the main window's links from `links`. The keep
// call answers `keep` when the test scripts it; the server's calls otherwise go on to
// `server` (the program's host over a test's connection) when one is given, else fail
// as a call that did not come back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/FishBoxHost.h"

// A scripted answer in place of the server's.
struct KeepAnswer {
    bool delivered = true;
    DWORD result = 0;
    int gained = 0;
    float rate = 0;
};

class RecordingFishBoxHost : public IFishBoxHost {
public:
    explicit RecordingFishBoxHost(IFishBoxHost* serverHost = nullptr) : server(serverHost) {}

    FishBoxWindowLinks& Links() override { return links; }
    bool CallKeepCatch(int fish, float length, LONG rate, DWORD& result, int& gained, float& r) override
    {
        if (!keep) return server && server->CallKeepCatch(fish, length, rate, result, gained, r);
        result = keep->result;
        gained = keep->gained;
        r = keep->rate;
        return keep->delivered;
    }
    bool CallSellCatch(int fish, float length, LONG rate, DWORD& result, int& a, int& b, float& r) override
    {
        return server && server->CallSellCatch(fish, length, rate, result, a, b, r);
    }
    bool CallSetFishingMode(bool on) override { return server && server->CallSetFishingMode(on); }
    bool CallFishRanking(int ranking, DWORD& result, std::vector<CFishCatch>& records) override
    {
        return server && server->CallFishRanking(ranking, result, records);
    }
    bool HasAvatar() const override { return avatar; }
    CYFishRodItemObject* HandRod() const override { return rod; }
    LONG AvatarAction() const override { return action; }
    LONG LocalLevel() const override { return level; }
    void PullOutStep(LONG fish) override { Put("pull out " + std::to_string(fish)); }
    void PrepareStep(CYFishRodItemObject*) override { Put("prepare"); }
    void EndFishingStep() override { Put("end fishing"); }
    void PlaySound(LONG id) override { Put("sound " + std::to_string(id)); }
    void PlayUiSound(LONG id) override { Put("ui sound " + std::to_string(id)); }
    float FrameSeconds() const override { return dt; }
    LONG LanguageIndex() const override { return language; }
    void OpenLink(const char* address) override { Put(std::string("open ") + address); }
    void ShowErrorBox(const char* text) override { Put(std::string("error box ") + text); }
    void Trace(const char* line) override { traces.emplace_back(line ? line : ""); }
    void Put(const std::string& s) { log.push_back(s); }

    IFishBoxHost* server = nullptr;
    FishBoxWindowLinks links;
    std::vector<std::string> log, traces;
    bool avatar = true;
    CYFishRodItemObject* rod = nullptr;
    LONG action = 53;
    LONG level = 0;
    float dt = 0;
    LONG language = 0;
    std::optional<KeepAnswer> keep;
};
