// The sample installation is read back by the client's own readers.
#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

#include <filesystem>

#include "RecordingNotices.h"
#include "SampleInstall.h"
#include "app/Registry.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/PathResolver.h"

TEST(SampleInstall, TheClientReadsWhatTheWriterWrote)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);
    platform::SetRegistryFiles(root / "settings.reg", root / "user.reg");

    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(reg.OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\VIDaziv_A", KEY_READ), 1);
    CString address, common;
    DWORD port = 0;
    EXPECT_EQ(reg.ReadString("ServerAddr2", address), 1);
    EXPECT_STREQ(address, "127.0.0.9");
    EXPECT_EQ(reg.ReadDword("ServerPort2", port), 1);
    EXPECT_EQ(port, 7123u);
    EXPECT_EQ(reg.ReadString("CommonDir", common), 1);
    EXPECT_EQ(std::filesystem::path(common.str()), root);
    reg.CloseKey();

    RecordingNotices notices;
    LoadLanguageStrings();
    EXPECT_EQ(GetUiStringCount(), sampledata::SampleStringCount());
    EXPECT_EQ(std::string(GetUiString(452)), sampledata::SampleUiString(452));

    ReadStartupPortalList("interface\\portal_list.yb");
    ASSERT_EQ(StartupPortalList.size(), 22u);
    EXPECT_EQ(StartupPortalList[10]->placeCode, "1010100002");
    EXPECT_FLOAT_EQ(StartupPortalList[10]->angle, 90.0f);
    EXPECT_TRUE(notices.notices.empty());

    platform::SetRegistryFiles({}, {});
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}

TEST(SampleInstall, EveryStringNumberIsGivenOnce)
{
    std::set<int> seen;
    for (auto table : sampledata::SampleStringTables())
        for (const sampledata::SampleString& s : table()) {
            EXPECT_GE(s.number, 0);
            EXPECT_LT(s.number, 32768) << "the count is a signed 16-bit number";
            EXPECT_TRUE(seen.insert(s.number).second) << "string " << s.number << " given twice";
        }
}
