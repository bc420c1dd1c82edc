// Unpacking downloaded cabinets into the installation: the target rule, staging,
// atomic replacement and every kind of bad cabinet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "LauncherTestSupport.h"
#include "RecordingNotices.h"
#include "TempInstall.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class UnpackTest : public ::testing::Test {
protected:
    // Members are built in declaration order, whatever this list says. Settings() reads install,
    // so install must stay declared above dlg.
    UnpackTest() : dlg(view, Settings()) {}
    UpdateSettings Settings() const
    {
        UpdateSettings s;
        s.root = install.Root();
        return s;
    }
    // Each call starts with a fresh CUpdateResult, so nothing carries over between calls on the
    // shared dlg. Leaving out listedLength unpacks as a list file would be, without a length to
    // match.
    CUpdateResult Unpack(const std::vector<uint8_t>& cab, const std::string& expected, bool staging = true,
                         std::optional<DWORD> listedLength = std::nullopt)
    {
        install.Write("cab.tmp", cab);
        CUpdateResult r;
        dlg.UnpackCabinet(install.Root() / "cab.tmp", expected, listedLength, staging, r);
        // The cabinet goes again before the caller looks around, since some tests walk the root
        // and fail on a stray file.
        std::filesystem::remove(install.Root() / "cab.tmp");
        return r;
    }

    TempInstall install;
    RecordingNotices notices;
    FakeUpdateView view;
    CAutoUpdateDlg dlg;
};

TEST_F(UnpackTest, StoredAndMszipCabinetsReplaceTheirTarget)
{
    std::string big(100000, 'm');
    // Changing every third byte keeps the text compressible without making it uniform. At 100000
    // bytes it is also more than one MSZIP block can hold (32768 bytes), so the data has to be
    // joined from at least four.
    for (size_t i = 0; i < big.size(); i += 3) big[i] = static_cast<char>(i * 7);
    install.Write("Data/a.bin", "old");
    ::chmod((install.Root() / "Data/a.bin").c_str(), 0555); // read-only, and a program
    auto r = Unpack(sampledata::WriteCabinet({{"Data\\a.bin", Bytes("new")}}), "Data\\a.bin");
    EXPECT_EQ(r.code, kUpdateSuccess) << r.GetText();
    EXPECT_EQ(install.Read("Data/a.bin"), "new");
    EXPECT_EQ(r.target, (install.Root() / "Data/a.bin").string());
    // An empty staged path tells the caller that the target itself was replaced and nothing waits
    // for a later step.
    EXPECT_TRUE(r.staged.empty());
    struct stat st {};
    ASSERT_EQ(::stat((install.Root() / "Data/a.bin").c_str(), &st), 0);
    // The new file must take over the old one's mode: losing the execute bits here would leave a
    // program that cannot be started.
    EXPECT_EQ(st.st_mode & 0777, 0555u);

    // Neither New nor Deep exists yet, so the unpacking has to create the whole chain of folders
    // first.
    r = Unpack(
        sampledata::WriteCabinet({{"Data\\New\\Deep\\b.bin", Bytes(big)}}, {sampledata::CabCompression::Mszip, false}),
        "Data\\New\\Deep\\b.bin");
    EXPECT_EQ(r.code, kUpdateSuccess) << r.GetText();
    EXPECT_EQ(install.Read("Data/New/Deep/b.bin"), big);
}

TEST_F(UnpackTest, ANameHoldingTheInstallationFolderIsPlacedInsideIt)
{
    // The leading slash is dropped because a rooted name is refused. With a root of /tmp/x the
    // cabinet's name becomes tmp\x\Data\a.bin, which must still match the expected Data\a.bin.
    std::string folder = install.Root().string().substr(1);
    for (char& c : folder)
        if (c == '/') c = '\\';
    const auto r = Unpack(sampledata::WriteCabinet({{folder + "\\Data\\a.bin", Bytes("x")}}), "Data\\a.bin");
    EXPECT_EQ(r.code, kUpdateSuccess) << r.GetText();
    EXPECT_EQ(install.Read("Data/a.bin"), "x");
}

