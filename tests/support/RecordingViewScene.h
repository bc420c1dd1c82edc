// The one recording view scene of the tests and benchmarks: the 3D view the main
// window picks in and acts on. It installs itself as the view scene while it lives,
// records every command as a line in `log` (objects by the name the test gave them in
// `names`, "?" otherwise) and answers from public fields, neutral by default: nothing
// hit, nothing an item, nothing turns, nothing drawn, the character far away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/MainWindowPicking.h"

// Stands in for the 3D view so that picking, selecting and painting code can run with no renderer,
// its effects checked as plain text. Queries read a field the test has set and mostly leave no
// trace, while commands append to one shared list, so the order of calls across different methods
// can be compared. Object pointers serve only as map keys or for comparison and are never
// dereferenced here, so the address of any variable can play an object.
class RecordingViewScene : public IViewScene {
public:
    RecordingViewScene() { SetViewScene(this); }
    // Passes null instead of putting an earlier scene back, so two of these should not overlap in
    // one test.
    ~RecordingViewScene() override { SetViewScene(nullptr); }
    // The registered pointer is this object's own address; a copy would not be registered, yet its
    // destructor would still clear the registration.
    RecordingViewScene(const RecordingViewScene&) = delete;
    RecordingViewScene& operator=(const RecordingViewScene&) = delete;

    // ---- picking and acting ----
    Hit Pick(int, int, int mode) override
    {
        // The screen point is left out of the line, and the same hit is returned wherever the test
        // clicks.
        log.push_back("pick " + std::to_string(mode));
        return hit;
    }
    void Select(void* o) override { log.push_back("select " + Name(o)); }
    void Deselect(void* o) override { log.push_back("deselect " + Name(o)); }
    void Use(void* o) override { log.push_back("use " + Name(o)); }
    void WalkTo(const float p[3], bool run) override
    {
        // Only x is logged, cut toward zero: 12.9 gives "walk to 12" and -0.5 gives "walk to 0".
        log.push_back(std::string(run ? "run" : "walk") + " to " + std::to_string(static_cast<int>(p[0])));
    }
    void WalkToAvatar(void*, bool run) override { log.push_back(run ? "run to avatar" : "walk to avatar"); }
    void GoThenAct(void*, const float*, bool) override { log.push_back("go then act"); }
    void Interact(void*) override { log.push_back("interact"); }
    bool HoldingFishRod() override { return rod; }
    ItemCursor CursorOf(void*) override { return itemCursor; }

    // ---- what the selection, the turning and the painting ask ----
    bool IsKind(void* o, int kind) override
    {
        // An object may have several kinds; one without an entry has none, and looking it up adds
        // no entry.
        const auto found = kinds.find(o);
        if (found == kinds.end()) return false;
        for (int k : found->second)
            if (k == kind) return true;
        return false;
    }
    // The null check matters because localPlayer starts null, and a null object would otherwise
    // count as the player.
    bool IsLocalPlayer(void* o) override { return o && o == localPlayer; }
    bool RoomMaster() override { return master; }
    bool IsStaff(void*) override { return staff; }
    bool WorldBox(void*, OrientedBox& b) override
    {
        // With no box set, the caller's box is left untouched.
        if (!worldBox) return false;
        b = *worldBox;
        return true;
    }
    void ToggleLabel(void* o) override { log.push_back("label " + Name(o)); }
    bool CanTurn(void*) override { return turns; }
    int ItemId(void*) override { return itemId; }
    void RotateLeft(void*) override { log.push_back("rotate left"); }
    void RotateRight(void*) override { log.push_back("rotate right"); }
    bool PlaceObject(void* o) override
    {
        // Logged before the answer, so a refused placement shows up too.
        log.push_back("place " + Name(o));
        return placed;
    }
    void InvalidateBackground() override { log.push_back("background"); }
    int VisibleCorners(const OrientedBox&, int (&out)[8][2]) override
    {
        int n = 0;
        for (const auto& c : corners) {
            // The caller's array has eight rows, so a ninth corner is dropped and the count stays
            // at 8.
            if (n == 8) break;
            out[n][0] = c.first;
            out[n][1] = c.second;
            ++n;
        }
        return n;
    }
    // Calling an empty std::function throws, so an unset one answers false first.
    bool RayMeetsBox(int x, int y, const OrientedBox&) override { return rayMeetsBox && rayMeetsBox(x, y); }
    // Counted instead of logged, which keeps these resets out of expected command lists.
    void ResetIdleTimer() override { ++idleResets; }
    float DistanceToLocal(void*) override { return distance; }
    bool BackgroundPending() override { return pending; }
    void DrawGridBox(const OrientedBox& b, float cell, std::uint32_t colour) override
    {
        char text[64];
        // An origin x of 10.5, a cell of 20 and colour 0xFF00FF00 give "grid 10.5 20 FF00FF00".
        std::snprintf(text, sizeof text, "grid %g %g %08X", static_cast<double>(b.origin.x), static_cast<double>(cell),
                      colour);
        log.push_back(text);
    }
    void DrawOverlay(void* o) override { log.push_back("overlay " + Name(o)); }
    void DrawText(int x, int y, const std::string& t) override
    {
        log.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + t);
    }
    std::string NameOf(void* o) override { return Name(o); }
    void DrawPreviewAt(void* o, const float p[3]) override
    {
        log.push_back("preview " + Name(o) + " at " + std::to_string(static_cast<int>(p[0])));
    }
    bool HasGraphic(void*) override { return hasGraphic; }
    bool OpensInterior(void*) override { return opensInterior; }
    bool FishState(FishLines& f) override
    {
        if (!fish) return false;
        f = *fish;
        return true;
    }

    std::string Name(void* o) const
    {
        // Uses find because operator[] would insert an empty name and cannot be called in a const
        // method.
        const auto found = names.find(o);
        return found == names.end() ? "?" : found->second;
    }

    Hit hit;
    ItemCursor itemCursor;
    std::map<void*, std::string> names;
    std::map<void*, std::vector<int>> kinds;
    void* localPlayer = nullptr;
    bool rod = false, master = false, staff = false, turns = false, placed = false, pending = false;
    bool hasGraphic = false, opensInterior = false;
    std::optional<OrientedBox> worldBox;
    std::vector<std::pair<int, int>> corners; // the screen points VisibleCorners gives
    std::function<bool(int x, int y)> rayMeetsBox;
    std::optional<FishLines> fish;
    int itemId = 0, idleResets = 0;
    float distance = 1e9f;
    // Nothing here empties it, so a test that checks one step alone clears it first.
    std::vector<std::string> log;
};
