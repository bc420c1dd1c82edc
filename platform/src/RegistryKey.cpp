/*
 * Reads and writes values under one registry key held by the object, and packs arrays and string
 * lists into counted little-endian bytes so that each fits in a single REG_BINARY value. A key has
 * to be opened or created before the value methods are used, since they work on the held handle.
 * Writers build the byte form first and hand it to one shared store step; readers fetch into a
 * fixed buffer, parse into a scratch container and touch the caller's object only after that
 * succeeds. The outcome of most calls is left in status, valueType and valueSize, which the next
 * call overwrites.
 */
#include "platform/RegistryKey.h"

#include <cstring>

// ---- archive forms ------------------------------------------------------------

namespace archive {

namespace {

// Lowest byte first, whatever the byte order of the machine: the WORD 0x012C becomes 2C 01.
template <typename T>
void Put(std::vector<BYTE>& out, T v)
{
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<BYTE>(static_cast<ULONGLONG>(v) >> (8 * i)));
}

// Cursor over bytes it does not own, so the buffer must outlive it. The position never passes the
// end as long as callers compare with Left() before Skip(), which does no check itself.
class Reader {
public:
    Reader(const BYTE* b, size_t n) : m_b(b), m_n(n) {}
    template <typename T>
    bool Get(T& v)
    {
        // Subtracting is sound because m_at never exceeds m_n; a short read leaves both v and the
        // position unchanged.
        if (m_n - m_at < sizeof(T)) return false;
        ULONGLONG x = 0;
        for (size_t i = 0; i < sizeof(T); ++i) x |= static_cast<ULONGLONG>(m_b[m_at + i]) << (8 * i);
        m_at += sizeof(T);
        v = static_cast<T>(x);
        return true;
    }
    bool Count(DWORD& count)
    {
        WORD w = 0;
        if (!Get(w)) return false;
        // 0xFFFF is no count but the mark that a DWORD with the real count follows.
        if (w != 0xFFFF) {
            count = w;
            return true;
        }
        return Get(count);
    }
    size_t Left() const { return m_n - m_at; }
    const BYTE* Here() const { return m_b + m_at; }
    void Skip(size_t n) { m_at += n; }

private:
    const BYTE* m_b;
    size_t m_n;
    size_t m_at = 0;
};

} // namespace

// Counts below 0xFFFF take two bytes, so 5 is 05 00. From 0xFFFF on, the mark comes first: 70000
// is FF FF 70 11 01 00. The value 0xFFFF itself needs the long form, or Reader::Count would take
// it for the mark.
void WriteCount(std::vector<BYTE>& out, DWORD count)
{
    if (count < 0xFFFF) {
        Put<WORD>(out, static_cast<WORD>(count));
    } else {
        Put<WORD>(out, 0xFFFF);
        Put<DWORD>(out, count);
    }
}

// The length prefix grows in steps: 254 is the single byte FE, 300 is FF 2C 01, and from 0xFFFE on
// it is FF FF FF and a DWORD. The text follows without a terminator. ReadStringList undoes exactly
// these steps, so change both together.
void WriteString(std::vector<BYTE>& out, const CString& s)
{
    const DWORD n = static_cast<DWORD>(s.GetLength());
    if (n < 255) {
        out.push_back(static_cast<BYTE>(n));
    } else if (n < 0xFFFE) {
        out.push_back(0xFF);
        Put<WORD>(out, static_cast<WORD>(n));
    } else {
        out.push_back(0xFF);
        Put<WORD>(out, 0xFFFF);
        Put<DWORD>(out, n);
    }
    out.insert(out.end(), s.c_str(), s.c_str() + n);
}

template <typename T>
std::vector<BYTE> WriteArray(const CArrayOf<T>& a)
{
    std::vector<BYTE> out;
    WriteCount(out, static_cast<DWORD>(a.GetSize()));
    for (int i = 0; i < a.GetSize(); ++i) Put<T>(out, a.GetAt(i));
    return out;
}

std::vector<BYTE> WriteStringList(const CStringList& list)
{
    std::vector<BYTE> out;
    WriteCount(out, static_cast<DWORD>(list.GetCount()));
    for (const CString& s : list) WriteString(out, s);
    return out;
}