TEST_F(UnpackTest, AFileInUseIsStagedWhenAllowedElseRefused)
{
    install.Write("QVl", "running");
    // The replaced test goes by the whole file name, so no process has to run and QVl.silent does
    // not itself count as in use.
    dlg.SetInUseTest([](const std::filesystem::path& p) { return p.filename() == "QVl"; });
    auto r = Unpack(sampledata::WriteCabinet({{"QVl", Bytes("newer")}}), "QVl", false);
    EXPECT_EQ(r.code, kUpdateInUse);
    EXPECT_EQ(r.GetText(), "File is in use: " + (install.Root() / "QVl").string());
    // With staging off the refusal must leave nothing behind, not even the staged copy.
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "QVl.silent"));

    // A staged file left from before must be overwritten, neither kept nor treated as an obstacle.
    install.Write("QVl.silent", "an orphan of an earlier run");
    r = Unpack(sampledata::WriteCabinet({{"QVl", Bytes("newer")}}), "QVl", true);
    EXPECT_EQ(r.code, kUpdateSuccess);
    EXPECT_EQ(r.staged, (install.Root() / "QVl.silent").string());
    // When staged, target names the file really written, here QVl.silent, while QVl keeps its old
    // bytes.
    EXPECT_EQ(r.target, r.staged);
    EXPECT_EQ(install.Read("QVl"), "running");
    EXPECT_EQ(install.Read("QVl.silent"), "newer");
}

TEST_F(UnpackTest, TheRunningProgramIsInUseByDefault)
{
    CUpdateResult r;
    // On Linux this link leads to the running test binary. With its folder as the root, the binary
    // becomes the update's target, and no SetInUseTest call replaces the built-in check.
    const auto self = std::filesystem::canonical("/proc/self/exe");
    UpdateSettings s;
    s.root = self.parent_path();
    CAutoUpdateDlg own(view, s);
    const auto name = self.filename().string();
    install.Write("own.cab", sampledata::WriteCabinet({{name, Bytes("x")}}));
    // The listed length of 1 matches the one byte packed, so a wrong length cannot be the reason
    // for the refusal. Staging is off so that the code shows the in-use verdict.
    own.UnpackCabinet(install.Root() / "own.cab", name, 1, false, r);
    EXPECT_EQ(r.code, kUpdateInUse);
}

// A file unpacks to exactly the length its list gives, and a list to no more than
// the lists may be: anything else is refused before it is written, the old file whole.
TEST_F(UnpackTest, AFileOfAnotherLengthThanListedIsRefused)
{
    const auto mszip = sampledata::CabOptions{sampledata::CabCompression::Mszip, false};
    struct Case {
        const char* what;
        size_t unpacked;
        std::optional<DWORD> listed;
    };
    // 101 and 99 against 100 show that the length must match exactly and is not just an upper
    // limit. 3u << 20 is 3145728 bytes; nullopt stands for a list, which has kMaxListDownload as
    // its bound instead.
    const Case cases[] = {
        {"a few megabytes listed as 100 bytes", 3u << 20, 100},
        {"one byte more", 101, 100},
        {"one byte less", 99, 100},
        {"a list past the lists' bound", kMaxListDownload + 1, std::nullopt},
    };
    for (const auto& c : cases) {
        install.Write("Data/Bomb.bin", "old and whole");
        const auto cab = sampledata::WriteCabinet({{"Data\\Bomb.bin", std::vector<uint8_t>(c.unpacked)}}, mszip);
        const auto r = Unpack(cab, "Data\\Bomb.bin", true, c.listed);
        EXPECT_EQ(r.code, kUpdateInvalidFile) << c.what << ": " << r.GetText();
        EXPECT_EQ(r.GetText(), "Invalid file: Data\\Bomb.bin") << c.what;
        EXPECT_EQ(install.Read("Data/Bomb.bin"), "old and whole") << c.what;
        // The walk is recursive because a partly written file could lie beside the target in Data
        // as well as in the root.
        for (const auto& e : std::filesystem::recursive_directory_iterator(install.Root()))
            EXPECT_TRUE(e.path().filename() == "Data" || e.path().filename() == "Bomb.bin")
                << c.what << ": " << e.path();
    }
    // The same name and compression pass at exactly 100 bytes, which proves that the refusals
    // above come from the length alone.
    const auto fits = Unpack(sampledata::WriteCabinet({{"Data\\Bomb.bin", Bytes(std::string(100, 'b'))}}, mszip),
                             "Data\\Bomb.bin", true, 100);
    EXPECT_EQ(fits.code, kUpdateSuccess) << fits.GetText();
    EXPECT_EQ(install.Read("Data/Bomb.bin"), std::string(100, 'b'));
}

