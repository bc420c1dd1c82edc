/*
 * Runs CRegistry against a store in temporary folders, then checks the archived byte form used for
 * arrays and string lists. Calls return 1 or 0, and the details stay in members of the object:
 * status holds the error, while valueType and valueSize describe the value last handled. A key is
 * created or opened before its values are read or written. The last test needs no store and calls
 * the archive functions directly.
 */
#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <unistd.h>

#include <filesystem>

#include "platform/AppFolders.h"
#include "platform/RegistryKey.h"

namespace fs = std::filesystem;

class RegistryKey : public ::testing::Test {
protected:
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
};

TEST_F(RegistryKey, ExistsOpenReadWrite)
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    // A marker value: the failed check below overwrites it, and the successful one later leaves
    // it.
    reg.status = 1234;
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", KEY_READ), 0);
    EXPECT_EQ(reg.status, ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A"), 1);
    EXPECT_EQ(reg.WriteString("LogonID", "player"), 1);
    EXPECT_EQ(reg.valueType, 1u);
    // Six letters and the NUL.
    EXPECT_EQ(reg.valueSize, 7u);
    EXPECT_EQ(reg.WriteDword("LogonSave", 1), 1);
    reg.CloseKey();

    reg.status = 1234;
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", KEY_READ), 1);
    EXPECT_EQ(reg.status, 1234); // left as it was
    EXPECT_EQ(reg.key, nullptr);

    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", KEY_READ), 1);
    EXPECT_STREQ(reg.subKeyPath, "SOFTWARE\\Brimvale\\VIDaziv_A");
    CString id("unchanged");
    EXPECT_EQ(reg.ReadString("LogonID", id), 1);
    EXPECT_STREQ(id, "player");
    EXPECT_EQ(reg.valueType, REG_SZ);
    DWORD save = 0;
    EXPECT_EQ(reg.ReadDword("LogonSave", save), 1);
    EXPECT_EQ(save, 1u);

    CString kept("kept");
    EXPECT_EQ(reg.ReadString("Missing", kept), 0);
    EXPECT_STREQ(kept, "kept");
    EXPECT_EQ(reg.status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKey, LongStringsFailWithMoreData)
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "K"), 1);
    reg.WriteString("Long", std::string(249, 'l').c_str()); // 250 bytes with its NUL
    CString value("kept");
    EXPECT_EQ(reg.ReadString("Long", value), 0);
    EXPECT_EQ(reg.status, ERROR_MORE_DATA);
    EXPECT_STREQ(value, "kept");
}

TEST_F(RegistryKey, ArchivedArraysKeepTheirSize)
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "K"), 1);
    CByteArray stored;
    for (int i = 0; i < 20; ++i) stored.Add(static_cast<BYTE>(i + 1));
    ASSERT_EQ(reg.WriteBinary("Bytes", stored), 1);
    EXPECT_EQ(reg.valueType, 3u);
    EXPECT_EQ(reg.valueSize, 22u); // a 2-byte count and 20 bytes

    CByteArray read;
    // The size set here wins over the stored one: 20 bytes fill the front, the other 12 become 0
    // and the array stays at 32.
    read.SetSize(32);
    ASSERT_EQ(reg.ReadBinary("Bytes", read), 1);
    ASSERT_EQ(read.GetSize(), 32);
    EXPECT_EQ(read[19], 20);
    EXPECT_EQ(read[20], 0);
    EXPECT_EQ(read[31], 0);

    CStringList list;
    list.AddTail("one");
    list.AddTail(CString(std::string(300, 'z')));
    ASSERT_EQ(reg.WriteStringList("List", list), 1);
    CStringList back;
    // Reading replaces the list: the old entry must be gone, leaving two.
    back.AddTail("old");
    ASSERT_EQ(reg.ReadStringList("List", back), 1);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_STREQ(back.GetAt(0), "one");
    EXPECT_EQ(back.GetAt(1).GetLength(), 300);

    ASSERT_EQ(reg.WritePoint("Pt", CPoint{-5, 9}), 1);
    EXPECT_EQ(reg.valueSize, 22u);
    CPoint p;
    ASSERT_EQ(reg.ReadPoint("Pt", p), 1);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 9);
    EXPECT_EQ(reg.valueType, 2u);
    // After a read this is 8, not the 22 bytes that the write reported.
    EXPECT_EQ(reg.valueSize, 8u);
    ASSERT_EQ(reg.WriteRect("Rc", CRect{1, 2, 3, 4}), 1);
    CRect r;
    ASSERT_EQ(reg.ReadRect("Rc", r), 1);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

TEST(ArchiveForms, BytesByHandAndBadCounts)
{
    CDWordArray five;
    for (DWORD v : {1u, 2u, 3u, 4u, 0u}) five.Add(v);
    const auto bytes = archive::WriteArray(five);
    // Low byte first: the count 5 is 5, 0 and the value 1 is 1, 0, 0, 0, which makes 2 + 5 * 4 =
    // 22 bytes.
    const std::vector<BYTE> expected = {5, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    std::vector<BYTE> s;
    archive::WriteString(s, CString(std::string(255, 'a')));
    // 255 cannot be a one-byte length because 0xFF marks the longer form; the length follows in
    // two bytes, 0xFF, 0x00.
    EXPECT_EQ(s[0], 0xFF);
    EXPECT_EQ(s[1], 0xFF);
    EXPECT_EQ(s[2], 0x00);

    // Counts larger than the bytes behind them are refused before anything grows.
    const std::vector<BYTE> lying = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    CByteArray a;
    // 0xFF, 0xFF says that a four-byte count follows, here 0x7FFFFFFF, with only two bytes behind
    // it.
    EXPECT_FALSE(archive::ReadArray(lying.data(), lying.size(), a));
    EXPECT_EQ(a.GetSize(), 0);
    CStringList l;
    const std::vector<BYTE> shortString = {1, 0, 9, 'a'};
    // One string of 9 characters is announced, but a single character follows.
    EXPECT_FALSE(archive::ReadStringList(shortString.data(), shortString.size(), l));
}
