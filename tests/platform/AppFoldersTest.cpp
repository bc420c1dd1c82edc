#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/AppFolders.h"

namespace fs = std::filesystem;

namespace {
// Sets environment variables for one test and puts the old values back after it.
class ScopedEnvironment {
public:
    void Set(const char* name, const std::optional<std::string>& value)
    {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
} // namespace

// Without HOME and the XDG variables every folder lies in one private folder of the
// temporary folder; one that someone else made first is refused, never written into.
class NoHomeFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp = fs::temp_directory_path() / ("rhm-nohome-" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        env.Set("TMPDIR", tmp.string());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            env.Set(name, std::nullopt);
        priv = tmp / ("rhm-" + std::to_string(::getuid()));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    ScopedEnvironment env;
    fs::path tmp, priv;
};

TEST_F(NoHomeFolders, AllFoldersShareTheCheckedPrivateFolder)
{
    // A ".config" planted in the shared temporary folder is not used.
    fs::create_directories(tmp / "planted");
    fs::create_directory_symlink(tmp / "planted", tmp / ".config");
    EXPECT_EQ(platform::ConfigFolder(), priv / "config");
    EXPECT_EQ(platform::DataFolder(), priv / "data");
    EXPECT_EQ(platform::RuntimeFolder(), priv);
    EXPECT_TRUE(fs::is_empty(tmp / "planted"));
    for (const fs::path& folder : {priv, priv / "config", priv / "data"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(NoHomeFolders, APrivateFolderMadeBySomeoneElseIsRefused)
{
    fs::create_directories(tmp / "theirs");
    fs::create_directory_symlink(tmp / "theirs", priv);
    EXPECT_TRUE(platform::ConfigFolder().empty());
    EXPECT_TRUE(platform::DataFolder().empty());
    EXPECT_TRUE(platform::RuntimeFolder().empty());
    EXPECT_TRUE(fs::is_empty(tmp / "theirs"));
    // The user is told which folder and what to set.
    const std::string trouble = platform::RuntimeFolderTrouble();
    EXPECT_NE(trouble.find(priv.string()), std::string::npos) << trouble;
    EXPECT_NE(trouble.find("XDG_RUNTIME_DIR"), std::string::npos) << trouble;
    fs::remove(priv);
    EXPECT_EQ(platform::RuntimeFolderTrouble(), "");
}

// Folders made on the way to the program's own (~/.local, ~/.local/share) are
// private whatever the umask; folders that exist are left as they are.
TEST_F(NoHomeFolders, FoldersMadeOnTheWayArePrivate)
{
    env.Set("HOME", (tmp / "home").string());
    fs::create_directories(tmp / "home");
    fs::permissions(tmp / "home", fs::perms(0755));
    const mode_t savedMask = ::umask(0);
    const fs::path data = platform::DataFolder();
    const fs::path config = platform::ConfigFolder();
    ::umask(savedMask);
    EXPECT_EQ(data, tmp / "home" / ".local" / "share" / "rhm");
    for (const fs::path& folder :
         {tmp / "home" / ".local", tmp / "home" / ".local" / "share", data, tmp / "home" / ".config", config}) {
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    struct stat home {};
    ASSERT_EQ(::lstat((tmp / "home").c_str(), &home), 0);
    EXPECT_EQ(home.st_mode & 0777, 0755u);
}

TEST_F(NoHomeFolders, TheEnvironmentsFoldersComeFirst)
{
    env.Set("HOME", (tmp / "home").string());
    env.Set("XDG_DATA_HOME", (tmp / "data").string());
    env.Set("XDG_RUNTIME_DIR", "relative/ignored");
    EXPECT_EQ(platform::ConfigFolder(), tmp / "home" / ".config" / "rhm");
    EXPECT_EQ(platform::DataFolder(), tmp / "data" / "rhm");
    EXPECT_EQ(platform::RuntimeFolder(), priv);
}
