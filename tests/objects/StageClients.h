// Clients of the stand-in server's stage in one test process: a replication manager
// whose notices go to the stage events as the program's do, a scene of the client's
// own objects by replicated id, an interface that shows nothing, and the hand-over of
// messages both ways.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ReplicaTestSupport.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "objects/FurnitureObject.h"
#include "scene/StageEvents.h"

namespace stagetest {

// A replication manager that tells the stage events what it creates, destroys and
// moves in or out.
class EventsStage : public replica_test::TestStage {
public:
    explicit EventsStage(CStageEvents& events) : m_events(events) {}

protected:
    bool OnObjectCreated(SSMACHINEID, CEOClientObject* o) override { return m_events.OnObjectCreated(o), true; }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject* o) override { return m_events.OnObjectDestroyed(o), true; }
    bool OnObjectMovedIn(CEOClientObject* o) override { return m_events.OnObjectMovedIn(o), true; }
    bool OnObjectMovedOut(CEOClientObject* o) override { return m_events.OnObjectMovedOut(o), true; }

private:
    CStageEvents& m_events;
};

// A client's scene that holds its own objects by replicated id in the given world.
class OwnScene : public CNoWorldScene {
public:
    explicit OwnScene(DWORD world) : m_world(world) {}
    bool WorldExists() override { return true; }
    DWORD WorldNumber() override { return m_world; }
    CYBaseObject* FindBound(DWORD id) override
    {
        const auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    void ShowWallSetVariant(CYBaseObject* o, DWORD v) override
    {
        if (auto* w = dynamic_cast<CYWallSetFurnitureItemObject*>(o)) w->SetCurrentType(static_cast<LONG>(v));
    }
    std::map<DWORD, CYBaseObject*> objects;

private:
    DWORD m_world = 0;
};

// No main window and no notices shown; the portals' owner when one is given.
class QuietInterface : public IStageInterface {
public:
    explicit QuietInterface(std::string portalOwner = {}) : m_portalOwner(std::move(portalOwner)) {}
    bool HasMainWindow() override { return false; }
    void ShowNotice(const std::string&, int) override {}
    bool GetPortalOwner(std::string& owner) override
    {
        if (m_portalOwner.empty()) return false;
        owner = m_portalOwner;
        return true;
    }
    bool CancelDragOf(DWORD) override { return false; }
    bool EndFishingWith(DWORD) override { return false; }
    bool TakeOffDress(DWORD) override { return false; }

private:
    std::string m_portalOwner;
};

// A stage call to a client: its replication message after the four leading values.
inline void Deliver(replica_test::TestStage& client, const gameserver::ServerCall& call, SSMACHINEID server)
{
    ASSERT_GE(call.args.size(), 4u);
    ASSERT_TRUE(client.Recv(Bytes(call.args.begin() + 4, call.args.end()), static_cast<DWORD>(server)));
}

// A client's frame: what it changed goes to the server.
inline void SendFrame(replica_test::TestStage& client, gameserver::Stage& server, SSMACHINEID from)
{
    client.sent.clear();
    client.UpdateFrame(100);
    const std::vector<replica_test::TestStage::Sent> out = client.sent;
    for (const auto& s : out) server.FromClient(from, s.bytes.data(), s.bytes.size(), true);
}

} // namespace stagetest
