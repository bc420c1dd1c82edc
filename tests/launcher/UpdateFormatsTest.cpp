// The update protocol's files against bytes written by hand, and the small
// routines around them: times, names, options, texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CabinetWriter.h"
#include "TempInstall.h"
#include "UpdateServerData.h"
#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "launcher/LaunchOptions.h"
#include "launcher/Manifest.h"
#include "launcher/TimeOps.h"
#include "launcher/UpdateList.h"
#include "launcher/UpdateListModel.h"
#include "launcher/UpdateResult.h"
#include "platform/Notice.h"
#include "platform/SecretArgs.h"

namespace {

using Bytes = std::vector<BYTE>;

// version 7, message "Hi", one entry "A\b", 5 bytes, Friday 2026-01-02 12:00:00, cabinet 0x40 bytes.
const Bytes kList = {0x07, 0x00, 0x00, 0x00, 0x02, 'H',  'i',  0x01, 0x00, 0x00, 0x00, 0x03, 'A',
                     '\\', 'b',  0x05, 0x00, 0x00, 0x00, 0xEA, 0x07, 0x01, 0x00, 0x05, 0x00, 0x02,
                     0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};

TEST(UpdateListTest, ReadsTheHandWrittenListAndTheWriterMakesTheSameBytes)
{
    // The reader keeps a position, so the calls must follow the order of the file: version,
    // message, count, then the entries.
    CUpdateListReader r("list.pat", kList);
    EXPECT_EQ(r.ReadDword(), 7u);
    EXPECT_EQ(r.ReadString(), "Hi");
    ASSERT_EQ(r.ReadCount(), 1u);
    const auto e = r.ReadEntry();
    EXPECT_EQ(e.name, "A\\b");
    EXPECT_EQ(e.length, 5u);
    EXPECT_EQ(e.time.wYear, 2026);
    EXPECT_EQ(e.time.wMonth, 1);
    // The time is stored in SYSTEMTIME order, with the weekday between month and day: after EA 07
    // (0x07EA, 2026) come 01 00, 05 00 and 02 00, for January, Friday, the 2nd.
    EXPECT_EQ(e.time.wDayOfWeek, 5);
    EXPECT_EQ(e.time.wDay, 2);
    EXPECT_EQ(e.time.wHour, 12);
    EXPECT_EQ(e.compressedLength, 0x40u);
    // Nothing may be left over: a field read too short would show here even if the values before
    // it looked right.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(sampledata::WriteUpdateList(7, "Hi", {{"A\\b", 5, {2026, 1, 5, 2, 12, 0, 0, 0}, 0x40}}), kList);
}

TEST(UpdateListTest, StringPrefixesOfEverySize)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // A length below 255 takes one byte. From 255 on, 0xFF leads to a 16-bit length, and from
    // 65534 on, 0xFFFF leads to a 32-bit one: 70000 is 0x00011170, written 70 11 01 00. The switch
    // comes at 65534 and not at 65535 because 0xFFFE after 0xFF is the mark of UTF-16 text.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'q');
        Bytes expected = c.prefix;
        expected.insert(expected.end(), text.begin(), text.end());
        Bytes written;
        // Writer and reader are each held against the same hand-made bytes, so an error they
        // shared could not cancel itself out.
        sampledata::PutArchiveString(written, text);
        EXPECT_EQ(written, expected) << c.length;
        CUpdateListReader r("x", expected);
        EXPECT_EQ(r.ReadString(), text) << c.length;
    }
    // UTF-16 text: the marker, a length in characters, two bytes each.
    CUpdateListReader wide("x", {0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0xAC, 0x00});
    // The length 2 counts characters, so four bytes follow. U+00AC lies outside ASCII and comes
    // out as a question mark.
    EXPECT_EQ(wide.ReadString(), "A?");
}

