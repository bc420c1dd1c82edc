// The replicated object model under load: one 100 ms tick (time step and change
// writing) over 5000 objects of mixed classes, and decoding of 8192-byte update
// messages, beside a memcpy of the same bytes. The allocation counter shows that
// unchanged objects cost no allocation per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "replica/Players.h"

#include "CountingNew.h"
#include "NeutralReplicaHooks.h"
#include "ServerFedStage.h"

namespace {
// The update reader alone: its members' changes react to nothing.
const NeutralReplicaHooks g_hooks;
} // namespace

namespace {

using namespace in_stage_client;

// Counts what it would send.
class BenchStage : public ServerFedStage {
public:
    void Recv(CSSPacket& p)
    {
        p.Rewind();
        FromServer(p);
    }
    long long sentBytes = 0;
    long long sentMessages = 0;

protected:
    bool SendReplicationMessage(SSMACHINEID, SSMACHINEID, CSSPacket& m, DWORD) override
    {
        sentBytes += m.GetSize();
        ++sentMessages;
        return true;
    }
};

CSSPacket Store() { return CSSPacket(CSSPacket::modeStore); }

CSSPacket AsLoad(const CSSPacket& stored)
{
    CSSPacket p(CSSPacket::modeLoad);
    p.Assign(stored.GetBuffer(), stored.GetSize());
    return p;
}

// 5000 objects: a tenth players, the rest furniture, clothing, money and food.
const WORD kMix[] = {1000, 1003, 1003, 1002, 1002, 1006, 1015, 1003, 1002, 1010};

void Populate(BenchStage& stage, int count)
{
    for (int i = 0; i < count; ++i) {
        const WORD classId = kMix[i % 10];
        CEOClientObject* fresh = CreateObject(classId);
        CSSPacket msg = Store();
        msg << static_cast<BYTE>(2) << static_cast<SSMACHINEID>(9) << classId << static_cast<BYTE>(i % 4);
        const DWORD id = static_cast<DWORD>(i + 1);
        msg.Write(&id, 4);
        fresh->SerializeState(msg, false);
        delete fresh;
        CSSPacket in = AsLoad(msg);
        stage.Recv(in);
    }
}

// Changes one object the way its users do.
void Touch(CEOClientObject* o, int round)
{
    if (auto* p = dynamic_cast<PlayerCast*>(o)) p->SetActionIndex(round);
    else if (auto* f = dynamic_cast<Furniture*>(o)) {
        f->m_type2.value = static_cast<DWORD>(round);
        f->m_type2.changed = true;
    } else if (auto* c = dynamic_cast<CItemRecord*>(o)) c->SetContainer(MakeObjectId(static_cast<DWORD>(round)));
    else if (auto* m = dynamic_cast<Money*>(o)) m->SetType(static_cast<DWORD>(round));
}

void BM_Tick5000Objects(benchmark::State& state)
{
    const int changedPercent = static_cast<int>(state.range(0));
    BenchStage stage;
    Populate(stage, 5000);
    std::vector<CEOClientObject*> objects;
    for (DWORD id = 1; id <= 5000; ++id) {
        CEOClientObject* o = nullptr;
        stage.GetObjectA(MakeObjectId(id), &o);
        objects.push_back(o);
    }
    const int changed = 5000 * changedPercent / 100;
    int round = 0;
    stage.UpdateFrame(100);
    long long allocations = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < changed; ++i) Touch(objects[static_cast<size_t>((i * 20 + round) % 5000)], round);
        const long long before = g_allocations.load();
        stage.UpdateFrame(100);
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["sent_msgs_per_tick"] =
        benchmark::Counter(static_cast<double>(stage.sentMessages) / state.iterations());
}
BENCHMARK(BM_Tick5000Objects)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

// One update message of 8192 bytes: a furniture appearance of 4091 elements.
CSSPacket BigUpdate(DWORD id)
{
    CSSPacket msg = Store();
    msg << static_cast<BYTE>(1);
    msg.Write(&id, 4);
    msg << static_cast<BYTE>(13) << static_cast<int>(4091);
    for (int i = 0; i < 4091; ++i) msg << static_cast<WORD>(i);
    msg << static_cast<BYTE>(20);
    return AsLoad(msg);
}

void BM_DecodeAppearanceUpdate8K(benchmark::State& state)
{
    BenchStage stage;
    Populate(stage, 2); // object 2 is a furniture
    CSSPacket msg = BigUpdate(2);
    for (auto _ : state) stage.Recv(msg);
    state.SetBytesProcessed(state.iterations() * msg.GetSize());
    state.counters["message_bytes"] = msg.GetSize();
}
BENCHMARK(BM_DecodeAppearanceUpdate8K);

// 8192 bytes of small player updates (action, camera, name), message by message.
void BM_DecodeSmallUpdates8K(benchmark::State& state)
{
    BenchStage stage;
    Populate(stage, 1); // object 1 is a player
    std::vector<CSSPacket> messages;
    int total = 0;
    while (total < 8192 - 64) {
        CSSPacket msg = Store();
        const DWORD id = 1;
        msg << static_cast<BYTE>(1);
        msg.Write(&id, 4);
        msg << static_cast<BYTE>(4) << static_cast<int>(total) << static_cast<BYTE>(2) << 1.0f << 2.0f << 3.0f
            << static_cast<BYTE>(9) << "somebody" << static_cast<BYTE>(15);
        total += msg.GetSize();
        messages.push_back(AsLoad(msg));
    }
    for (auto _ : state)
        for (CSSPacket& m : messages) stage.Recv(m);
    state.SetBytesProcessed(state.iterations() * total);
    state.counters["messages"] = static_cast<double>(messages.size());
}
BENCHMARK(BM_DecodeSmallUpdates8K);

void BM_MemcpyBaseline8K(benchmark::State& state)
{
    std::vector<BYTE> from(8192, 0x5A), to(8192);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_MemcpyBaseline8K);

} // namespace
