// The stand-in server's chat relay: the calls a chat call makes for the others in
// the place, with their argument bytes written by hand (speaker as a 32-bit word,
// text as a 16-bit length and its bytes, colour as a 32-bit word; a position as
// three 32-bit floats), and the relay between real connections.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "NetCoreSupport.h"
#include "gameserver/ChatRelay.h"
#include "gameserver/Stage.h"

namespace {

using namespace nettest;
using Bytes = std::vector<BYTE>;

struct ChatWire {
    Bytes b;
    ChatWire& U32(DWORD v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    ChatWire& Text(const std::string& s)
    {
        b.push_back(static_cast<BYTE>(s.size()));
        b.push_back(static_cast<BYTE>(s.size() >> 8));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    operator Bytes() const { return b; }
};

constexpr auto kA = static_cast<SSMACHINEID>(0x1001);
constexpr auto kB = static_cast<SSMACHINEID>(0x1002);
constexpr auto kC = static_cast<SSMACHINEID>(0x1003);

} // namespace

TEST(ChatRelay, EachKindOfLineReachesEachPeerAsWritten)
{
    using gameserver::ChatRequest;
    const std::vector<std::string> crew = {"a", "b"}; // a's party
    const gameserver::ChatPeer a{kA, "a"};
    const std::vector<gameserver::ChatPeer> others = {{kB, "b"}, {kC, "c"}};
    struct Case {
        const char* name;
        ChatRequest request;
        std::vector<Bytes> toB_C;
        DWORD id;
    };
    const Case cases[] = {
        {"chat",
         {ChatRequest::Kind::chat, "hi", 0xFFFFFFFF, 0, SSMACHINEID::None},
         {ChatWire{}.U32(0x1001).Text("hi").U32(0xFFFFFFFF), ChatWire{}.U32(0x1001).Text("hi").U32(0xFFFFFFFF)},
         20011},
        {"whisper to c",
         {ChatRequest::Kind::whisper, "psst", 0xFF000000, 0xFF323232, kC},
         {ChatWire{}.U32(0x1001).Text("psst").U32(0xFF323232), ChatWire{}.U32(0x1001).Text("psst").U32(0xFF000000)},
         20011},
        {"party of a and b",
         {ChatRequest::Kind::party, "go", 0xFF1E1E1E, 0xFF464646, SSMACHINEID::None},
         {ChatWire{}.U32(0x1001).Text("go").U32(0xFF1E1E1E), ChatWire{}.U32(0x1001).Text("go").U32(0xFF464646)},
         20011},
        {"yell",
         {ChatRequest::Kind::yell, "sale", 0xFFFFFFFF, 0, SSMACHINEID::None},
         {ChatWire{}.U32(0x1001).U32(0).U32(0).U32(0).Text("sale").U32(0),
          ChatWire{}.U32(0x1001).U32(0).U32(0).U32(0).Text("sale").U32(0)},
         20009},
    };
    for (const Case& c : cases) {
        const auto calls = gameserver::PlanChat(a, others, c.request, crew);
        ASSERT_EQ(calls.size(), 2u) << c.name;
        EXPECT_EQ(calls[0].to, kB);
        EXPECT_EQ(calls[1].to, kC);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(calls[i].id, c.id) << c.name;
            ASSERT_TRUE(calls[i].args) << c.name;
            EXPECT_EQ(*calls[i].args, c.toB_C[i]) << c.name << " " << i;
        }
    }
    EXPECT_TRUE(gameserver::PlanChat(a, {}, cases[0].request, crew).empty());
}

// A crowd's line is encoded once per colour and shared by its recipients.
TEST(ChatRelay, RecipientsOfTheSameColourShareOneEncoding)
{
    using gameserver::ChatRequest;
    const gameserver::ChatPeer a{kA, "a"};
    const std::vector<gameserver::ChatPeer> others = {{kB, "b"}, {kC, "c"}, {static_cast<SSMACHINEID>(0x1004), "d"}};
    const auto chat = gameserver::PlanChat(a, others, {ChatRequest::Kind::chat, "hi", 1, 0, SSMACHINEID::None}, {});
    ASSERT_EQ(chat.size(), 3u);
    EXPECT_EQ(chat[0].args, chat[1].args);
    EXPECT_EQ(chat[1].args, chat[2].args);
    // The whisper's target (c) has its own colour; b and d share the other one.
    const auto whisper = gameserver::PlanChat(a, others, {ChatRequest::Kind::whisper, "psst", 1, 2, kC}, {});
    ASSERT_EQ(whisper.size(), 3u);
    EXPECT_EQ(whisper[0].args, whisper[2].args);
    EXPECT_NE(whisper[0].args, whisper[1].args);
}

// GCC 12 reports the standard library's own copy into these long strings as out of
// bounds once it is inlined here (false -Warray-bounds and -Wstringop-overflow);
// nothing reads or writes past an end.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST(ChatRelay, TextsAreCutTo300BytesOnAWholeCharacter)
{
    struct Case {
        std::string text;
        size_t kept;
    };
    const Case cases[] = {
        {std::string(300, 'a'), 300},
        {std::string(301, 'a'), 300},
        {std::string(299, 'a') + "\xB0\xA1" + "b", 299}, // the character across byte 300 goes whole
        {std::string(298, 'a') + "\xB0\xA1" + "b", 300},
    };
    for (const Case& c : cases) EXPECT_EQ(gameserver::CutChatText(c.text).size(), c.kept);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

class ChatRelayServer : public ClientFixture {
protected:
    // A server with the accounts a, b and c (password pw) and the place 0000000001, and
    // the three clients logged on as them and in that place.
    gameserver::GameServer* ThreeInOnePlace(RawClient& a, RawClient& b, RawClient& c);
};

// The client enters the place and starts replication there. The server joins the
// place after its answer: the client's own data comes with the join, so once it is
// here the client is in the place.
void EnterPlace(RawClient& client, const char* place)
{
    CSSPacket warp(CSSPacket::modeStore);
    warp << CString("") << CString(place) << 0;
    scriptserver::Request reply;
    ASSERT_TRUE(client.Send(10079, warp));
    ASSERT_TRUE(client.Receive(10080, reply));
    ASSERT_TRUE(client.Send(10059, CSSPacket(CSSPacket::modeStore)));
    ASSERT_TRUE(client.Receive(10060, reply));
    ASSERT_TRUE(client.Receive(gameserver::kReplicationReliable, reply));
}

TEST_F(ChatRelayServer, LinesGoToTheOthersInThePlace)
{
    gameserver::Options o = ServerOptions();
    std::string error;
    for (const char* line :
         {"account a pw", "account b pw", "account c pw", "account d pw", "party crew a b", "place 0000000002"})
        ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    gameserver::GameServer& server = AddServer(o);
    RawClient a, b, c, d;
    int n = 0;
    for (RawClient* rawClient : {&a, &b, &c, &d}) {
        ASSERT_TRUE(rawClient->Connect("127.0.0.1", server.Port()));
        ASSERT_EQ(rawClient->Logon(std::string(1, static_cast<char>('a' + n++)).c_str(), "pw"), 0);
    }
    // Everyone enters a place; d's place is another one.
    for (RawClient* rawClient : {&a, &b, &c, &d}) {
        EnterPlace(*rawClient, rawClient == &d ? "0000000002" : "0000000001");
        if (HasFatalFailure()) return;
    }

    CSSPacket whisper(CSSPacket::modeStore);
    whisper << CString("psst") << kC << DWORD{0xFF000000} << DWORD{0xFF323232};
    ASSERT_TRUE(a.Send(10057, whisper));
    CSSPacket party(CSSPacket::modeStore);
    party << CString("go") << DWORD{0xFF1E1E1E} << DWORD{0xFF464646};
    ASSERT_TRUE(a.Send(10055, party));

    scriptserver::Request got;
    ASSERT_TRUE(b.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("psst").U32(0xFF323232));
    ASSERT_TRUE(b.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("go").U32(0xFF1E1E1E));
    ASSERT_TRUE(c.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("psst").U32(0xFF000000));
    ASSERT_TRUE(c.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("go").U32(0xFF464646));

    // The sender and the other place get no line before the notice sent to everyone
    // afterwards (the place's replication comes first).
    server.Broadcast(gameserver::ServerCall{20001, ChatWire{}.Text("srv").U32(1).Text("all")});
    for (RawClient* rawClient : {&a, &d}) {
        std::vector<DWORD> ids;
        do {
            ASSERT_TRUE(rawClient->ReceiveAny(got));
            ids.push_back(got.id);
        } while (got.id != 20001u);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 20011u), 0);
    }
}

