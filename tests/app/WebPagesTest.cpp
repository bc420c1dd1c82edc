#include <gtest/gtest.h>

#include "../support/EventWait.h"
#include "TempAppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/WebPages.h"
#include "platform/PathResolver.h"
#include "platform/ProgramStart.h"
#include "platform/ShellOpen.h"
#include "tarvofox/FXObject.h"

namespace {

using Words = std::vector<std::string>;

std::vector<std::string> g_warnings;
void RecordWarning(const char* line) { g_warnings.push_back(line); }

CStringList List(std::initializer_list<const char*> texts)
{
    CStringList list;
    for (const char* t : texts) list.AddTail(t);
    return list;
}

class WebPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        fxsetwarningsink(&RecordWarning);
        SetWebPanelHooks(
            [this](const Words& argv) {
                events.push_back(argv);
                return startsSucceed;
            },
            [this](DWORD ms) {
                events.push_back({"sleep", std::to_string(ms)});
            });
    }
    void TearDown() override
    {
        SetWebPanelHooks(nullptr, nullptr);
        fxsetwarningsink(nullptr);
    }
    std::vector<Words> events;
    bool startsSucceed = true;
};

} // namespace

TEST_F(WebPanel, StartsClosingLineThenPageLineHalfASecondLater)
{
    LaunchWebPanel(nullptr, 1, List({"301", "player"}), 0);
    EXPECT_EQ(events, (std::vector<Words>{{"sorvikweb", "+w", "1", "+e"},
                                          {"sleep", "500"},
                                          {"sorvikweb", "+w", "1", "+a0", "301", "+a1", "player"}}));
}

TEST_F(WebPanel, SecondLineByMode)
{
    const struct {
        int mode;
        Words second;
    } cases[] = {
        {1, {"sorvikweb", "+e"}},
        {2, {"sorvikweb", "+same"}},
        {3, {"sorvikweb", "+mini"}},
    };
    for (const auto& c : cases) {
        events.clear();
        LaunchWebPanel(nullptr, 2, List({"ignored"}), c.mode);
        ASSERT_EQ(events.size(), 3u) << c.mode;
        EXPECT_EQ(events[0], (Words{"sorvikweb", "+w", "2", "+e"})) << c.mode;
        EXPECT_EQ(events[2], c.second) << c.mode;
    }
}

TEST_F(WebPanel, EmptyAndBlankTextsGiveTheWordsThePanelReads)
{
    // The panel separates words by runs of blanks: an empty text vanishes and a text
    // holding a blank becomes two words, exactly as the panel would take them.
    const struct {
        CStringList texts;
        std::string line;
        Words words;
    } cases[] = {
        {List({"", "player"}), "sorvikweb +w 3 +a0  +a1 player", {"sorvikweb", "+w", "3", "+a0", "+a1", "player"}},
        {List({"a b", "c"}), "sorvikweb +w 3 +a0 a b +a1 c", {"sorvikweb", "+w", "3", "+a0", "a", "b", "+a1", "c"}},
        {List({"x", ""}), "sorvikweb +w 3 +a0 x +a1 ", {"sorvikweb", "+w", "3", "+a0", "x", "+a1"}},
        {List({}), "sorvikweb +w 3", {"sorvikweb", "+w", "3"}},
    };
    for (const auto& c : cases) {
        std::string line;
        ASSERT_TRUE(BuildWebPanelLine(3, c.texts, 0, line));
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(SplitWebPanelLine(line), c.words) << line;
    }
}

TEST_F(WebPanel, LineOfOneHundredBytesStartsNothing)
{
    // "sorvikweb +w 1 +a0 " is 19 bytes: a text of 80 makes 99, one of 81 makes 100.
    std::string line;
    EXPECT_TRUE(BuildWebPanelLine(1, List({std::string(80, 'x').c_str()}), 0, line));
    EXPECT_EQ(line.size(), 99u);
    EXPECT_FALSE(BuildWebPanelLine(1, List({std::string(81, 'x').c_str()}), 0, line));

    LaunchWebPanel(nullptr, 1, List({std::string(81, 'x').c_str()}), 0);
    EXPECT_EQ(events, (std::vector<Words>{{"sorvikweb", "+w", "1", "+e"}, {"sleep", "500"}}));
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_NE(g_warnings[0].find("longer than 99 bytes"), std::string::npos);
}

TEST_F(WebPanel, FailedFirstStartStillTriesTheSecond)
{
    startsSucceed = false;
    LaunchWebPanel(nullptr, 0, List({"a"}), 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (Words{"sorvikweb", "+w", "0", "+a0", "a"}));
}

