// The chat history: every line sent or received and every notice, kept as records
// in a pair of files in the user's own data folder, read back by number.
//
// Index file: one 24-byte entry per record, little-endian 32-bit integers: the flag
// (0 live, 1 deleted) and the byte lengths of sender, receiver, time, tag and text.
// Data file: each entry's five fields back to back, no terminators, no padding; a
// missing field has length 0; the time is its decimal text. A record's data start at
// the sum of the lengths before it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chat {

inline constexpr size_t kMemoEntrySize = 24;
inline constexpr size_t kMemoFieldCount = 5;
static_assert(kMemoEntrySize == (1 + kMemoFieldCount) * sizeof(int32_t));

inline constexpr char kSystemSender[] = "!system";
inline constexpr char kPartyTag[] = "!party";
// The history's name: opening it empties it, so each run starts afresh.
inline constexpr char kChatHistoryName[] = "chat.his";
// The store's bounds: a record that would take it past either first drops the
// oldest records down to three quarters of both, so that a long run (or a server
// sending notice after notice) never fills the disk.
inline constexpr int64_t kMaxMemoRecords = 20000;
inline constexpr int64_t kMaxMemoDataBytes = 8 * 1024 * 1024;

// One chat record.
class UMemo {
public:
    UMemo() = default;
    UMemo(std::optional<std::string> sender, std::optional<std::string> receiver, int32_t time,
          std::optional<std::string> tag, std::optional<std::string> text);
    virtual ~UMemo();

    std::optional<std::string> sender;
    std::optional<std::string> receiver; // no writer sets it; kept for the file layout
    int32_t time = 0;                    // seconds since 1970 UTC
    std::optional<std::string> text;
    std::optional<std::string> tag;
};

// The log-on id as one path component: bytes outside A-Z a-z 0-9 _ - become %XX
// (upper-case hex), so "..", "/" or "\" can never leave the users' folder. An empty
// id becomes "%", which no encoded id can equal.
std::string EncodeUserFolderName(std::string_view userId);

// The user's history folder, $XDG_DATA_HOME/rhm/Users/<encoded id>, each level
// created private (0700); empty when it cannot be made.
std::filesystem::path UserHistoryFolder(std::string_view userId);

class UMemoBox {
public:
    UMemoBox() = default;
    ~UMemoBox();
    UMemoBox(const UMemoBox&) = delete;
    UMemoBox& operator=(const UMemoBox&) = delete;

    // Opens the pair name / "ind"+name in the user's history folder. The chat
    // history's own name empties both files; any other name keeps the live records
    // and drops the deleted ones. Without a folder, or when name is not a plain file
    // name, the store stays closed.
    bool Open(std::string_view name, std::string_view userId);
    // The same inside a given folder (which must exist).
    bool OpenIn(const std::filesystem::path& folder, std::string_view name);
    void Close();
    bool IsOpen() const { return m_data != nullptr && m_index != nullptr; }

    // Adds a record at the end, first dropping the oldest ones when the bounds above
    // would be passed; dropped while closed, when it alone is larger than a quarter
    // of the data bound, or when the disk takes only part of it (both files are then
    // cut back to what they held before). True when the record was stored.
    bool Append(const UMemo& memo);
    // The live records dropped from the front since the store was opened: record
    // numbers taken earlier have moved down by as much.
    int64_t DroppedRecords() const { return m_dropped; }
    // The n-th live record counting from 1 in file order; none for a number outside
    // 1..count, while closed, or when the index up to that record does not agree
    // with the data file (an entry cut short, a length beyond the data, a bad flag).
    std::unique_ptr<UMemo> GetRecord(int n);
    // The live records first..last in order, found with one walk of the index: as
    // many as GetRecord would give one by one, stopping before the first it would
    // refuse (so a damaged index gives the records before the damage).
    std::vector<std::unique_ptr<UMemo>> GetRecords(int first, int last);
    // Marks the n-th live record deleted, or every record with n = -1.
    void MarkDeleted(int n);
    // Moves the read position past the record there and any deleted ones after it.
    void Next();

    const std::filesystem::path& DataPath() const { return m_dataPath; }
    const std::filesystem::path& IndexPath() const { return m_indexPath; }

private:
    struct Entry {
        int32_t flag = 0;
        int32_t lengths[kMemoFieldCount] = {};
    };
    enum class Read { entry, end, damaged };

    static bool DecodeEntry(const unsigned char* bytes, Entry& entry);
    Read ReadEntry(Entry& entry);
    // Walks to the n-th live entry: leaves the index at its start, gives its data
    // offset. False when there is none or the index is damaged.
    bool Seek(int n, Entry& entry, int64_t& dataOffset);
    // The same, handing every live entry from number first to n to visit (entry,
    // data offset) on the way; visit returns false to stop the walk.
    template <typename Visit>
    bool Walk(int first, int n, Entry& entry, int64_t& dataOffset, Visit&& visit);
    std::unique_ptr<UMemo> ReadRecord(const Entry& entry, int64_t dataOffset);
    // The record from its entry and its bytes (which the walk checked are there).
    static std::unique_ptr<UMemo> MakeRecord(const Entry& entry, std::string_view bytes);
    bool Compact();
    int64_t DataSize();
    // Rewrites the pair without its oldest records, leaving room for `incoming` more
    // data bytes; when that cannot be written, empties both files.
    void DropOldest(int64_t incoming);
    bool ReopenFiles(bool truncate);

    std::filesystem::path m_dataPath;
    std::filesystem::path m_indexPath;
    std::FILE* m_data = nullptr;
    std::FILE* m_index = nullptr;
    // The read position: an index entry and its data offset.
    int64_t m_cursorIndex = 0;
    int64_t m_cursorData = 0;
    int64_t m_dropped = 0;
};

// The program's one history store.
UMemoBox& TheMemoBox();

} // namespace chat