gameserver::GameServer* ChatRelayServer::ThreeInOnePlace(RawClient& a, RawClient& b, RawClient& c)
{
    gameserver::Options o = ServerOptions();
    std::string error;
    for (const char* line : {"account a pw", "account b pw", "account c pw", "place 0000000001"})
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    gameserver::GameServer& server = AddServer(o);
    const char* names[] = {"a", "b", "c"};
    RawClient* clients[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        if (!clients[i]->Connect("127.0.0.1", server.Port()) || clients[i]->Logon(names[i], "pw") != 0) {
            ADD_FAILURE() << names[i] << " did not log on";
            return nullptr;
        }
        EnterPlace(*clients[i], "0000000001");
        if (HasFatalFailure()) return nullptr;
    }
    return &server;
}

// A party formed in play: a invites b, b says yes, a adds b. From then on each one's
// party line reaches the other in the member colour, and c, outside the party, in
// the other colour.
TEST_F(ChatRelayServer, PartiesFormedInPlayHearTheirLines)
{
    RawClient a, b, c;
    if (!ThreeInOnePlace(a, b, c)) return;
    scriptserver::Request got;
    CSSPacket invite(CSSPacket::modeStore);
    invite << CString("b");
    ASSERT_TRUE(a.Send(10283, invite));
    ASSERT_TRUE(b.Receive(20121, got));
    CSSPacket yes(CSSPacket::modeStore);
    yes << CString("a") << true;
    ASSERT_TRUE(b.Send(10285, yes));
    ASSERT_TRUE(a.Receive(20123, got));
    CSSPacket add(CSSPacket::modeStore);
    add << CString("b") << 1;
    ASSERT_TRUE(a.Send(10289, add));
    ASSERT_TRUE(b.Receive(20127, got)); // b is told it joined

    struct Line {
        RawClient* from;
        DWORD speaker;
        const char* text;
        RawClient* member;
    };
    for (const Line& line : {Line{&a, 0x1001, "to b", &b}, Line{&b, 0x1002, "to a", &a}}) {
        CSSPacket party(CSSPacket::modeStore);
        party << CString(line.text) << DWORD{0xFF1E1E1E} << DWORD{0xFF464646};
        ASSERT_TRUE(line.from->Send(10055, party));
        ASSERT_TRUE(line.member->Receive(20011, got)) << line.text;
        EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(line.speaker).Text(line.text).U32(0xFF1E1E1E));
        ASSERT_TRUE(c.Receive(20011, got)) << line.text;
        EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(line.speaker).Text(line.text).U32(0xFF464646));
    }
}