TEST(UpdateListTest, LengthsAndCountsPastTheBytesAreRefused)
{
    // The third case passes through 0xFF and 0xFFFF to the length 0x7FFFFFFF, or 2147483647, with
    // a single byte behind it.
    const Bytes cases[] = {
        {0x07, 0x00, 0x00},                                     // a short number
        {0x05, 'a', 'b'},                                       // a string longer than the bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},        // a 32-bit length far past the end
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // UTF-16 with a huge count
    };
    for (const auto& bytes : cases) {
        CUpdateListReader r("list.pat", bytes);
        EXPECT_THROW(bytes.size() == 3 ? (void)r.ReadDword() : (void)r.ReadString(), CFileException);
    }
    // A count of a thousand entries with room for one.
    Bytes list = {0xE8, 0x03, 0x00, 0x00};
    // The count 0x03E8 is 1000, but the bytes after it are enough for one smallest entry.
    // ReadCount must throw by itself, before the caller sizes or loops over anything by that
    // number.
    list.resize(4 + CUpdateListReader::kMinEntryBytes);
    CUpdateListReader r("list.pat", list);
    try {
        r.ReadCount();
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        // The name given to the reader has to appear in the exception, as it tells which list was
        // bad.
        EXPECT_NE(std::string(e.what()).find("list.pat"), std::string::npos);
    }
}

// The offsets add up as follows: a header of 36 and a folder of 8 put the files at 44; a file
// entry of 16 and the name's 6 bytes with its zero put the data at 66; a block header of 8 and 2
// bytes end it at 76. The date 0x5C21 is 46 years after 1980, month 1, day 1.
TEST(CabinetWriterTest, AStoredCabinetHasTheFormatsBytes)
{
    const Bytes expected = {'M',  'S',  'C', 'F', 0,    0, 0, 0, 76,  0,
                            0,    0,    0,   0,   0,    0, // signature, reserved, size 76, reserved
                            44,   0,    0,   0,   0,    0, 0, 0, 3,   1,
                            1,    0,    1,   0,   0,    0, // files at 44, reserved, 1.3, 1 folder, 1 file, no flags
                            0x34, 0x12, 0,   0,            // set id, number 0
                            66,   0,    0,   0,   1,    0, 0, 0, // folder: data at 66, one block, stored
                            2,    0,    0,   0,   0,    0, 0, 0, 0,   0,
                            0x21, 0x5C, 0,   0,   0x20, 0, // file: 2 bytes at 0 in folder 0, 2026-01-01, archive
                            'a',  '.',  't', 'x', 't',  0, //
                            0,    0,    0,   0,   2,    0, 2, 0, 'h', 'i'}; // block: no checksum, 2 bytes of 2
    EXPECT_EQ(sampledata::WriteCabinet({{"a.txt", {'h', 'i'}}}), expected);
}

TEST(CabinetWriterTest, OtherToolsReadTheWritersCabinets)
{
    // Needs cabextract and gcab on the machine, as both are started through the shell. They check
    // the writer without help from the launcher's own reader.
    TempInstall dir;
    std::string big(100000, 'z');
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    const auto stored = sampledata::WriteCabinet({{"Data\\a.txt", {'h', 'i'}}});
    const auto mszip = sampledata::WriteCabinet({{"b.bin", Bytes(big.begin(), big.end())}},
                                                {sampledata::CabCompression::Mszip, false});
    dir.Write("stored.cab", stored);
    dir.Write("mszip.cab", mszip);
    const std::string root = dir.Root().string();
    EXPECT_EQ(std::system(("cabextract -q -d " + root + "/out " + root + "/mszip.cab").c_str()), 0);
    EXPECT_EQ(dir.Read("out/b.bin"), big);
    // The pipeline's status is that of grep, which succeeds if a whole line matches. The dot after
    // Data lets the listing use either kind of slash.
    EXPECT_EQ(std::system(("gcab -t " + root + "/stored.cab | grep -qx 'Data.a.txt'").c_str()), 0);
}

TEST(ManifestTest, OnlyAWellFormedManifestSignedByTheKeyIsTaken)
{
    sampledata::UpdateSigner signer;
    const std::string digest(64, 'a');
    // Each line is 64 hex digits, a space and a name. One line ends in CR LF and the other in LF,
    // and both must be taken without the CR sticking to the name.
    const std::string sum = digest + " list.pa_\r\n" + std::string(64, '0') + " Data\\x.bin\n";
    const auto sig = signer.Sign(sum);
    const std::string sigText(sig.begin(), sig.end());
    const auto m = CUpdateManifest::Verify(sum, sigText, signer.PublicKeyHex());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Size(), 2u);
    ASSERT_TRUE(m->Find("list.pa_"));
    // The digest is kept as bytes, not text: the first two digits "aa" become 0xAA.
    EXPECT_EQ((*m->Find("list.pa_"))[0], 0xAA);
    EXPECT_TRUE(m->Find("Data\\x.bin"));
    // Names are looked up with their exact case, unlike the search for files on disk in
    // ResolveUpdateName.
    EXPECT_FALSE(m->Find("data\\x.bin"));

    std::string tampered = sum;
    // The changed digit is still valid hex, so the line would parse: the signature has to refuse
    // it.
    tampered[0] = 'b';
    EXPECT_FALSE(CUpdateManifest::Verify(tampered, sigText, signer.PublicKeyHex()));
    // A second signer must hold a different key, which makes a sound signature fail against the
    // wrong public key.
    EXPECT_FALSE(CUpdateManifest::Verify(sum, sigText, sampledata::UpdateSigner().PublicKeyHex()));
    EXPECT_FALSE(CUpdateManifest::Verify(sum, sigText.substr(1), signer.PublicKeyHex()));
    EXPECT_FALSE(CUpdateManifest::Verify(sum, sigText, ""));
    // This text is properly signed, so the refusal comes from the format: digests must be in lower
    // case.
    const std::string upper = std::string(64, 'A') + " x\n";
    const auto upperSig = signer.Sign(upper);
    EXPECT_FALSE(CUpdateManifest::Verify(upper, std::string(upperSig.begin(), upperSig.end()), signer.PublicKeyHex()));
}

