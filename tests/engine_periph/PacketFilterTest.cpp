/*
 * Tests CPacketFilter, where a thread blocks in ReceiveFiltered until another passes in a packet
 * whose machine and id match. A notifier thread must not offer its packet before the waiter has
 * registered, because an unmatched packet is dropped; NotifyWhenRegistered therefore watches the
 * registration count first. A DWORD marker inside the packet then tells the waiter which
 * notification woke it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "radedoziraze/PacketFilter.h"

namespace {

constexpr SSMACHINEID M(DWORD id) { return static_cast<SSMACHINEID>(id); }

CSSPacket Message(DWORD marker)
{
    CSSPacket p(CSSPacket::modeStore);
    p << marker;
    return p;
}

DWORD MarkerOf(CSSPacket& p)
{
    DWORD v = 0;
    // A shorter packet yields 0, which differs from the markers the tests expect, so an unfilled
    // packet fails the comparison.
    if (p.GetSize() >= 4) std::memcpy(&v, p.GetBuffer(), 4); // little-endian on the wire and here
    return v;
}

// Offers a message once the filter holds the expected registrations.
void NotifyWhenRegistered(CPacketFilter& f, int registrations, SSMACHINEID from, DWORD id, DWORD marker)
{
    while (f.GetRegisteredCount() < registrations) std::this_thread::yield();
    f.NotifyToFilter(from, id, Message(marker));
}

} // namespace

TEST(PacketFilter, WaiterWakesForItsMachineAndId)
{
    CPacketFilter f;
    // Each id takes one registration, hence the 2 awaited above each notification. The result is
    // the index of the id that matched, so 102 gives 1.
    const DWORD ids[] = {100, 102};
    std::thread notifier([&] {
        NotifyWhenRegistered(f, 2, M(8), 102, 1); // another machine: no match
        NotifyWhenRegistered(f, 2, M(7), 101, 2); // another id: no match
        NotifyWhenRegistered(f, 2, M(7), 102, 3);
    });
    CSSPacket out;
    EXPECT_EQ(f.ReceiveFiltered(out, M(7), 2, ids, INFINITE), 1);
    notifier.join();
    EXPECT_EQ(MarkerOf(out), 3u);
    // Once the waiter has returned, a notification finds nothing.
    EXPECT_EQ(f.GetRegisteredCount(), 0);
    f.NotifyToFilter(M(7), 102, Message(4));
}

TEST(PacketFilter, BothWildcards)
{
    struct {
        SSMACHINEID waitFrom;
        DWORD waitId;
        SSMACHINEID sendFrom;
        DWORD sendId;
    } cases[] = {
        {M(0), 100, M(9), 100}, // id 100 from any machine
        {M(7), 0, M(7), 555},   // any id from machine 7
        {M(7), 42, M(7), 42},   // exact
    };
    for (const auto& c : cases) {
        CPacketFilter f;
        std::thread notifier([&] { NotifyWhenRegistered(f, 1, c.sendFrom, c.sendId, 77); });
        CSSPacket out;
        EXPECT_EQ(f.ReceiveFiltered(out, c.waitFrom, 1, &c.waitId, INFINITE), 0);
        notifier.join();
        EXPECT_EQ(MarkerOf(out), 77u);
    }
}

TEST(PacketFilter, TimeOutsAndRefusedCounts)
{
    CPacketFilter f;
    CSSPacket out;
    const DWORD ids[65] = {1};
    EXPECT_EQ(f.ReceiveFiltered(out, M(1), 1, ids, 0), -1);
    // A bad count or a null list must be refused at once: with INFINITE and no notifier, starting
    // to wait would hang the test.
    EXPECT_EQ(f.ReceiveFiltered(out, M(1), 0, ids, INFINITE), -1);
    EXPECT_EQ(f.ReceiveFiltered(out, M(1), 65, ids, INFINITE), -1);
    EXPECT_EQ(f.ReceiveFiltered(out, M(1), 1, nullptr, INFINITE), -1);
    EXPECT_EQ(f.ReceiveFiltered(out, M(1), 1, ids, 5), -1);
    EXPECT_EQ(f.GetRegisteredCount(), 0);
}

TEST(PacketFilter, NotifiersRaceWithWaitersSafely)
{
    // Notifications arrive all the time while waiters register and remove their
    // entries; the map is only ever touched under the filter's lock.
    CPacketFilter f;
    std::atomic<bool> stop{false};
    std::vector<std::thread> notifiers;
    for (int n = 0; n < 2; ++n)
        notifiers.emplace_back([&, n] {
            // Covers machines 1 to 3 and ids 10 to 13 in a cycle of 12 calls. Waiter 0 wants
            // machine 1 with id 10 or 13, which come at i = 0 and i = 3.
            for (DWORD i = 0; !stop.load(); ++i)
                f.NotifyToFilter(M(1 + (i % 3)), 10 + (i % 4), Message(static_cast<DWORD>(n)));
        });
    std::vector<std::thread> waiters;
    std::atomic<int> woken{0};
    for (int w = 0; w < 3; ++w)
        waiters.emplace_back([&, w] {
            const DWORD ids[] = {10u + static_cast<DWORD>(w), 13};
            for (int i = 0; i < 50; ++i) {
                CSSPacket out;
                if (f.ReceiveFiltered(out, M(1 + static_cast<DWORD>(w)), 2, ids, 1000) >= 0) ++woken;
            }
        });
    for (auto& t : waiters) t.join();
    // Set after the waiters are joined, since they depend on the notifications to finish their 50
    // rounds; 3 waiters times 50 makes the 150 below.
    stop = true;
    for (auto& t : notifiers) t.join();
    EXPECT_EQ(woken.load(), 150);
    EXPECT_EQ(f.GetRegisteredCount(), 0);
}