TEST_F(UnpackTest, BadCabinetsLeaveTheOldFileWhole)
{
    const auto good = sampledata::WriteCabinet({{"a.bin", Bytes(std::string(5000, 'g'))}},
                                               {sampledata::CabCompression::Mszip, false});
    auto truncated = good;
    truncated.resize(truncated.size() - 40);
    auto corrupt = good;
    // Twenty bytes are flipped and the last ten kept. The size stays the same, so this differs
    // from the truncated case: the bytes are there but wrong.
    for (size_t i = corrupt.size() - 30; i < corrupt.size() - 10; ++i) corrupt[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<uint8_t> cab;
        int code;
        // Compared for kUpdateInvalidFile alone, where the result must give the offending name as
        // the cabinet spells it.
        std::string file;
    };
    // In "two files" the first name is the right one, yet the extra c.bin must spoil the whole
    // cabinet before a.bin is replaced.
    const Case cases[] = {
        {"truncated", truncated, kUpdateUnpackError, ""},
        {"corrupt MSZIP data", corrupt, kUpdateUnpackError, ""},
        {"not a cabinet", Bytes("<HTML>nothing</HTML>"), kUpdateUnpackError, ""},
        {"continued", sampledata::WriteCabinet({{"a.bin", Bytes("x")}}, {sampledata::CabCompression::Stored, true}),
         kUpdateUnpackError, ""},
        {"empty", sampledata::WriteCabinet({}), kUpdateUnpackError, ""},
        {"another name", sampledata::WriteCabinet({{"b.bin", Bytes("x")}}), kUpdateInvalidFile, "b.bin"},
        {"two files", sampledata::WriteCabinet({{"a.bin", Bytes("x")}, {"c.bin", Bytes("y")}}), kUpdateInvalidFile,
         "c.bin"},
        {"climbing", sampledata::WriteCabinet({{"..\\a.bin", Bytes("x")}}), kUpdateInvalidFile, "..\\a.bin"},
        {"rooted", sampledata::WriteCabinet({{"\\a.bin", Bytes("x")}}), kUpdateInvalidFile, "\\a.bin"},
        {"drive", sampledata::WriteCabinet({{"C:\\a.bin", Bytes("x")}}), kUpdateInvalidFile, "C:\\a.bin"},
    };
    for (const auto& c : cases) {
        install.Write("a.bin", "old and whole");
        const auto r = Unpack(c.cab, "a.bin");
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.GetText();
        if (c.code == kUpdateInvalidFile) {
            EXPECT_EQ(r.file, c.file) << c.what;
        } else {
            // rfind with position 0 can match at the very start only, so this checks a prefix; the
            // rest of the text is left open.
            EXPECT_EQ(r.GetText().rfind("Unpack error ", 0), 0u) << c.what;
        }
        EXPECT_EQ(install.Read("a.bin"), "old and whole") << c.what;
        for (const auto& e : std::filesystem::directory_iterator(install.Root()))
            EXPECT_TRUE(e.path().filename() == "a.bin") << c.what << ": " << e.path();
    }
    // Failures are reported through the result alone: unpacking must not raise a notice of its
    // own.
    EXPECT_TRUE(notices.notices.empty());
}

} // namespace
