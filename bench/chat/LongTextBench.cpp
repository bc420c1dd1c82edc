// Long chat texts in the history, measured with the program's own font (FreeType
// through the software renderer) as the history list draws them:
// - opening the history window on a full store, the store holding 20,000 records of
//   200 bytes, or as many 60 KB notices as its 8 MiB allow: the dialog shown and one
//   flush of the application (its layout and first paint), next to one sequential
//   read of both of the store's files;
// - wrapping one 60 KB paragraph to the list's width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "HistoryBenchSupport.h"
#include "ToolkitFrame.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"

namespace {

constexpr int kRecords = 20000;

// Words of several lengths with blanks between them, as a long notice reads.
std::string NoticeText(size_t bytes)
{
    static const char* const kWords[] = {"the", "server", "notice", "of",     "today:", "a",     "festival",
                                         "in",  "Town",   "Square", "starts", "at",     "noon,", "everyone"};
    std::string text;
    text.reserve(bytes + 16);
    for (size_t i = 0; text.size() < bytes; ++i) {
        text += kWords[i % std::size(kWords)];
        text += ' ';
    }
    text.resize(bytes);
    return text;
}

// The history dialog on the application's rich font, as the main window builds it,
// its store filled through it with system notices of the given size: kRecords of
// them, or as many as its data bound allows.
class HistoryScene {
public:
    explicit HistoryScene(size_t textBytes)
        : font(&app, "", 12),
          dialog(new FXChattingHistoryDialog(&app, FXDialogSkin{}, FXChattingHistoryPictures{}, store.box, host))
    {
        app.setNormalFont(&font);
        dialog->getList()->setFont(&font);
        app.create();
        const std::string text = NoticeText(textBytes);
        // As many as the store holds without dropping any: a record's data are its
        // sender, the ten digits of its time and its text.
        const int64_t recordBytes = static_cast<int64_t>(textBytes + sizeof chat::kSystemSender - 1 + 10);
        const int64_t records = std::min<int64_t>(kRecords, chat::kMaxMemoDataBytes / recordBytes);
        for (int i = 0; textBytes > 0 && i < records; ++i)
            dialog->AddRecord(chat::UMemo(chat::kSystemSender, std::nullopt, 1100000000 + i, std::nullopt, text));
    }
    ToolkitFrameRenderer renderer;
    historybench::StoreFolder store{"longtext"};
    FXApp app{"", "Default"};
    FXRichFont font;
    historybench::Host host;
    FXChattingHistoryDialog* dialog;
};

// One opening of the window: shown, laid out and painted once; hidden again (not
// timed), so that every opening reads its rows from the store afresh.
void BM_OpenHistoryWindow(benchmark::State& state)
{
    HistoryScene scene(static_cast<size_t>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        scene.dialog->show();
        scene.app.flush();
        rows = scene.dialog->getList()->getNumItems();
        state.PauseTiming();
        scene.dialog->hide();
        scene.app.flush();
        state.ResumeTiming();
    }
    state.counters["records"] = scene.dialog->recordCount();
    state.counters["rows"] = rows;
}

// The reference: one sequential read of the same store's index and data files.
void BM_ReadHistoryFiles(benchmark::State& state)
{
    HistoryScene scene(static_cast<size_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = historybench::ReadBothFiles(scene.store.box);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Wrapping one 60 KB paragraph to the history list's width.
void BM_WrapParagraph60K(benchmark::State& state)
{
    HistoryScene scene(0);
    FXMemoList* list = scene.dialog->getList();
    const std::string text = NoticeText(60 * 1024);
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = list->wrapParagraph(text, list->wrapWidth()).size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["lines"] = static_cast<double>(pieces);
}

BENCHMARK(BM_OpenHistoryWindow)->Arg(200)->Arg(60 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistoryFiles)->Arg(200)->Arg(60 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapParagraph60K)->Unit(benchmark::kMillisecond);

} // namespace
