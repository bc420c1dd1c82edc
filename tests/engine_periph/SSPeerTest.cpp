/*
 * Runs CSSPeer nodes against each other, and against hand-driven sockets, within one process. Once
 * connected, the two ends exchange an announcement carrying the machine id; until it arrives a
 * connection is pending and its messages count as coming from machine 0. Node stores connects,
 * disconnects and packets under its mutex as they are reported, and the test thread waits on those
 * records with WaitFor or reads them through Locked. RawPeer and SendAnnouncement replace a node
 * where a test must control the announcement itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/EventWait.h"
#include "../support/GenerousHandshake.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/RPWMutex.h"
#include "radedoziraze/SSPeer.h"

namespace {

using namespace std::chrono_literals;

constexpr SSMACHINEID M(DWORD id) { return static_cast<SSMACHINEID>(id); }

struct Heard {
    SSMACHINEID from;
    std::string body;
    DWORD kind;
};

// The node's mutex must outlive the node: a base constructed before it.
struct LockHolder {
    CRPWMutex m_nodeLock;
};

// A node that records its notifications.
class Node : private LockHolder, public CSSPeer {
public:
    explicit Node(DWORD machine) : CSSPeer(m_nodeLock, M(machine), 2) {}
    ~Node() override
    {
        // Both stops come before the records, m and cv are destroyed, because the notifications
        // use them. The connections end first, so their disconnects can still be recorded.
        StopAllAndWaitForCompletion();
        StopAndWaitForWorkers();
    }

    template <class F>
    bool WaitFor(F cond)
    {
        // cond is called with m held. It may read the records but must not call Locked, which
        // would lock the same non-recursive mutex again.
        std::unique_lock lock(m);
        return cv.wait_for(lock, testwait::kEventWait, cond);
    }
    // Reads the records under their lock.
    template <class F>
    auto Locked(F f)
    {
        // The result of f is returned by value, so the caller gets a copy that can be used after
        // the lock is released.
        std::lock_guard lock(m);
        return f();
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<SSMACHINEID> connected, disconnected;
    std::vector<Heard> packets;

protected:
    void OnPeerPacket(SSMACHINEID from, CSSPacket& packet, DWORD kind) override
    {
        std::lock_guard lock(m);
        // Built from pointer and size, so the body may hold zero bytes and needs no terminator;
        // the copy outlives the packet.
        packets.push_back(
            {from, std::string(reinterpret_cast<const char*>(packet.GetBuffer()), packet.GetSize()), kind});
        cv.notify_all();
    }
    void OnPeerDisconnected(SSMACHINEID machine) override
    {
        std::lock_guard lock(m);
        disconnected.push_back(machine);
        cv.notify_all();
    }
    void OnPeerConnected(SSMACHINEID machine) override
    {
        std::lock_guard lock(m);
        connected.push_back(machine);
        cv.notify_all();
    }
    void OnWorkerThreadStart() override {}
    void OnWorkerThreadEnd() override {}
};

// A stub that answers request id 700 by recording its argument.
class EchoStub : public CRPCStub {
public:
    bool IsRequest(DWORD id) override { return id == 700; }
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID, CSSPacket& message, DWORD) override
    {
        DWORD id = 0;
        // The message is read in stream order: id, serial, then the caller's argument. An id other
        // than 700 returns false and records nothing.
        message >> id;
        if (id != 700) return false;
        DWORD serial = 0, value = 0;
        message >> serial >> value;
        std::lock_guard lock(m);
        calls.push_back({from, value});
        cv.notify_all();
        return true;
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<SSMACHINEID, DWORD>> calls;
};

// Loopback, so the listeners and connections stay on this machine.
const char* kHost = "127.0.0.1";

// Sends the raw announcement body on a connection made with the client handshake.
std::unique_ptr<CKWSocket> RawPeer(UINT port)
{
    auto s = std::make_unique<CKWSocket>();
    // Makes the handshake but sends no announcement, so the node keeps the connection as pending
    // until the test sends one. The result is null if the connection fails.
    if (!s->Connect(kHost, port, CONNECT_OPTION_2)) return nullptr;
    return s;
}

bool SendAnnouncement(CKWSocket& s, DWORD machine, int extraBytes = 0)
{
    // Four bytes of message id and four of machine id, then extraBytes zeros. With 3 extra the
    // body has 11 bytes, which the node must reject.
    std::vector<BYTE> body(8 + static_cast<size_t>(extraBytes), 0);
    const DWORD id = CSSPeer::kAnnounceId;
    std::memcpy(body.data(), &id, 4);
    std::memcpy(body.data() + 4, &machine, 4);
    return s.Send(body.data(), static_cast<int>(body.size()), SENDMODE_STREAM);
}

// True when the other end closes the connection within the tests' bound.
bool ClosedByPeer(CKWSocket& s)
{
    BYTE b[64];
    // The time-out makes a receive on a silent open connection fail with a negative value, which
    // gives false. A return of 0 marks an orderly close and gives true; data that comes before it
    // is read and dropped.
    platform::SockSetOption(s.GetTCPSocket(), SO_RCVTIMEO, static_cast<int>(testwait::kEventWaitMs));
    for (;;) {
        const int n = platform::SockRecv(s.GetTCPSocket(), b, sizeof b);
        if (n <= 0) return n == 0;
    }
}

// The nodes' listeners run in this process: the handshake gets the tests' bound.
class SSPeer : public ::testing::Test {
    // Constructed before a test body and destroyed after it, so it is in place for as long as the
    // nodes exist.
    GenerousHandshake m_handshake;
};

} // namespace

TEST_F(SSPeer, TwoNodesAnnounceAndCallEachOther)
{
    Node a(11), b(22);
    // Port 0 lets the system choose a free one, which GetListenPort then reports.
    ASSERT_EQ(b.StartAccept(0, kHost), CSSPeer::resultOK);
    const UINT port = b.GetListenPort();
    ASSERT_NE(port, 0u);
    ASSERT_EQ(a.Connect(kHost, port, CONNECT_OPTION_2), CSSPeer::resultOK);
    // Sends go by machine id, and that is known after the announcement, so both sides are awaited
    // first.
    ASSERT_TRUE(a.WaitFor([&] { return a.connected.size() == 1; }));
    ASSERT_TRUE(b.WaitFor([&] { return b.connected.size() == 1; }));
    EXPECT_EQ(a.Locked([&] { return a.connected[0]; }), M(22));
    EXPECT_EQ(b.Locked([&] { return b.connected[0]; }), M(11));
    EXPECT_EQ(a.GetNoofPeers(), 1u);
    EXPECT_EQ(b.GetNoofPeers(), 1u);
    EXPECT_EQ(a.GetRemotePeer(kHost), M(22));
    EXPECT_EQ(a.GetRemotePeer("not an address"), M(0));

    // Plain messages both ways; sends to an unknown machine fail.
    ASSERT_TRUE(a.Send(M(22), "to b", 4, SENDMODE_STREAM));
    ASSERT_TRUE(b.Send(M(11), "to a", 4, SENDMODE_STREAM));
    EXPECT_FALSE(a.Send(M(99), "x", 1, SENDMODE_STREAM));
    ASSERT_TRUE(b.WaitFor([&] { return b.packets.size() == 1; }));
    ASSERT_TRUE(a.WaitFor([&] { return a.packets.size() == 1; }));
    EXPECT_EQ(b.Locked([&] { return b.packets[0].from; }), M(11));
    EXPECT_EQ(b.Locked([&] { return b.packets[0].body; }), "to b");
    EXPECT_EQ(a.Locked([&] { return a.packets[0].body; }), "to a");

    // One-way remote calls through the peer runtime reach the attached stubs.
    EchoStub stubA, stubB;
    a.Attach(&stubA);
    b.Attach(&stubB);
    CSSPacket args(CSSPacket::modeStore);
    args << static_cast<DWORD>(1234);
    ASSERT_TRUE(a.Request(M(11), M(22), 700, 0, 1, args, SENDMODE_STREAM));
    CSSPacket args2(CSSPacket::modeStore);
    args2 << static_cast<DWORD>(4321);
    ASSERT_TRUE(b.Request(M(22), M(11), 700, 0, 1, args2, SENDMODE_STREAM));
    {
        // The call is recorded on another thread, so the list is read under the stub's own mutex.
        std::unique_lock lock(stubB.m);
        ASSERT_TRUE(stubB.cv.wait_for(lock, testwait::kEventWait, [&] { return stubB.calls.size() == 1; }));
        EXPECT_EQ(stubB.calls[0], std::make_pair(M(11), DWORD{1234}));
    }
    {
        std::unique_lock lock(stubA.m);
        ASSERT_TRUE(stubA.cv.wait_for(lock, testwait::kEventWait, [&] { return stubA.calls.size() == 1; }));
        EXPECT_EQ(stubA.calls[0], std::make_pair(M(22), DWORD{4321}));
    }
    // Detached before the stubs go out of scope, which happens before the nodes declared above
    // them are destroyed.
    a.Detach(&stubA);
    b.Detach(&stubB);
    // The stubs took the calls: nothing reached OnPeerPacket.
    EXPECT_EQ(b.Locked([&] { return b.packets.size(); }), 1u);

    // Disconnect: unknown id refused; the known one detaches on both sides.
    EXPECT_EQ(a.Disconnect(M(99)), CSSPeer::resultFailed);
    EXPECT_EQ(a.Disconnect(M(22)), CSSPeer::resultOK);
    ASSERT_TRUE(a.WaitFor([&] { return a.disconnected.size() == 1; }));
    ASSERT_TRUE(b.WaitFor([&] { return b.disconnected.size() == 1; }));
    EXPECT_EQ(a.Locked([&] { return a.disconnected[0]; }), M(22));
    EXPECT_EQ(b.Locked([&] { return b.disconnected[0]; }), M(11));
    EXPECT_EQ(a.GetNoofPeers(), 0u);
    EXPECT_EQ(a.Locked([&] { return a.connected.size(); }), 1u); // exactly one connect notification each
    EXPECT_EQ(b.Locked([&] { return b.connected.size(); }), 1u);
}

TEST_F(SSPeer, BadAnnouncementsCloseTheConnectionWithNothingDelivered)
{
    Node b(22);
    ASSERT_EQ(b.StartAccept(0, kHost), CSSPeer::resultOK);
    const UINT port = b.GetListenPort();
    struct {
        const char* what;
        // 0 is what GetRemotePeer gives when it finds no machine, so it is not accepted as a
        // machine id.
        DWORD machine;
        int extra;
    } cases[] = {{"machine id 0", 0, 0}, {"trailing bytes", 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto raw = RawPeer(port);
        ASSERT_TRUE(raw);
        ASSERT_TRUE(SendAnnouncement(*raw, c.machine, c.extra));
        EXPECT_TRUE(ClosedByPeer(*raw));
    }
    // An id that is already connected does not take over the other's entry.
    Node a(11);
    ASSERT_EQ(a.Connect(kHost, port, CONNECT_OPTION_2), CSSPeer::resultOK);
    // Machine 11 must be registered before the impostor announces the same id, or the impostor
    // could be the one that gets the entry.
    ASSERT_TRUE(b.WaitFor([&] { return b.connected.size() == 1; }));
    auto impostor = RawPeer(port);
    ASSERT_TRUE(impostor);
    ASSERT_TRUE(SendAnnouncement(*impostor, 11));
    EXPECT_TRUE(ClosedByPeer(*impostor));
    // The pending count changes without a notification that would wake Node::WaitFor.
    EXPECT_TRUE(testwait::Until([&] { return b.GetNoofPendingPeers() == 0; }));
    EXPECT_EQ(b.Locked([&] { return b.connected.size(); }), 1u);
    EXPECT_EQ(b.GetNoofPeers(), 1u);
    EXPECT_TRUE(b.Locked([&] { return b.packets.empty(); }));
    EXPECT_TRUE(b.Locked([&] { return b.disconnected.empty(); }));
    // The genuine partner still reaches the node.
    ASSERT_TRUE(a.WaitFor([&] { return a.connected.size() == 1; }));
    ASSERT_TRUE(a.Send(M(22), "still here", 10, SENDMODE_STREAM));
    ASSERT_TRUE(b.WaitFor([&] { return b.packets.size() == 1; }));
    EXPECT_EQ(b.Locked([&] { return b.packets[0].from; }), M(11));
}

TEST_F(SSPeer, MessagesBeforeTheAnnouncementComeFromMachineZero)
{
    Node b(22);
    ASSERT_EQ(b.StartAccept(0, kHost), CSSPeer::resultOK);
    auto raw = RawPeer(b.GetListenPort());
    ASSERT_TRUE(raw);
    ASSERT_TRUE(raw->Send("early", 5, SENDMODE_STREAM));
    ASSERT_TRUE(b.WaitFor([&] { return b.packets.size() == 1; }));
    EXPECT_EQ(b.Locked([&] { return b.packets[0].from; }), M(0));
    EXPECT_EQ(b.GetNoofPeers(), 0u);
    EXPECT_EQ(b.GetNoofPendingPeers(), 1u);
    ASSERT_TRUE(SendAnnouncement(*raw, 5));
    ASSERT_TRUE(b.WaitFor([&] { return b.connected.size() == 1; }));
    // A second announcement on the same connection is ignored.
    ASSERT_TRUE(SendAnnouncement(*raw, 6));
    // Follows the second announcement in the stream, so the sender id it is given shows what that
    // announcement did: still 5, not 6.
    ASSERT_TRUE(raw->Send("late", 4, SENDMODE_STREAM));
    ASSERT_TRUE(b.WaitFor([&] { return b.packets.size() == 2; }));
    EXPECT_EQ(b.Locked([&] { return b.packets[1].from; }), M(5));
    EXPECT_EQ(b.Locked([&] { return b.connected.size(); }), 1u);
}

TEST_F(SSPeer, PeerListsAndStopWaitsForEveryDetach)
{
    Node hub(50);
    ASSERT_EQ(hub.StartAccept(0, kHost), CSSPeer::resultOK);
    const UINT port = hub.GetListenPort();
    std::vector<std::unique_ptr<Node>> spokes;
    // The ids come out of order, while GetPeers lists them ascending: with room for 2 of the 3 it
    // returns 2 and fills in 10 and 20.
    for (DWORD id : {30u, 10u, 20u}) {
        spokes.push_back(std::make_unique<Node>(id));
        ASSERT_EQ(spokes.back()->Connect(kHost, port, CONNECT_OPTION_2), CSSPeer::resultOK);
    }
    ASSERT_TRUE(hub.WaitFor([&] { return hub.connected.size() == 3; }));
    SSMACHINEID ids[3] = {};
    EXPECT_EQ(hub.GetPeers(ids, 2), 2u);
    EXPECT_EQ(ids[0], M(10));
    EXPECT_EQ(ids[1], M(20));
    sockaddr_in addr{};
    int len = 0;
    EXPECT_TRUE(hub.GetPeerAddr(M(30), addr, len));
    EXPECT_EQ(len, static_cast<int>(sizeof addr));
    EXPECT_FALSE(hub.GetPeerAddr(M(31), addr, len));
    // Machine 99 is not connected, yet the send reports success and reaches 10 and 30. The spokes
    // were added as 30, 10, 20, so these are spokes[1] and spokes[0].
    const SSMACHINEID list[] = {M(10), M(99), M(30)};
    EXPECT_TRUE(hub.Send(list, 3, "all", 3, SENDMODE_STREAM));
    ASSERT_TRUE(spokes[0]->WaitFor([&] { return spokes[0]->packets.size() == 1; }));
    ASSERT_TRUE(spokes[1]->WaitFor([&] { return spokes[1]->packets.size() == 1; }));

    hub.StopAllAndWaitForCompletion();
    EXPECT_EQ(hub.GetNoofPeers(), 0u);
    // Read without waiting: the stop has returned, so the three detaches have already been
    // reported.
    EXPECT_EQ(hub.Locked([&] { return hub.disconnected.size(); }), 3u);
    EXPECT_EQ(hub.Connect(kHost, port, CONNECT_OPTION_2), CSSPeer::resultFailed); // no longer listening
}
