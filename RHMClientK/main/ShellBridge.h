// The bridge executor's services in the program: the moves go to the server through
// the client core; entering the place, the cursors and the block flag belong to the
// game side, which the shell reaches through IGameSide.
#pragma once

#include <string>

#include "app/BridgeCommands.h"

class CRHMClient;

// What the bridge commands need of the game objects and the main window. The shell
// keeps a plain one (no main window, no world) until the game side gives its own.
class IGameSide {
public:
    virtual ~IGameSide() = default;
    virtual bool IsBridgeBlocked() = 0;
    virtual void ShowBusyCursor() = 0;
    virtual void ShowNormalCursor() = 0;
    virtual void OpenCharacterEditor() = 0;
    virtual void EnterRoom(int roomCode, int argument) = 0;
    virtual void EnterOutside(int worldCode, float x, float y, float z, float angle, int argument) = 0;
    virtual void QueueWarpToCurrentPosition() = 0;
    virtual void ShowSystemNotice(const char* text) = 0;
};

// No world yet: entering a place is reported on the program's error output.
class CPlainGameSide : public IGameSide {
public:
    bool IsBridgeBlocked() override { return false; }
    void ShowBusyCursor() override {}
    void ShowNormalCursor() override {}
    void OpenCharacterEditor() override;
    void EnterRoom(int roomCode, int argument) override;
    void EnterOutside(int worldCode, float x, float y, float z, float angle, int argument) override;
    void QueueWarpToCurrentPosition() override {}
    void ShowSystemNotice(const char* text) override;
};

class CShellBridgeServices : public IBridgeServices {
public:
    CShellBridgeServices(CRHMClient& client, IGameSide& game) : m_client(client), m_game(game) {}

    bool IsBridgeBlocked() override { return m_game.IsBridgeBlocked(); }
    void ShowBusyCursor() override { m_game.ShowBusyCursor(); }
    void ShowNormalCursor() override { m_game.ShowNormalCursor(); }
    bool LeaveCurrentPortal(bool& result) override;
    void OpenCharacterEditor() override { m_game.OpenCharacterEditor(); }
    int WarpIntoAnotherPortal(int kind, const std::string& placeCode, const std::string& password) override;
    void EnterRoom(int roomCode, int argument) override { m_game.EnterRoom(roomCode, argument); }
    void EnterOutside(int worldCode, float x, float y, float z, float angle, int argument) override
    {
        m_game.EnterOutside(worldCode, x, y, z, angle, argument);
    }
    void ShowSystemNotice(const char* text) override { m_game.ShowSystemNotice(text); }
    void QueueWarpToCurrentPosition() override { m_game.QueueWarpToCurrentPosition(); }
    void StartLoadingPicture(const BridgePicture& picture) override;
    void StopLoadingPicture() override;

private:
    CRHMClient& m_client;
    IGameSide& m_game;
};
