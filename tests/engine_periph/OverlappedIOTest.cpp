/*
 * Tests CNetIOThreadPool over loopback sockets: cutting a byte stream into messages, taking
 * datagrams, detaching peers and adding workers. A test attaches a CNetIOPeer holding one end of a
 * socket pair and writes frames on the other end; the pool's workers then call the overrides of
 * RecordingPool, which store what they were told under one mutex. The test thread blocks in
 * WaitFor until those records reach the expected state. A maximum must be set before the size, or
 * no worker starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/EventWait.h"
#include "SocketPair.h"
#include "radedoziraze/OverlappedIO.h"

namespace {

using namespace std::chrono_literals;

struct Delivered {
    CNetIOPeer* peer;
    std::vector<BYTE> bytes;
    DWORD kind;
};

// Records what the pool reports; a gate can hold message delivery.
class RecordingPool : public CNetIOThreadPool {
public:
    // Stops the workers here and not in the base destructor: they call the overrides below and
    // lock m, and both are gone once this class has been destroyed.
    ~RecordingPool() override { StopAndWaitForWorkers(); }

    template <class F>
    bool WaitFor(F cond)
    {
        // cond runs with m held, so it can read the records directly but must not lock m itself.
        // The result is false when the condition still fails after kEventWait.
        std::unique_lock lock(m);
        return cv.wait_for(lock, testwait::kEventWait, cond);
    }
    void OpenGate()
    {
        std::lock_guard lock(m);
        gateOpen = true;
        cv.notify_all();
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<Delivered> messages;
    std::vector<CNetIOPeer*> detached;
    std::vector<DWORD> failures;
    int starts = 0, ends = 0, inside = 0;
    bool gateOpen = true;

protected:
    // Counts the worker in, then holds it while the gate is shut. The wait releases m, so several
    // workers can stand here together and inside shows how many. The record is added after the
    // gate, so messages counts finished deliveries, not begun ones.
    void OnPeerReceivedPacket(CNetIOPeer* peer, CSSPacket& packet, DWORD kind) override
    {
        std::unique_lock lock(m);
        ++inside;
        cv.notify_all();
        cv.wait(lock, [&] { return gateOpen; });
        --inside;
        messages.push_back({peer, std::vector<BYTE>(packet.GetBuffer(), packet.GetBuffer() + packet.GetSize()), kind});
        cv.notify_all();
    }
    bool OnPeerReceiveFailed(CNetIOPeer*, DWORD error, DWORD) override
    {
        std::lock_guard lock(m);
        failures.push_back(error);
        return false;
    }
    void OnPeerDetached(CNetIOPeer* peer) override
    {
        std::lock_guard lock(m);
        detached.push_back(peer);
        cv.notify_all();
    }
    void OnWorkerThreadStart() override
    {
        std::lock_guard lock(m);
        ++starts;
    }
    void OnWorkerThreadEnd() override
    {
        std::lock_guard lock(m);
        ++ends;
        cv.notify_all();
    }
};

std::vector<BYTE> Frame(BYTE marker, const std::string& body)
{
    // Four header bytes: marker, 0, then the body length with the low byte first. "hello" with
    // marker 6 gives 6, 0, 5, 0 and the five letters. The length field has 16 bits, so a body can
    // hold at most 65535 bytes.
    std::vector<BYTE> f = {marker, 0, static_cast<BYTE>(body.size() & 0xFF), static_cast<BYTE>(body.size() >> 8)};
    for (char c : body) f.push_back(static_cast<BYTE>(c));
    return f;
}

void SendAll(SOCKET s, const std::vector<BYTE>& bytes)
{
    platform::SockSend(s, bytes.data(), static_cast<int>(bytes.size()));
}

std::string Text(const Delivered& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

// A peer on the accepted end of a loopback pair; the test writes on `remote`.
struct Peer {
    Peer()
    {
        auto [a, b] = testsock::TcpPair();
        // End a becomes the peer's stream socket, with INVALID_SOCKET in place of a datagram
        // socket; end b stays with the test.
        peer.Socket().AttachSockets(a, INVALID_SOCKET);
        remote = b;
    }
    ~Peer() { platform::SockClose(remote); }
    CNetIOPeer peer;
    SOCKET remote = INVALID_SOCKET;
};

} // namespace

TEST(NetIOThreadPool, ReassemblesPiecesAndSeparatesMessages)
{
    RecordingPool pool;
    pool.SetMaxThreadNum(2);
    pool.SetThreadPoolSize(1);
    Peer p;
    ASSERT_TRUE(pool.AttachPeer(&p.peer));
    EXPECT_FALSE(pool.AttachPeer(&p.peer)); // once only

    // Header and body one byte at a time.
    for (BYTE b : Frame(6, "hello")) {
        SendAll(p.remote, {b});
        // The pause makes it likely that the bytes reach the pool in separate receives, so even
        // the header has to be collected across them.
        std::this_thread::sleep_for(1ms);
    }
    // Two messages and an empty one in one write.
    auto two = Frame(6, "ab");
    auto second = Frame(6, "cde");
    auto empty = Frame(6, "");
    two.insert(two.end(), second.begin(), second.end());
    two.insert(two.end(), empty.begin(), empty.end());
    SendAll(p.remote, two);
    ASSERT_TRUE(pool.WaitFor([&] { return pool.messages.size() == 4; }));
    EXPECT_EQ(Text(pool.messages[0]), "hello");
    EXPECT_EQ(Text(pool.messages[1]), "ab");
    EXPECT_EQ(Text(pool.messages[2]), "cde");
    EXPECT_EQ(Text(pool.messages[3]), "");
    EXPECT_EQ(pool.messages[0].kind, CNetIOThreadPool::kindStream);
    EXPECT_EQ(p.peer.Socket().GetMessagesReceived(), 4u);
    // Counts body bytes without headers: 5 + 2 + 3 + 0 = 10.
    EXPECT_EQ(p.peer.Socket().GetBytesReceived(), 10u);

    // The remote end closes: the peer is detached once.
    platform::SockShutdown(p.remote);
    ASSERT_TRUE(pool.WaitFor([&] { return pool.detached.size() == 1; }));
    EXPECT_EQ(pool.detached[0], &p.peer);
    EXPECT_TRUE(p.peer.Socket().IsEmpty());
}

TEST(NetIOThreadPool, WrongMarkerDetachesWithNothingDelivered)
{
    RecordingPool pool;
    pool.SetMaxThreadNum(1);
    pool.SetThreadPoolSize(1);
    Peer p;
    ASSERT_TRUE(pool.AttachPeer(&p.peer));
    // Marker 5, where the other tests send 6. The detach is awaited first, because an empty
    // message list means nothing before the pool has dealt with the frame.
    SendAll(p.remote, Frame(5, "nope"));
    ASSERT_TRUE(pool.WaitFor([&] { return pool.detached.size() == 1; }));
    EXPECT_TRUE(pool.messages.empty());

    CNetIOPeer unconnected;
    EXPECT_FALSE(pool.AttachPeer(&unconnected));
}

TEST(NetIOThreadPool, ClosingFromOutsideDetachesOnce)
{
    RecordingPool pool;
    pool.SetMaxThreadNum(2);
    pool.SetThreadPoolSize(2);
    Peer p;
    ASSERT_TRUE(pool.AttachPeer(&p.peer));
    SendAll(p.remote, Frame(6, "x"));
    ASSERT_TRUE(pool.WaitFor([&] { return pool.messages.size() == 1; }));
    pool.ClosePeer(&p.peer);
    ASSERT_TRUE(pool.WaitFor([&] { return pool.detached.size() == 1; }));
    // A second detach would come later from a worker, so it gets some time to show up before the
    // count is read under the lock.
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(pool.m);
    EXPECT_EQ(pool.detached.size(), 1u);
}

TEST(NetIOThreadPool, DatagramsAreTakenWholeAndBadOnesDropped)
{
    RecordingPool pool;
    pool.SetMaxThreadNum(2);
    pool.SetThreadPoolSize(2);
    auto [a, b] = testsock::TcpPair();
    auto [ux, uy] = testsock::UdpPair();
    CNetIOPeer peer;
    peer.Socket().AttachSockets(a, ux);
    ASSERT_TRUE(pool.AttachPeer(&peer));

    auto good = Frame(6, "dgram");
    auto badMarker = Frame(7, "x");
    auto tooLong = Frame(6, "abc");
    tooLong[2] = 50; // claims more than arrived
    // The two bad datagrams go first, so a delivered one would most likely fill messages[0] ahead
    // of the good one.
    for (auto* d : {&badMarker, &tooLong, &good}) platform::SockSend(uy, d->data(), static_cast<int>(d->size()));
    ASSERT_TRUE(pool.WaitFor([&] { return pool.messages.size() == 1; }));
    EXPECT_EQ(Text(pool.messages[0]), "dgram");
    EXPECT_EQ(pool.messages[0].kind, CNetIOThreadPool::kindDatagram);

    // The stream ends: both receives end and the peer is detached once.
    platform::SockShutdown(b);
    ASSERT_TRUE(pool.WaitFor([&] { return pool.detached.size() == 1; }));
    EXPECT_TRUE(peer.Socket().IsEmpty());
    platform::SockClose(b);
    platform::SockClose(uy);
}

TEST(NetIOThreadPool, GrowsWhileEveryWorkerIsBusyUpToTheMaximum)
{
    RecordingPool pool;
    pool.SetThreadPoolSize(4); // no maximum yet: nothing starts
    EXPECT_EQ(pool.GetThreadPoolSize(), 0);
    pool.SetMaxThreadNum(2);
    pool.SetThreadPoolSize(2);
    EXPECT_EQ(pool.GetThreadPoolSize(), 2);

    // Both peers receive before the load starts, with no room to grow yet.
    Peer p1, p2;
    ASSERT_TRUE(pool.AttachPeer(&p1.peer));
    ASSERT_TRUE(pool.AttachPeer(&p2.peer));
    SendAll(p1.remote, Frame(6, "warm"));
    SendAll(p2.remote, Frame(6, "warm"));
    ASSERT_TRUE(pool.WaitFor([&] { return pool.messages.size() == 2; }));
    EXPECT_EQ(pool.GetThreadPoolSize(), 2);

    pool.SetMaxThreadNum(4);
    {
        std::lock_guard lock(pool.m);
        pool.gateOpen = false;
    }
    SendAll(p1.remote, Frame(6, "1"));
    SendAll(p2.remote, Frame(6, "2"));
    // Both workers are held in delivery: a third has been started.
    ASSERT_TRUE(pool.WaitFor([&] { return pool.inside == 2; }));
    EXPECT_TRUE(pool.WaitFor([&] { return pool.starts == 3; }));
    // Three and not the permitted four: two deliveries hold two workers, and the third has nothing
    // to do, so no further one is needed.
    EXPECT_EQ(pool.GetThreadPoolSize(), 3);
    // Opened before the pool is drained, since a worker held at the gate could not leave.
    pool.OpenGate();
    ASSERT_TRUE(pool.WaitFor([&] { return pool.messages.size() == 4; }));

    // Size 0 drains the pool.
    pool.SetThreadPoolSize(0);
    EXPECT_TRUE(pool.WaitFor([&] { return pool.ends == 3; }));
    // The size falls as each worker leaves, which notifies nothing.
    EXPECT_TRUE(testwait::Until([&] { return pool.GetThreadPoolSize() == 0; }));
    pool.SetMaxThreadNum(1);
    EXPECT_EQ(pool.GetMaxThreadNum(), 1);
}
