// A creature world for tests: flat ground at a set height, a player that can be put
// anywhere, a view that sees everything or nothing, a night switch, an hour, and a
// log of the ambient sound calls.
#pragma once

#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/CreatureWorld.h"

class FakeCreatureWorld : public ICreatureWorld {
public:
    FakeCreatureWorld() { SetCreatureWorld(this); }
    ~FakeCreatureWorld() override { SetCreatureWorld(nullptr); }
    FakeCreatureWorld(const FakeCreatureWorld&) = delete;
    FakeCreatureWorld& operator=(const FakeCreatureWorld&) = delete;

    float GroundHeight(float, float) const override { return ground; }
    LONG CellValue(float, float) const override { return cell; }
    bool IsOutdoor() const override { return outdoor; }
    bool IsNight() const override { return night; }
    LONG EnvironmentKeyIndex() const override { return hour % 12; }
    CYBaseObject* LocalPlayer() const override { return player; }
    bool LocalPlayerPosition(Vec3& out) const override
    {
        out = playerAt;
        return hasPlayer;
    }
    LONG PlaySoundLoop(LONG id, float volume) override
    {
        log.push_back("play " + std::to_string(id) + " " + std::to_string(volume));
        playing = true;
        return 77;
    }
    bool IsSoundPlaying(LONG handle) override { return playing && handle == 77; }
    void SetSoundVolume(LONG handle, float volume) override { log.push_back("volume " + std::to_string(handle) + " " + std::to_string(volume)); }
    void StopSound(LONG handle) override
    {
        log.push_back("stop " + std::to_string(handle));
        playing = false;
    }
    void DrawGlow(const Vec3&, float scale) override { log.push_back("glow " + std::to_string(scale)); }
    IObjectView* View() const override { return view; }

    float ground = 0;
    LONG cell = 0;
    bool outdoor = true;
    bool night = false;
    LONG hour = 12;
    CYBaseObject* player = nullptr;
    bool hasPlayer = true;
    Vec3 playerAt;
    bool playing = false;
    std::vector<std::string> log;
    IObjectView* view = nullptr;
};

// A fake clock over the context's frame times.
inline void SetFrameTimes(float previous, float now)
{
    CYGameContext* c = GetGameContext();
    c->prevDrawTime = previous;
    c->drawTime = now;
}
