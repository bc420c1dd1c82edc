// Replication carriage between the stage and the stand-in server: messages from
// the server before and after replication starts, and the client's messages and
// requests as the game calls that carry them.
#include "NetCoreSupport.h"

namespace {

using namespace nettest;

// The two calls that carry the client's outgoing messages. Messages the other way arrive in these
// tests as calls 20015 and 20025.
constexpr DWORD kReliable = 10067;
constexpr DWORD kDatagram = 10071;

// Opcode 2: subject, class, collection, raw id, then the class's complete state.
std::vector<BYTE> CreateMessage(DWORD id, WORD classId = 1000)
{
    CSSPacket p(CSSPacket::modeStore);
    p << static_cast<BYTE>(CEOClientBase::opCreate) << static_cast<SSMACHINEID>(0x77) << classId
      << static_cast<BYTE>(in_stage_client::CEOClient::collPlayers);
    p.Write(&id, 4);
    // The state is written by a fresh object of the same class, so the message keeps matching what
    // the client reads when the class's state changes.
    std::unique_ptr<CEOClientObject> prototype(in_stage_client::CreateObject(classId));
    prototype->SerializeState(p, false);
    return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

// One opcode byte and the id's four bytes as they lie in memory: id 0x501 gives 01 05 00 00 after
// the opcode, five bytes in all.
std::vector<BYTE> DestroyMessage(DWORD id)
{
    std::vector<BYTE> m{CEOClientBase::opDestroy};
    const BYTE* b = reinterpret_cast<const BYTE*>(&id);
    m.insert(m.end(), b, b + 4);
    return m;
}

// Wraps a message as the byte array that the calls carry, so the five bytes of a destroy message
// become nine with the length in front.
std::vector<BYTE> Carried(const std::vector<BYTE>& message) { return Results(BYTEARRAY(message)); }

class Replication : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // Held as a pointer because the server does not exist until SetUp; the fixture's list owns
        // it.
        server = &AddServer(ServerOptions());
        ASSERT_TRUE(LogOn(*server));
    }
    // Warps into the place; the server's own objects for the newcomer (its cast and
    // private data) arrive first and are taken in before the test's messages.
    void EnterPlace()
    {
        ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
        // The objects arrive on the receive thread, so the queue must hold both before it is
        // emptied. Otherwise a late one could be mistaken for the test's own message.
        ASSERT_TRUE(WaitQueued(*client, kOwnObjects));
        client->ProcessQueuedMessages();
        ASSERT_EQ(client->Stage().GetObjectCount(), kOwnObjects);
        // Forgets the notices of the server's own objects, so that tests can compare the whole
        // event list with their own messages.
        stageNotices.events.clear();
    }
    static constexpr int kOwnObjects = 2;
    // Sends one message to the client and has it handled before returning. The queue must be empty
    // on entry: an older message would end the wait at once, and the new one might be missed.
    void ServerSends(DWORD callId, const std::vector<BYTE>& message)
    {
        server->Broadcast({callId, Carried(message)});
        ASSERT_TRUE(WaitQueued(*client, 1));
        client->ProcessQueuedMessages();
    }
    gameserver::GameServer* server = nullptr;
};

TEST_F(Replication, ServerMessagesCountOnlyWhileReplicationRuns)
{
    // The client is logged on but in no place, so the message is taken from the queue and has no
    // effect. That is why the same id can be created again after the warp.
    ServerSends(20015, CreateMessage(0x501));
    EXPECT_EQ(client->Stage().GetObjectCount(), 0);
    EXPECT_TRUE(stageNotices.events.empty());

    EnterPlace();
    ServerSends(20015, CreateMessage(0x501));
    ServerSends(20025, CreateMessage(0x502));
    EXPECT_EQ(client->Stage().GetObjectCount(), kOwnObjects + 2);
    ServerSends(20025, DestroyMessage(0x501));
    EXPECT_EQ(client->Stage().GetObjectCount(), kOwnObjects + 1);
    // The notices give ids in decimal: 0x501 is 1281 and 0x502 is 1282. The order shows that both
    // calls feed one stream of events.
    EXPECT_EQ(stageNotices.events, (std::vector<std::string>{"created 1281", "created 1282", "destroyed 1281"}));

    // The next warp stops replication: the mirrors go, later messages are dropped.
    SetWarpArgument(1);
    // Makes the next warp fail, to show that replication stops when a warp begins and not when it
    // succeeds.
    server->AddRule(Answer(10079, Results(BYTE{4}), 1));
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 1);
    EXPECT_EQ(client->Stage().GetObjectCount(), 0);
    ServerSends(20015, CreateMessage(0x503));
    EXPECT_EQ(client->Stage().GetObjectCount(), 0);
}

TEST_F(Replication, AMessageThatDoesNotParseIsDropped)
{
    EnterPlace();
    std::vector<BYTE> cut = CreateMessage(0x600);
    // Twelve bytes are exactly the header: opcode 1, subject 4, class 2, collection 1 and id 4.
    // The class is known and the state is missing, so no half-filled object may appear.
    cut.resize(12);
    ServerSends(20015, cut);
    ServerSends(20015, {0x63}); // an opcode nobody knows
    EXPECT_EQ(client->Stage().GetObjectCount(), kOwnObjects);
    // A good message straight after the two bad ones must still be taken in.
    ServerSends(20015, CreateMessage(0x601));
    EXPECT_EQ(client->Stage().GetObjectCount(), kOwnObjects + 1);
}

