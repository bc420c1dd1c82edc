// The hand phone's message box: the messages users left for this user, kept by id
// and listed by the time they were left, and the local copy of them kept in the
// user's own folder ("handphonemsg").
//
// The local copy has no header and no count: records follow each other to the end of
// the file, little-endian:
//   0        int32   message id
//   4        double  time (days since 1899-12-30, the time of day as the fraction)
//   12       int32   sender length n (bytes, no terminator)
//   16       n       sender
//   16 + n   int32   text length m
//   20 + n   m       text
// The unread mark is not kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chat/HandPhoneCalls.h"
#include "platform/OleDateTime.h"
#include "rpc/Records.h"

namespace chat {

inline constexpr char kPhoneMessageFileName[] = "handphonemsg";
inline constexpr size_t kPhoneMessageRecordFixedBytes = 4 + 8 + 4 + 4;
static_assert(kPhoneMessageRecordFixedBytes == 20);
// The local copy is read whole; anything larger is not a copy this program wrote
// from a message box and is ignored.
inline constexpr size_t kPhoneMessageFileMaxBytes = size_t{8} << 20;
// A message row shows the start of the text: this many bytes, cut on a character.
inline constexpr size_t kMessageRowBytes = 22;

// Unread: 1 listed new by the server, 0 listed old, -1 arrived while running; any
// non-zero value means unread.
struct HandPhoneMessage {
    int32_t unread = 0;
    COleDateTime time;
    std::string sender;
    std::string text;
};

struct HandPhoneMessageKey {
    double time = 0;
    int32_t id = 0;
    auto operator<=>(const HandPhoneMessageKey&) const = default;
};

// One record of the local copy.
struct StoredPhoneMessage {
    int32_t id = 0;
    double time = 0;
    std::string sender;
    std::string text;
    bool operator==(const StoredPhoneMessage&) const = default;
};

std::string EncodePhoneMessageFile(const std::vector<StoredPhoneMessage>& records);
// Reads records up to the first one that does not fit in the bytes left (end of file
// included); a negative length ends the reading too.
std::vector<StoredPhoneMessage> DecodePhoneMessageFile(std::string_view bytes);
// The user's copy in folder, written through a private temporary file and a rename
// (mode 0600); false when it cannot be written.
bool SavePhoneMessageFile(const std::filesystem::path& folder, const std::vector<StoredPhoneMessage>& records);
// The user's copy in folder; empty when there is none or it cannot be read.
std::vector<StoredPhoneMessage> LoadPhoneMessageFile(const std::filesystem::path& folder);

// The bytes a message row shows: the whole text up to 22 bytes, else its first 22
// bytes, one less where the 22nd starts a two-byte character.
std::string MessageRowText(std::string_view text);
// "2026-03-04 05:06:07": the year in full, the rest with two digits.
std::string MessageTimeText(const COleDateTime& time);

struct MessageRow {
    int32_t id = 0;
    std::string text;
    bool unread = false;
};

// The message table and its order.
class HandPhoneMessageBox {
public:
    // Keeps the first record of an id: false when the id is already there.
    bool Insert(const CPhoneMessage& message, int32_t unread);
    void Remove(int32_t id);
    void Clear();
    const HandPhoneMessage* Find(int32_t id) const;
    // Marks it read: true when it was unread (the server is then told).
    bool MarkRead(int32_t id);
    // The rows, earliest first, by id for equal times.
    std::vector<MessageRow> Rows() const;
    // What the reading page shows: sender, line break, time, two line breaks, text.
    std::string ReadingText(int32_t id) const;
    // The records of the local copy, in ascending id.
    std::vector<StoredPhoneMessage> Stored() const;
    size_t Count() const { return m_table.size(); }

private:
    std::map<int32_t, HandPhoneMessage> m_table;
    std::set<HandPhoneMessageKey> m_order;
};

// The message page: the box, the list it shows (rebuilt on demand, so a message left
// while the page shows waits for the next rebuild) and the calls behind it.
class HandPhoneMessageList {
public:
    HandPhoneMessageList(IHandPhoneCalls& calls, IHandPhoneNotices& notices) : m_calls(&calls), m_notices(&notices) {}

    // Fetches the new and the old messages (new ones first, so an id on both lists
    // stays unread) and builds the list. The local copy in folder is read and
    // checked, but the server's lists are what the box holds.
    void Load(const std::filesystem::path& folder);
    // A message left while the program runs: unread, listed at the next rebuild.
    void OnLeftMessage(const CPhoneMessage& message);
    // Opens the row: marks it read (telling the server once), gives the reading
    // text and rebuilds the list. False without such a row.
    bool Open(int row, std::string& readingText);
    // Deletes the row's message, or every message with row -1; nothing changes when
    // the server cannot be told. False without such a row.
    bool Delete(int row);
    void Rebuild() { m_rows = m_box.Rows(); }
    // Writes the local copy (at exit).
    bool Save(const std::filesystem::path& folder) const { return SavePhoneMessageFile(folder, m_box.Stored()); }

    const std::vector<MessageRow>& ShownRows() const { return m_rows; }
    const HandPhoneMessageBox& Box() const { return m_box; }
    // The records of the local copy found at the last load.
    size_t StoredAtLoad() const { return m_storedAtLoad; }

private:
    IHandPhoneCalls* m_calls;
    IHandPhoneNotices* m_notices;
    HandPhoneMessageBox m_box;
    std::vector<MessageRow> m_rows;
    size_t m_storedAtLoad = 0;
};

} // namespace chat
