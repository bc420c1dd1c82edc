#include <cstdio>

#include "app/ErrorBox.h"
#include "app/GameWindow.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "objects/CameraControl.h"
#include "rpc/Records.h"
#include "ui/MainWindowHost.h"
#include "world/Frame.h"

namespace {

// The game's own services. The world's music belongs to the world scene, which is not
// built yet: muting and its volume do nothing until it is.
class DefaultGameServices : public IGameServices {
public:
    void StepCameraHeight(bool up, bool wrap) override { ::StepCameraHeight(up, wrap); }
    void RotateCameraStep(int direction) override { ::RotateCameraStep(direction != 0); }
    void ResetCameraView(int a, int b) override { ::ResetCameraView(a != 0, b != 0); }
    void SetCameraZoom(int level) override { ::SetCameraZoom(level); }
    void CaptureScreenPhoto() override { ::CaptureScreenPhoto(); }
    void RequestDisplaySwitch() override { ::RequestDisplaySwitch(); }
    int DisplayMode() override { return 0; }
    void PlayEffect(int id, float factor) override { PlaySoundScaled(id, factor, false, false); }
    void PlayRequestSound(int id) override { PlayMusicScaled(id, false, false); }
    void StopSound(int id) override { StopSoundId(id); }
    void MuteMusic() override {}
    void UnmuteMusic() override {}
    void SetMusicVolume(float) override {}
    int LocalSex() override { return 0; }
    void ErrorBox(const std::string& text) override { ShowErrorBox("%s", text.c_str()); }
    void WindowSize(int& width, int& height) override
    {
        width = 800;
        height = 600;
    }
};

DefaultGameServices g_default;
IGameServices* g_services = nullptr;

constexpr SSMACHINEID kNone = SSMACHINEID::None;

class ClientCalls : public IOptionCalls {
public:
    bool GetOptionSound(CSoundOptionRec& record) override
    {
        if (!g_client) return false;
        bool ok = false;
        CSoundOptionRec got;
        if (CRHMClient::Guarded([&] { return g_client->GetOptionSound(kNone, kNone, got, ok); }) != RPC_OK || !ok)
            return false;
        record = got;
        return true;
    }
    bool SetOptionSound(const CSoundOptionRec& record) override
    {
        if (!g_client) return false;
        bool ok = false;
        return CRHMClient::Guarded([&] { return g_client->SetOptionSound(kNone, kNone, record, ok); }) == RPC_OK && ok;
    }
    bool SetOptionMacro(const CSlotTable& macros) override
    {
        if (!g_client) return false;
        bool ok = false;
        return CRHMClient::Guarded([&] { return g_client->SetOptionMacro(kNone, kNone, macros, ok); }) == RPC_OK && ok;
    }
};

} // namespace

IGameServices& GameServices() { return g_services ? *g_services : g_default; }
void SetGameServices(IGameServices* services) { g_services = services; }

IOptionCalls& ClientOptionCalls()
{
    static ClientCalls calls;
    return calls;
}
