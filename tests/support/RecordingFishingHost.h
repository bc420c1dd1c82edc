// The one recording fishing host of the tests: the fish box's and the server's
// commands as lines in `calls`, the cast calls with their cell, bait and last fish,
// the sounds (looping ones as 1000 + id, stopped ones negative), the trace lines and
// the effects added (kept, so they are deleted with the host). The answers come from
// public fields: the casts answer `replies` in turn (the last one stays) or fail when
// there are none, unless the server's calls go on to a real host; the terrain cell is
// 32 units square, y growing southwards, the ground at `ground`; the clock reads `ms`,
// or a clock the test sets.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/BaseObject.h"
#include "objects/FishingSequence.h"

class RecordingFishingHost : public IFishingHost {
public:
    struct CastCall {
        Vec3 cell;
        SHORT bait, lastFish;
    };

    void ShowFishBox(bool on) override { Log(on ? "show box" : "hide box"); }
    void SelectFishPage(int p) override { Log("page " + std::to_string(p)); }
    void SetFishing(int v) override { Log("fishing " + std::to_string(v)); }
    void Pull() override { Log("pull"); }
    void StopPull() override { Log("stop pull"); }
    void ContainCatch() override { Log("contain"); }
    void PutCaughtFishIntoInventory() override
    {
        Log("keep fish");
        if (server) server->PutCaughtFishIntoInventory();
    }
    void ResetFishBox() override { Log("reset box"); }
    void EnableBaitList(bool on) override { baitListEnabled = on; }
    bool ThrowButtonHeld() const override { return throwHeld; }
    LONG SelectedBait() const override { return selectedBait; }
    LONG SkillFishingState() const override { return skillState; }
    void SetSkillFishingState(LONG s) override { skillState = s; }
    void SetFishingSwitches(bool on) override { Log(on ? "switches on" : "switches off"); }
    void PrepareToFish() override
    {
        Log("PrepareToFish");
        if (server) server->PrepareToFish();
    }
    bool CastFishingRod(const Vec3& cell, SHORT bait, SHORT last, FishingCastReply& reply) override
    {
        casts.push_back({cell, bait, last});
        if (server) return server->CastFishingRod(cell, bait, last, reply);
        if (replies.empty()) return false;
        reply = replies.front();
        if (replies.size() > 1) replies.pop_front();
        return true;
    }
    void UseSkill() override
    {
        Log("UseSkill");
        if (server) server->UseSkill();
    }
    void ShowErrorBox(const char* t) override { Log(std::string("error ") + t); }
    void Trace(const char* t) override { traces.emplace_back(t); }
    bool WorldToCell(const Vec3& p, LONG& x, LONG& y) const override
    {
        lastPoint = p;
        x = static_cast<LONG>(p.x / 32);
        y = static_cast<LONG>(-p.y / 32);
        return onMap;
    }
    float GroundHeight(float, float) const override { return ground; }
    void PlaySound(LONG id) override { sounds.push_back(id); }
    void PlayLoopingSound(LONG id) override { sounds.push_back(1000 + id); }
    void StopSound(LONG id) override { sounds.push_back(-id); }
    LONG LocalLevel() const override { return level; }
    bool DebugMode() const override { return debug; }
    DWORD Milliseconds() const override { return clock ? clock() : ms; }
    void AddEffect(CYBaseObject* e) override { effects.emplace_back(e); }
    void Log(const std::string& s) { calls.push_back(s); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }

    std::vector<std::string> calls, traces;
    std::vector<CastCall> casts;
    std::deque<FishingCastReply> replies;
    std::vector<LONG> sounds;
    std::vector<std::unique_ptr<CYBaseObject>> effects;
    mutable Vec3 lastPoint;
    bool onMap = true, throwHeld = false, baitListEnabled = false, debug = false;
    LONG selectedBait = 0, skillState = 0, level = 0;
    DWORD ms = 0;
    std::function<DWORD()> clock; // set: the clock is read from it in place of `ms`
    float ground = 5;
    // Set: the server's calls (prepare, cast, skill, keep) go on to it (the program's
    // host over a test's connection) after being recorded, and the casts answer its.
    IFishingHost* server = nullptr;
};
