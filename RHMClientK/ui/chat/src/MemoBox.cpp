/*
 * Keeps chat memos in two files: a data file with the field texts of the records end to end, and
 * an index with one fixed-size entry per record, holding a flag and the field lengths. No offset
 * is stored: a record's place is the sum of the lengths before it, so both files must keep the
 * same order and a deletion only changes a flag. Opening clears or compacts the pair, and Append
 * extends it, trimming the oldest records when a bound is reached. Reads go through Walk, which
 * numbers live records from 1 and leaves a cursor that MarkDeleted and Next build on. On a box
 * that is not open, calls fail or do nothing.
 */
#include "chat/MemoBox.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/AppFolders.h"
#include "platform/PrivateFiles.h"

namespace chat {
namespace {

// Position of the time among the stored fields, whose order is sender, receiver, time, tag, text.
constexpr size_t kTimeField = 2;
constexpr int32_t kLive = 0;
constexpr int32_t kDeleted = 1;

// Writes the low byte first whatever the machine's own order: 300 becomes 2C 01 00 00. The shifts
// work on the unsigned value, so negative numbers keep their bit pattern.
void PutLe32(unsigned char* out, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

int32_t GetLe32(const unsigned char* in)
{
    // Each byte is widened to uint32_t before its shift; as a promoted signed int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return static_cast<int32_t>(uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24);
}

// The time text read back as a number the way a C library reads "%ld" output:
// leading blanks, a sign, then digits up to the first other byte. Out-of-range
// values wrap to 32 bits instead of being undefined.
int32_t ParseTime(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Unsigned 64-bit arithmetic wraps without undefined behaviour and keeps the low 32 bits
    // exact, so "4294967301" gives 5.
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Two's complement negation on the unsigned value: "-5" becomes 2^64 - 5, whose low 32 bits
    // read as -5.
    if (negative) value = ~value + 1;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The name is joined to a folder and also gets an "ind" prefix, so it must be a single path
// component. A zero byte would end the name early once it is passed on as a C string.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool Seek(std::FILE* file, int64_t offset) { return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0; }

// Sums in 64 bits, because several lengths that each fit in 32 bits can together exceed them.
int64_t Total(const int32_t (&lengths)[kMemoFieldCount])
{
    int64_t total = 0;
    for (const int32_t length : lengths) total += length;
    return total;
}

// Returns -1 on failure and leaves the file positioned at its end. Append depends on that
// position: it calls this on both files just before writing.
int64_t FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// The store's files write straight through: a write the disk refuses must not stay
// behind in a buffer to land later at a place the index no longer agrees with.
std::FILE* OpenStoreFile(const std::filesystem::path& path, bool truncate)
{
    std::FILE* file = platform::OpenPrivateFile(path, truncate);
    // setvbuf must come before any other operation on the stream, so it is done here, right after
    // opening.
    if (file) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

// Works on the path while the stream stays open, which fits because the store's streams hold no
// buffered bytes.
bool CutBack(const std::filesystem::path& path, int64_t size)
{
    std::error_code ec;
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size), ec);
    return !ec;
}

// Copies `size` bytes (or to the end with -1) from `from` at `offset` to the end of `to`.
bool CopyTail(std::FILE* from, int64_t offset, std::FILE* to)
{
    if (std::fseek(from, static_cast<long>(offset), SEEK_SET) != 0) return false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), from);
        if (got && std::fwrite(buffer.data(), 1, got, to) != got) return false;
        // A short read means either the end or an error, and ferror tells them apart. If the
        // length is an exact multiple of the buffer, one more read returns 0 and ends the loop
        // here.
        if (got < buffer.size()) return !std::ferror(from);
    }
}

} // namespace

// The parameters run tag, text while the initialisers name text first. Both have the same type, so
// swapped arguments would still compile.
UMemo::UMemo(std::optional<std::string> sender_, std::optional<std::string> receiver_, int32_t time_,
             std::optional<std::string> tag_, std::optional<std::string> text_)
    : sender(std::move(sender_)), receiver(std::move(receiver_)), time(time_), text(std::move(text_)),
      tag(std::move(tag_))
{
}

UMemo::~UMemo() = default;

