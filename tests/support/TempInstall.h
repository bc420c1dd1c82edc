// A throw-away installation folder for tests: files are written into it by hand and
// it becomes the installation root for the test's lifetime.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PathResolver.h"

class TempInstall {
public:
    TempInstall()
    {
        // A fresh folder every time: a name from the process id could meet a folder an
        // earlier test process of the same id left behind.
        std::string name = (std::filesystem::temp_directory_path() / "rhm-install-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        root_ = name;
        platform::SetInstallationRoot(root_);
    }
    ~TempInstall()
    {
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    // Writes bytes to a path relative to the root (forward slashes), making folders.
    void Write(const std::string& relative, std::string_view bytes) const
    {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) const
    {
        Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
