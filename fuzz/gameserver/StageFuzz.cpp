// Feeds arbitrary replication messages from a client into the stand-in server's places:
// two players share a place with a furniture (object 0x30000001), and every message
// comes from the first. Input: a sequence
// of [BYTE length][length bytes] messages; a length byte with its top bit set sends the
// message as a datagram. Dropping a message is an acceptable answer; anything else (a
// crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "GameState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"

namespace {

gameserver::Options Config()
{
    gameserver::Options o;
    std::string error;
    for (const char* line :
         {"account a pw money=5", "account b pw", "item a Clothing 394200 slot=2", "merchant 0000000001 100 at=1,2,3",
          "furniture 0000000001 0xE0000 at=4,5,6 appearance=1,2"})
        gameserver::ReadConfigLine(line, o, error);
    return o;
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    static gameserver::GameState state({}, Config());
    size_t sent = 0;
    gameserver::Stage stage(
        state, [&](SSMACHINEID, const gameserver::ServerCall& call) { sent += call.args.size(); },
        static_cast<SSMACHINEID>(0x77));
    const SSMACHINEID a = static_cast<SSMACHINEID>(0x1001), b = static_cast<SSMACHINEID>(0x1002);
    stage.Join(a, "a", "0000000001");
    stage.Join(b, "b", "0000000001");
    size_t pos = 0;
    while (pos < size) {
        const bool datagram = (data[pos] & 0x80) != 0;
        const size_t length = data[pos] & 0x7F;
        ++pos;
        const size_t n = length < size - pos ? length : size - pos;
        stage.FromClient(a, data + pos, n, !datagram);
        pos += n;
    }
    stage.Leave(a);
    (void)sent;
    return 0;
}
