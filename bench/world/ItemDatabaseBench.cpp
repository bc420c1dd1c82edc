// Reading an item database of 10,000 records, next to reading the same bytes into
// memory (the file read alone), so the parse cost shows as the difference.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/PathResolver.h"
#include "world/ItemDatabase.h"

namespace {

// A temporary installation holding item\item_pd.des with 10,000 furniture records.
class Installation {
public:
    Installation()
    {
        // Named by process id, so runs side by side keep separate files.
        root = std::filesystem::temp_directory_path() / ("rhm-bench-itemdb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "item");
        platform::SetInstallationRoot(root);
        std::vector<ItemDbEntry> entries(ItemDatabase.kCapacity);
        for (int i = 0; i < ItemDatabase.kCapacity; ++i) {
            ItemDbEntry& e = entries[static_cast<size_t>(i)];
            // The low 18 bits of the base are zero, so the OR acts as an addition and each record
            // gets its own id: i = 5 gives 0xC0005.
            e.itemId = 0xC0000 | i;
            e.kind = 12;
            e.durability = 10;
            e.price = 100 + i;
            e.name = "Furniture item " + std::to_string(i);
            e.icon = "icon_" + std::to_string(i);
            e.properties = FurnitureDbProperties({{100, 200}, {300}});
        }
        // Takes no path, so the installation root has to be set before this call.
        WriteItemDatabase(entries);
        path = root / "item" / "item_pd.des";
    }
    ~Installation()
    {
        platform::SetInstallationRoot({});
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root, path;
};

Installation& Install()
{
    static Installation install;
    return install;
}

void BM_ReadItemDatabase(benchmark::State& state)
{
    Install();
    for (auto _ : state) {
        // Fills the global ItemDatabase again in every round; its count is then used so that the
        // work has a visible result.
        ReadItemDatabase();
        benchmark::DoNotOptimize(ItemDatabase.Count());
    }
    state.counters["records"] = ItemDatabase.Count();
}
BENCHMARK(BM_ReadItemDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytesIntoMemory(benchmark::State& state)
{
    // Going through Install() makes the file exist even when this benchmark is run alone.
    const std::filesystem::path path = Install().path;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // The size query and the zero-filled allocation are inside the timed loop, so they count
        // towards the baseline.
        std::vector<char> bytes(std::filesystem::file_size(path));
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_ReadSameBytesIntoMemory)->Unit(benchmark::kMillisecond);

} // namespace
