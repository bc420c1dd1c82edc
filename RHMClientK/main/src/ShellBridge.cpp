/*
 * Hands the bridge's commands on to the game's free functions, the loading animation and the
 * client. It keeps no state of its own beyond the client it calls, so each command takes effect,
 * or fails, in the function behind it.
 */
#include "ShellBridge.h"

#include "app/LoadingScene.h"
#include "core/RHMClient.h"
#include "objects/CameraControl.h"
#include "objects/PlaceEntry.h"

// The leading :: picks the free function; without it the method would call itself without end. The
// same holds for the other methods here that share a name with their target.
bool CShellBridgeServices::IsBridgeBlocked() { return ::IsBridgeBlocked(); }
// Of the game objects' two cursor helpers, SetWaitCursor shows the clock and
// SetDefaultCursor the normal pointer: busy while the commands run, normal after.
void CShellBridgeServices::ShowBusyCursor() { ::SetWaitCursor(); }
void CShellBridgeServices::ShowNormalCursor() { ::SetDefaultCursor(); }
void CShellBridgeServices::OpenCharacterEditor() { ::OpenCharacterEditor(); }

void CShellBridgeServices::EnterRoom(const std::string& roomCode, int argument)
{
    ::EnterRoom(roomCode.c_str(), argument);
}

void CShellBridgeServices::EnterOutside(const std::string& worldCode, float x, float y, float z, float angle,
                                        int argument)
{
    ::EnterOutside(worldCode.c_str(), x, y, z, angle, argument);
}

void CShellBridgeServices::ShowSystemNotice(const char* text) { ::ShowSystemNotice(text); }
void CShellBridgeServices::QueueWarpToCurrentPosition() { ::QueueWarpToCurrentPosition(); }

bool CShellBridgeServices::LeaveCurrentPortal(bool& result)
{
    bool ok = false;
    const RPCRESULT r =
        CRHMClient::Guarded([&] { return m_client.LeaveCurrentPortal(SSMACHINEID::None, SSMACHINEID::None, ok); });
    // Two answers are kept apart: the return value tells whether the call went through, and result
    // what it answered. When the call fails, result is left untouched.
    if (r != RPC_OK) return false;
    result = ok;
    return true;
}

int CShellBridgeServices::WarpIntoAnotherPortal(int kind, const std::string& placeCode, const std::string& password)
{
    return m_client.WarpIntoAnotherPortal(kind, placeCode.c_str(), CString(password.c_str()));
}

void CShellBridgeServices::StartLoadingPicture(const BridgePicture& picture)
{
    LoadingAnimationParams params;
    // The count is taken from the same list that is passed on below, so the two agree.
    params.pictureCount = static_cast<int32_t>(picture.files.size());
    params.delayMs = picture.delayMs;
    params.animMode = static_cast<uint8_t>(picture.animMode);
    StartLoadingAnimation(picture.files, params, true);
}

void CShellBridgeServices::StopLoadingPicture() { StopLoadingAnimation(); }
