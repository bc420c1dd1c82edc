// A world change on the sample installation as the user waits for it, from the move
// to the first frame (the world's files read, its scenery made, the frame drawn),
// to world 0 and to room 10001, with the files already in the disk cache; next to
// reading the same worlds' files' bytes.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SampleInstall.h"
#include "app/GameContext.h"
#include "app/Strings.h"
#include "platform/PathResolver.h"
#include "platform/video/Display.h"
#include "tarvofox/FXObject.h"
#include "world/Frame.h"
#include "world/ItemFiles.h"
#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/World.h"

namespace {

class Installation {
public:
    Installation()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-bench-change-" + std::to_string(::getpid()));
        std::string error;
        sampledata::WriteInstallation(root, sampledata::Options{}, &error);
        platform::SetInstallationRoot(root);
        flInit(&presenter, nullptr);
        flEnable(GL_CULL_FACE);
        flEnable(GL_DEPTH_TEST);
        flViewport(0, 0, 800, 600);
        fluPerspective(45, 1.3333334f, -20, -3000);
        flRenderPrimary();
        flSetInstallRoot(root.c_str());
        fxsetwarningsink([](const char*) {});
        LoadLanguageStrings();
        rv = CreateRenderView();
        PreloadWorldResources();
        LoadItemTablesIntoContext(*rv);
        terrainCulling = 1;
        flEnable(GL_FOG);
        world = std::make_unique<CYWorld>(&host);
        GetGameContext()->now = COleDateTime(2026, 12, 14, 7, 0, 0);
    }
    ~Installation()
    {
        world.reset();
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
            std::string name = top.path().filename().string();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name != folder || !top.is_directory()) continue;
            for (const auto& e : std::filesystem::recursive_directory_iterator(top.path(), ec))
                if (e.is_regular_file()) files.push_back(e.path());
        }
        return files;
    }

    platform::video::HeadlessPresenter presenter;
    std::filesystem::path root;
    CRenderView* rv = nullptr;
    IWorldHost host;
    std::unique_ptr<CYWorld> world;
};

Installation& The()
{
    static Installation installation;
    return installation;
}

// The change into the world and its first frame; the change away from it before
// each round is not timed.
void ChangeAndDraw(benchmark::State& state, DWORD number, Vec3 eye, Vec3 at)
{
    Installation& i = The();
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

} // namespace

BENCHMARK(BM_ChangeToWorld0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorld0Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeToRoom10001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRoom10001Files)->Unit(benchmark::kMillisecond);
