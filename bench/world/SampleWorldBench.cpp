// The sample installation's world as the user meets it, on one core:
// - a world change as the user waits for it, from the move to the first frame (the
//   world's files read, its scenery made, the frame drawn), to world 0 and to room
//   10001, with the files already in the disk cache; next to reading the same
//   worlds' files' bytes;
// - the whole frame of world 0 by day from the plaza with 100 furniture, 50 avatars
//   (one sample character drawn at fifty places) and the main window's bar, with the background kept
//   and with it redrawn (as a moving camera does), next to the buffer copy and swap
//   alone; the same frame's triangles, recorded from the renderer calls, replayed
//   through Mesa (SampleWorldMesa.cpp).
#include <benchmark/benchmark.h>
#include <tarvofl/flTesting.h>
#include <tarvofl/tarvofl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameView.h"
#include "NeutralItemBoxGame.h"
#include "RecordingFurnitureHost.h"
#include "RecordingMainWindowGame.h"
#include "RecordingPlaceScene.h"
#include "RecordingSoundOptions.h"
#include "RecordingWorldHost.h"
#include "SampleInstall.h"
#include "app/FrameChange.h"
#include "app/GameContext.h"
#include "app/Strings.h"
#include "objects/BaseObject.h"
#include "objects/ItemObject.h"
#include "platform/ByteText.h"
#include "platform/PathResolver.h"
#include "platform/video/Display.h"
#include "scene/FrameHooks.h"
#include "scene/ItemFiles.h"
#include "scene/World.h"
#include "scene/WorldCreatures.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXObject.h"
#include "tarvofox/ToolkitBridge.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/WorldPreload.h"