// The panel is looked for beside the client first (an installed client, or the
// build's, where the panel is linked beside it), then in the installation the client
// plays (a client run from the build tree); a file that is not executable is passed by.
TEST(WebPanelProgram, FoundBesideTheClientThenInTheInstallation)
{
    TempAppFolders folders;
    const std::filesystem::path own = folders.Root() / "client", inst = folders.Root() / "installation";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(inst);
    auto place = [](const std::filesystem::path& dir, bool executable) {
        std::ofstream(dir / "sorvikweb") << "#!/bin/sh\n";
        std::filesystem::permissions(dir / "sorvikweb", executable ? std::filesystem::perms::owner_all
                                                                   : std::filesystem::perms::owner_read);
    };
    struct Case {
        const char* name;
        int ownFile, instFile; // 0 none, 1 executable, 2 not executable
        std::filesystem::path found;
    };
    const Case cases[] = {
        {"only in the installation", 0, 1, inst / "sorvikweb"},
        {"in both", 1, 1, own / "sorvikweb"},
        {"beside the client, not executable", 2, 1, inst / "sorvikweb"},
        {"in neither", 0, 2, ""},
    };
    platform::SetOwnProgramFolder(own.string());
    platform::SetInstallationRoot(inst);
    for (const Case& c : cases) {
        for (const auto& dir : {own, inst}) std::filesystem::remove(dir / "sorvikweb");
        if (c.ownFile) place(own, c.ownFile == 1);
        if (c.instFile) place(inst, c.instFile == 1);
        const std::string found = platform::FindCompanionProgram("sorvikweb");
        // A panel installed on PATH may answer the last case; anything else is a fault.
        if (c.found.empty() && found.find(folders.Root().string()) != 0) continue;
        EXPECT_EQ(found, c.found.string()) << c.name;
    }
    platform::SetInstallationRoot({});
    platform::SetOwnProgramFolder("");
}

TEST(WebPanelProgram, FakePanelInTheClientFolderRecordsItsArgv)
{
    TempAppFolders folders;
    const std::filesystem::path dir = folders.Root() / "client";
    std::filesystem::create_directories(dir);
    const std::filesystem::path record = folders.Root() / "argv.txt";
    {
        std::ofstream script(dir / "sorvikweb");
        // One line per start, written at once (the two panels run side by side): the
        // words, then whether it leads a process group of its own, whether it stays in
        // the client's session, and whether it reads /dev/null.
        script << "#!/bin/sh\n"
               << "l=''; for a in \"$@\"; do l=\"$l[$a]\"; done\n"
               << "if [ \"$(ps -o pgid= -p $$ | tr -d ' ')\" = \"$$\" ]; then l=\"$l group\"; fi\n"
               << "if [ \"$(ps -o sid= -p $$ | tr -d ' ')\" = " << ::getsid(0) << " ]; then l=\"$l session\"; fi\n"
               << "if [ \"$(readlink /proc/$$/fd/0)\" = /dev/null ]; then l=\"$l null\"; fi\n"
               << "echo \"$l\" >> '" << record.string() << "'\n";
    }
    std::filesystem::permissions(dir / "sorvikweb", std::filesystem::perms::owner_all);
    platform::SetOwnProgramFolder(dir.string());
    EXPECT_EQ(platform::FindCompanionProgram("sorvikweb"), (dir / "sorvikweb").string());
    EXPECT_EQ(platform::FindCompanionProgram("../client/sorvikweb"), "");
    EXPECT_EQ(platform::FindCompanionProgram("no-such-program-here"), "");

    SetWebPanelHooks(nullptr, [](DWORD) {});
    LaunchWebPanel(nullptr, 1, List({"301", "player"}), 0);
    SetWebPanelHooks(nullptr, nullptr);
    platform::SetOwnProgramFolder("");

    // The two panels run on their own: wait (briefly) for both lines.
    std::vector<std::string> lines;
    testwait::Until(
        [&] {
            lines.clear();
            std::ifstream in(record);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            return lines.size() >= 2;
        },
        std::chrono::milliseconds(10));
    std::sort(lines.begin(), lines.end()); // the two may finish in either order
    EXPECT_EQ(lines, (std::vector<std::string>{"[+w][1][+a0][301][+a1][player] group session null",
                                               "[+w][1][+e] group session null"}));
}

TEST(OpenUrl, OnlyWebAddressesReachTheOpener)
{
    std::vector<Words> spawned;
    platform::SetSpawnHook([&](const Words& argv) {
        spawned.push_back(argv);
        return true;
    });
    OpenUrl(nullptr, "https://board.example/page?id=3");
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a;rm -rf ~", "https://x.example/a\n$(id)",
          "http://x.example/a\tb", "", "https://x.example/$(id)", "https://x.example/`id`", "https://x.example/a|b",
          "https://x.example/a>b", "https://x.example/a\\b", "https://x.example/'a'"})
        OpenUrl(nullptr, refused);
    OpenUrl(nullptr, nullptr);
    // A query string of two parameters keeps its "&".
    OpenUrl(nullptr, "https://board.example/list?page=2&sort=new");
    platform::SetSpawnHook(nullptr);
    EXPECT_EQ(spawned, (std::vector<Words>{{"xdg-open", "https://board.example/page?id=3"},
                                           {"xdg-open", "https://board.example/list?page=2&sort=new"}}));
}
