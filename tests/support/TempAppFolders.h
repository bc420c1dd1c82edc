// Points the program's XDG folders and the settings files at a throw-away folder
// for the test's lifetime.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/AppFolders.h"
#include "platform/Registry.h"

class TempAppFolders {
public:
    TempAppFolders()
    {
        static std::atomic<int> serial{0};
        root_ = std::filesystem::temp_directory_path() /
                ("rhm-folders-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(root_);
        platform::SetAppFoldersRoot(root_);
        platform::SetRegistryFiles(root_ / "machine.reg", root_ / "user.reg");
    }
    ~TempAppFolders()
    {
        platform::SetRegistryFiles({}, {});
        platform::SetAppFoldersRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAppFolders(const TempAppFolders&) = delete;
    TempAppFolders& operator=(const TempAppFolders&) = delete;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