// Dividing the bytes left, rather than multiplying the count, keeps a huge stored count from
// overflowing the check. Once it passes, the reads in the loop cannot run short. On failure the
// array is left as it was.
template <typename T>
bool ReadArray(const BYTE* bytes, size_t size, CArrayOf<T>& a)
{
    Reader r(bytes, size);
    DWORD count = 0;
    // The count is checked against the bytes that follow before anything grows.
    if (!r.Count(count) || count > r.Left() / sizeof(T)) return false;
    a.SetSize(static_cast<int>(count));
    for (DWORD i = 0; i < count; ++i) {
        T v{};
        r.Get(v);
        a.SetAt(static_cast<int>(i), v);
    }
    return true;
}

bool ReadStringList(const BYTE* bytes, size_t size, CStringList& list)
{
    Reader r(bytes, size);
    DWORD count = 0;
    // Each string takes at least its one length byte, so a count above the bytes left cannot be
    // right.
    if (!r.Count(count) || count > r.Left()) return false;
    for (DWORD i = 0; i < count; ++i) {
        BYTE b = 0;
        if (!r.Get(b)) return false;
        DWORD n = b;
        if (b == 0xFF) {
            WORD w = 0;
            if (!r.Get(w)) return false;
            n = w;
            // A word of 0xFFFF announces a DWORD length, which replaces n; any other word is the
            // length itself.
            if (w == 0xFFFF && !r.Get(n)) return false;
        }
        // Checked before the text is copied and skipped. A failure here leaves the strings read so
        // far in the list, which is why the caller passes a scratch list.
        if (n > r.Left()) return false;
        list.AddTail(CString(reinterpret_cast<const char*>(r.Here()), static_cast<int>(n)));
        r.Skip(n);
    }
    return true;
}

// The templates are defined in this source file, so other source files can link only against the
// element types instantiated here.
template std::vector<BYTE> WriteArray(const CArrayOf<BYTE>&);
template std::vector<BYTE> WriteArray(const CArrayOf<WORD>&);
template std::vector<BYTE> WriteArray(const CArrayOf<DWORD>&);
template bool ReadArray(const BYTE*, size_t, CArrayOf<BYTE>&);
template bool ReadArray(const BYTE*, size_t, CArrayOf<WORD>&);
template bool ReadArray(const BYTE*, size_t, CArrayOf<DWORD>&);

} // namespace archive

// ---- the key -------------------------------------------------------------------

void CRegistry::Record(LONG result, DWORD type, DWORD size)
{
    status = result;
    valueType = type;
    valueSize = size;
}

// Tests by opening and closing again, so the object holds no key afterwards; one that was open
// before the call has to be reopened.
int CRegistry::KeyExists(HKEY root, const char* path, DWORD access)
{
    CloseKey();
    const LONG r = RegOpenKeyExA(root, path, 0, access, &key);
    if (r == ERROR_SUCCESS) {
        CloseKey();
        return 1;
    }
    key = nullptr;
    Record(r, 0, 0);
    return 0;
}

int CRegistry::OpenKey(HKEY root, const char* path, DWORD access)
{
    // Set before the attempt, so the path is remembered even when the open fails.
    subKeyPath = path;
    CloseKey();
    const LONG r = RegOpenKeyExA(root, path, 0, access, &key);
    // CloseKey closes any non-null handle that is not one of its two roots, so a failed open must
    // leave null behind.
    if (r != ERROR_SUCCESS) key = nullptr;
    Record(r, 0, 0);
    return r == ERROR_SUCCESS;
}

int CRegistry::OpenSubKey(const char* path)
{
    // The parent handle stays with whoever opened it; this object now names the child.
    HKEY child = nullptr;
    const LONG r = RegOpenKeyExA(key, path, 0, KEY_ALL_ACCESS, &child);
    // The child is opened into a local first, so a failed open leaves the current key in use.
    if (r == ERROR_SUCCESS) key = child;
    Record(r, 0, 0);
    return r == ERROR_SUCCESS;
}

// An existing key is opened, a missing one created; the result does not tell which happened.
int CRegistry::CreateKey(HKEY root, const char* path)
{
    CloseKey();
    const LONG r = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) key = nullptr;
    Record(r, 0, 0);
    return r == ERROR_SUCCESS;
}

void CRegistry::CloseKey()
{
    // The predefined roots are not handles this object opened, so they are only forgotten, not
    // closed.
    if (key && key != HKEY_LOCAL_MACHINE && key != HKEY_CURRENT_USER) RegCloseKey(key);
    key = nullptr;
}