// The weekday is not worked out from the date. It stays 0, Sunday, unless the caller gives it, so
// tests that check wDayOfWeek must pass the right one.
SYSTEMTIME At(int y, int mo, int d, int h, int mi, int s, int ms = 0, int dow = 0)
{
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    t.wMilliseconds = static_cast<WORD>(ms);
    t.wDayOfWeek = static_cast<WORD>(dow);
    return t;
}

TEST(UpdateTimeTest, FilesWithinFiveRoundedSecondsStay)
{
    const SYSTEMTIME listed = At(2026, 1, 2, 12, 0, 0);
    struct Case {
        SYSTEMTIME installed;
        bool fetch;
    };
    // The difference is installed minus listed, plus half a second, cut towards zero, and more
    // than 5 means fetch. That makes it lopsided: 6 s newer gives 6.5, cut to 6, and is fetched; 6
    // s older gives -5.5, cut to -5, and stays; 7 s older gives -6.5, cut to -6, and is fetched.
    const Case cases[] = {
        {At(2026, 1, 2, 12, 0, 0), false},
        {At(2026, 1, 2, 12, 0, 0, 999, 5), false}, // other bytes, same second
        {At(2026, 1, 2, 12, 0, 5), false},
        {At(2026, 1, 2, 12, 0, 6), true},
        {At(2026, 1, 2, 11, 59, 55), false},
        // Half a second added before the fraction is dropped: 6 s older counts as 5.
        {At(2026, 1, 2, 11, 59, 54), false},
        {At(2026, 1, 2, 11, 59, 53), true},
        {At(2026, 1, 1, 12, 0, 0), true},
    };
    for (const auto& c : cases) EXPECT_EQ(TimesDiffer(c.installed, listed), c.fetch) << c.installed.wSecond;
}

