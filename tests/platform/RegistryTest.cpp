/*
 * Drives the registry functions against a store kept in text files: machine.reg and user.reg in
 * the root folder, and a separate file in the runtime folder for volatile keys. The tests work
 * from both sides, writing a file by hand and reading it through the API, or writing through the
 * API and looking at the file. Some change or remove files between calls, so an open has to see
 * what is on disk at that moment. NormaliseSettingsText shows the same text format without a
 * store.
 */
#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AppFolders.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

class RegistryStore : public ::testing::Test {
protected:
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
    // A file that cannot be opened reads as empty text.
    std::string FileText(const fs::path& p)
    {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(RegistryStore, ReadsAHandWrittenSettingsFile)
{
    // The escapes are doubled for C++: the file itself holds C:\\Game \"x\", where a backslash
    // stands before each backslash or quote that belongs to the value.
    std::ofstream(root / "machine.reg") << "[SOFTWARE\\Brimvale\\VIDaziv_A]\n"
                                           "\"ServerAddr2\"=sz:127.0.0.1\n"
                                           "\"ServerPort2\"=dword:00001f90\n"
                                           "\"Path\"=sz:C:\\\\Game \\\"x\\\"\n"
                                           "\"Blob\"=hex(3):01,ff\n"
                                           "this line is garbage\n"
                                           "\"Bad\"=dword:zz\n";
    HKEY key = nullptr;
    // The path is in lower case though the file has capitals: key paths, like the value name
    // queried below, match without regard to case.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\brimvale\\vidaziv_a", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 64;
    BYTE buf[64] = {};
    // size goes in as the room in the buffer and comes out as the bytes of the value, so it is set
    // again before each query.
    ASSERT_EQ(RegQueryValueExA(key, "serveraddr2", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 10u); // with its NUL
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "127.0.0.1");
    DWORD port = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExA(key, "ServerPort2", nullptr, &type, reinterpret_cast<BYTE*>(&port), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // Hexadecimal 1f90 is 8080.
    EXPECT_EQ(port, 8080u);
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "C:\\Game \"x\"");
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(buf[1], 0xFF);
    size = sizeof buf;
    // zz is no hexadecimal number, so the value is left out; the good lines before it are not
    // affected.
    EXPECT_EQ(RegQueryValueExA(key, "Bad", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    // Too small a buffer: the size needed, nothing copied.
    size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "ServerAddr2", nullptr, &type, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u);
    RegCloseKey(key);

    // A key with only keys below it exists too; a missing one does not.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStore, AFileThatCannotBeReadHoldsNoKeys)
{
    fs::create_directory(root / "machine.reg"); // reading a folder used to throw
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Creating fails too, so a store that cannot be read is not taken for an empty one and written
    // over.
    EXPECT_NE(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    fs::remove(root / "machine.reg");
    std::ofstream(root / "machine.reg") << "[SOFTWARE]\n";
    fs::permissions(root / "machine.reg", fs::perms::none);
    if (::access((root / "machine.reg").c_str(), R_OK) != 0) { // root reads anything
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    }
}

TEST(SettingsText, WhatTheStoreKeepsOfAHandEditedFile)
{
    // Names and paths keep their case, values are written in one form, bad lines go.
    EXPECT_EQ(
        platform::NormaliseSettingsText("junk\n[A\\\\B\\]\r\n\"N\"=dword:1f\n\"S\"=sz:x\\\"y\n\"bad\"=hex(3):0g\n"),
        "[A\\B]\n\"N\"=dword:0000001f\n\"S\"=sz:x\\\"y\n\n");
    EXPECT_EQ(platform::NormaliseSettingsText(""), "");
    // A value of an odd number of digits is dropped, and the reader stays in its text.
    EXPECT_EQ(platform::NormaliseSettingsText("[K]\n\"B\"=hex(3):01,0\n\"C\"=hex(3):01,02f"), "[K]\n\n");
    // The widest type is written whole, and reads back to itself.
    EXPECT_EQ(platform::NormaliseSettingsText("[K]\n\"x\"=hex(4294967295):01,AB\n"),
              "[K]\n\"x\"=hex(4294967295):01,ab\n\n");
}

// A value of any type, however many digits the type takes, survives being written
// back; the store rewrites its whole file when any one value changes.
TEST_F(RegistryStore, ABinaryValueOfAnyTypeSurvivesARewrite)
{
    // Types of one, nine and ten digits, so a reader or writer with too little room for the number
    // would lose some of them.
    std::ofstream(root / "user.reg") << "[K]\n"
                                        "\"one\"=hex(3):01,ff\n"
                                        "\"nine\"=hex(123456789):02\n"
                                        "\"ten\"=hex(1607681714):01\n"
                                        "\"widest\"=hex(4294967295):7f,80\n";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "K", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const DWORD one = 1;
    // Writing an unrelated value is what forces the rewrite; the four cases are checked after it.
    ASSERT_EQ(RegSetValueExA(key, "touch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    const struct {
        const char* name;
        DWORD type;
        std::string bytes;
    } kCases[] = {
        {"one", 3, "\x01\xff"},
        {"nine", 123456789, "\x02"},
        {"ten", 1607681714, "\x01"},
        {"widest", 4294967295u, "\x7f\x80"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0, size = 16;
        BYTE buf[16] = {};
        ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, buf, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        // Built with the size because the bytes are no C string; the expected text comes from a
        // literal, which would be cut at a zero byte.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size), c.bytes);
    }
    RegCloseKey(key);
    EXPECT_NE(FileText(root / "user.reg").find("\"ten\"=hex(1607681714):01\n"), std::string::npos);
}

TEST_F(RegistryStore, WritesRoundTripAndTheUserFileIsPrivate)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // The line break would split the value over two lines if stored raw, and the last two bytes
    // lie outside ASCII; sizeof below counts the NUL as well.
    const char text[] = "line1\nline2 \xB0\xA1";
    ASSERT_EQ(RegSetValueExA(key, "LogonID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExA(key, "LogonSave", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    struct stat st {};
    ASSERT_EQ(::stat((root / "user.reg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE buf[64] = {};
    DWORD type = 0, size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(key, "LOGONID", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), std::string(text));
    EXPECT_EQ(RegDeleteValueA(key, "LogonID"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "LogonID", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(FileText(root / "user.reg").find("line1\n"), std::string::npos); // stored escaped, one line per value

    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale"), ERROR_ACCESS_DENIED); // has a key below
    // Keys go from the bottom up: with no key below it, this one can be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Brimvale\\VIDaziv_A", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStore, VolatileKeysLiveInTheRuntimeFolder)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Session\\Key", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD v = 7;
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(fs::exists(root / "user.reg"));
    EXPECT_TRUE(fs::exists(platform::RuntimeFolder() / "volatile-user.reg"));

    // The session ends: the runtime folder goes, and the key with it.
    fs::remove(platform::RuntimeFolder() / "volatile-user.reg");
    // Must fail even within the same process, so no copy of the key may be kept in memory.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Session\\Key", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}
