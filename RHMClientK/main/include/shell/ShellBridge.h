// The bridge executor's services in the program: the moves go to the server through
// the client core, entering the place to the game objects' place entry, the pictures
// to the shell's picture thread.
#pragma once

#include <string>

#include "app/BridgeCommands.h"

class CRHMClient;

class CShellBridgeServices : public IBridgeServices {
public:
    explicit CShellBridgeServices(CRHMClient& client) : m_client(client) {}

    bool IsBridgeBlocked() override;
    void ShowBusyCursor() override;
    void ShowNormalCursor() override;
    bool LeaveCurrentPortal(bool& result) override;
    void OpenCharacterEditor() override;
    int WarpIntoAnotherPortal(int kind, const std::string& placeCode, const std::string& password) override;
    void EnterRoom(const std::string& roomCode, int argument) override;
    void EnterOutside(const std::string& worldCode, float x, float y, float z, float angle, int argument) override;
    void ShowSystemNotice(const char* text) override;
    void QueueWarpToCurrentPosition() override;
    void StartLoadingPicture(const BridgePicture& picture) override;
    void StopLoadingPicture() override;

private:
    CRHMClient& m_client;
};