TEST(UpdateTimeTest, CalendarRoutines)
{
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2026));

    SYSTEMTIME first = At(1, 1, 1, 0, 0, 0);
    // There is no day before 1 January of year 1, so the shift reports 1 and leaves the time as it
    // was. A shift that worked returns 0.
    EXPECT_EQ(ShiftTimeByBias(60, &first), 1);
    EXPECT_EQ(first.wYear, 1);
    EXPECT_EQ(first.wDay, 1);
    EXPECT_EQ(first.wHour, 0);

    // A positive bias is subtracted. 90 minutes count as one hour, so 00:30 becomes 23:30 of the
    // day before, which in the leap year 2024 is 29 February.
    SYSTEMTIME march = At(2024, 3, 1, 0, 30, 0, 0, 5); // Friday
    EXPECT_EQ(ShiftTimeByBias(90, &march), 0);         // cut to one hour
    EXPECT_EQ(march.wMonth, 2);
    EXPECT_EQ(march.wDay, 29);
    EXPECT_EQ(march.wHour, 23);
    EXPECT_EQ(march.wDayOfWeek, 4);

    SYSTEMTIME newYear = At(2025, 12, 31, 22, 0, 0, 0, 3);
    // A negative bias adds: 22 + 9 is 31, so 7 o'clock on the next day, and the carry runs through
    // day, month, year and weekday.
    EXPECT_EQ(ShiftTimeByBias(-9 * 60, &newYear), 0);
    EXPECT_EQ(newYear.wYear, 2026);
    EXPECT_EQ(newYear.wMonth, 1);
    EXPECT_EQ(newYear.wDay, 1);
    EXPECT_EQ(newYear.wHour, 7);
    EXPECT_EQ(newYear.wDayOfWeek, 4);

    SYSTEMTIME sunday = At(2026, 1, 4, 0, 0, 0, 0, 0);
    EXPECT_EQ(ShiftTimeByBias(60, &sunday), 0);
    // Going back from Sunday, 0, must wrap to Saturday, 6, and not fall below zero in an unsigned
    // field.
    EXPECT_EQ(sunday.wDayOfWeek, 6);

    SYSTEMTIME epoch;
    // The large number is 1970-01-01 in FILETIME ticks of 100 ns counted from 1601. The added
    // 12345678 ticks are 1.2345678 s, which gives 1 s and 234 ms with the rest cut off.
    ASSERT_TRUE(FileTimeToUtcSystemTime(116444736000000000ull + 12345678ull, &epoch));
    EXPECT_EQ(epoch.wYear, 1970);
    EXPECT_EQ(epoch.wMonth, 1);
    EXPECT_EQ(epoch.wDay, 1);
    EXPECT_EQ(epoch.wDayOfWeek, 4);
    EXPECT_EQ(epoch.wSecond, 1);
    EXPECT_EQ(epoch.wMilliseconds, 234);

    EXPECT_EQ(GetFileNameOfPath("C:\\Game\\Data\\a.bin"), "a.bin");
    EXPECT_EQ(ReplaceExtension("Data\\a.bin", "txt"), "Data\\a.txt");
    // The new extension may come with or without its dot. The dot in the folder Data.d must not be
    // taken for an extension, so .txt is appended to the bare name.
    EXPECT_EQ(ReplaceExtension("Data.d\\a", ".txt"), "Data.d\\a.txt");
    EXPECT_EQ(FormatRemaining(3 * 3600 + 25 * 60 + 7), "03:25:07");
    // Whole days drop out of the display: 25 hours show as one.
    EXPECT_EQ(FormatRemaining(25 * 3600), "01:00:00");
}

TEST(LaunchOptionsTest, PairsAndTheRestartMark)
{
    struct Case {
        std::vector<std::string> args;
        // Tells the parser whether -r counts as the restart mark; with false the same words leave
        // restart unset.
        bool restartOption;
        bool any;
        bool restart;
        std::string userId;
        int screen;
    };
    // Words are taken in twos, an option and its value, and a last word without a partner is
    // dropped. Commas and tabs split words too, and case does not matter, so "-I,player\t-SCR" and
    // "F" make two pairs. The result is true for one full pair, even of unknown options, or for
    // the restart mark. That mark is found at any place, even where a value would stand.
    const Case cases[] = {
        {{"-nu", "-nu"}, false, true, false, "", 0},
        {{"-i", "player", "-psw"}, false, true, false, "player", 0},
        {{}, false, false, false, "", 0},
        {{"-i"}, false, false, false, "", 0},
        {{"-I,player\t-SCR", "F"}, false, true, false, "player", 1},
        {{"-scr", "window"}, false, true, false, "", 0},
        {{"-nu", "-nu", "-r"}, true, true, true, "", 0},
        {{"-nu", "-nu", "-r"}, false, true, false, "", 0},
        {{"-r", "0", "-i", "me"}, true, true, true, "me", 0},
        {{"-nu", "-i", "me", "-r"}, true, true, true, "", 0}, // "-i" and "me" fall into two pairs
    };
    for (const auto& c : cases) {
        LaunchOptions o;
        EXPECT_EQ(ParseLaunchOptions(c.args, &o, c.restartOption), c.any);
        EXPECT_EQ(o.restart, c.restart);
        EXPECT_EQ(o.userId, c.userId);
        EXPECT_EQ(o.screenMode, c.screen);
    }
    LaunchOptions o;
    // Numbers are read up to the first character that is no digit: "7301x" gives 7301 and "abc"
    // gives 0. The address of 300 characters is cut to kMaxOptionValue.
    ParseLaunchOptions({"-p", "7301x", "-u", "abc", "-a", std::string(300, 'h')}, &o, false);
    EXPECT_EQ(o.port, 7301);
    EXPECT_EQ(o.udpPort, 0);
    EXPECT_EQ(o.address.size(), kMaxOptionValue);

    // One block of words, as a process starts with them (separate arrays would lie
    // wherever the compiler puts them, in the block or not).
    char area[] = "QVl\0-i\0me\0-psw\0secret";
    // The offsets follow from the word lengths with their closing zeros: 4, then 4 + 3 = 7, 7 + 3
    // = 10 and 10 + 5 = 15. Changing a word in area means counting them again.
    char* argv[] = {area, area + 4, area + 7, area + 10, area + 15, nullptr};
    const auto args = TakeArguments(5, argv);
    EXPECT_EQ(args, (std::vector<std::string>{"-i", "me", "-psw", "secret"}));
    // The arguments are copied before the password's place in argv is overwritten: args still
    // holds the real value, while the process's own words show the mask.
    EXPECT_STREQ(argv[4], platform::kHiddenValueMask);
}

