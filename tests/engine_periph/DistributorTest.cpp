/*
 * Exercises two ways of handing data between threads: a distributor that offers each tagged block
 * to its attached receivers, and a packet queue that keeps counters of items, bytes and semaphore.
 * Blocks pass a receiver's filter and size check, then wait in its bounded store until Receive
 * takes them out in order. Receivers and distributors refer to each other, so moving or destroying
 * one has to update the other. Most tests run on one thread with zero waits; the blocking,
 * cancelling and counting ones use helper threads that are joined before the final checks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "radedoziraze/CommQueue.h"
#include "radedoziraze/Distributor.h"
#include "radedoziraze/KWException.h"

namespace {

// Numbered bytes make a shifted or cut copy visible to memcmp. The cast wraps, so with first = 1
// the byte at index 255 is 0.
std::vector<BYTE> Bytes(int n, BYTE first = 1)
{
    std::vector<BYTE> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<BYTE>(first + i);
    return v;
}

bool OnlyEvenTags(const BYTE*, int, DWORD tag) { return tag % 2 == 0; }

// Waits (briefly, polling) until the condition holds; false after about 2 s.
template <class F>
bool Eventually(F cond)
{
    for (int i = 0; i < 2000; ++i) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
}

CSSPacket PacketOf(int n)
{
    CSSPacket p(CSSPacket::modeStore);
    auto b = Bytes(n);
    p.Write(b.data(), static_cast<unsigned>(n));
    return p;
}

} // namespace

TEST(Distributor, FansOutThroughFiltersAndRefusesOversizedItems)
{
    CDistributor d;
    CDistReceiver all(&d), even(&d);
    even.SetFilter(OnlyEvenTags);
    EXPECT_EQ(d.GetReceiverCount(), 2);
    auto block = Bytes(25);
    d.Distribute(block.data(), 25, 1);
    d.Distribute(block.data(), 25, 2);
    // Tag 1 is odd and stops at the filter of one receiver, while the unfiltered one stores both
    // blocks.
    EXPECT_EQ(all.GetReceivedAmount(), 2);
    EXPECT_EQ(even.GetReceivedAmount(), 1);

    // A receive cut to 10 bytes drops the rest of the item.
    BYTE out[32] = {};
    DWORD tag = 0;
    EXPECT_EQ(all.Receive(out, 10, tag, 0), 10);
    EXPECT_EQ(tag, 1u);
    EXPECT_EQ(std::memcmp(out, block.data(), 10), 0);
    // The short read used up the whole first item: its remaining 15 bytes are gone and only the
    // block with tag 2 is left.
    EXPECT_EQ(all.GetReceivedAmount(), 1);
    CSSPacket whole;
    EXPECT_EQ(even.Receive(whole, tag, 0), 25);
    EXPECT_EQ(tag, 2u);
    EXPECT_EQ(whole.GetSize(), 25);
    // The packet comes back positioned at its start, ready to be read without rewinding.
    EXPECT_EQ(whole.GetPoint(), 0);
    EXPECT_EQ(std::memcmp(whole.GetBuffer(), block.data(), 25), 0);
    EXPECT_EQ(even.Receive(out, 32, tag, 0), 0); // empty: nothing at once

    // Over 20000 bytes: refused for every receiver, the others still get the rest.
    auto big = Bytes(20001);
    // Tag 4 passes the even filter, so only the size can keep this block out.
    d.Distribute(big.data(), 20001, 4);
    EXPECT_EQ(even.GetReceivedAmount(), 0);
    // The limit is inclusive: exactly 20000 bytes are still accepted.
    auto edge = Bytes(20000);
    d.Distribute(edge.data(), 20000, 4);
    EXPECT_EQ(even.GetReceivedAmount(), 1);
}

TEST(Distributor, FullReceiverBlocksTheDistributionUntilItReceives)
{
    CDistributor d;
    CDistReceiver r(&d, 2);
    auto block = Bytes(4);
    d.Distribute(block.data(), 4, 1);
    d.Distribute(block.data(), 4, 2);
    std::atomic<bool> done{false};
    std::thread producer([&] {
        d.Distribute(block.data(), 4, 3);
        done = true;
    });
    // The producer stays blocked while both places are taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // A producer that starts late also leaves the flag false, so slow scheduling cannot make this
    // check fail.
    EXPECT_FALSE(done.load());
    BYTE out[4];
    DWORD tag = 0;
    EXPECT_EQ(r.Receive(out, 4, tag, INFINITE), 4);
    EXPECT_EQ(tag, 1u);
    // Taking one item frees a place and lets the third block in. The check is non-fatal so that
    // the join below is still reached; returning with a joinable std::thread would terminate the
    // program.
    EXPECT_TRUE(Eventually([&] { return done.load(); }));
    producer.join();
    EXPECT_EQ(r.GetReceivedAmount(), 2);
}

TEST(Distributor, CancelAndAttachment)
{
    CDistributor a, b;
    CDistReceiver r(&a);
    r.CancelReceive();
    BYTE out[4];
    DWORD tag = 0;
    // A cancel made while nobody waits is kept for the next receive, which is why this unlimited
    // wait ends.
    EXPECT_EQ(r.Receive(out, 4, tag, INFINITE), 0); // returns at once

    // A waiting receive is cancelled from another thread.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        r.CancelReceive();
    });
    EXPECT_EQ(r.Receive(out, 4, tag, INFINITE), 0);
    canceller.join();

    // The call returns the previous distributor and moves the registration, so both receiver
    // counts change.
    EXPECT_EQ(r.SetDistributor(&b), &a);
    EXPECT_EQ(a.GetReceiverCount(), 0);
    EXPECT_EQ(b.GetReceiverCount(), 1);
    EXPECT_EQ(r.SetDistributor(&b), &b);
    EXPECT_EQ(r.SetDistributor(nullptr), &b);
    EXPECT_EQ(b.GetReceiverCount(), 0);

    // A distributor that goes first leaves its receivers detached, not dangling.
    auto* gone = new CDistributor;
    CDistReceiver orphan(gone);
    delete gone;
    EXPECT_EQ(orphan.GetDistributor(), nullptr);
}

TEST(CommQueue, PeekLeavesCountersAndPopCountsBytes)
{
    CCommQueue q;
    CSSPacket ten = PacketOf(10), thirty = PacketOf(30);
    SSMACHINEID m = static_cast<SSMACHINEID>(7);
    q.AddItem(ten, 100, &m);
    q.AddItem(thirty, 200, nullptr);
    EXPECT_EQ(q.GetQueuedCount(), 2);
    EXPECT_EQ(q.GetQueuedBytes(), 40);
    EXPECT_EQ(q.GetSemaphoreCount(), 2);

    // Peeking must leave the semaphore in step with the items, both when polling and when allowed
    // to wait.
    for (DWORD wait : {0u, 50u}) {
        CCommQueueItem peeked;
        ASSERT_TRUE(q.PopItem(&peeked, true, wait));
        EXPECT_EQ(peeked.value, 100u);
        EXPECT_EQ(peeked.machine, m);
        EXPECT_EQ(peeked.packet.GetSize(), 10);
        EXPECT_EQ(q.GetQueuedCount(), 2);
        EXPECT_EQ(q.GetQueuedBytes(), 40);
        EXPECT_EQ(q.GetSemaphoreCount(), 2);
    }

    CCommQueueItem item;
    ASSERT_TRUE(q.PopItem(&item, false, 0));
    EXPECT_EQ(item.value, 100u);
    EXPECT_EQ(q.GetQueuedBytes(), 30);
    EXPECT_EQ(q.GetSemaphoreCount(), 1);
    // A null target discards the front item but still books it out: 30 - 30 = 0 bytes.
    ASSERT_TRUE(q.PopItem(nullptr, false, 10));
    EXPECT_EQ(q.GetQueuedBytes(), 0);
    EXPECT_EQ(q.GetQueuedCount(), 0);
    EXPECT_EQ(q.GetSemaphoreCount(), 0);
    EXPECT_FALSE(q.PopItem(&item, false, 0));
    EXPECT_FALSE(q.PopItem(&item, true, 1));
}

TEST(CommQueue, ProducersAndConsumersAgreeOnEveryItem)
{
    CCommQueue q;
    constexpr int kPerProducer = 500;
    std::atomic<int> popped{0};
    std::atomic<long long> valueSum{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < 2; ++p)
        threads.emplace_back([&, p] {
            for (int i = 1; i <= kPerProducer; ++i) {
                CSSPacket packet = PacketOf(1 + i % 7);
                // The values run from 1 to 500 for the first producer and from 501 to 1000 for the
                // second, so no two items share one.
                q.AddItem(packet, static_cast<DWORD>(i + p * kPerProducer), nullptr);
            }
        });
    for (int c = 0; c < 3; ++c)
        threads.emplace_back([&, c] {
            CCommQueueItem item;
            // Consumers stop on the shared total. The waiting ones use a 5 ms limit so they come
            // back to this test after another thread has taken the last item.
            while (popped.load() < 2 * kPerProducer) {
                // One consumer polls without waiting; the others wait.
                if (q.PopItem(&item, false, c == 0 ? 0 : 5)) {
                    ++popped;
                    valueSum += item.value;
                } else if (c == 0) {
                    std::this_thread::yield();
                }
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(popped.load(), 2 * kPerProducer);
    // The values 1 to 1000 add up to 1000 * 1001 / 2 = 500500; one lost item would lower the sum.
    EXPECT_EQ(valueSum.load(), (2LL * kPerProducer) * (2 * kPerProducer + 1) / 2);
    EXPECT_EQ(q.GetQueuedCount(), 0);
    EXPECT_EQ(q.GetSemaphoreCount(), 0);
}
