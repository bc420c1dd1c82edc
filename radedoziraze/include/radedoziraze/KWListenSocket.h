// The listening end of the framed transport: an accept thread, and for each new
// connection a set-up thread that runs the server side of the connect handshake
// and then hands the connected socket to OnAccepted through the thread's own
// hand-off slots (AttachAccepted), so set-up and OnAccepted share the thread.
#pragma once

#include <atomic>

#include "platform/CString.h"
#include "platform/SyncObjects.h"
#include "platform/Thread.h"
#include "radedoziraze/KWSocket.h"

class CKWListenSocket {
public:
    CKWListenSocket();
    virtual ~CKWListenSocket();
    CKWListenSocket(const CKWListenSocket&) = delete;
    CKWListenSocket& operator=(const CKWListenSocket&) = delete;

    // Listens on the host's own address (GetHostName) and the port.
    bool Listen(unsigned port);
    // Listens on the given dotted address (for instance "127.0.0.1"); port 0 picks a free one.
    bool Listen(unsigned port, const char* address);
    void Stop();
    bool IsListening() const { return m_listening.load(); }
    bool GetSockName(sockaddr* address, int* length) const;
    bool GetSockName(CString& address, unsigned& port) const;

    // Moves the calling thread's hand-off slots into the socket and empties them.
    static void AttachAccepted(CKWSocket* socket);
    // Closes whatever the slots hold; true.
    static bool CloseAccepted();

protected:
    // Runs on the set-up thread of a new, handshaken connection; takes the socket
    // with AttachAccepted. What it leaves in the slots is closed afterwards.
    virtual void OnAccepted() = 0;

private:
    static DWORD AcceptProc(void* self);
    static DWORD SetupProc(void* arg);
    void SetUp(SOCKET s);

    HANDLE m_acceptThread = nullptr;
    std::atomic<SOCKET> m_listen{INVALID_SOCKET};
    CCriticalSection m_lock;
    int m_inSetup = 0;
    std::atomic<bool> m_listening{false};
    CEvent m_noSetup{true, true}; // manual: signalled while no connection is in set-up
};