TEST(UpdateFilesTest, AddressesTemporaryNamesAndDeletion)
{
    SetUpdateBaseAddress("http://h:1/update");
    EXPECT_EQ(MakeUpdateUrl("Data\\a.bin"), "http://h:1/update/Data\\a.bin");
    SetUpdateBaseAddress("http://h:1/update/");
    EXPECT_EQ(MakeUpdateUrl("list.pa_"), "http://h:1/update/list.pa_");
    // The base address outlives this test, so it is cleared for those that run after it.
    SetUpdateBaseAddress("");

    // The two calls run from left to right, which the check nb == na + 1 relies on. The first
    // number may be above 1, since other tests in the same process can have taken names already.
    const auto a = MakeDownloadTempName(), b = MakeDownloadTempName();
    int na = 0, nb = 0;
    ASSERT_EQ(std::sscanf(a.filename().c_str(), "rhm_autoupdate_downloaded_%d.eln", &na), 1);
    ASSERT_EQ(std::sscanf(b.filename().c_str(), "rhm_autoupdate_downloaded_%d.eln", &nb), 1);
    EXPECT_GE(na, 1);
    EXPECT_EQ(nb, na + 1);
    struct stat st {};
    ASSERT_EQ(::stat(a.parent_path().c_str(), &st), 0);
    // The folder for downloads belongs to its owner alone: no other user may list it or put files
    // into it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    RemoveDownloadTempFolder();
    EXPECT_FALSE(std::filesystem::exists(a.parent_path()));

    TempInstall dir;
    EXPECT_FALSE(EnsureDeleteFile(dir.Root() / "none"));
    EXPECT_EQ(LastFileError(), kErrFileNotFound);
    dir.Write("ro.txt", "x");
    ::chmod((dir.Root() / "ro.txt").c_str(), 0444);
    // A read-only file must still go, while a missing one counts as a failure with
    // kErrFileNotFound.
    EXPECT_TRUE(EnsureDeleteFile(dir.Root() / "ro.txt"));
    EXPECT_TRUE(CreateDirectoryChain(dir.Root() / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Root() / "a" / "b" / "c"));
    dir.Write("file", "x");
    // A plain file stands where a folder is needed; the chain must fail and not replace it.
    EXPECT_FALSE(CreateDirectoryChain(dir.Root() / "file" / "d"));
    EXPECT_EQ(GetFolderOfPath("Data\\New\\a.bin"), "Data\\New\\");
    EXPECT_EQ(GetFolderOfPath("a.bin"), "");
}

TEST(UpdateFilesTest, NamesMustStayInsideTheInstallation)
{
    TempInstall dir;
    dir.Write("Data/Old.txt", "x");
    // This folder lies beside the root, not in it, so the test removes it itself at the end.
    const auto outside = dir.Root().string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside, dir.Root() / "Link");
    // The file f is never created, so this link leads nowhere. It must be refused all the same,
    // which means that testing whether the target exists is not enough.
    std::filesystem::create_symlink(outside + "/f", dir.Root() / "FileLink");
    dir.Write("Data/Inner/Deep.bin", "x");
    // One name at a time, and a list's names through one resolver (in this order, so
    // that its listings and folder verdicts are reused), by the same rules.
    CUpdateNameResolver list(dir.Root());
    // Both ways must agree on whether the name is allowed, on the path and on whether the file
    // exists. The single result is returned, so the checks below cover the shared resolver too.
    auto both = [&](const char* name) {
        const auto one = ResolveUpdateName(dir.Root(), name);
        const auto many = list.Resolve(name);
        EXPECT_EQ(one.has_value(), many.has_value()) << name;
        if (one && many) {
            EXPECT_EQ(*one, many->path) << name;
            EXPECT_EQ(many->exists, std::filesystem::exists(*one)) << name;
        }
        return one;
    };
    EXPECT_EQ(both("data\\old.TXT"), dir.Root() / "Data" / "Old.txt");
    EXPECT_EQ(both("Data\\Old.txt"), dir.Root() / "Data" / "Old.txt");
    EXPECT_EQ(both("DATA\\inner\\deep.BIN"), dir.Root() / "Data" / "Inner" / "Deep.bin");
    // Parts found on disk take the spelling they have there, so INNER becomes Inner. A part that
    // does not exist yet keeps the list's spelling.
    EXPECT_EQ(both("data\\INNER\\new.bin"), dir.Root() / "Data" / "Inner" / "new.bin");
    EXPECT_EQ(both("Data\\New\\b.bin"), dir.Root() / "Data" / "New" / "b.bin");
    // "link\x" and "filelink" are here because the search ignores case: they find the links under
    // another spelling and must be stopped just like the exact names.
    for (const char* bad : {"..\\x", "\\x", "/x", "C:\\x", "Data\\..\\..\\x", "a\tb", "a\x7f", "", "Link\\x",
                            "Link\\deeper\\x", "FileLink", "link\\x", "filelink", "."})
        EXPECT_FALSE(both(bad)) << bad;
    std::filesystem::remove_all(outside);
}

