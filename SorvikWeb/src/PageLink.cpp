/*
 * Coordinates the panels of one page through a shared record, a lock and a datagram socket. Start
 * maps the record, tries the lock and lets DecideStart choose whether to run, to post to the panel
 * already there or to leave. After a successful Start the caller is expected to use MarkRunning,
 * NextMessage and finally Release. ReadLogonRecord stands apart and only copies two texts out of
 * another shared record.
 */
#include "sorvikweb/PageLink.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Notice.h"
#include "sorvikweb/Texts.h"

namespace sorvikweb {

namespace {

// A record that cannot be let go of is beyond repair: say so and end at once.
void UnmapOrEnd(platform::SharedMemory& memory, void* view, const char* text)
{
    if (memory.Unmap(view)) return;
    MessageBoxA(nullptr, text, text::kCaptionPlainError, MB_OK);
    // Leaves without running destructors or exit handlers, so nothing touches the record again.
    std::_Exit(0);
}

} // namespace

std::string PageLockName(int pageIndex) { return "sorvikweb-page" + std::to_string(pageIndex); }
// Start binds this name and PostToPanel sends to it, so both must build it here or messages miss
// the panel.
std::string PageSocketName(int pageIndex) { return "sorvikweb-page" + std::to_string(pageIndex); }

// True only if the record existed before this call; otherwise the outputs stay untouched. Either
// pointer may be null. strnlen stops at the field size when no zero byte ends a field.
bool ReadLogonRecord(std::string* first, std::string* second)
{
    platform::SharedMemory memory;
    bool existed = false;
    if (!memory.Create("Tarvo_Shared_Login_Info", kLogonRecordSize, &existed)) {
        char text[64];
        std::snprintf(text, sizeof text, "create file mapping error code = %d", errno);
        MessageBoxA(nullptr, text, text::kCaptionError, MB_OK);
        return false;
    }
    void* view = memory.Map();
    if (!view) {
        MessageBoxA(nullptr, "Could not map view of file.", text::kCaptionPlainError, MB_OK);
        return false;
    }
    if (existed) {
        const char* bytes = static_cast<const char*>(view);
        if (first) first->assign(bytes, ::strnlen(bytes, kLogonFieldSize));
        if (second) second->assign(bytes + kLogonFieldSize, ::strnlen(bytes + kLogonFieldSize, kLogonFieldSize));
    }
    memory.Unmap(view);
    return existed;
}

bool PostToPanel(int pageIndex, const PanelMessage& message)
{
    const auto bytes = EncodeMessage(message);
    return platform::SendLocalDatagram(PageSocketName(pageIndex), bytes.data(), bytes.size());
}

// True means this process is to run the panel and must later call Release. False covers errors, a
// posted message and nothing to do.
bool PageLink::Start(const PanelOptions& options)
{
    bool existed = false;
    if (!m_memory.Create(options.pageName, kRecordSize, &existed)) {
        char text[64];
        std::snprintf(text, sizeof text, "create file mapping error code = %d", errno);
        MessageBoxA(nullptr, text, text::kCaptionError, MB_OK);
        return false;
    }
    m_recordName = options.pageName;
    m_view = m_memory.Map();
    if (!m_view) {
        MessageBoxA(nullptr, "Could not map view of file.", text::kCaptionPlainError, MB_OK);
        m_memory.Close();
        return false;
    }
    // The page's lock tells whether a panel really runs: a record left by a crashed
    // panel has no holder and counts as new.
    bool heldElsewhere = false;
    const bool ours = m_lock.Acquire(PageLockName(options.pageIndex), &heldElsewhere);
    // Clearing also resets the open count; a count left by a crash would keep Release from seeing
    // 1 and removing the name.
    if (!existed || ours) Record().Clear();
    const StartDecision decision = DecideStart(options, Record().Handle(), !ours && heldElsewhere);
    if (decision.kind == StartDecision::Post) {
        // Written before the message is posted, so the flag is already in the record when the
        // panel handles the switch.
        if (decision.message.message == WM_APP_SWITCH) Record().SetAlert(options.alert ? 1 : 0);
        PostToPanel(options.pageIndex, decision.message);
    }
    if (decision.kind != StartDecision::RunPanel) {
        UnmapOrEnd(m_memory, m_view, "EndAppWithUnmap:: Could not unmap view of file.");
        m_view = nullptr;
        m_memory.Close();
        m_lock.Release();
        return false;
    }
    // Until MarkRunning stores the process id, this value makes another start leave without
    // posting.
    Record().SetHandle(kHandleStarting);
    Record().SetOpenCount(Record().OpenCount() + 1);
    m_socket.Bind(PageSocketName(options.pageIndex));
    return true;
}

void PageLink::MarkRunning()
{
    if (m_view) Record().SetHandle(static_cast<std::int32_t>(::getpid()));
}

bool PageLink::NextMessage(PanelMessage& message)
{
    std::vector<unsigned char> bytes;
    bool accepted = false;
    // Skips refused and undecodable datagrams, so one of them does not hide a valid message queued
    // behind it.
    while (m_socket.Receive(bytes, &accepted)) {
        if (!accepted) continue; // another user's datagram
        if (const auto m = DecodeMessage(bytes.data(), bytes.size())) {
            message = *m;
            return true;
        }
    }
    return false;
}

void PageLink::Release()
{
    m_socket.Close();
    if (m_view) {
        PageRecordView record = Record();
        const std::int32_t count = record.OpenCount();
        record.SetOpenCount(count - 1);
        record.SetHandle(kHandleNone);
        UnmapOrEnd(m_memory, m_view, count == 1 ? "Could not unmap view of file.1" : "Could not unmap view of file.2");
        m_view = nullptr;
        // The last user takes the name with it, as a fresh start expects.
        m_memory.Close(count == 1);
    }
    // Released last, so that whoever takes the lock next finds the record already given up.
    m_lock.Release();
}

} // namespace sorvikweb