namespace {

class Installation {
public:
    Installation()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-bench-change-" + std::to_string(::getpid()));
        std::string error;
        sampledata::WriteInstallation(root, sampledata::Options{}, &error);
        platform::SetInstallationRoot(root);
        StartGameView(presenter);
        flSetInstallRoot(root.c_str());
        fxsetwarningsink([](const char*) {});
        LoadLanguageStrings();
        SetPlaceScene(&placeScene); // the item files' sound objects look up their sounds
        SetSoundOptions(&sound);    // silent: the frames are what is measured
        rv = CreateRenderView();
        PreloadWorldResources();
        LoadItemTablesIntoIndex(*rv);
        terrainCulling = 1;
        flEnable(GL_FOG);
        // The program's hooks over the world; the bar over the frame is drawn by the
        // frames below themselves.
        SetSceneHooks(&sceneHooks);
        world = std::make_unique<CYWorld>(host);
        SetCreatureWorld(&creatures);
        GetGameContext()->now = COleDateTime(2026, 12, 14, 7, 0, 0);
    }
    ~Installation()
    {
        world.reset();
        SetSceneHooks(nullptr);
        SetCreatureWorld(nullptr);
        SetSoundOptions(nullptr);
        SetPlaceScene(nullptr);
        DestroyRenderView();
        flSetInstallRoot(nullptr);
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The files a world's change reads: the world list, its object file, and for an
    // outdoor world its folder (scenery, lighting keys, ground maps).
    std::vector<std::filesystem::path> FilesOf(int number) const
    {
        std::vector<std::filesystem::path> files{root / "World_Common" / "world.lst",
                                                 root / "World_Common" / ("world" + std::to_string(number) + ".yb")};
        // Installation names are case-insensitive: the folder may be "world0".
        const std::string folder = "world" + std::to_string(number);
        std::error_code ec;
        for (const auto& top : std::filesystem::directory_iterator(root, ec)) {
            const std::string name = platform::AsciiLowered(top.path().filename().string());
            if (name != folder || !top.is_directory()) continue;
            for (const auto& e : std::filesystem::recursive_directory_iterator(top.path(), ec))
                if (e.is_regular_file()) files.push_back(e.path());
        }
        return files;
    }

    platform::video::HeadlessPresenter presenter;
    std::filesystem::path root;
    CRenderView* rv = nullptr;
    RecordingWorldHost host;
    // Installs itself: a portal's template takes its user's name from it, and the
    // world's lamps their lights.
    furniture_test::RecordingFurnitureHost furniture;
    RecordingPlaceScene placeScene;
    RecordingSoundOptions sound;
    CGameFrameHooks sceneHooks{[] {}, [] { return false; }};
    std::unique_ptr<CYWorld> world;
    CWorldCreatures creatures;
};

Installation& The()
{
    static Installation installation;
    return installation;
}

// Set by every world change the benchmarks make: the plaza is set up again after one.
bool g_plazaLeft = true;

// The change into the world and its first frame; the change away from it before
// each round is not timed.
void ChangeAndDraw(benchmark::State& state, DWORD number, Vec3 eye, Vec3 at)
{
    Installation& i = The();
    g_plazaLeft = true;
    Matrix4x4 view;
    MatrixLookAt(view, eye, at, Vec3{0, 0, 1});
    for (auto _ : state) {
        state.PauseTiming();
        i.world->entryPortalId = 0;
        i.world->ChangeWorld(number == 0 ? 10001 : 0, 0);
        state.ResumeTiming();
        i.world->entryPortalId = 0;
        i.world->ChangeWorld(number, 0);
        i.rv->SetMatrix(1, view);
        for (int k = 0; k < 12; ++k) cameraTransform.m[k] = view.m[k];
        InvalidateBackground();
        MarkFrameChanged();
        PresentFrame();
    }
}

void BM_ChangeToWorld0(benchmark::State& state) { ChangeAndDraw(state, 0, {3960, -3960, 170}, {4100, -4100, 90}); }
void BM_ChangeToRoom10001(benchmark::State& state) { ChangeAndDraw(state, 10001, {150, -150, 60}, {256, -256, 10}); }

void ReadBytes(benchmark::State& state, int number)
{
    const std::vector<std::filesystem::path> files = The().FilesOf(number);
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            total += bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetLabel(std::to_string(files.size()) + " files, " + std::to_string(total) + " bytes");
}

void BM_ReadWorld0Files(benchmark::State& state) { ReadBytes(state, 0); }
void BM_ReadRoom10001Files(benchmark::State& state) { ReadBytes(state, 10001); }

// World 0 with its furniture and avatars, the camera on the plaza.
class BusyPlaza {
public:
    BusyPlaza() : character("M1_CHARACTER")
    {
        Installation& i = The();
        Enter();
        {
            TexturePrefixScope scope("M1_CHARACTER\\");
            loaded = character.LoadBoneFile("M1_CHARACTER", *i.rv);
        }
        if (loaded) {
            auto* model = static_cast<CYModelNode*>(character.graphic);
            animator.Init(&character, model, model->boneCount, kAnimationSlotCount);
            LoadCharacterAnimations(animator, "M1_CHARACTER");
        }
        MatrixLookAt(view, Vec3{3960, -3960, 170}, Vec3{4100, -4100, 90}, Vec3{0, 0, 1});
        // The main window over the world, with its bar shown, as the client has it.
        UseTarvoflForToolkit();
        app = std::make_unique<FXApp>("", "Default");
        app->setScreenSize(800, 600);
        UseRendererInterfacePictures();
        SetItemBoxGame(&itemGame);
        window = new FXTarvoMainWindow(app.get());
        app->create();
        window->show();
        app->flush();
    }
    // Back to world 0 with its furniture when a world change ran meanwhile (the room
    // benchmark leaves the world in the room): the plaza's frames and its recorded
    // triangles are always of the plaza.
    void Enter()
    {
        Installation& i = The();
        if (!g_plazaLeft) return;
        g_plazaLeft = false;
        i.world->entryPortalId = 0;
        i.world->ChangeWorld(0, 0);
        const char* kinds[] = {"sofa", "table", "chair", "rug", "stand_lamp"};
        for (int n = 0; n < 100; ++n) {
            const LONG id = FindItemIdByName(kinds[n % 5]);
            // Real-size pieces (a sofa is two metres long) stand 2.5 m apart, as a furnished
            // plaza would have them; closer, they overlap and the camera sits inside them.
            const float x = 4020.0f + 250.0f * static_cast<float>(n % 10),
                        y = -4020.0f - 250.0f * static_cast<float>(n / 10);
            if (id)
                i.world->AddObject(id, x, y, 80, 0.3f * static_cast<float>(n), 9000 + static_cast<DWORD>(n), "bench");
        }
    }

    ~BusyPlaza()
    {
        DeleteAllMessageBoxes();
        delete window;
        app.reset();
        SetItemBoxGame(nullptr);
        ResetMessageBoxPictures();
    }

