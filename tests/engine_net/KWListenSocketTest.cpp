// The listening socket: the server side of the handshake, hand-off of the
// connected socket to OnAccepted, refusal of a bad handshake, and Stop.
#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "../support/EventWait.h"
#include "../support/GenerousHandshake.h"
#include "radedoziraze/KWListenSocket.h"
#include "radedoziraze/SSPacket.h"

namespace {

class Listener : public CKWListenSocket {
public:
    // Guards accepted while OnAccepted may still add to it. The tests walk the vector without the
    // lock, but only after Stop.
    std::mutex lock;
    std::vector<std::unique_ptr<CKWSocket>> accepted;
    platform::Event acceptedEvent{false, false};
    std::atomic<bool> throwInside{false};

protected:
    void OnAccepted() override
    {
        // Thrown before AttachAccepted, so the connection has not been handed over and is still
        // the base class's to close.
        if (throwInside) throw CKWException("refused by the test");
        auto s = std::make_unique<CKWSocket>();
        AttachAccepted(s.get());
        const BYTE hello[] = {'h', 'i'};
        // Sent while s still holds the socket; the move below leaves it null.
        s->Send(hello, 2, 1);
        {
            std::lock_guard<std::mutex> g(lock);
            accepted.push_back(std::move(s));
        }
        // Set last, so a test woken by it finds the greeting sent and the socket stored.
        acceptedEvent.Set();
    }
};

unsigned PortOf(const Listener& l)
{
    CString address;
    unsigned port = 0;
    // The tests listen on port 0, which lets the system pick a free port, so the real one has to
    // be asked for.
    EXPECT_TRUE(l.GetSockName(address, port));
    EXPECT_STREQ(address.c_str(), "127.0.0.1");
    return port;
}

TEST(KWListenSocket, HandshakeThenTheSocketIsHandedToOnAccepted)
{
    GenerousHandshake handshake; // the listener's thread answers in this process
    Listener l;
    ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
    // A second Listen is refused while the first is in force, and the first goes on working.
    EXPECT_FALSE(l.Listen(0, "127.0.0.1"));
    CKWSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", PortOf(l), CONNECT_OPTION_2));
    ASSERT_TRUE(l.acceptedEvent.Wait(testwait::kEventWaitMs));
    CSSPacket p;
    EXPECT_EQ(client.Receive(SOCKTYPE_STREAM, p), 2);
    EXPECT_EQ(std::memcmp(p.GetBuffer(), "hi", 2), 0);
    l.Stop();
    EXPECT_FALSE(l.IsListening());
    for (auto& s : l.accepted) s->Close();
}

TEST(KWListenSocket, BadHandshakeOrFailingOnAcceptedClosesOnlyThatConnection)
{
    GenerousHandshake handshake;
    Listener l;
    ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
    const unsigned port = PortOf(l);
    // A connect request with an unknown option.
    SOCKET raw = platform::SockCreate(SOCK_STREAM);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_TRUE(platform::SockConnect(raw, a));
    // Type 0, length 8 with its low byte first, then option 9, where the valid clients here send
    // option 2.
    const BYTE request[8] = {0, 0, 8, 0, 9, 0, 0, 0};
    ASSERT_TRUE(KWSendSp(raw, request, 8, nullptr));
    BYTE b = 0;
    EXPECT_EQ(platform::SockRecv(raw, &b, 1), 0); // closed without an answer
    platform::SockClose(raw);

    l.throwInside = true;
    CKWSocket refused;
    EXPECT_TRUE(refused.Connect("127.0.0.1", port, CONNECT_OPTION_2)); // the handshake itself passed
    CSSPacket p;
    EXPECT_EQ(refused.Receive(SOCKTYPE_STREAM, p), 0); // then the server closed it
    // Cleared only after the refused client has seen its connection close, so the throw has
    // already happened and cannot hit the next client.
    l.throwInside = false;
    CKWSocket fine;
    EXPECT_TRUE(fine.Connect("127.0.0.1", port, CONNECT_OPTION_2));
    // This is the first time the event is set in this test, because the earlier OnAccepted threw
    // before reaching Set.
    EXPECT_TRUE(l.acceptedEvent.Wait(testwait::kEventWaitMs));
    EXPECT_TRUE(l.IsListening());
    l.Stop();
    for (auto& s : l.accepted) s->Close();
}

} // namespace
