// Hand-over structures for servers and tools: a distributor fans one block of bytes
// out to every attached receiver, each with its own bounded queue, filter and
// consumer thread.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/Sync.h"
#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

class CDistReceiver;

class CDistributor : public CObject {
public:
    CDistributor() = default;
    CDistributor(const CDistributor&) = delete;
    CDistributor& operator=(const CDistributor&) = delete;
    // Receivers still attached are detached, so none keeps a pointer to a
    // distributor that is gone.
    ~CDistributor() override;

    // Queues a copy of the block with every attached receiver whose filter takes
    // it, in attach order. A receiver whose queue is full blocks the distribution
    // until its owner receives.
    void Distribute(const BYTE* data, int length, DWORD tag);

    int GetReceiverCount();

private:
    friend class CDistReceiver;
    platform::CriticalSection m_mutex;
    std::vector<CDistReceiver*> m_receivers;
};

class CDistReceiver : public CObject {
public:
    static constexpr int kItemBytes = 20000;
    using FilterFunc = bool (*)(const BYTE* data, int length, DWORD tag);

    explicit CDistReceiver(CDistributor* distributor = nullptr, DWORD capacity = 0);
    CDistReceiver(const CDistReceiver&) = delete;
    CDistReceiver& operator=(const CDistReceiver&) = delete;
    ~CDistReceiver() override;

    // Moves to another distributor (null: detach); returns the previous one.
    CDistributor* SetDistributor(CDistributor* distributor);
    CDistributor* GetDistributor() const { return m_distributor; }

    virtual bool Filter(const BYTE* data, int length, DWORD tag);
    void SetFilter(FilterFunc filter) { m_filter = filter; }

    // Waits up to timeout for an item; copies at most max bytes of it (the rest is
    // dropped) and returns the bytes copied, or 0 on time-out or cancel.
    int Receive(BYTE* out, int max, DWORD& tag, DWORD timeout);
    // The same into a packet sized to the item; returns the item's length.
    int Receive(CSSPacket& out, DWORD& tag, DWORD timeout);
    int GetReceivedAmount();
    // Makes one waiting Receive (or the next one) return 0 at once.
    void CancelReceive();

private:
    friend class CDistributor;
    struct Item {
        std::vector<BYTE> data;
        DWORD tag = 0;
    };

    // Refuses (false) a block longer than an item can hold.
    bool AddNew(const BYTE* data, int length, DWORD tag);
    // Waits for data or cancel; true with the front item taken out.
    bool TakeFront(Item& item, DWORD timeout);

    platform::CriticalSection m_lock;
    std::deque<Item> m_queue;
    int m_count = 0;
    CDistributor* m_distributor = nullptr;
    platform::Event m_dataAvailable{true, false};
    platform::Event m_cancel{false, false};
    platform::Event m_spaceAvailable{true, true};
    int m_capacity = 0;
    FilterFunc m_filter = nullptr;
};
