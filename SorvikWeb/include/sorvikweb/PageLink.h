// One start of the panel against its page's shared record: decide whether this
// process runs the page's panel, steers the running one, or just ends.
#pragma once

#include <string>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/LocalDatagram.h"
#include "platform/SharedMemory.h"
#include "sorvikweb/PageRecord.h"
#include "sorvikweb/PanelOptions.h"

namespace sorvikweb {

// The names of a page's lock (held by its running panel) and message socket.
std::string PageLockName(int pageIndex);
std::string PageSocketName(int pageIndex);

// Reads the two texts of the shared log-on area "Tarvo_Shared_Login_Info" (64 bytes;
// created when missing), each within its 32 bytes. The panel does not call it. False
// when the area cannot be made or mapped, or did not exist before.
inline constexpr std::size_t kLogonRecordSize = 64;
inline constexpr std::size_t kLogonFieldSize = 32;
bool ReadLogonRecord(std::string* first, std::string* second);

// Sends one message to the running panel of a page.
bool PostToPanel(int pageIndex, const PanelMessage& message);

class PageLink {
public:
    PageLink() = default;
    ~PageLink() { Release(); }
    PageLink(const PageLink&) = delete;
    PageLink& operator=(const PageLink&) = delete;

    // Opens the page's record and acts on it: true when this process is to run the
    // page's panel (the record then says "starting" and the message socket is bound);
    // false when it has posted its request or there was nothing to do.
    bool Start(const PanelOptions& options);

    PageRecordView Record() { return PageRecordView(static_cast<unsigned char*>(m_view)); }
    bool HasRecord() const { return m_view != nullptr; }
    // The running panel names itself in the record once its skin is loaded.
    void MarkRunning();
    // Takes the next valid message waiting on the socket.
    bool NextMessage(PanelMessage& message);
    int MessageFd() const { return m_socket.Fd(); }
    // Gives the page up: the record says no panel runs, and the last user removes it.
    void Release();

private:
    platform::SharedMemory m_memory;
    void* m_view = nullptr;
    platform::InstanceLock m_lock;
    platform::LocalDatagramReceiver m_socket;
    std::string m_recordName;
};

} // namespace sorvikweb
