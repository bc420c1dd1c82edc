/*
 * Splits a path into drive, folder, file name and extension, and builds such paths for well-known
 * places of the system. Split is the one parser behind the setters and the constructors that take
 * a path or a built-in. Each piece keeps its own separators, so joining the four in order gives
 * back the text. Initialise gets its text from the platform layer and passes it through Split as
 * well.
 */
#include "radedoziraze/FileSpec.h"

#include <cstring>
#include <string>

#include "platform/KnownFolders.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The separator a folder of this platform ends with.
constexpr char kSeparator = '/';

// Without the ending, Split would read /usr/lib as folder /usr/ and name lib. Empty text stays
// empty, so a missing folder does not turn into the root.
std::string WithSeparator(std::string s)
{
    if (!s.empty() && !IsSeparator(s.back())) s += kSeparator;
    return s;
}

} // namespace

CFileSpec::CFileSpec(FS_BUILTINS spec) { Initialise(spec); }

CFileSpec::CFileSpec(const char* fullPath) { SetFullSpec(fullPath); }

CFileSpec::CFileSpec(const CFileSpec& other)
    : m_drive(other.m_drive), m_path(other.m_path), m_fileName(other.m_fileName), m_extension(other.m_extension)
{
}

CFileSpec& CFileSpec::operator=(const CFileSpec& other)
{
    if (this != &other) {
        m_drive = other.m_drive;
        m_path = other.m_path;
        m_fileName = other.m_fileName;
        m_extension = other.m_extension;
    }
    return *this;
}

// The path must not point into one of the four outputs, because they are emptied before it is
// read. A null path leaves them all empty.
void CFileSpec::Split(const char* path, CString& drive, CString& dir, CString& name, CString& ext)
{
    drive.Empty();
    dir.Empty();
    name.Empty();
    ext.Empty();
    if (path == nullptr) return;
    std::string_view p(path);
    if (p.size() >= 2 && p[1] == ':') {
        drive = CString(p.substr(0, 2));
        p.remove_prefix(2);
    }
    size_t lastSep = std::string_view::npos;
    for (size_t i = 0; i < p.size(); ++i)
        if (IsSeparator(p[i])) lastSep = i;
    if (lastSep != std::string_view::npos) {
        dir = CString(p.substr(0, lastSep + 1));
        p.remove_prefix(lastSep + 1);
    }
    // Searched after the folder is cut off, so dots in folder names do not count: /a.b/c.tar.gz
    // gives folder /a.b/, name c.tar and extension .gz. A name such as .profile becomes all
    // extension.
    size_t dot = p.rfind('.');
    if (dot != std::string_view::npos) {
        ext = CString(p.substr(dot));
        p = p.substr(0, dot);
    }
    name = CString(p);
}

CString CFileSpec::GetFullSpec() const { return m_drive + m_path + m_fileName + m_extension; }

CString CFileSpec::FullPathNoExtension() const { return m_drive + m_path + m_fileName; }

CString CFileSpec::GetFileNameEx() const { return m_fileName + m_extension; }

CFileSpec::operator const char*() const
{
    // The returned pointer refers to this member, so it holds only until the next conversion of
    // the same object or the object's end.
    m_fullText = GetFullSpec();
    return m_fullText.c_str();
}

void CFileSpec::SetFullSpec(const char* fullPath) { Split(fullPath, m_drive, m_path, m_fileName, m_extension); }

void CFileSpec::SetFullSpec(FS_BUILTINS spec) { Initialise(spec); }

void CFileSpec::SetFileNameEx(const char* name)
{
    CString drive, dir;
    // A drive or folder given with the name is parsed off and dropped; the spec keeps its own.
    Split(name, drive, dir, m_fileName, m_extension);
}

int CFileSpec::Exists() const { return platform::PathExists(GetFullSpec().c_str()) ? 1 : 0; }

bool CFileSpec::GetShellFolder(const char* valueName, CString& out)
{
    // The user's shell folders are the XDG user directories; favourites have no
    // counterpart there and read as missing.
    std::string folder;
    if (std::strcmp(valueName, "Desktop") == 0) folder = platform::GetXdgUserDir("DESKTOP");
    // A missing folder leaves out untouched, and Initialise then ends with an empty spec.
    if (folder.empty()) return false;
    out = CString(WithSeparator(folder));
    return true;
}

void CFileSpec::Initialise(FS_BUILTINS spec)
{
    std::string text;
    switch (spec) {
    case FS_APP:
    case FS_APPDIR: text = platform::GetExecutablePath(); break;
    case FS_WINDIR: text = WithSeparator(platform::GetRuntimeFolder()); break;
    case FS_SYSDIR: text = WithSeparator(platform::GetSystemLibraryFolder()); break;
    case FS_TMPDIR: text = platform::GetTempFolder(); break;
    case FS_DESKTOP:
    case FS_FAVOURITES: {
        CString folder;
        if (GetShellFolder(spec == FS_DESKTOP ? "Desktop" : "Favorites", folder)) text = folder.str();
        break;
    }
    case FS_TEMPNAME:
        // A name that nobody can predict or take first: the file is created.
        text = platform::MakeUniqueTempFile(platform::GetTempFolder(), "~");
        break;
    default: break;
    }
    Split(text.c_str(), m_drive, m_path, m_fileName, m_extension);
    // Dropping the name leaves the folder: /opt/app/run becomes /opt/app/.
    if (spec == FS_APPDIR) {
        m_fileName.Empty();
        m_extension.Empty();
    }
}
