// Unpacking an MSZIP cabinet through the launcher's path (checked target, new file
// beside it, synced, renamed over) beside libmspack's plain extraction; and an
// update of 200 small files by the three workers beside one transfer handle
// fetching them in turn, from the update server script on loopback, on a quiet disk
// and after another program left 128 MB unwritten on it (the argument, in MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LauncherTestSupport.h"
#include "launcher/FileOps.h"
#include "platform/Cabinet.h"
#include "platform/Download.h"

namespace {

std::filesystem::path Scratch(const char* name)
{
    auto p = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

std::filesystem::path WriteBigCabinet(const std::filesystem::path& dir)
{
    std::vector<uint8_t> data(4u << 20);
    uint32_t x = 12345;
    for (size_t i = 0; i < data.size(); ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = static_cast<uint8_t>(i % 64 < 48 ? 'a' + (i / 64) % 26 : x >> 24); // partly compressible
    }
    const auto cab = sampledata::WriteCabinet({{"big.bin", data}}, {sampledata::CabCompression::Mszip, false});
    const auto path = dir / "big.cab";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(cab.data()), static_cast<std::streamsize>(cab.size()));
    return path;
}

void BM_UnpackOurPath(benchmark::State& state)
{
    const auto dir = Scratch("rhm-bench-unpack");
    const auto cab = WriteBigCabinet(dir);
    std::filesystem::create_directories(dir / "install");
    CHeadlessUpdateView view;
    UpdateSettings s;
    s.root = dir / "install";
    CAutoUpdateDlg dlg(view, s);
    for (auto _ : state) {
        CUpdateResult r;
        dlg.UnpackCabinet(cab, "big.bin", static_cast<DWORD>(4 << 20), false, r);
        if (r.code != kUpdateSuccess) state.SkipWithError("unpack failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 << 20));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnpackOurPath)->Unit(benchmark::kMillisecond);

void BM_UnpackPlainLibrary(benchmark::State& state)
{
    const auto dir = Scratch("rhm-bench-plain");
    const auto cab = WriteBigCabinet(dir);
    for (auto _ : state) {
        std::filesystem::remove(dir / "big.bin");
        if (!platform::ExtractCabinetPlain(cab, dir)) state.SkipWithError("unpack failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 << 20));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnpackPlainLibrary)->Unit(benchmark::kMillisecond);

constexpr int kFiles = 200;

struct SmallFilesServer {
    SmallFilesServer() : dir(Scratch("rhm-bench-server")), builder(dir / "srv")
    {
        for (int i = 0; i < kFiles; ++i)
            builder.Offer("Data\\f" + std::to_string(i) + ".txt", std::string(2000, 'a' + i % 26));
        builder.Finish();
        process = std::make_unique<UpdateServerProcess>(builder.Dir());
    }
    ~SmallFilesServer()
    {
        process.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    ServerBuilder builder;
    std::unique_ptr<UpdateServerProcess> process;
};

// Another program's writes left in the page cache, not yet on the disk: what a sync of
// the whole file system would wait for.
void LeaveForeignWrites(const std::filesystem::path& dir, std::int64_t megabytes)
{
    if (megabytes <= 0) return;
    const std::vector<char> block(1u << 20, 'f');
    std::ofstream out(dir / "foreign.bin", std::ios::binary | std::ios::trunc);
    for (std::int64_t i = 0; i < megabytes; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void BM_UpdateThreeWorkers(benchmark::State& state)
{
    SmallFilesServer server;
    SetUpdateBaseAddress(server.process->Url());
    for (auto _ : state) {
        state.PauseTiming();
        LeaveForeignWrites(server.dir, state.range(0));
        const auto install = server.dir / "install";
        std::filesystem::remove_all(install);
        std::filesystem::create_directories(install);
        std::ofstream(install / "ver.pat", std::ios::binary).write("\x07\0\0\0", 4);
        CHeadlessUpdateView view;
        UpdateSettings s;
        s.root = install;
        s.updateKeyHex = server.builder.signer.PublicKeyHex();
        CAutoUpdateDlg dlg(view, s);
        state.ResumeTiming();
        const auto r = dlg.RunUpdate();
        if (r->code != kUpdateSuccess || dlg.FilesDone() != kFiles) state.SkipWithError("update failed");
    }
    RemoveDownloadTempFolder();
}
BENCHMARK(BM_UpdateThreeWorkers)->Arg(0)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneHandleInTurn(benchmark::State& state)
{
    SmallFilesServer server;
    const auto file = server.dir / "one.tmp";
    for (auto _ : state) {
        state.PauseTiming();
        LeaveForeignWrites(server.dir, state.range(0));
        state.ResumeTiming();
        platform::HttpDownloader http(platform::kStandardDownloadPace);
        for (int i = 0; i < kFiles; ++i) {
            const auto out = http.Fetch(server.process->Url() + "/Data\\f" + std::to_string(i) + ".txt", file, {});
            if (out.status != platform::DownloadStatus::Ok) state.SkipWithError("download failed");
        }
    }
}
BENCHMARK(BM_OneHandleInTurn)->Arg(0)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);

// A signed list of many entries, read to its end (the run is cancelled at its last
// entry, before any file is fetched): its time should grow as its entries do, well
// under two seconds for the 200,000 the largest list allowed holds.
void BM_ReadLargeList(benchmark::State& state)
{
    const auto entries = static_cast<size_t>(state.range(0));
    const auto dir = Scratch("rhm-bench-list");
    ServerBuilder builder(dir / "srv");
    for (size_t i = 0; i < entries; ++i) builder.ListOnly("Data\\Sub\\file" + std::to_string(i) + ".bin", 100);
    builder.Finish(sampledata::kSampleListVersion, false);
    UpdateServerProcess process(builder.Dir());
    SetUpdateBaseAddress(process.Url());
    for (auto _ : state) {
        state.PauseTiming();
        const auto install = dir / "install";
        std::filesystem::remove_all(install);
        std::filesystem::create_directories(install / "Data");
        std::ofstream(install / "ver.pat", std::ios::binary).write("\x07\0\0\0", 4);
        CHeadlessUpdateView view;
        UpdateSettings s;
        s.root = install;
        s.updateKeyHex = builder.signer.PublicKeyHex();
        CAutoUpdateDlg dlg(view, s);
        size_t read = 0;
        dlg.SetEntryObserver([&](const CUpdateFileEntry&) {
            if (++read == entries) dlg.OnCancel();
        });
        state.ResumeTiming();
        const auto r = dlg.RunUpdate();
        if (read != entries) state.SkipWithError("the list was not read to its end");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries));
    RemoveDownloadTempFolder();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadLargeList)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
