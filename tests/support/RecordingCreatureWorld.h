// The one recording fake of the creatures' world: flat ground at a set height, a
// player that can be put anywhere, avatars, an object tree and quadtree cells the test
// fills, a trace that hits a set object, a night switch, an hour, a view that sees
// everything or nothing, and a log of the ambient sound and glow calls. It installs
// itself for its life.
#pragma once

#include <string>
#include <vector>

#include "creatures/CreatureWorld.h"

class RecordingCreatureWorld : public ICreatureWorld {
public:
    RecordingCreatureWorld() { SetCreatureWorld(this); }
    ~RecordingCreatureWorld() override { SetCreatureWorld(nullptr); }
    RecordingCreatureWorld(const RecordingCreatureWorld&) = delete;
    RecordingCreatureWorld& operator=(const RecordingCreatureWorld&) = delete;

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
    void ForEachAvatar(const std::function<bool(CYBaseObject&)>& visit) const override
    {
        for (CYBaseObject* a : avatars)
            if (!visit(*a)) return;
    }
    CYBaseObject* ObjectTreeRoot() const override { return root; }
    int QuadtreeCellCount() const override { return static_cast<int>(cells.size()); }
    CYBaseObject* QuadtreeCell(int i) const override { return cells[static_cast<size_t>(i)]; }
    // Counted; a set `hit` is met a quarter of the way along.
    void TraceTest(TraceQuery& trace) override
    {
        ++traces;
        if (hit) {
            trace.hitObject = hit;
            trace.nearest = 0.25f;
        }
    }
    LONG PlaySoundLoop(LONG id, float volume) override
    {
        log.push_back("play " + std::to_string(id) + " " + std::to_string(volume));
        playing = true;
        return 77;
    }
    bool IsSoundPlaying(LONG handle) override { return playing && handle == 77; }
    void SetSoundVolume(LONG handle, float volume) override
    {
        log.push_back("volume " + std::to_string(handle) + " " + std::to_string(volume));
    }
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
    std::vector<CYBaseObject*> avatars;
    CYBaseObject* root = nullptr;
    std::vector<CYBaseObject*> cells;
    CYBaseObject* hit = nullptr;
    int traces = 0;
    bool playing = false;
    std::vector<std::string> log;
    IObjectView* view = nullptr;
};
