// The stand-in server under a hostile client: what it keeps of the calls it is sent.
#include <vector>

#include "NetCoreSupport.h"

using namespace nettest;

namespace {

class HostileClients : public ClientFixture {};

// Calls the game does not have and calls with big arguments, sent before any log-on:
// the unknown ones leave nothing behind, and what the server keeps of the game's ids
// for the tests stays inside its bounds while the counts go on.
TEST_F(HostileClients, CallsLeaveOnlyBoundedNotes)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    RawClient raw;
    ASSERT_TRUE(raw.Connect("127.0.0.1", server.Port()));
    CSSPacket big(CSSPacket::modeStore);
    const std::vector<BYTE> filler(60000, 0xAB);
    big.Write(filler.data(), static_cast<unsigned>(filler.size()));
    constexpr int kCalls = 300; // 18 MB of arguments each way
    constexpr DWORD kUnknown = 7000001, kGameRange = 19991, kLast = 19993;
    for (int i = 0; i < kCalls; ++i) ASSERT_TRUE(raw.Send(kUnknown + 2 * static_cast<DWORD>(i), big));
    for (int i = 0; i < kCalls; ++i) ASSERT_TRUE(raw.Send(kGameRange, big));
    ASSERT_TRUE(raw.Send(kLast, CSSPacket(CSSPacket::modeStore)));
    ASSERT_TRUE(server.WaitForCall(kLast, 1));

    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(server.CallCount(kUnknown + 2 * static_cast<DWORD>(i)), 0) << i;
    EXPECT_EQ(server.CallCount(kGameRange), kCalls);
    const std::vector<gameserver::ReceivedCall> kept = server.ReceivedCalls();
    size_t bytes = 0;
    for (const auto& c : kept) {
        bytes += c.args.size();
        EXPECT_TRUE(c.id == kGameRange || c.id == kLast) << c.id;
    }
    EXPECT_LE(bytes, gameserver::GameServer::kKeptCallBytes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().id, kLast);
    EXPECT_EQ(server.LastArgs(kGameRange).size(), filler.size());
}

} // namespace