TEST_F(Replication, SendTypesGoOutAsTheirCalls)
{
    // Reliable as 10067; datagram and every other type as 10071. Each carries the
    // message as a byte array: a 32-bit length, then the bytes.
    const std::vector<BYTE> message{0x08, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00};
    // The message is nine bytes long, so the length goes out as 09 00 00 00, lowest byte first.
    const std::vector<BYTE> golden{0x09, 0x00, 0x00, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00};
    struct Case {
        DWORD sendType;
        DWORD call;
        int count;
    };
    // The counts are totals per call id on one server. Type 3 goes out by the same call as type 2
    // and is therefore its second.
    for (const Case& c : {Case{1, kReliable, 1}, Case{2, kDatagram, 1}, Case{3, kDatagram, 2}}) {
        SCOPED_TRACE(c.sendType);
        CSSPacket p(CSSPacket::modeStore);
        p.Write(message.data(), static_cast<unsigned>(message.size()));
        EXPECT_TRUE(client->Stage().SendReplicationMessage(SSMACHINEID::None, SSMACHINEID::None, p, c.sendType));
        // Wait first: the call may reach the server after the send has returned, and LastArgs
        // would then be too early.
        ASSERT_TRUE(server->WaitForCall(c.call, c.count));
        EXPECT_EQ(server->LastArgs(c.call), golden);
    }
}

TEST_F(Replication, AMessageOverTheArraySizeIsNotSentCut)
{
    CSSPacket whole(CSSPacket::modeStore);
    // The largest message that fits. It must arrive whole, as four length bytes and kMaxBytes of
    // content.
    const std::vector<BYTE> full(BYTEARRAY::kMaxBytes, 0x5A);
    whole.Write(full.data(), static_cast<unsigned>(full.size()));
    EXPECT_TRUE(client->Stage().SendReplicationMessage(SSMACHINEID::None, SSMACHINEID::None, whole, 1));
    ASSERT_TRUE(server->WaitForCall(kReliable, 1));
    EXPECT_EQ(server->LastArgs(kReliable).size(), 4u + BYTEARRAY::kMaxBytes);

    CSSPacket over(CSSPacket::modeStore);
    over.Write(full.data(), static_cast<unsigned>(full.size()));
    // One byte past the limit is enough for the message to be refused as a whole, counted and not
    // shortened.
    over << static_cast<BYTE>(1);
    EXPECT_FALSE(client->Stage().SendReplicationMessage(SSMACHINEID::None, SSMACHINEID::None, over, 1));
    EXPECT_EQ(client->Stage().OversizedMessages(), 1u);
    // Nothing went out: the next message is the second the server sees.
    CSSPacket small(CSSPacket::modeStore);
    small << static_cast<BYTE>(5);
    EXPECT_TRUE(client->Stage().SendReplicationMessage(SSMACHINEID::None, SSMACHINEID::None, small, 1));
    ASSERT_TRUE(server->WaitForCall(kReliable, 2));
    EXPECT_EQ(server->CallCount(kReliable), 2);
    EXPECT_EQ(server->LastArgs(kReliable), (std::vector<BYTE>{1, 0, 0, 0, 5}));
}

TEST_F(Replication, RequestsAreTheirCallsWithTheIdAsFourRawBytes)
{
    // EnterPlace is not used here: the server's own two objects stay in the queue, so the count at
    // the end covers only the object made by request.
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    CEOClientObject* made = nullptr;
    // The stand-in server refuses (ok false): the manager answers "exists".
    EXPECT_EQ(client->Stage().CreateObjectSpecifiedID(nullptr, 1000, 1, MakeObjectId(0x01020304), &made), EO_EXISTS);
    const DWORD self = static_cast<DWORD>(client->GetThisMachineId());
    std::vector<BYTE> golden(reinterpret_cast<const BYTE*>(&self), reinterpret_cast<const BYTE*>(&self) + 4);
    // Class 1000 is 0x03E8 and goes out as E8 03, then collection 1, then id 0x01020304 as 04 03
    // 02 01. With the machine id in front the arguments are eleven bytes.
    for (BYTE b : {0xE8, 0x03, 0x01, 0x04, 0x03, 0x02, 0x01}) golden.push_back(b);
    EXPECT_EQ(server->LastArgs(10063), golden);

    server->AddRule(Answer(10063, Results(true), 1));
    EXPECT_EQ(client->Stage().CreateObjectSpecifiedID(nullptr, 1000, 1, MakeObjectId(0x0A0B), &made), EO_SUCCESS);
    // One, not two: the refused request before it must not have left an object on the stage.
    EXPECT_EQ(client->Stage().GetObjectCount(), 1);
}

TEST_F(Replication, StopEndsReplicationAndTellsTheServer)
{
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    // Stop is tried on a running client that has entered a place, so there is replication to end.
    client->Start();
    client->Stop();
    ASSERT_TRUE(server->WaitForCall(kReliable, 1));
    // The message is the opcode alone, hence a length of 1 before it.
    EXPECT_EQ(server->LastArgs(kReliable), (std::vector<BYTE>{1, 0, 0, 0, CEOClientBase::opShutdown}));
    EXPECT_FALSE(client->Stage().IsInitialised());
}

} // namespace

namespace {

using namespace nettest;

class ReplicationEnd : public ClientFixture {};

TEST_F(ReplicationEnd, DestroyingTheClientTellsTheServerFirst)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    // Destroyed in the middle of the test while the server still runs, so the farewell has someone
    // to receive it. TearDown resets the same pointer again, which does nothing when it is empty.
    client.reset();
    ASSERT_TRUE(server.WaitForCall(10067, 1));
    EXPECT_EQ(server.LastArgs(10067), (std::vector<BYTE>{1, 0, 0, 0, CEOClientBase::opShutdown}));
}

} // namespace
