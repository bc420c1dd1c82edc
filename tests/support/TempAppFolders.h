// Points the program's XDG folders and the settings files at a throw-away folder
// for the test's lifetime.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/AppFolders.h"
#include "platform/Registry.h"

class TempAppFolders {
public:
    TempAppFolders()
    {
        // A fresh folder every time: a name from the process id could meet a folder an
        // earlier test process of the same id left behind.
        std::string name = (std::filesystem::temp_directory_path() / "rhm-folders-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        root_ = name;
        Point(root_);
        outer_ = Innermost();
        Innermost() = this;
    }
    ~TempAppFolders()
    {
        // One made inside another gives the folders back to the outer one.
        Innermost() = outer_;
        if (outer_) Point(outer_->root_);
        else {
            platform::SetRegistryFiles({}, {});
            platform::SetAppFoldersRoot({});
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAppFolders(const TempAppFolders&) = delete;
    TempAppFolders& operator=(const TempAppFolders&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Whether a test already points the folders somewhere of its own.
    static bool Active() { return Innermost() != nullptr; }

private:
    static TempAppFolders*& Innermost()
    {
        static TempAppFolders* innermost = nullptr;
        return innermost;
    }
    static void Point(const std::filesystem::path& root)
    {
        platform::SetAppFoldersRoot(root);
        platform::SetRegistryFiles(root / "machine.reg", root / "user.reg");
    }

    std::filesystem::path root_;
    TempAppFolders* outer_ = nullptr;
};
