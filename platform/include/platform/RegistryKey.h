// One open settings key and the outcome of the last operation on it. The start-up
// reads the installation values through it, the log-on dialog the saved log-on values
// and the launcher its own. Operations return 1 on success and 0 on failure with the result code in
// `status`; a failed read leaves the caller's variable unchanged.
#pragma once

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Registry.h"

struct CRect {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct CPoint {
    LONG x = 0, y = 0;
};

class CRegistry {
public:
    explicit CRegistry(HKEY root) : key(root) {}
    virtual ~CRegistry() { CloseKey(); }
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    int KeyExists(HKEY root, const char* path, DWORD access);
    int OpenKey(HKEY root, const char* path, DWORD access);
    int OpenSubKey(const char* path);
    // Creates the key volatile when it did not exist: it lasts for the session.
    int CreateKey(HKEY root, const char* path);
    void CloseKey();
    int ValueExists(const char* name);
    int DeleteValue(const char* name);
    int DeleteKey(HKEY root, const char* path);

    int ReadDword(const char* name, DWORD& value);
    int ReadInt(const char* name, int& value);
    // At most 200 bytes; a longer value fails with status 234 (more data).
    int ReadString(const char* name, CString& value);
    int WriteString(const char* name, const char* value);
    int WriteDword(const char* name, DWORD value);
    LONG WriteDwordStatus(const char* name, DWORD value);

    // Arrays keep the element count they had; lists take exactly what was stored.
    int ReadBinary(const char* name, CByteArray& value);
    int ReadStringList(const char* name, CStringList& value);
    int ReadDWordArray(const char* name, CDWordArray& value);
    int ReadWordArray(const char* name, CWordArray& value);
    int ReadArray(const char* name, CUIntArray& value);
    int WriteBinary(const char* name, const CByteArray& value);
    int WriteStringList(const char* name, const CStringList& value);
    int WriteDWordArray(const char* name, const CDWordArray& value);
    int WriteWordArray(const char* name, const CWordArray& value);
    int WriteArray(const char* name, const CUIntArray& value);
    int ReadRect(const char* name, CRect& value);
    int WriteRect(const char* name, const CRect& value);
    int ReadPoint(const char* name, CPoint& value);
    int WritePoint(const char* name, const CPoint& value);

    LONG status = ERROR_SUCCESS;
    DWORD valueType = 0;
    DWORD valueSize = 0;
    HKEY key = nullptr;
    CString subKeyPath;

private:
    template <typename Array>
    int ReadArchivedArray(const char* name, Array& value, DWORD bufferBytes);
    int WriteArchived(const char* name, const std::vector<BYTE>& bytes, DWORD kind);
    void Record(LONG result, DWORD type, DWORD size);
};

// The framework's archive forms of the stored collections: a count (16-bit below
// 0xFFFF, else 0xFFFF and a 32-bit count) and the elements, little-endian; strings as
// a length (8-bit below 255, else 0xFF and 16-bit below 0xFFFE, else 0xFF 0xFFFF and
// 32-bit) and their bytes. The readers stop at the end of the bytes and return false
// for a form that does not fit them.
namespace archive {
void WriteCount(std::vector<BYTE>& out, DWORD count);
void WriteString(std::vector<BYTE>& out, const CString& s);
template <typename T>
std::vector<BYTE> WriteArray(const CArrayOf<T>& a);
std::vector<BYTE> WriteStringList(const CStringList& list);
template <typename T>
bool ReadArray(const BYTE* bytes, size_t size, CArrayOf<T>& a);
bool ReadStringList(const BYTE* bytes, size_t size, CStringList& list);
} // namespace archive