// Gives different ids different folder names: bytes outside letters, digits, '_' and '-' become
// '%' and two hex digits, so "a.b" turns into "a%2Eb" and ".." into "%2E%2E".
std::string EncodeUserFolderName(std::string_view userId)
{
    // A lone "%" cannot come from a non-empty id, since there two hex digits always follow the
    // sign.
    if (userId.empty()) return "%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(userId.size());
    for (const char c : userId) {
        // Taken as unsigned so that bytes from 0x80 up give table indexes of 0 to 15 instead of
        // negative ones.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == '-') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

// An empty path means failure. The parent folder is ensured before the user's own, which lies
// inside it.
std::filesystem::path UserHistoryFolder(std::string_view userId)
{
    const auto data = platform::DataFolder();
    if (data.empty()) return {};
    const auto users = data / "Users";
    const auto folder = users / EncodeUserFolderName(userId);
    if (!platform::EnsurePrivateFolder(users) || !platform::EnsurePrivateFolder(folder)) return {};
    return folder;
}

UMemoBox::~UMemoBox() { Close(); }

bool UMemoBox::Open(std::string_view name, std::string_view userId)
{
    // Closing before the folder lookup means a failed lookup leaves the box closed, not still
    // attached to the previous user's files.
    Close();
    const auto folder = UserHistoryFolder(userId);
    if (folder.empty()) return false;
    return OpenIn(folder, name);
}

bool UMemoBox::OpenIn(const std::filesystem::path& folder, std::string_view name)
{
    Close();
    if (!IsPlainName(name)) return false;
    m_dataPath = folder / std::string(name);
    // A box named "memo" keeps its index in "indmemo" beside it.
    m_indexPath = folder / ("ind" + std::string(name));
    std::error_code ec;
    // The chat history starts empty at each opening. Other names keep their live records through
    // Compact, which leaves both files open when it succeeds; it returns false when the old pair
    // cannot be moved aside, for instance because it does not exist yet.
    if (name == kChatHistoryName) {
        std::filesystem::remove(m_dataPath, ec);
        std::filesystem::remove(m_indexPath, ec);
    } else if (Compact()) {
        return true;
    }
    // Created when missing; the data file comes first and without it the index is
    // not opened.
    if (!ReopenFiles(false)) {
        // Also closes a data file that was opened without its index, and forgets the paths.
        Close();
        return false;
    }
    return true;
}

// Replaces only the handles; the paths stay, so the pair can be opened again after DropOldest has
// put new files under the same names. With truncate both files come up empty.
bool UMemoBox::ReopenFiles(bool truncate)
{
    if (m_data) std::fclose(m_data);
    if (m_index) std::fclose(m_index);
    m_index = nullptr;
    m_data = OpenStoreFile(m_dataPath, truncate);
    if (m_data) m_index = OpenStoreFile(m_indexPath, truncate);
    return IsOpen();
}

// May be called repeatedly or on a box never opened, since null handles are skipped. Cursor and
// dropped count start again from zero.
void UMemoBox::Close()
{
    if (m_data) std::fclose(m_data);
    if (m_index) std::fclose(m_index);
    m_data = nullptr;
    m_index = nullptr;
    m_dataPath.clear();
    m_indexPath.clear();
    m_cursorIndex = 0;
    m_cursorData = 0;
    m_dropped = 0;
}

// Adds one live record to both files or returns false. An absent field is stored with length 0,
// exactly like an empty one, so both come back as absent.
bool UMemoBox::Append(const UMemo& memo)
{
    if (!IsOpen()) return false;
    const std::string time = std::to_string(memo.time);
    // The views point into memo and the local time text, so both must outlive the loop that joins
    // them.
    const std::string_view fields[kMemoFieldCount] = {
        memo.sender ? std::string_view(*memo.sender) : std::string_view(),
        memo.receiver ? std::string_view(*memo.receiver) : std::string_view(),
        time,
        memo.tag ? std::string_view(*memo.tag) : std::string_view(),
        memo.text ? std::string_view(*memo.text) : std::string_view(),
    };
    std::array<unsigned char, kMemoEntrySize> entry{};
    PutLe32(entry.data(), kLive);
    std::string bytes;
    for (size_t i = 0; i < kMemoFieldCount; ++i) {
        // A quarter of the data bound is the limit for each field here and for the whole record
        // below. DropOldest trims to three quarters including the new record, so a record within
        // this limit can always be made to fit. With a bound of 400 bytes, a record of 101 is
        // refused.
        if (fields[i].size() > static_cast<size_t>(kMaxMemoDataBytes / 4)) return false;
        PutLe32(entry.data() + 4 * (i + 1), static_cast<int32_t>(fields[i].size()));
        bytes += fields[i];
    }
    if (bytes.size() > static_cast<size_t>(kMaxMemoDataBytes / 4)) return false;
    const auto incoming = static_cast<int64_t>(bytes.size());
    int64_t dataSize = FileSize(m_data);
    int64_t indexSize = FileSize(m_index);
    if (dataSize < 0 || indexSize < 0) return false;
    // The added 1 counts the record on its way, so the index may reach the bound but not pass it.
    if (indexSize / static_cast<int64_t>(kMemoEntrySize) + 1 > kMaxMemoRecords ||
        dataSize + incoming > kMaxMemoDataBytes) {
        DropOldest(incoming);
        // DropOldest replaces the files and may fail to reopen them. The sizes read before it no
        // longer apply, and reading them again also moves the new handles to their ends.
        if (!IsOpen()) return false;
        dataSize = FileSize(m_data);
        indexSize = FileSize(m_index);
        if (dataSize < 0 || indexSize < 0) return false;
    }
    // The data go first, so an index entry never names bytes that were not written;
    // what a full disk took only in part is cut off again.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_data) != bytes.size()) {
        // The error flag stays on the stream until cleared, and CopyTail later judges its reads
        // from this same file by ferror.
        std::clearerr(m_data);
        CutBack(m_dataPath, dataSize);
        return false;
    }
    if (std::fwrite(entry.data(), 1, entry.size(), m_index) != entry.size()) {
        std::clearerr(m_index);
        // The index is cut before the data, so no entry is left naming bytes already removed.
        CutBack(m_indexPath, indexSize);
        CutBack(m_dataPath, dataSize);
        return false;
    }
    return true;
}

// Makes room for a record of `incoming` bytes by cutting the oldest records off the front of both
// files. If that fails it tries to empty the pair; the caller must check that the box is still
// open.
void UMemoBox::DropOldest(int64_t incoming)
{
    // Going down to three quarters leaves room for many appends before the next copy. With a bound
    // of 1000 and 1000 entries, 251 are dropped and 749 stay, 750 with the new one.
    constexpr int64_t kKeptRecords = kMaxMemoRecords / 4 * 3;
    constexpr int64_t kKeptBytes = kMaxMemoDataBytes / 4 * 3;
    const int64_t dataSize = FileSize(m_data);
    const int64_t indexSize = FileSize(m_index);
    // A failed size is -1, which would turn into an enormous unsigned length without the max.
    std::vector<unsigned char> index(static_cast<size_t>(std::max<int64_t>(indexSize, 0)));
    bool ok = dataSize >= 0 && indexSize >= 0 && chat::Seek(m_index, 0) &&
              std::fread(index.data(), 1, index.size(), m_index) == index.size();
    // The first entry kept and where its data start: the oldest go until what stays
    // (with the record on its way) fits three quarters of both bounds.
    const auto entries = static_cast<int64_t>(index.size() / kMemoEntrySize);
    // `offset` sums the data of dropped entries, deleted ones included, because their bytes are
    // still in the file. `live` counts only undeleted ones, since only those carry record numbers:
    // the old record n becomes n - live.
    int64_t first = 0, offset = 0, live = 0;
    while (ok && first < entries && (entries - first + 1 > kKeptRecords || dataSize - offset + incoming > kKeptBytes)) {
        Entry entry;
        ok = DecodeEntry(index.data() + first * static_cast<int64_t>(kMemoEntrySize), entry);
        offset += Total(entry.lengths);
        if (entry.flag == kLive) ++live;
        ++first;
    }
    // An offset past the end shows that index and data disagree, so nothing can be carried over.
    ok = ok && offset <= dataSize;
    // The rest goes into a new pair beside the old one, which then takes its place.
    std::filesystem::path newData = m_dataPath, newIndex = m_indexPath;
    newData += "1";
    newIndex += "1";
    // Failure is passed along as null: without a good index no data file is opened, and without
    // that no index file.
    std::FILE* outData = ok ? OpenStoreFile(newData, true) : nullptr;
    std::FILE* outIndex = outData ? OpenStoreFile(newIndex, true) : nullptr;
    const size_t keptIndex = index.size() - static_cast<size_t>(first) * kMemoEntrySize;
    ok = outData && outIndex && CopyTail(m_data, offset, outData) &&
         std::fwrite(index.data() + (index.size() - keptIndex), 1, keptIndex, outIndex) == keptIndex;
    if (outData) std::fclose(outData);
    if (outIndex) std::fclose(outIndex);
    std::error_code ec;
    if (ok) {
        // Renaming replaces the old file under its name. m_data and m_index still refer to the
        // replaced files until ReopenFiles opens the new ones.
        std::filesystem::rename(newData, m_dataPath, ec);
        if (!ec) std::filesystem::rename(newIndex, m_indexPath, ec);
        ok = !ec;
    }
    // After a successful rename there is nothing left to remove, which is no error. These calls
    // overwrite ec, so the outcome was saved in ok before.
    std::filesystem::remove(newData, ec);
    std::filesystem::remove(newIndex, ec);
    if (ok && ReopenFiles(false)) {
        m_dropped += live;
        return;
    }
    // No room for the copy (or the pair half renamed): an empty pair agrees with
    // itself where a half-trimmed one would not.
    int64_t allLive = 0;
    // Counted from the copy in memory, because the files on disk may already have been replaced.
    for (int64_t i = 0; i < entries; ++i) {
        Entry entry;
        if (DecodeEntry(index.data() + i * static_cast<int64_t>(kMemoEntrySize), entry) && entry.flag == kLive)
            ++allLive;
    }
    if (ReopenFiles(true)) m_dropped += allLive;
}

// Accepts only the two known flags and lengths of zero or more. On false, `entry` may be partly
// filled and must not be used.
bool UMemoBox::DecodeEntry(const unsigned char* bytes, Entry& entry)
{
    entry.flag = GetLe32(bytes);
    if (entry.flag != kLive && entry.flag != kDeleted) return false;
    for (size_t i = 0; i < kMemoFieldCount; ++i) {
        entry.lengths[i] = GetLe32(bytes + 4 * (i + 1));
        if (entry.lengths[i] < 0) return false;
    }
    return true;
}

// Reads at m_index's current position and moves on by one entry, so callers position the file
// first. No bytes at all is the normal end; part of an entry counts as damage.
UMemoBox::Read UMemoBox::ReadEntry(Entry& entry)
{
    std::array<unsigned char, kMemoEntrySize> bytes{};
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), m_index);
    if (got == 0) return Read::end;
    if (got != bytes.size()) return Read::damaged;
    return DecodeEntry(bytes.data(), entry) ? Read::entry : Read::damaged;
}

