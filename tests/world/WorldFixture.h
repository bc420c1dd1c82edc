// A scene over a hand-written world list (Town 0, Hill 1, Cottage 10001) with a few
// item templates, a recording host and recorded warnings and notices.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "TempInstall.h"
#include "WorldTestSupport.h"
#include "platform/Trace.h"
#include "radedoziraze/KWException.h"
#include "scene/Block.h"
#include "scene/FrameHooks.h"
#include "scene/World.h"
#include "tarvofox/FXObject.h"
#include "world/Frame.h"

namespace worldtest {

// Gives each test a fresh CYWorld over a temporary installation and gathers what the program
// reports while it runs. The lambdas installed as sinks capture nothing, so they reach these
// function-local lists instead of fixture members. The lists outlive a single test, which is why
// SetUp empties them before it installs the sinks. TearDown destroys the world first and only then
// takes away the hooks, the cached blocks and the sinks.
inline std::vector<std::string>& Warnings()
{
    static std::vector<std::string> w;
    return w;
}
inline std::vector<std::string>& Traces()
{
    static std::vector<std::string> t;
    return t;
}

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Warnings().clear();
        m_oldWarning = gKWProcessWarning;
        gKWProcessWarning = [](const char* text) { Warnings().emplace_back(text); };
        Traces().clear();
        fxsetwarningsink([](const char* line) { Traces().emplace_back(line); });
        platform::SetTraceSink([](const char* line) { Traces().emplace_back(line); });
        install.Write("World_Common/world.lst",
                      WorldListBytes({{"Town", 0, 64, 32}, {"Hill", 1, 16, 16}, {"Cottage", 10001, 8, 8}}));
        scenery = templates.Add(new CYZMeshItemObject("Rock"), 1);
        portal = templates.Add(new CYPortalItemObject("Gate", -1, nullptr), 2);
        stand = templates.Add(new CYStandFurnitureItemObject("Lamp", -1, 0), 3);
        // The program's scene hooks over the world, without a main window over its frame.
        SetSceneHooks(&sceneHooks);
        // world.lst has to be written by now: the tests find all three worlds counted before any
        // ChangeWorld.
        world = std::make_unique<CYWorld>(host);
        // Cleared after construction, so that a 1 seen later comes from what the test itself did.
        backgroundInvalid = 0;
    }
    void TearDown() override
    {
        // The world goes while its hooks and the warning sink are still installed; the block cache
        // is global and needs its own release.
        world.reset();
        SetSceneHooks(nullptr);
        ReleaseAllBlocks();
        gKWProcessWarning = m_oldWarning;
        fxsetwarningsink(nullptr);
        platform::SetTraceSink(nullptr);
    }

    CYItemObject* Clone(const CYItemObject* t) { return CloneItemById(t->id); }

    TempInstall install;
    RecordingNotices notices;
    TemplateTable templates;
    RecordingWorldHost host;
    CGameFrameHooks sceneHooks{[] {}, [] { return false; }};
    CYItemObject* scenery = nullptr;
    CYItemObject* portal = nullptr;
    CYItemObject* stand = nullptr;
    std::unique_ptr<CYWorld> world;
    KWWarningProc m_oldWarning = nullptr;
};

} // namespace worldtest
