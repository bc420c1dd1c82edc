// The sample installation's scene ready to draw through the two-layer frame: item
// tables in the game context, a world on a recording host with the client's own
// creature world over it, the camera placed by eye and target, and the game clock set
// by hand.
#pragma once

#include <memory>
#include <string>

#include "LoadedItemTables.h"
#include "RenderFixture.h"
#include "SampleInstall.h"
#include "WorldTestSupport.h"
#include "app/Strings.h"
#include "objects/Camera.h"
#include "objects/ItemObject.h"
#include "objects/TreeTable.h"
#include "scene/Block.h"
#include "scene/FrameHooks.h"
#include "scene/ItemFiles.h"
#include "scene/World.h"
#include "scene/WorldCreatures.h"
#include "tarvofox/FXObject.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/WorldPreload.h"

namespace wtest {

// The client's creature world with the player standing where the start warp puts it;
// the flocks live on the grass east of the plaza.
class PlayerAtStart : public CWorldCreatures {
public:
    bool LocalPlayerPosition(Vec3& out) const override
    {
        out = {4096, -3750, 80}; // Town Square's plaza
        return true;
    }
};

class SampleWorldFrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), sampledata::Options{}, &error)) << error;
        fxsetwarningsink([](const char*) {});
        LoadLanguageStrings();
        nextArtifactModel = nextLampModel = nextGrassTexture = nextTileTexture = nextAlphaTexture = 0;
        ClearTextureNameIndex();
        PreloadWorldResources();
        g_itemNumbering = {}; // the item ids of a program's first load
        LoadItemTablesIntoIndex(*rv);
        LoadTreeTable();                      // as the item effects' loading does: the trees' sizes and leaves
        LoadInterfaceIcon("snow_tile", true); // as the main window does: the snow lying on things
        SetTreeSeason(10);                    // summer
        ResetTerrainMaps();
        terrainCulling = 1;
        softFocusBackground = 0;
        overlayOff = 0;
        frameCount = lastInvalidationFrame = 0;
        flEnable(GL_FOG); // as the renderer set-up leaves it for a world
        // The program's scene hooks over the world, without a main window over its frame.
        SetSceneHooks(&sceneHooks);
        world = std::make_unique<CYWorld>(host);
        SetCreatureWorld(&worldCreatures);
    }
    void TearDown() override
    {
        world.reset();
        SetSceneHooks(nullptr);
        SetCreatureWorld(nullptr);
        ReleaseAllBlocks();
        FreeLoadedItemTables();
        ReleaseInterfaceIcons();
        ResetInterfaceIcons();
        fxsetwarningsink(nullptr);
        RenderTest::TearDown();
    }
    // The scene camera looks from eye at a point (the renderer's view, the published
    // eye and heading); the terrain pipeline takes the same view.
    void Camera(Vec3 eye, Vec3 at)
    {
        rv->SetMatrix(0, Matrix4x4::Identity()); // objects are placed in world space
        CYCamera camera(eye, at, Vec3{0, 0, 1});
        camera.ApplyView();
        camera.PublishView(); // also invalidates the background
        for (int i = 0; i < 12; ++i) cameraTransform.m[i] = g_publishedView.view.m[i];
    }
    void At(int hour, int minute) { GetGameContext()->now = COleDateTime(2026, 12, 14, hour, minute, 0); }
    // Read without handing the buffer out (see RenderTest::Frame).
    static rhmtest::RgbImage Primary()
    {
        return rhmtest::FromRgb565(tarvofl::testing::DisplayPixels(), 800, 0, 0, 800, 600);
    }

    RecordingWorldHost host;
    CGameFrameHooks sceneHooks{[] {}, [] { return false; }};
    std::unique_ptr<CYWorld> world;
    CWorldCreatures worldCreatures;
};

} // namespace wtest
