// Input: a 16-bit little-endian index length, the index file's bytes, then the data
// file's bytes. The pair is read both as an earlier run's history (kept records
// copied into a new pair) and as files changed under an open store.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "chat/MemoBox.h"

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One private folder for the run, removed when the fuzzer exits.
struct FuzzFolder {
    FuzzFolder()
    {
        path = std::filesystem::temp_directory_path() / ("rhm-fuzz-chat-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~FuzzFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Folder()
{
    static const FuzzFolder folder;
    return folder.path;
}

void ReadAll(chat::UMemoBox& box)
{
    for (int n = -1; n <= 6; ++n) {
        if (auto memo = box.GetRecord(n); memo && memo->text) {
            volatile size_t sink = memo->text->size();
            (void)sink;
        }
    }
    box.Next();
}

} // namespace

int FuzzOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t indexLength = std::min<size_t>(bytes[0] | size_t{bytes[1]} << 8, size - 2);
    const std::string_view index = input.substr(2, indexLength);
    const std::string_view data = input.substr(2 + indexLength);
    const auto& folder = Folder();

    chat::UMemoBox kept;
    WriteFile(folder / "fz.his", data);
    WriteFile(folder / "indfz.his", index);
    if (kept.OpenIn(folder, "fz.his")) ReadAll(kept);
    kept.Close();

    static chat::UMemoBox open;
    if (!open.IsOpen() && !open.OpenIn(folder, chat::kChatHistoryName)) return 0;
    WriteFile(open.DataPath(), data);
    WriteFile(open.IndexPath(), index);
    ReadAll(open);
    open.MarkDeleted(2);
    open.Append(chat::UMemo("Amy", std::nullopt, 1, std::nullopt, "hello"));
    ReadAll(open);
    return 0;
}
