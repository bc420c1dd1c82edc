// A fresh folder for a state file, the configuration the holdings tests start from, and
// options read from configuration lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "GameState.h"
#include "gameserver/GameServer.h"

namespace statetest {

class TempFolder {
public:
    TempFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "rhm-state-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        root_ = name;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path operator/(const char* name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

// Three accounts with 1000 each, and per account three stacks of ten: templates 1, 2, 3.
inline gameserver::Options ThreeAccounts()
{
    gameserver::Options o;
    std::string error;
    for (const char* line : {"account a pw money=1000", "account b pw money=1000", "account c pw money=1000"})
        gameserver::ReadConfigLine(line, o, error);
    for (const char* who : {"a", "b", "c"})
        for (int t = 1; t <= 3; ++t)
            gameserver::ReadConfigLine(std::string("item ") + who + " Furniture " + std::to_string(t) + " count=10", o,
                                       error);
    return o;
}

// The options of these lines; blank lines and lines starting with '#' are skipped.
inline gameserver::Options OptionsFromLines(const std::string& text)
{
    gameserver::Options o;
    std::string error;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
    }
    return o;
}

} // namespace statetest
