/*
 * Holds the phone's messages, turns them into rows and reading text, and converts them to and from
 * a stored file. The file is a run of records without a header: id, time, then sender and text,
 * each behind its length, with numbers stored low byte first. HandPhoneMessageBox keeps a table by
 * id and a separate order by time, and the two must always name the same ids. HandPhoneMessageList
 * translates row numbers into ids and tells the server of a reading or deletion before it changes
 * the box.
 */
#include "chat/HandPhoneMessages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/AppFolders.h"

namespace chat {

namespace {

// Shifting makes the byte order independent of the machine: 258 is written as 02 01 00 00. The
// step to unsigned keeps the shifts well defined for negative ids.
void PutLe32(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The caller must have checked that four bytes are left. Going through unsigned char stops bytes
// from 0x80 up being sign-extended into the higher bits.
uint32_t GetLe32(std::string_view bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

void PutDouble(std::string& out, double d)
{
    uint64_t u = 0;
    static_assert(sizeof u == sizeof d);
    // Copies the bit pattern, so the time comes back exactly and no rounding through text takes
    // place.
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

double GetDouble(std::string_view bytes, size_t at)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    double d = 0;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// Reads a length and the bytes it names; false when either does not fit in what is left.
bool ReadField(std::string_view bytes, size_t& at, std::string& out)
{
    // Needs at to be no greater than the size, or the unsigned subtraction would wrap. The length
    // is then compared with what is left rather than added to at, which cannot overflow.
    if (bytes.size() - at < 4) return false;
    const auto n = static_cast<int32_t>(GetLe32(bytes, at));
    at += 4;
    if (n < 0 || static_cast<size_t>(n) > bytes.size() - at) return false;
    out.assign(bytes.substr(at, static_cast<size_t>(n)));
    at += static_cast<size_t>(n);
    return true;
}

// A time that is not a number orders with nothing: it sorts as day 0.
double OrderTime(const COleDateTime& time)
{
    // A NaN compares false with everything and would break the strict ordering that the sorted
    // keys depend on.
    const double d = time;
    return std::isnan(d) ? 0.0 : d;
}

} // namespace

std::string EncodePhoneMessageFile(const std::vector<StoredPhoneMessage>& records)
{
    std::string out;
    for (const StoredPhoneMessage& r : records) {
        // A field that does not fit its length word cannot be kept; the record goes.
        if (r.sender.size() > size_t{std::numeric_limits<int32_t>::max()} ||
            r.text.size() > size_t{std::numeric_limits<int32_t>::max()})
            continue;
        PutLe32(out, r.id);
        PutDouble(out, r.time);
        PutLe32(out, static_cast<int32_t>(r.sender.size()));
        out += r.sender;
        PutLe32(out, static_cast<int32_t>(r.text.size()));
        out += r.text;
    }
    return out;
}

std::vector<StoredPhoneMessage> DecodePhoneMessageFile(std::string_view bytes)
{
    std::vector<StoredPhoneMessage> records;
    size_t at = 0;
    // Twelve bytes are the id (4) and the time (8). A record with two empty strings takes 12 + 4 +
    // 4 = 20 bytes.
    while (bytes.size() - at >= 12) {
        StoredPhoneMessage r;
        size_t next = at;
        r.id = static_cast<int32_t>(GetLe32(bytes, next));
        r.time = GetDouble(bytes, next + 4);
        next += 12;
        // A record cut short ends the decoding and is dropped, while those before it are kept.
        // Nothing after it can be read, as its lengths are what lead to the next record.
        if (!ReadField(bytes, next, r.sender) || !ReadField(bytes, next, r.text)) break;
        records.push_back(std::move(r));
        at = next;
    }
    return records;
}

bool SavePhoneMessageFile(const std::filesystem::path& folder, const std::vector<StoredPhoneMessage>& records)
{
    if (folder.empty()) return false;
    const std::string bytes = EncodePhoneMessageFile(records);
    return platform::WriteFileAtomically(folder / kPhoneMessageFileName, bytes.data(), bytes.size(), 0600);
}

// An empty folder and a failed read both give an empty list, so the caller cannot tell them from a
// file without records.
std::vector<StoredPhoneMessage> LoadPhoneMessageFile(const std::filesystem::path& folder)
{
    if (folder.empty()) return {};
    std::string bytes;
    if (!platform::ReadWholeFile(folder / kPhoneMessageFileName, bytes, kPhoneMessageFileMaxBytes)) return {};
    return DecodePhoneMessageFile(bytes);
}

// Cuts at a character border as ShortNickname does, but adds no dots. With a limit of 5, a text of
// two-byte characters keeps 4 bytes.
std::string MessageRowText(std::string_view text)
{
    if (text.size() <= kMessageRowBytes) return std::string(text);
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = at + (static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1);
        if (next > kMessageRowBytes) break;
        at = next;
    }
    return std::string(text.substr(0, at));
}

std::string MessageTimeText(const COleDateTime& time)
{
    char buf[64];
    // The precision pads with zeros, giving for example 2004-03-07 09:05:02.
    std::snprintf(buf, sizeof buf, "%d-%.2d-%.2d %.2d:%.2d:%.2d", time.GetYear(), time.GetMonth(), time.GetDay(),
                  time.GetHour(), time.GetMinute(), time.GetSecond());
    return buf;
}

bool HandPhoneMessageBox::Insert(const CPhoneMessage& message, int32_t unread)
{
    HandPhoneMessage m;
    m.unread = unread;
    m.time = message.sentAt;
    m.sender = message.sender.str();
    m.text = message.text.str();
    const double key = OrderTime(m.time);
    // A known id is refused and the first copy stays. The order is touched only after the table
    // has accepted the message, which keeps the two in step.
    if (!m_table.emplace(message.messageId, std::move(m)).second) return false;
    m_order.insert(HandPhoneMessageKey{key, message.messageId});
    return true;
}

void HandPhoneMessageBox::Remove(int32_t id)
{
    const auto it = m_table.find(id);
    if (it == m_table.end()) return;
    // The key is rebuilt from the stored time, so this must come before the table entry goes, and
    // a message's time must not change once it is inserted.
    m_order.erase(HandPhoneMessageKey{OrderTime(it->second.time), id});
    m_table.erase(it);
}

void HandPhoneMessageBox::Clear()
{
    m_table.clear();
    m_order.clear();
}

const HandPhoneMessage* HandPhoneMessageBox::Find(int32_t id) const
{
    const auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

// True only when the mark really changed; an unknown or already read message gives false.
bool HandPhoneMessageBox::MarkRead(int32_t id)
{
    const auto it = m_table.find(id);
    if (it == m_table.end() || it->second.unread == 0) return false;
    it->second.unread = 0;
    return true;
}

std::vector<MessageRow> HandPhoneMessageBox::Rows() const
{
    std::vector<MessageRow> rows;
    rows.reserve(m_order.size());
    for (const HandPhoneMessageKey& key : m_order) {
        // at() throws if an ordered id is missing from the table, so this relies on Insert, Remove
        // and Clear changing both.
        const HandPhoneMessage& m = m_table.at(key.id);
        rows.push_back(MessageRow{key.id, MessageRowText(m.text), m.unread != 0});
    }
    return rows;
}

std::string HandPhoneMessageBox::ReadingText(int32_t id) const
{
    const HandPhoneMessage* m = Find(id);
    if (!m) return {};
    return m->sender + "\n" + MessageTimeText(m->time) + "\n\n" + m->text;
}

std::vector<StoredPhoneMessage> HandPhoneMessageBox::Stored() const
{
    std::vector<StoredPhoneMessage> records;
    records.reserve(m_table.size());
    for (const auto& [id, m] : m_table) records.push_back(StoredPhoneMessage{id, m.time, m.sender, m.text});
    return records;
}

void HandPhoneMessageList::Load(const std::filesystem::path& folder)
{
    std::vector<CPhoneMessage> fresh, old;
    if (!m_calls->GetMessages(fresh, old)) {
        m_notices->ErrorBox("Error: HP_GetNewMessageAndOldMessageList");
        // Drops whatever a failed call may have left in the lists; the rows are still rebuilt from
        // the box.
        fresh.clear();
        old.clear();
    }
    // New messages go in first, so an id that appears in both lists stays unread, because Insert
    // refuses the second copy.
    for (const CPhoneMessage& m : fresh) m_box.Insert(m, 1);
    m_storedAtLoad = LoadPhoneMessageFile(folder).size();
    for (const CPhoneMessage& m : old) m_box.Insert(m, 0);
    Rebuild();
}

// -1 counts as unread like 1, since the tests are against 0. m_rows is not changed here, so row
// numbers already handed out still lead to the same ids.
void HandPhoneMessageList::OnLeftMessage(const CPhoneMessage& message) { m_box.Insert(message, -1); }

bool HandPhoneMessageList::Open(int row, std::string& readingText)
{
    // Looks the id up in m_rows, not in the box, as the row number belongs to the rows last shown.
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return false;
    const int32_t id = m_rows[static_cast<size_t>(row)].id;
    if (const HandPhoneMessage* m = m_box.Find(id); m && m->unread != 0) {
        // The mark goes only once the server has been told, so a failed call is tried
        // again at the next opening.
        if (m_calls->UpdateMessage(id)) m_box.MarkRead(id);
        else m_notices->ErrorBox("Error: HP_UpdateMessage");
    }
    readingText = m_box.ReadingText(id);
    Rebuild();
    return true;
}

// Row -1 means all messages and is sent to the server as id 0. False is returned just for a row
// out of range; a failed call shows an error, leaves the box alone and still returns true.
bool HandPhoneMessageList::Delete(int row)
{
    if (row != -1 && (row < 0 || static_cast<size_t>(row) >= m_rows.size())) return false;
    const int32_t id = row == -1 ? 0 : m_rows[static_cast<size_t>(row)].id;
    if (!m_calls->DeleteMessage(id)) {
        m_notices->ErrorBox("Error: HP_DeleteMessage");
        return true;
    }
    if (row == -1) {
        m_box.Clear();
        m_rows.clear();
    } else {
        m_box.Remove(id);
        m_rows.erase(m_rows.begin() + row);
    }
    return true;
}

} // namespace chat
