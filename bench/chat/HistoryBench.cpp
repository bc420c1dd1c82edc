// Filling the history list: the newest rows read one by one by number, each read
// walking the index from its start, next to one sequential read of both files.
// 200 rows stand for a full list (3200 pixels of one-line rows of 16 pixels).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/MemoBox.h"

namespace {

constexpr int kListRows = 200;

class StoreFixture {
public:
    explicit StoreFixture(int records)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("rhm-bench-chat-" + std::to_string(::getpid()) + "-" + std::to_string(records));
        std::filesystem::create_directories(folder);
        box.OpenIn(folder, chat::kChatHistoryName);
        const std::string text(40, 'x');
        for (int i = 0; i < records; ++i) {
            box.Append(chat::UMemo(i % 3 ? "Amy" : "Bobby", std::nullopt, 1100000000 + i,
                                   i % 7 ? std::nullopt : std::optional<std::string>(chat::kPartyTag), text));
        }
    }
    ~StoreFixture()
    {
        box.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    chat::UMemoBox box;
};

void BM_FillListByRecordNumber(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    StoreFixture store(records);
    for (auto _ : state) {
        size_t bytes = 0;
        for (int n = records; n > records - kListRows && n > 0; --n) {
            const auto memo = store.box.GetRecord(n);
            if (memo && memo->text) bytes += memo->text->size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_SequentialReadOfBothFiles(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    StoreFixture store(records);
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& path : {store.box.IndexPath(), store.box.DataPath()}) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) continue;
            for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) bytes += got;
            std::fclose(file);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(BM_FillListByRecordNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadOfBothFiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