int64_t UMemoBox::DataSize() { return FileSize(m_data); }

// Record numbers are 1-based and count live entries only. Live records from first to n - 1 go to
// visit; record n itself comes back through entry and dataOffset and sets the cursor. For live,
// deleted, live entries with 10, 5 and 7 data bytes, record 2 is the third entry, at data offset
// 15. False means n was not reached, though visit may already have been called.
template <typename Visit>
bool UMemoBox::Walk(int first, int n, Entry& entry, int64_t& dataOffset, Visit&& visit)
{
    if (!IsOpen() || n < 1) return false;
    // Whatever was read ahead may be stale when another copy of the program for the
    // same user has written since: read both files afresh.
    std::fflush(m_data);
    std::fflush(m_index);
    const int64_t dataSize = DataSize();
    if (dataSize < 0 || !chat::Seek(m_index, 0)) return false;
    // The walk is linear in the records before n; reading the index in blocks keeps
    // each step to decoding one entry.
    std::vector<unsigned char> block(kMemoEntrySize * 2048);
    int count = 0;
    int64_t offset = 0;
    int64_t at = 0;
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), m_index);
        const size_t whole = got - got % kMemoEntrySize;
        for (size_t p = 0; p < whole; p += kMemoEntrySize, at += static_cast<int64_t>(kMemoEntrySize)) {
            if (!DecodeEntry(block.data() + p, entry)) return false;
            const int64_t total = Total(entry.lengths);
            // Every entry walked must lie inside the data, or the offsets after it mean nothing.
            if (total > dataSize - offset) return false;
            // The count rises only for live entries, because && skips the increment for deleted
            // ones.
            if (entry.flag == kLive && ++count >= first) {
                if (count == n) {
                    dataOffset = offset;
                    m_cursorIndex = at;
                    m_cursorData = offset;
                    return true;
                }
                if (!visit(entry, offset)) return false;
            }
            // Deleted entries move the offset too, as their bytes remain in the data file.
            offset += total;
        }
        // A short block is the end of the index; an entry cut short there is damage.
        if (got < block.size()) return false;
    }
}

