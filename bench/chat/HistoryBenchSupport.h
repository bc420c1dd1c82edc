// What the chat history benchmarks share: a store in a folder of its own, the
// dialog's host, and the reference they are set beside, one sequential read of both
// of a store's files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"

namespace historybench {

class StoreFolder {
public:
    explicit StoreFolder(const std::string& name)
    {
        folder = std::filesystem::temp_directory_path() / ("rhm-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        box.OpenIn(folder, chat::kChatHistoryName);
    }
    ~StoreFolder()
    {
        box.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    std::filesystem::path folder;
    chat::UMemoBox box;
};

class Host : public IChatHistoryHost {
public:
    std::string AvatarName() override { return "Amy"; }
    FXint TopBarBottom() override { return 0; }
    bool ScreenModeFlag() override { return false; }
    int32_t Now() override { return 1100000000; }
};

// Reads the store's index and data files through once; the bytes read.
inline size_t ReadBothFiles(const chat::UMemoBox& box)
{
    static std::vector<char> buffer(64 * 1024);
    size_t bytes = 0;
    for (const auto& path : {box.IndexPath(), box.DataPath()}) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) continue;
        for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) bytes += got;
        std::fclose(file);
    }
    return bytes;
}

} // namespace historybench
