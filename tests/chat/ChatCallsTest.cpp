// The chat line's calls through the client's proxy: the bytes each puts on the wire,
// written by hand (request id, serial, then the arguments: texts as a 16-bit length
// and their bytes, numbers as little-endian 32-bit words).
#include <gtest/gtest.h>

#include <functional>

#include "RpcTestSupport.h"
#include "chat/ChatCalls.h"
#include "chat/ChatCodes.h"

TEST(ChatCalls, EachCallGoesOutAsWritten)
{
    FakeTransport transport;
    CRHMRpcClientToServer_Proxy proxy(&transport);
    chat::ProxyChatCalls calls(proxy, static_cast<SSMACHINEID>(3), static_cast<SSMACHINEID>(1));
    struct Case {
        const char* name;
        std::function<bool()> call;
        Bytes wire;
    };
    const std::string icon = chat::IconCode(0); // 01 01 01 02
    const Case cases[] = {
        {"chat", [&] { return calls.SendChatMessage("hello", 0xFFFFFFFF); },
         B{}.U32(10049).U32(1).Raw({5, 0, 'h', 'e', 'l', 'l', 'o'}).Raw({0xFF, 0xFF, 0xFF, 0xFF})},
        {"yell", [&] { return calls.SendYellMessage("a" + icon, 0xFFFFFFFF); },
         B{}.U32(10053).U32(2).Raw({5, 0, 'a', 1, 1, 1, 2}).Raw({0xFF, 0xFF, 0xFF, 0xFF})},
        {"whisper",
         [&] { return calls.SendWhisperMessage("hi", static_cast<SSMACHINEID>(77), 0xFF000000, 0xFF323232); },
         B{}.U32(10057).U32(3).Raw({2, 0, 'h', 'i', 77, 0, 0, 0, 0, 0, 0, 0xFF, 0x32, 0x32, 0x32, 0xFF})},
        {"party", [&] { return calls.SendPartyMessage("go", 0xFF1E1E1E, 0xFF464646); },
         B{}.U32(10055).U32(4).Raw({2, 0, 'g', 'o', 0x1E, 0x1E, 0x1E, 0xFF, 0x46, 0x46, 0x46, 0xFF})},
        {"sign", [&] { return calls.SetupPublicInformation("sale"); },
         B{}.U32(10233).U32(5).Raw({4, 0, 's', 'a', 'l', 'e'})},
        {"sign down", [&] { return calls.ShutdownPublicInformation(); }, B{}.U32(10235).U32(6)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_EQ(transport.lastRequest, c.wire) << c.name;
    }
    EXPECT_EQ(transport.sends, 6);
    // A transport failure is reported to the caller.
    transport.result = rhmrpc::RPC_SENDERROR;
    EXPECT_FALSE(calls.SetupPublicInformation("x"));
}