int CRegistry::ValueExists(const char* name)
{
    DWORD type = 0, size = 0;
    // No buffer is passed: the query yields just the type and size, which Record keeps for the
    // caller.
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    Record(r, type, size);
    return r == ERROR_SUCCESS;
}

int CRegistry::DeleteValue(const char* name)
{
    const LONG r = RegDeleteValueA(key, name);
    Record(r, 0, 0);
    return r == ERROR_SUCCESS;
}

// Works from root and path alone and does not use the held key.
int CRegistry::DeleteKey(HKEY root, const char* path)
{
    const LONG r = RegDeleteKeyA(root, path);
    Record(r, 0, 0);
    return r == ERROR_SUCCESS;
}

// Reads into a local, so value changes only on success. The stored type is reported in valueType
// and not compared with REG_DWORD.
int CRegistry::ReadDword(const char* name, DWORD& value)
{
    DWORD type = 0, v = 0, size = sizeof v;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    Record(r, type, size);
    if (r != ERROR_SUCCESS) return 0;
    value = v;
    return 1;
}

int CRegistry::ReadInt(const char* name, int& value)
{
    DWORD v = 0;
    if (!ReadDword(name, v)) return 0;
    value = static_cast<int>(v);
    return 1;
}

int CRegistry::ReadString(const char* name, CString& value)
{
    // Room for 200 bytes including any terminator; a longer stored string makes the query fail and
    // value stays as it was.
    char buffer[200] = {};
    DWORD type = 0, size = sizeof buffer;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    Record(r, type, size);
    if (r != ERROR_SUCCESS) return 0;
    // Stored text need not end in a zero byte, so the search for the end stops at the buffer's
    // size.
    value = CString(buffer, static_cast<int>(strnlen(buffer, sizeof buffer)));
    return 1;
}

int CRegistry::WriteString(const char* name, const char* value)
{
    // The terminator is counted, so "abc" is stored as 4 bytes; null is stored like an empty
    // string, as 1 byte.
    const DWORD size = static_cast<DWORD>(std::strlen(value ? value : "") + 1);
    const LONG r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value ? value : ""), size);
    Record(r, 1, size);
    return r == ERROR_SUCCESS;
}

int CRegistry::WriteDword(const char* name, DWORD value)
{
    const LONG r = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    Record(r, 4, sizeof value);
    return r == ERROR_SUCCESS;
}

