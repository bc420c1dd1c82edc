// Showing the chat history dialog: the newest rows read from the store in runs (a
// walk of the index each) until the rows fill 3200 pixels; next to one sequential
// read of both files. The bare fill of 200 rows read one by one by number, each read
// walking the index from its start, is kept beside it as the cost a run saves.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStart.h"
#include "HistoryBenchSupport.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"

namespace {

constexpr int kListRows = 200;

// A store of `records` lines of 40 bytes from two senders, some of them party lines.
class StoreFixture : public historybench::StoreFolder {
public:
    explicit StoreFixture(int records) : StoreFolder("chat-" + std::to_string(records))
    {
        const std::string text(40, 'x');
        for (int i = 0; i < records; ++i) {
            box.Append(chat::UMemo(i % 3 ? "Amy" : "Bobby", std::nullopt, 1100000000 + i,
                                   i % 7 ? std::nullopt : std::optional<std::string>(chat::kPartyTag), text));
        }
    }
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

// One showing of a dialog that is hidden again after it: the rows of the showing
// are read from the store each time, as after every hide.
void BM_ShowHistoryDialog(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    StoreFixture store(0);
    FXApp app("", "Default");
    FXFont font(&app, "bench", 12);
    historybench::Host host;
    auto* dialog = new FXChattingHistoryDialog(&app, FXDialogSkin{}, FXChattingHistoryPictures{}, store.box, host);
    dialog->getList()->setFont(&font);
    const std::string text(40, 'x');
    for (int i = 0; i < records; ++i) {
        dialog->AddRecord(chat::UMemo(i % 3 ? "Amy" : "Bobby", std::nullopt, 1100000000 + i,
                                      i % 7 ? std::nullopt : std::optional<std::string>(chat::kPartyTag), text));
    }
    app.create();
    int rows = 0;
    for (auto _ : state) {
        dialog->show();
        rows = dialog->getList()->getNumItems();
        dialog->hide();
    }
    state.counters["rows"] = rows;
}

void BM_SequentialReadOfBothFiles(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    StoreFixture store(records);
    for (auto _ : state) benchmark::DoNotOptimize(historybench::ReadBothFiles(store.box));
}

// The smoke run of the test command: one small store, whose writing takes no seconds.
void StoreSizes(benchmark::internal::Benchmark* b)
{
    if (benchsupport::Smoke()) {
        b->Arg(1000);
        return;
    }
    b->Arg(10000)->Arg(100000);
}

BENCHMARK(BM_ShowHistoryDialog)->Apply(StoreSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillListByRecordNumber)->Apply(StoreSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadOfBothFiles)->Apply(StoreSizes)->Unit(benchmark::kMillisecond);

} // namespace
