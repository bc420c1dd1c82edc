// A second account in the harness's room: a bare connection that logs on, warps
// into the room and joins its place, then sends calls written by hand and reads the
// server's calls back.
#pragma once

#include <chrono>
#include <thread>

#include "EstateFixture.h"
#include "NetCoreSupport.h"
#include "gameserver/Stage.h"

namespace estatetest {

class RoomPeer {
public:
    bool Enter(gameserver::GameServer& server, const char* account, const std::string& room)
    {
        if (!raw.Connect(server.Address(), server.Port()) || raw.Logon(account, "secret") != 0) return false;
        BYTE warped = 0xff;
        if (!Call(10075, warped, CString("0000000000"), CString(room), CString(""), 0) || warped != 0) return false;
        bool ok = false;
        if (!Call(10059, ok) || !ok) return false;
        // The server joins the place after it has answered: wait for that, so that
        // what the room's owner asks next already counts this account in.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.Places().PlaceOf(server.MachineOf(account)) != room) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // A client call and its first result; false when no answer came.
    template <typename R, typename... In>
    bool Call(DWORD id, R& result, const In&... in)
    {
        CSSPacket p(CSSPacket::modeStore);
        if constexpr (sizeof...(In) > 0) (p << ... << in);
        scriptserver::Request r;
        if (!raw.Send(id, p) || !raw.Receive(id + 1, r)) return false;
        CSSPacket results(CSSPacket::modeLoad);
        results.Assign(r.args.data(), static_cast<int>(r.args.size()));
        results >> result;
        return true;
    }
    // The server's environment answer (10135): ok and the light level.
    bool Environment(bool& ok, LONG& light)
    {
        CSSPacket p(CSSPacket::modeStore);
        scriptserver::Request r;
        if (!raw.Send(10135, p) || !raw.Receive(10136, r)) return false;
        CSSPacket results(CSSPacket::modeLoad);
        results.Assign(r.args.data(), static_cast<int>(r.args.size()));
        DWORD world = 0;
        CFLString<300> title;
        results >> ok >> world >> title >> light;
        return true;
    }
    bool Hears(DWORD id, DWORD timeoutMs = nettest::kServerWaitMs)
    {
        scriptserver::Request r;
        return raw.Receive(id, r, timeoutMs);
    }

    nettest::RawClient raw;
};

} // namespace estatetest