TEST(UpdateResultTest, EachCodeHasItsText)
{
    struct Case {
        int code;
        std::string text;
        UINT icon;
    };
    // All fields are filled at once and just the code changes, so each text proves that it picks
    // the right field and ignores the others.
    CUpdateResult r;
    r.exception = "boom";
    r.sourceFile = "dialogs";
    r.sourceLine = 12;
    r.message = "Get version 9";
    r.address = "http://h/x";
    r.file = "Data\\x";
    r.systemError = 32;
    r.detail = "Unpack error";
    const Case cases[] = {
        {0, "Success", 0},
        {1, "C++ exception: boom", MB_ICONSTOP},
        {2, "Somewhat unexpected at dialogs(12)", MB_ICONSTOP},
        {3, "Get version 9", 0},
        {4, "Auto Update cancelled. Try it later.", 0},
        {5, "Cannot open file: Data\\x", MB_ICONSTOP},
        {6, "Cannot download URL: http://h/x", MB_ICONSTOP},
        {7, "File not found: http://h/x", MB_ICONSTOP},
        {8, "File is in use: Data\\x", MB_ICONSTOP},
        {9, "Invalid file: Data\\x", MB_ICONSTOP},
        {10, "Win32 Error code: 32", MB_ICONSTOP},
        {11, "Unpack error", MB_ICONSTOP},
    };
    for (const auto& c : cases) {
        r.code = c.code;
        EXPECT_EQ(r.GetText(), c.text);
        EXPECT_EQ(r.GetIcon(), c.icon);
    }
    r.code = 1;
    r.exception = std::string(600, 'e');
    // The exception's text is cut to 500 characters and the prefix is not counted in that, so the
    // 600 given make 15 + 500 = 515.
    EXPECT_EQ(r.GetText().size(), std::string("C++ exception: ").size() + 500);
}

TEST(UpdateListModelTest, RowsTotalsAndTheQuestion)
{
    // The third entry sets no lengths. The totals of 10 + 20 = 30 and 4 + 5 = 9 therefore also
    // depend on lengths starting at zero.
    std::deque<CUpdateFileEntry> queue(3);
    queue[0].name = "a";
    queue[0].length = 10;
    queue[0].compressedLength = 4;
    queue[1].name = "b";
    queue[1].length = 20;
    queue[1].compressedLength = 5;
    queue[2].name = "c";
    const auto m = BuildUpdateListModel(queue);
    EXPECT_EQ(m.question, "There is some new updates. Would you update and continue? (Recommended)");
    ASSERT_EQ(m.rows.size(), 3u);
    // Cells are ready-made text in the order name, length, compressed length, and the rows keep
    // the order of the queue.
    EXPECT_EQ(m.rows[1], (std::array<std::string, 3>{"b", "20", "5"}));
    EXPECT_EQ(m.totals, "Files to be updated (Total = 30 bytes, Compressed = 9 bytes)\n");
    EXPECT_EQ(m.columns[0], "File Name");
    // True stands for the opened list, whose button offers to fold it again.
    EXPECT_EQ(UpdateListToggleText(true), "&More<<");
    EXPECT_EQ(UpdateListToggleText(false), "&More>>");
}

} // namespace
