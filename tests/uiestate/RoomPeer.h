// A second account in the harness's room: a bare connection that logs on, warps
// into the room and joins its place, then sends calls written by hand and reads the
// server's calls back.
#pragma once

#include <chrono>
#include <thread>

#include "EstateFixture.h"
#include "NetCoreSupport.h"
#include "gameserver/Stage.h"
#include "objects/ObjectReplicas.h"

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

// The harness's user in a room with the room's objects replicated to its client,
// counted in the room's place by the server; the replicas are unset when it goes.
class OwnerInRoom {
public:
    OwnerInRoom() = default;
    OwnerInRoom(const OwnerInRoom&) = delete;
    OwnerInRoom& operator=(const OwnerInRoom&) = delete;
    ~OwnerInRoom()
    {
        if (m_replicas) SetObjectReplicas(nullptr);
    }
    // Fails fatally on the way (callers wrap it in ASSERT_NO_FATAL_FAILURE).
    void Enter(dialogtest::DialogHarness& h, const std::string& room, const char* account = "player")
    {
        ASSERT_EQ(h.Client().WarpIntoAnotherPortal(1, room.c_str(), CString("")), 0);
        SetObjectReplicas(&h.Client().Stage());
        m_replicas = true;
        auto joined = [&] { return h.Server().Places().PlaceOf(h.Server().MachineOf(account)) == room; };
        ASSERT_TRUE(h.Server().WaitForCall(10059, 1));
        ASSERT_TRUE(h.PumpUntil(joined) || joined());
    }

private:
    bool m_replicas = false;
};

} // namespace estatetest
