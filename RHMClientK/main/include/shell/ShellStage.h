// The stage in the program: the client core's replication notices and the furniture's
// change hooks go to CStageEvents, over the loaded world (g_loadedWorld).
#pragma once

#include <string>

#include "core/ClientServices.h"
#include "scene/StageEvents.h"

class CRHMClient;

// The stage over the loaded world (g_loadedWorld). A flower moving with its pot or vase stands
// at its stem height above it, as it was put in.
class CWorldStageScene : public IStageScene {
public:
    bool WorldExists() override;
    DWORD WorldNumber() override;
    CYBaseObject* AddObject(DWORD itemId, float x, float y, float z, float az, DWORD id, const char* owner,
                            CEOClientObject* object) override;
    bool RemoveObject(DWORD id) override;
    CYBaseObject* FindBound(DWORD id) override;
    void PlaceAt(CYBaseObject* object, float x, float y, float z) override;
    float FlowerHeight(CYBaseObject* flower) override;
    void SetScale(CYBaseObject* object, float scale) override;
    void RestartEmitter(CYBaseObject* emitter, float x, float y, float z) override;
    void MakeEmitters(CYBaseObject* lamp, DWORD itemId, float x, float y, float z) override;
    void Turn(CYBaseObject* object, float az, float yawDegrees) override;
    void ShowWallSetVariant(CYBaseObject* object, DWORD variant) override;
    void InvalidateBackground() override;
};

class CShellStageInterface : public IStageInterface {
public:
    explicit CShellStageInterface(CRHMClient& client) : m_client(client) {}
    bool HasMainWindow() override { return false; }
    void ShowNotice(const std::string&, int) override {}
    bool GetPortalOwner(std::string& owner) override;
    bool CancelDragOf(DWORD) override { return false; }
    bool EndFishingWith(DWORD) override { return false; }
    bool TakeOffDress(DWORD) override { return false; }

private:
    CRHMClient& m_client;
};

// The engine's four notices handed to the stage.
class CShellStageNotices : public rhmnet::IStageNotices {
public:
    explicit CShellStageNotices(CStageEvents& events) : m_events(events) {}
    void OnObjectCreated(SSMACHINEID, CEOClientObject* object) override { m_events.OnObjectCreated(object); }
    void OnObjectDestroyed(SSMACHINEID, CEOClientObject* object) override { m_events.OnObjectDestroyed(object); }
    void OnObjectMovedIn(CEOClientObject* object) override { m_events.OnObjectMovedIn(object); }
    void OnObjectMovedOut(CEOClientObject* object) override { m_events.OnObjectMovedOut(object); }

private:
    CStageEvents& m_events;
};
