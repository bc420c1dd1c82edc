// Reading the item template files with 4,000 templates, next to reading the same
// bytes into memory, so the parse and build cost shows as the difference.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/ItemObject.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "scene/ItemFiles.h"

namespace {

// Answers every lookup with a constant and loads no texture, model, icon or sound, so the timing
// stays with the template files themselves.
class NullResources : public IItemResources {
public:
    LONG FindOrAddTexture(const char*) override { return 1; }
    LONG LoadZMaterial(const char*, int) override { return 2; }
    LONG LoadZModelByPath(const char*, const char*) override { return 3; }
    FXIcon* LoadInterfaceIcon(const char*, bool) override { return nullptr; }
    LONG SoundIndexByName(const char*) override { return -1; }
    void LockTexturePrefix() override {}
    void UnlockTexturePrefix() override {}
};

// Text with a closing zero byte; an empty string still adds that one byte.
void Str(std::string& b, const std::string& s)
{
    b += s;
    b += '\0';
}
// Writes the low n bytes of v, lowest first: 300 in two bytes is 2C 01. n must not exceed 4, the
// width of v.
void Le(std::string& b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void F32(std::string& b, float f)
{
    // The float's bits are copied, not its value converted: 500 is 0x43FA0000 and is written as 00
    // 00 FA 43.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Le(b, u, 4);
}

// 2,000 dresses of two parts and 2,000 furniture records of two elements.
class Installation {
public:
    Installation()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-bench-items-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Item");
        platform::SetInstallationRoot(root);
        // Both files open with the same text, with no zero byte after it, since a string built
        // from a literal stops before its terminator.
        std::string dress = "yitem 1215bin", furniture = "yitem 1215bin";
        for (int i = 0; i < 2000; ++i) {
            const std::string n = std::to_string(i);
            dress += '\x05';
            dress += '\x06';
            Str(dress, "dress" + n);
            Str(dress, "dress" + n + ".gif");
            Le(dress, 100, 2);
            F32(dress, 500);
            Le(dress, 1, 2);
            Str(dress, "A dress of the benchmark.");
            // Appended as a character, this adds a real zero byte; an empty string literal here
            // would add nothing.
            dress += '\0';
            dress += static_cast<char>(i % 12);
            Le(dress, 2, 4);
            // Equals the number of parts the loop below writes, so the two have to change
            // together.
            dress += '\x02';
            for (const char* part : {"m_body", "m_arm"}) {
                Str(dress, part);
                // Three file names per part: for m_body, record 7, the last is m_body72.jpg.
                for (int s = 0; s < 3; ++s) Str(dress, std::string(part) + n + std::to_string(s) + ".jpg");
            }
            dress += '\0';
            furniture += '\x05';
            furniture += '\x0C';
            Str(furniture, "table" + n);
            Str(furniture, "table" + n + ".jpg");
            Le(furniture, 300, 2);
            F32(furniture, 900);
            Le(furniture, 1, 2);
            Str(furniture, "A table of the benchmark.");
            Str(furniture, "table" + n + ".z");
            furniture += '\x02';
            for (int e = 0; e < 2; ++e) {
                Str(furniture, "element" + std::to_string(e));
                // Matches the two wood entries written below for each element, as the byte before
                // the outer loop matches the two elements.
                furniture += '\x02';
                furniture += '\x01';
                for (int s = 0; s < 2; ++s) {
                    Str(furniture, "wood" + std::to_string(s));
                    furniture += '\0';
                    Le(furniture, static_cast<uint32_t>(s), 2);
                }
            }
            furniture += '\0';
            furniture += '\0';
        }
        dress += '\xFF';
        furniture += '\xFF';
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any benchmark reads it.
        std::ofstream(root / "Item" / "item_dress.yb", std::ios::binary) << dress;
        std::ofstream(root / "Item" / "item_furniture.yb", std::ios::binary) << furniture;
        // The opening text and the end byte with no record between them, so this file adds nothing
        // to the 2,000 + 2,000 templates the benchmark expects.
        std::ofstream(root / "Item" / "item.yb", std::ios::binary) << std::string("yitem 1215bin\xFF");
    }
    ~Installation()
    {
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

Installation& Install()
{
    static Installation install;
    return install;
}

// Gives each notice its default answer at once, so no message can hold up a run.
class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

void BM_LoadItemTables(benchmark::State& state)
{
    Install();
    QuietNotices quiet;
    platform::SetNoticeSink(&quiet);
    NullResources res;
    // The loader receives a bare pointer without a length, so the table has the full
    // kMaxItemTemplates entries. It is allocated once, outside the timing.
    std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    for (auto _ : state) {
        LONG count = LoadItemTables(res, table.data());
        if (count != 4000) state.SkipWithError("wrong count");
        // Freed in every round, so the measured time covers destroying the templates as well as
        // building them, and the next round does not pile up on this one.
        FreeItemTemplates(table.data(), count);
    }
    // The sink is a local object, so the global pointer is cleared before it goes out of scope.
    platform::SetNoticeSink(nullptr);
}
BENCHMARK(BM_LoadItemTables)->Unit(benchmark::kMillisecond);

void BM_ReadItemFileBytes(benchmark::State& state)
{
    const auto& root = Install().root;
    for (auto _ : state) {
        size_t total = 0;
        for (const char* f : {"item_dress.yb", "item_furniture.yb", "item.yb"}) {
            std::ifstream in(root / "Item" / f, std::ios::binary);
            // Copies through stream iterators, which cannot tell the length beforehand, so the
            // vector's regrowth is part of the baseline.
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadItemFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