bool UMemoBox::Seek(int n, Entry& entry, int64_t& dataOffset)
{
    // With first equal to n the visitor is never called. This member hides the file function of
    // the same name, which is why the class writes chat::Seek for that one.
    return Walk(n, n, entry, dataOffset, [](const Entry&, int64_t) { return true; });
}

// Returns the live records first to last in order. If the walk stops before last, those found so
// far are still returned; if their data cannot be read, the list is empty.
std::vector<std::unique_ptr<UMemo>> UMemoBox::GetRecords(int first, int last)
{
    std::vector<std::unique_ptr<UMemo>> records;
    first = std::max(first, 1);
    if (last < first) return records;
    std::vector<std::pair<Entry, int64_t>> places;
    places.reserve(static_cast<size_t>(last - first + 1));
    Entry entry;
    int64_t offset = 0;
    const bool found = Walk(first, last, entry, offset, [&](const Entry& e, int64_t at) {
        places.emplace_back(e, at);
        return true;
    });
    // Walk does not pass the last record to the visitor, so it is added here.
    if (found) places.emplace_back(entry, offset);
    if (places.empty()) return records;
    // The records' bytes lie together (deleted ones' between them): one read.
    const int64_t start = places.front().second;
    // For records at 100 with 20 bytes and at 150 with 30, bytes 100 to 179 are read and the
    // second record starts at 50 in the buffer.
    const int64_t end = places.back().second + Total(places.back().first.lengths);
    std::string bytes(static_cast<size_t>(end - start), '\0');
    if (!chat::Seek(m_data, start) || std::fread(bytes.data(), 1, bytes.size(), m_data) != bytes.size()) return records;
    records.reserve(places.size());
    for (const auto& [e, at] : places)
        records.push_back(MakeRecord(e, std::string_view(bytes).substr(static_cast<size_t>(at - start))));
    return records;
}