// A rule of the configuration relays a whisper and a party line as if the caller had
// sent them, after its own line.
TEST_F(ChatRelayServer, ARuleRelaysLinesAsTheCaller)
{
    gameserver::Options o = ServerOptions();
    std::string error;
    for (const char* line : {"account a pw", "account b pw", "place 0000000001",
                             "on 10049 times=1 relay=whisper:psst relay=party:crew_plan"})
        ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    for (const char* bad : {"on 10049 relay=shout:x", "on 10049 relay=whisper"})
        EXPECT_FALSE(gameserver::ReadConfigLine(bad, o, error)) << bad;
    gameserver::GameServer& server = AddServer(o);
    RawClient a, b;
    for (RawClient* rawClient : {&a, &b}) {
        ASSERT_TRUE(rawClient->Connect("127.0.0.1", server.Port()));
        ASSERT_EQ(rawClient->Logon(rawClient == &a ? "a" : "b", "pw"), 0);
        EnterPlace(*rawClient, "0000000001");
        if (HasFatalFailure()) return;
    }
    CSSPacket line(CSSPacket::modeStore);
    line << CString("hi") << DWORD{0xFFFFFFFF};
    ASSERT_TRUE(a.Send(10049, line));
    scriptserver::Request got;
    ASSERT_TRUE(b.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("hi").U32(0xFFFFFFFF));
    ASSERT_TRUE(b.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("psst").U32(0xFF323232));
    ASSERT_TRUE(b.Receive(20011, got));
    EXPECT_EQ(got.args, (Bytes)ChatWire{}.U32(0x1001).Text("crew plan").U32(0xFF464646));
}

// One client in the place stops reading while another chats without a pause: the
// sender's session never waits for it (it queues and goes on), a third client gets
// every line, and the one that does not read is dropped once its queue stays full.
TEST_F(ChatRelayServer, AClientThatDoesNotReadHoldsUpNoOne)
{
    RawClient a, b, c;
    gameserver::GameServer* started = ThreeInOnePlace(a, b, c);
    if (!started) return;
    gameserver::GameServer& server = *started;
    // b reads nothing from here on. Far more than the sockets between b and the
    // server hold goes to it.
    constexpr int kLines = 40000;
    const std::string text(290, 'x');
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        for (int i = 0; i < kLines; ++i) {
            CSSPacket line(CSSPacket::modeStore);
            line << CString((std::to_string(i) + text).c_str()) << DWORD{0xFFFFFFFF};
            if (!a.Send(10049, line)) return;
        }
        sent.store(true);
    });
    int got = 0;
    scriptserver::Request r;
    // Other frames keep coming to c (the place's replication) even when the lines stop,
    // so the wait has a bound of its own.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (got < kLines && std::chrono::steady_clock::now() < giveUp)
        if (c.ReceiveAny(r, 1000) && r.id == 20011u) ++got;
    if (got < kLines) b.Close(); // the server stalled on b: let the sender go before failing
    sender.join();
    EXPECT_EQ(got, kLines);
    EXPECT_TRUE(sent.load());
    // b is dropped: the server holds two sessions once its queue stayed full.
    for (int i = 0; i < 400 && server.OpenSessions() > 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(server.OpenSessions(), 2);
}