// Hands back the raw result code and leaves status, valueType and valueSize from the previous call
// alone.
LONG CRegistry::WriteDwordStatus(const char* name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The caller sizes the array beforehand. With size 3, a stored {7, 8} gives {7, 8, 0} and {1, 2,
// 3, 4} gives {1, 2, 3}. The return value reports the query only: with another type, or bytes that
// do not parse, it is still 1 and the array is unchanged.
template <typename Array>
int CRegistry::ReadArchivedArray(const char* name, Array& value, DWORD bufferBytes)
{
    std::vector<BYTE> buffer(bufferBytes, 0);
    DWORD type = 0, size = bufferBytes;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, buffer.data(), &size);
    Record(r, type, size);
    if (r != ERROR_SUCCESS) return 0;
    if (type == REG_BINARY) {
        // The array keeps its own size: stored elements beyond it are dropped and
        // missing ones are zero.
        const int keep = value.GetSize();
        Array stored;
        if (archive::ReadArray(buffer.data(), size, stored)) {
            // Emptied first so that the regrown elements are zero instead of keeping old contents.
            value.SetSize(0);
            value.SetSize(keep);
            for (int i = 0; i < keep && i < stored.GetSize(); ++i) value.SetAt(i, stored.GetAt(i));
        }
    }
    return 1;
}

// The value is stored as REG_BINARY whatever kind is; kind only goes into valueType, where
// rectangles leave 1, points 2 and the other archives 3.
int CRegistry::WriteArchived(const char* name, const std::vector<BYTE>& bytes, DWORD kind)
{
    const LONG r = RegSetValueExA(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    Record(r, kind, static_cast<DWORD>(bytes.size()));
    return r == ERROR_SUCCESS;
}

// The 4096 bytes include the count. After its two bytes there is room for 4094 bytes, 2047 words
// or 1023 double words; a larger stored value fails the query.
int CRegistry::ReadBinary(const char* name, CByteArray& value) { return ReadArchivedArray(name, value, 4096); }
int CRegistry::ReadDWordArray(const char* name, CDWordArray& value) { return ReadArchivedArray(name, value, 4096); }
int CRegistry::ReadWordArray(const char* name, CWordArray& value) { return ReadArchivedArray(name, value, 4096); }
int CRegistry::ReadArray(const char* name, CUIntArray& value) { return ReadArchivedArray(name, value, 4096); }

// Unlike the arrays, the list takes the stored length: it is replaced whole if the bytes parse and
// otherwise kept.
int CRegistry::ReadStringList(const char* name, CStringList& value)
{
    std::vector<BYTE> buffer(4096, 0);
    DWORD type = 0, size = 4096;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, buffer.data(), &size);
    Record(r, type, size);
    if (r != ERROR_SUCCESS) return 0;
    if (type == REG_BINARY) {
        CStringList stored;
        if (archive::ReadStringList(buffer.data(), size, stored)) value = stored;
    }
    return 1;
}

int CRegistry::WriteBinary(const char* name, const CByteArray& value)
{
    return WriteArchived(name, archive::WriteArray(value), 3);
}
int CRegistry::WriteDWordArray(const char* name, const CDWordArray& value)
{
    return WriteArchived(name, archive::WriteArray(value), 3);
}
int CRegistry::WriteWordArray(const char* name, const CWordArray& value)
{
    return WriteArchived(name, archive::WriteArray(value), 3);
}
int CRegistry::WriteArray(const char* name, const CUIntArray& value)
{
    return WriteArchived(name, archive::WriteArray(value), 3);
}
int CRegistry::WriteStringList(const char* name, const CStringList& value)
{
    return WriteArchived(name, archive::WriteStringList(value), 3);
}

namespace {
// Rectangles and points share this layout of five double words, the last one zero. Archived, it
// takes 2 + 5 * 4 = 22 bytes, which fits the 30-byte buffer their readers use.
CDWordArray Five(DWORD a, DWORD b, DWORD c, DWORD d)
{
    CDWordArray arr;
    for (DWORD v : {a, b, c, d, DWORD{0}}) arr.Add(v);
    return arr;
}
} // namespace

// The order is top, bottom, left, right, and ReadRect relies on it. Negative coordinates survive
// the casts: -8 is stored as 0xFFFFFFF8 and read back as -8.
int CRegistry::WriteRect(const char* name, const CRect& r)
{
    return WriteArchived(name,
                         archive::WriteArray(Five(static_cast<DWORD>(r.top), static_cast<DWORD>(r.bottom),
                                                  static_cast<DWORD>(r.left), static_cast<DWORD>(r.right))),
                         1);
}

int CRegistry::WritePoint(const char* name, const CPoint& p)
{
    return WriteArchived(name, archive::WriteArray(Five(static_cast<DWORD>(p.x), static_cast<DWORD>(p.y), 0, 0)), 2);
}

int CRegistry::ReadRect(const char* name, CRect& value)
{
    CDWordArray arr;
    // ReadArchivedArray keeps the size it is given, so without this the array would stay empty and
    // the indexing below would be out of range.
    arr.SetSize(5);
    const int ok = ReadArchivedArray(name, arr, 30);
    // valueType still holds the stored registry type here; it is replaced by the rectangle's own
    // kind only after this test.
    if (ok && valueType == REG_BINARY) {
        value.top = static_cast<LONG>(arr[0]);
        value.bottom = static_cast<LONG>(arr[1]);
        value.left = static_cast<LONG>(arr[2]);
        value.right = static_cast<LONG>(arr[3]);
    }
    valueType = 1;
    valueSize = 16;
    return ok;
}

// Takes the first two of the five elements, as WritePoint stored them, then reports kind 2 and the
// 8 bytes of two coordinates, whether or not the read succeeded.
int CRegistry::ReadPoint(const char* name, CPoint& value)
{
    CDWordArray arr;
    arr.SetSize(5);
    const int ok = ReadArchivedArray(name, arr, 30);
    if (ok && valueType == REG_BINARY) {
        value.x = static_cast<LONG>(arr[0]);
        value.y = static_cast<LONG>(arr[1]);
    }
    valueType = 2;
    valueSize = 8;
    return ok;
}