// Cuts the fields out one after another by their lengths; `bytes` must begin at the record and may
// run past its end.
std::unique_ptr<UMemo> UMemoBox::MakeRecord(const Entry& entry, std::string_view bytes)
{
    std::optional<std::string> fields[kMemoFieldCount];
    size_t at = 0;
    for (size_t i = 0; i < kMemoFieldCount; ++i) {
        const auto length = static_cast<size_t>(entry.lengths[i]);
        // A zero length leaves the field absent, not an empty string.
        if (length == 0) continue;
        fields[i] = std::string(bytes.substr(at, length));
        at += length;
    }
    // A record stored without a time text gets time 0.
    const int32_t time = fields[kTimeField] ? ParseTime(*fields[kTimeField]) : 0;
    return std::make_unique<UMemo>(std::move(fields[0]), std::move(fields[1]), time, std::move(fields[3]),
                                   std::move(fields[4]));
}

// Returns null when the data end before the record does, so no partly filled memo is handed out.
std::unique_ptr<UMemo> UMemoBox::ReadRecord(const Entry& entry, int64_t dataOffset)
{
    if (!chat::Seek(m_data, dataOffset)) return nullptr;
    std::string bytes(static_cast<size_t>(Total(entry.lengths)), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), m_data) != bytes.size()) return nullptr;
    return MakeRecord(entry, bytes);
}

// Returns null when there is no live record n. On success the cursor moves to it, which is where
// Next continues from.
std::unique_ptr<UMemo> UMemoBox::GetRecord(int n)
{
    Entry entry;
    int64_t offset = 0;
    if (!Seek(n, entry, offset)) return nullptr;
    return ReadRecord(entry, offset);
}

// Overwrites just the four flag bytes; lengths and data stay, so the offsets of later records
// still hold, and Compact drops the bytes at a later opening. Once record n is deleted, the former
// n + 1 answers to n. With -1 all live entries are marked, up to the end or the first damaged
// entry.
void UMemoBox::MarkDeleted(int n)
{
    if (!IsOpen()) return;
    unsigned char deleted[4] = {};
    PutLe32(deleted, kDeleted);
    if (n == -1) {
        Entry entry;
        for (int64_t at = 0; chat::Seek(m_index, at) && ReadEntry(entry) == Read::entry;
             at += static_cast<int64_t>(kMemoEntrySize)) {
            if (entry.flag != kLive) continue;
            // ReadEntry has moved past the entry, so the position goes back to its flag. C also
            // requires a positioning call between reading and writing the same stream.
            if (!chat::Seek(m_index, at)) break;
            std::fwrite(deleted, 1, sizeof deleted, m_index);
        }
    } else {
        Entry entry;
        int64_t offset = 0;
        // The member Seek leaves the entry's place in m_cursorIndex, while its block reads have
        // moved the file position elsewhere.
        if (!Seek(n, entry, offset) || !chat::Seek(m_index, m_cursorIndex)) return;
        std::fwrite(deleted, 1, sizeof deleted, m_index);
    }
    std::fflush(m_index);
}