    // withBar false leaves the toolkit out: its beginner tip is drawn by lot.
    void Frame(bool redrawBackground, bool withBar = true)
    {
        Installation& i = The();
        i.rv->SetMatrix(0, Matrix4x4::Identity());
        i.rv->SetMatrix(1, view);
        for (int k = 0; k < 12; ++k) cameraTransform.m[k] = view.m[k];
        if (redrawBackground) InvalidateBackground();
        // As after a game pass: the frame is made, not kept.
        MarkFrameChanged();
        PresentFrame();
        if (loaded) {
            for (int n = 0; n < 50; ++n) {
                Matrix4x4 place = Matrix4x4::Identity();
                // A metre apart, among the furniture.
                place.at(0, 3) = 4100.0f + 100.0f * static_cast<float>(n % 10);
                place.at(1, 3) = -4100.0f - 100.0f * static_cast<float>(n / 10);
                place.at(2, 3) = 80.0f;
                i.rv->SetMatrix(0, place);
                character.graphic->Render(*i.rv);
            }
            i.rv->SetMatrix(0, Matrix4x4::Identity());
        }
        if (withBar) FlushToolkitAndOverlay(app.get(), 0);
        flSwapBuffer(nullptr);
    }

    CYObject character;
    CYAnimator animator;
    NeutralItemBoxGame itemGame;
    RecordingMainWindowGame mainGame;
    std::unique_ptr<FXApp> app;
    FXTarvoMainWindow* window = nullptr;
    Matrix4x4 view;
    bool loaded = false;
};

BusyPlaza& Plaza()
{
    static BusyPlaza plaza;
    plaza.Enter();
    return plaza;
}

void BM_WholeFrameWorld0(benchmark::State& state)
{
    BusyPlaza& p = Plaza();
    p.Frame(true);
    for (auto _ : state) p.Frame(false);
    state.SetLabel(p.loaded ? "100 furniture, 50 avatars, the bar"
                            : "100 furniture, the bar, no avatars (the character did not load)");
}

// Digests of what the world's frame ends with: the presented pixels, the frame's depth,
// the kept background and its depth. Two builds that draw the same frame print the same
// label, so a faster path that changed a pixel or a depth shows here.
std::string FrameDigests()
{
    constexpr std::size_t kCells = 800 * 600;
    auto digest = [](const unsigned short* p) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < kCells; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
        char text[24];
        std::snprintf(text, sizeof text, " %016llx", static_cast<unsigned long long>(h));
        return std::string(text);
    };
    return "digests" + digest(tarvofl::testing::DisplayPixels()) + digest(tarvofl::testing::PrimaryDepth()) +
           digest(tarvofl::testing::BackColour()) + digest(tarvofl::testing::BackDepth());
}

void BM_WholeFrameWorld0NewBackground(benchmark::State& state)
{
    BusyPlaza& p = Plaza();
    for (auto _ : state) p.Frame(true);
    tarvofl::testing::SetFrameCounter(0);
    p.Frame(true, false);
    state.SetLabel(FrameDigests());
}

void BM_CopyAndSwapOnly(benchmark::State& state)
{
    Plaza();
    for (auto _ : state) {
        flCopyBackToPrimary();
        flSwapBuffer(nullptr);
    }
}

} // namespace

const tarvofl::testing::RecordedFrame& PlazaFrameTriangles()
{
    static tarvofl::testing::RecordedFrame frame;
    static bool recorded = false;
    if (!recorded) {
        recorded = true;
        BusyPlaza& p = Plaza();
        tarvofl::testing::RecordTriangles(&frame);
        p.Frame(true);
        tarvofl::testing::RecordTriangles(nullptr);
    }
    return frame;
}

bool PlazaAvatarsLoaded() { return Plaza().loaded; }

void RegisterSampleWorldBenchmarks()
{
    benchmark::RegisterBenchmark("BM_WholeFrameWorld0", BM_WholeFrameWorld0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WholeFrameWorld0NewBackground", BM_WholeFrameWorld0NewBackground)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CopyAndSwapOnly", BM_CopyAndSwapOnly)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ChangeToWorld0", BM_ChangeToWorld0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadWorld0Files", BM_ReadWorld0Files)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChangeToRoom10001", BM_ChangeToRoom10001)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadRoom10001Files", BM_ReadRoom10001Files)->Unit(benchmark::kMillisecond);
}
