/*
 * Carries out the bridge commands: portal moves go to the server through the client core, and
 * loading pictures go to the loading scene. The plain game side has no world, so it only reports
 * what it was asked to enter.
 */
#include "ShellBridge.h"

#include <cstdio>

#include "app/LoadingScene.h"
#include "core/RHMClient.h"
#include "platform/Notice.h"

void CPlainGameSide::OpenCharacterEditor() { std::fprintf(stderr, "qvld: the character editor is not available yet\n"); }

void CPlainGameSide::EnterRoom(int roomCode, int argument)
{
    std::fprintf(stderr, "qvld: entered the room %d (%d)\n", roomCode, argument);
}

void CPlainGameSide::EnterOutside(int worldCode, float x, float y, float z, float angle, int argument)
{
    std::fprintf(stderr, "qvld: entered the place %d at (%.1f, %.1f, %.1f) facing %.4f (%d)\n", worldCode, static_cast<double>(x),
                 static_cast<double>(y), static_cast<double>(z), static_cast<double>(angle), argument);
}

void CPlainGameSide::ShowSystemNotice(const char* text) { MessageBoxA(nullptr, text, "Message...", MB_OK); }

bool CShellBridgeServices::LeaveCurrentPortal(bool& result)
{
    bool ok = false;
    const RPCRESULT r = CRHMClient::Guarded([&] { return m_client.LeaveCurrentPortal(SSMACHINEID::None, SSMACHINEID::None, ok); });
    // Two results are kept apart: the return value says whether the call got through, and result
    // holds the server's answer. A refusal that arrives gives true with result false; a failed
    // call gives false and leaves result untouched.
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
    // The count is taken from the list itself, so the two cannot disagree.
    params.pictureCount = static_cast<int32_t>(picture.files.size());
    params.delayMs = picture.delayMs;
    params.animMode = static_cast<uint8_t>(picture.animMode);
    StartLoadingAnimation(picture.files, params, true);
}

void CShellBridgeServices::StopLoadingPicture() { StopLoadingAnimation(); }
