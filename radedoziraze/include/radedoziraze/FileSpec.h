// A file path kept as its four parts (drive, folder, name, extension), fillable
// from the program's own location and the system's and user's folders; an owner of
// one object; and a handle to an element of a resource bank.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CFileSpec {
public:
    enum FS_BUILTINS {
        FS_EMPTY = 0,      // fills nothing
        FS_APP = 1,        // the program's own executable
        FS_APPDIR = 2,     // the program's folder (name and extension empty)
        FS_WINDIR = 3,     // the per-user runtime folder (where the lock files live)
        FS_SYSDIR = 4,     // the system's library folder
        FS_TMPDIR = 5,     // the temporary folder
        FS_DESKTOP = 6,    // the user's desktop folder
        FS_FAVOURITES = 7, // the user's favourites folder
        FS_TEMPNAME = 8,   // a new, uniquely named empty file in the temporary folder
    };

    CFileSpec(FS_BUILTINS spec = FS_EMPTY);
    CFileSpec(const char* fullPath);
    CFileSpec(const CFileSpec& other);
    CFileSpec& operator=(const CFileSpec& other);
    ~CFileSpec() = default;

    CString& Drive() { return m_drive; }
    CString& Path() { return m_path; }
    CString& FileName() { return m_fileName; }
    CString& Extension() { return m_extension; }

    CString GetFullSpec() const;
    CString FullPathNoExtension() const;
    CString GetFileNameEx() const;

    // The full file name (folder and name); the text stays valid until this object next
    // converts or is destroyed.
    operator const char*() const;

    void SetFullSpec(const char* fullPath);
    void SetFullSpec(FS_BUILTINS spec);
    void SetFileNameEx(const char* name);

    // 1 when a file or folder exists at the full file name, else 0.
    int Exists() const;

    // Splits the way the runtime's path splitter does: a drive is "X:" at the start,
    // the folder runs to the last '\' or '/', the extension from the last '.' of
    // what remains. Both separators are accepted so that POSIX paths split too.
    static void Split(const char* path, CString& drive, CString& dir, CString& name, CString& ext);

private:
    void Initialise(FS_BUILTINS spec);
    bool GetShellFolder(const char* valueName, CString& out);

    CString m_drive;
    CString m_path;
    CString m_fileName;
    CString m_extension;
    mutable CString m_fullText; // backs the const char* conversion
};

// Owns one object and deletes it when the holder goes away. Copies share the
// pointer: all but one of them must Release it before they are destroyed.
class CObHolder {
public:
    CObHolder() = default;
    CObHolder(const CObHolder&) = default;
    CObHolder& operator=(const CObHolder&) = default;
    virtual ~CObHolder() { delete m_object; }

    // An object held before is forgotten, not deleted.
    void Hold(CObject* object) { m_object = object; }
    // Forgets the held object without deleting it.
    void Release() { m_object = nullptr; }
    CObject* Get() const { return m_object; }

private:
    CObject* m_object = nullptr;
};

// An element of a resource bank. The library defines no member of either class
// beyond this handle's accessor.
class CResBank {
public:
    class CElem;
};

class CGameRes {
public:
    CGameRes() = default;
    explicit CGameRes(CResBank::CElem* elem) : m_elem(elem) {}
    CResBank::CElem* GetRBElem() const { return m_elem; }

private:
    CResBank::CElem* m_elem = nullptr;
};
