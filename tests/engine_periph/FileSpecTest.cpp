/*
 * Checks how a path is split into drive, folder, name and extension and joined again, how special
 * folders are found from the environment, and how an object holder decides what to delete. The
 * folder tests point environment variables at scratch directories before they build a spec,
 * because the lookup happens during construction. Those variables belong to the whole process, so
 * a scoped helper puts the old values back. The parser for user folder lines is also tested
 * directly on text, without files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/KnownFolders.h"
#include "radedoziraze/FileSpec.h"

namespace fs = std::filesystem;

namespace {

// One path with its expected parts. Separators stay with the folder and the dot stays with the
// extension, so joining the four parts in order gives the path again.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
};

// Scoped environment variable for the known-folder tests.
class EnvVar {
public:
    // A null value removes the variable for the scope. The old text is copied before setenv, which
    // may invalidate the pointer from getenv, and m_had tells a variable that was set but empty
    // from one that was absent.
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// mkdtemp overwrites the X characters in place, so the template has to be a writable array.
// Failure gives an empty path, which callers must check before using or deleting anything below
// it.
fs::path MakeScratchDir()
{
    char tmpl[] = "/tmp/filespecXXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? fs::path(d) : fs::path();
}

} // namespace

TEST(FileSpec, SplitsWindowsAndPosixPathsIntoFourParts)
{
    // The last dot after the last separator starts the extension: archive.tar.gz gives .gz,
    // .profile is all extension, and a trailing dot is an extension by itself. Both slash styles
    // count as separators, even mixed.
    const SplitCase cases[] = {
        {"C:\\Data\\World\\map00.bmp", "C:", "\\Data\\World\\", "map00", ".bmp"},
        {"/home/user/archive.tar.gz", "", "/home/user/", "archive.tar", ".gz"},
        {"relative/dir/file", "", "relative/dir/", "file", ""},
        {"D:client.exe", "D:", "", "client", ".exe"},
        {"C:\\Windows\\", "C:", "\\Windows\\", "", ""},
        {"name.", "", "", "name", "."},
        {"/etc/.profile", "", "/etc/", "", ".profile"},
        {"C:/mixed\\seps/x.y", "C:", "/mixed\\seps/", "x", ".y"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFileSpec spec(c.path);
        EXPECT_STREQ(spec.Drive(), c.drive);
        EXPECT_STREQ(spec.Path(), c.dir);
        EXPECT_STREQ(spec.FileName(), c.name);
        EXPECT_STREQ(spec.Extension(), c.ext);
        EXPECT_STREQ(static_cast<const char*>(spec), c.path); // the parts rebuild the whole
    }
}

TEST(FileSpec, DerivedTextsAndNameReplacement)
{
    CFileSpec spec("C:\\Data\\World\\map00.bmp");
    EXPECT_STREQ(spec.FullPathNoExtension(), "C:\\Data\\World\\map00");
    EXPECT_STREQ(spec.GetFileNameEx(), "map00.bmp");
    spec.SetFileNameEx("a.txt");
    EXPECT_STREQ(spec.GetFullSpec(), "C:\\Data\\World\\a.txt");
    // A name given with a folder of its own still only replaces name and extension.
    spec.SetFileNameEx("other\\b.dat");
    EXPECT_STREQ(spec.GetFullSpec(), "C:\\Data\\World\\b.dat");

    // Parts are writable; copies are independent.
    CFileSpec copy = spec;
    // The accessor gives write access to the stored part, and the next GetFullSpec is built from
    // it.
    copy.Extension() = ".bin";
    EXPECT_STREQ(copy.GetFullSpec(), "C:\\Data\\World\\b.bin");
    EXPECT_STREQ(spec.GetFullSpec(), "C:\\Data\\World\\b.dat");
    spec = copy;
    EXPECT_STREQ(spec.GetFullSpec(), "C:\\Data\\World\\b.bin");
}

TEST(FileSpec, DefaultAndUnknownKindsFillNothing)
{
    CFileSpec empty;
    EXPECT_STREQ(empty.GetFullSpec(), "");
    // The value 9 is no known kind, and every part stays empty.
    CFileSpec bad(static_cast<CFileSpec::FS_BUILTINS>(9));
    EXPECT_STREQ(bad.GetFullSpec(), "");
    EXPECT_EQ(empty.Exists(), 0);
}

TEST(FileSpec, ProgramFileAndFolder)
{
    CFileSpec app(CFileSpec::FS_APP);
    EXPECT_EQ(app.Exists(), 1);
    // This is the name of the running test executable, so renaming the build target means changing
    // this text too.
    EXPECT_STREQ(app.GetFileNameEx(), "engine_periph_tests");
    CFileSpec dir(CFileSpec::FS_APPDIR);
    // A folder spec keeps everything in drive and path, with name and extension empty.
    EXPECT_STREQ(dir.FileName(), "");
    EXPECT_STREQ(dir.Extension(), "");
    EXPECT_STREQ(dir.Path(), app.Path());
    EXPECT_EQ(dir.Exists(), 1);
}

TEST(FileSpec, TemporaryFolderAndUnpredictableTemporaryFile)
{
    fs::path scratch = MakeScratchDir();
    ASSERT_FALSE(scratch.empty());
    EnvVar tmp("TMPDIR", scratch.c_str());

    CFileSpec folder(CFileSpec::FS_TMPDIR);
    // TMPDIR was set without a trailing slash; the separator is added during construction.
    EXPECT_EQ(std::string(folder.GetFullSpec()), scratch.string() + "/");

    CFileSpec a(CFileSpec::FS_TEMPNAME);
    CFileSpec b(CFileSpec::FS_TEMPNAME);
    EXPECT_STREQ(a.Path(), folder.Path());
    EXPECT_EQ(std::string(a.FileName()).substr(0, 1), "~");
    EXPECT_NE(std::string(a.GetFullSpec()), std::string(b.GetFullSpec()));
    // The name is taken by a private file at once, so no other user can claim it.
    struct stat st {};
    ASSERT_EQ(stat(a.GetFullSpec(), &st), 0);
    // The mask strips the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(a.Exists(), 1);
    fs::remove_all(scratch);
}

TEST(FileSpec, DesktopFromXdgUserDirsAndMissingFavourites)
{
    fs::path home = MakeScratchDir();
    ASSERT_FALSE(home.empty());
    fs::create_directories(home / "cfg");
    {
        std::ofstream f(home / "cfg" / "user-dirs.dirs");
        f << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"/srv/music\"\n";
    }
    // HOME replaces the $HOME inside the quoted entry, and XDG_CONFIG_HOME says where the file
    // lies. Both must be set before the first spec is built.
    EnvVar h("HOME", home.c_str());
    EnvVar c("XDG_CONFIG_HOME", (home / "cfg").c_str());

    CFileSpec desk(CFileSpec::FS_DESKTOP);
    EXPECT_EQ(std::string(desk.GetFullSpec()), home.string() + "/Schreibtisch/");
    EXPECT_STREQ(desk.FileName(), "");

    CFileSpec fav(CFileSpec::FS_FAVOURITES);
    EXPECT_STREQ(fav.GetFullSpec(), "");

    // With the file gone the next spec is empty: the file is read again for each lookup, and no
    // default desktop folder is made up.
    fs::remove(home / "cfg" / "user-dirs.dirs");
    CFileSpec noFile(CFileSpec::FS_DESKTOP);
    EXPECT_STREQ(noFile.GetFullSpec(), "");
    fs::remove_all(home);
}

TEST(KnownFolders, ParsesUserDirsLines)
{
    // The lines cover one rule each: a commented entry is skipped, a carriage return is tolerated
    // and an existing final slash is not doubled, an unquoted relative value gives nothing, $HOMEX
    // is not taken for $HOME, and the later of two entries wins even without a final newline.
    const char* text = "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                       "  # XDG_DOCUMENTS_DIR=\"/commented\"\n"
                       "XDG_DOCUMENTS_DIR=\"/data/docs/\"\r\n"
                       "XDG_DOWNLOAD_DIR=relative\n"
                       "XDG_PICTURES_DIR=\"$HOMEX/pics\"\n"
                       "XDG_VIDEOS_DIR=\"$HOME/v\"\n"
                       "XDG_VIDEOS_DIR=\"$HOME/v2\"";
    struct {
        const char* key;
        const char* want;
    } cases[] = {
        {"DESKTOP", "/home/u/Desktop/"},
        {"DOCUMENTS", "/data/docs/"},
        {"DOWNLOAD", ""},
        {"PICTURES", ""},
        {"VIDEOS", "/home/u/v2/"},
        {"MUSIC", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ParseXdgUserDirs(text, c.key, "/home/u"), c.want) << c.key;
    // Without a home folder the entry gives nothing, not a path starting at the root.
    EXPECT_EQ(platform::ParseXdgUserDirs(text, "DESKTOP", ""), "");
}

TEST(FileSpec, RuntimeAndSystemFoldersEndInSeparator)
{
    EnvVar rt("XDG_RUNTIME_DIR", "/run/user/4242");
    CFileSpec win(CFileSpec::FS_WINDIR);
    EXPECT_STREQ(win.GetFullSpec(), "/run/user/4242/");
    CFileSpec sys(CFileSpec::FS_SYSDIR);
    EXPECT_EQ(std::string(sys.GetFullSpec()).back(), '/');
    EXPECT_EQ(sys.Exists(), 1);
}

namespace {

// Counts destructions in a variable of the test, which must outlive the object because only a
// reference is kept.
struct Counted : CObject {
    explicit Counted(int& deaths) : m_deaths(deaths) {}
    ~Counted() override { ++m_deaths; }
    int& m_deaths;
};

} // namespace

TEST(ObHolder, DeletesOnlyWhatItStillHolds)
{
    int deaths = 0;
    {
        CObHolder h;
        h.Hold(new Counted(deaths));
    }
    EXPECT_EQ(deaths, 1);
    Counted kept(deaths);
    {
        CObHolder h;
        h.Hold(&kept);
        // The object lives on the stack, so the holder has to let go before its scope ends or it
        // would delete it.
        h.Release();
        EXPECT_EQ(h.Get(), nullptr);
    }
    EXPECT_EQ(deaths, 1);
    {
        CObHolder a;
        a.Hold(new Counted(deaths));
        CObHolder b(a); // both refer to one object
        EXPECT_EQ(b.Get(), a.Get());
        // Copying the holder does not share ownership by count, so one of the two must let go.
        // Here b still deletes the object at the end of the scope, taking deaths from 1 to 2.
        a.Release();
    }
    EXPECT_EQ(deaths, 2);
    CGameRes res;
    EXPECT_EQ(res.GetRBElem(), nullptr);
}