// Steps over the entry at the cursor whatever its flag, then over deleted ones, and stops at the
// next live entry, the end or damage. With live, deleted, deleted, live and the cursor on the
// first, it ends on the fourth. Both cursor parts move together, so they keep naming the same
// record.
void UMemoBox::Next()
{
    if (!IsOpen() || !chat::Seek(m_index, m_cursorIndex)) return;
    Entry entry;
    bool first = true;
    while (ReadEntry(entry) == Read::entry && (first || entry.flag == kDeleted)) {
        first = false;
        m_cursorIndex += static_cast<int64_t>(kMemoEntrySize);
        m_cursorData += Total(entry.lengths);
    }
}

// Keeps the live records of an earlier run: the old pair is moved aside, its live
// entries and their bytes copied into a new pair, and the old pair removed. Copying
// stops at the first entry that does not agree with the old data.
bool UMemoBox::Compact()
{
    std::filesystem::path oldData = m_dataPath;
    oldData += "1";
    std::filesystem::path oldIndex = m_indexPath;
    oldIndex += "1";
    std::error_code ec;
    std::filesystem::rename(m_dataPath, oldData, ec);
    if (ec) return false;
    std::filesystem::rename(m_indexPath, oldIndex, ec);
    if (ec) {
        // Puts the data file back under its name, so that the caller finds the pair as it was.
        std::filesystem::rename(oldData, m_dataPath, ec);
        return false;
    }
    std::FILE* inData = std::fopen(oldData.c_str(), "rb");
    std::FILE* inIndex = inData ? std::fopen(oldIndex.c_str(), "rb") : nullptr;
    m_data = OpenStoreFile(m_dataPath, true);
    if (m_data) m_index = OpenStoreFile(m_indexPath, true);
    if (inData && inIndex && IsOpen()) {
        const int64_t dataSize = FileSize(inData);
        int64_t offset = 0;
        std::vector<char> buffer(64 * 1024);
        // Until the swap back, inIndex is the new index, so the entry write in the loop goes to
        // the new file.
        std::swap(inIndex, m_index); // ReadEntry reads from m_index
        Entry entry;
        bool ok = dataSize >= 0 && chat::Seek(m_index, 0) && chat::Seek(inData, 0);
        while (ok && ReadEntry(entry) == Read::entry) {
            const int64_t total = Total(entry.lengths);
            if (total > dataSize - offset) break;
            offset += total;
            if (entry.flag != kLive) {
                // The offset already includes this deleted record, so the seek lands on the next
                // record's data.
                ok = chat::Seek(inData, offset);
                continue;
            }
            std::array<unsigned char, kMemoEntrySize> bytes{};
            PutLe32(bytes.data(), kLive);
            for (size_t i = 0; i < kMemoFieldCount; ++i) PutLe32(bytes.data() + 4 * (i + 1), entry.lengths[i]);
            std::fwrite(bytes.data(), 1, bytes.size(), inIndex);
            for (int64_t left = total; ok && left > 0;) {
                // Large records go through the buffer in pieces: 150000 bytes are copied as 65536,
                // 65536 and 18928.
                const auto step = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
                ok = std::fread(buffer.data(), 1, step, inData) == step &&
                     std::fwrite(buffer.data(), 1, step, m_data) == step;
                left -= static_cast<int64_t>(step);
            }
        }
        // m_index must be the new index again before the old handles are closed below.
        std::swap(inIndex, m_index);
        std::fflush(m_data);
        std::fflush(m_index);
    }
    if (inData) std::fclose(inData);
    if (inIndex) std::fclose(inIndex);
    std::filesystem::remove(oldData, ec);
    std::filesystem::remove(oldIndex, ec);
    if (!IsOpen()) {
        Close();
        return false;
    }
    return true;
}

// The one box shared by its callers is built on the first call, and its destructor closes the
// files at program exit.
UMemoBox& TheMemoBox()
{
    static UMemoBox box;
    return box;
}

} // namespace chat
