// Replication over a real connection: the scripted loopback server sends
// replication messages as frames, the client connection queues them, the main
// thread's queue pump hands them to the replication manager, and the manager's
// changes go back to the server through the connection's send.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "../support/EventWait.h"
#include "../support/GenerousHandshake.h"
#include "ReplicaBytes.h"
#include "ReplicaTestClasses.h"
#include "radedoziraze/SSClient.h"
#include "scriptserver/ScriptServer.h"

using namespace replica_test;
using scriptserver::Connection;

namespace {

class ReplicaClient;

// The test manager whose sends travel over the connection.
class WiredManager : public CTestManager {
public:
    ReplicaClient* client = nullptr;

protected:
    bool SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType) override;
};

class ReplicaClient : public CSSClient {
public:
    WiredManager manager;

    ReplicaClient()
    {
        m_version = SSVERSIONINFO(1, 5, 50);
        manager.client = this;
    }
    ~ReplicaClient() override
    {
        manager.Uninit();
        Disconnect();
    }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket& message, DWORD sockType) override
    {
        const SSMACHINEID server = GetServerMachineId();
        return manager.RecvMessage(&server, message, sockType);
    }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
};

bool WiredManager::SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType)
{
    CTestManager::SendReplicationMessage(from, to, message, sendType);
    // Reliable messages go on the stream; the connection moves datagrams there too
    // when it has no datagram path.
    return client->Send(message.GetBuffer(), message.GetSize(), sendType == sendReliable ? 1u : 2u);
}

TEST(ReplicationLoopback, ServerMessagesApplyAndLocalChangesGoBack)
{
    GenerousHandshake handshake; // the server's thread answers in this process
    scriptserver::ScriptServer server;
    ASSERT_TRUE(server.Start());
    std::mutex lock;
    std::vector<Bytes> received;
    const Bytes create = CreateMsg(2, 0x77, kPawnClass, 0, 5, PawnState(40, "npc", 1, 2, 3));
    const Bytes update = Cat({{1}, Le32(5), {0}, Le32(9), {3}});
    server.SetScript([&](Connection& c) {
        c.SendFrame(create.data(), create.size());
        c.SendFrame(update.data(), update.size());
        for (int i = 0; i < 2; ++i) {
            Bytes body;
            if (!c.ReadFrame(body, testwait::kEventWaitMs)) break;
            std::lock_guard<std::mutex> g(lock);
            received.push_back(body);
        }
    });

    ReplicaClient client;
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.Port()), SS_OK);
    const SSMACHINEID local = client.GetThisMachineId(), remote = client.GetServerMachineId();
    ASSERT_TRUE(client.manager.Init(&local, &remote));
    while (client.GetRecvQueueAmount() < 2) ASSERT_TRUE(client.WaitForQueuedMessage(testwait::kEventWaitMs));
    client.ProcessQueuedMessages();

    EXPECT_EQ(client.manager.events, (std::vector<std::string>{"created 5 from 119 in-maps"}));
    CEOClientObject* o = nullptr;
    ASSERT_EQ(client.manager.GetObjectA(MakeObjectId(5), &o), EO_SUCCESS);
    auto* pawn = dynamic_cast<CTestPawn*>(o);
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->m_hp, 9);
    EXPECT_EQ(pawn->m_name, "npc");

    pawn->SetHp(55);
    client.manager.UpdateFrame(100);
    client.manager.Uninit();
    ASSERT_TRUE(server.WaitScriptsDone(1, testwait::kEventWaitMs));
    std::lock_guard<std::mutex> g(lock);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], Cat({{1}, Le32(5), {0}, Le32(55), {3}}));
    EXPECT_EQ(received[1], Bytes{5});
}

} // namespace
