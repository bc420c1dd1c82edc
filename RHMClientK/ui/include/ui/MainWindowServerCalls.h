// The server's calls that the main window answers (the knock exchange), and the game
// services it uses over the client connection and the shell.
#pragma once

#include <functional>

#include "rpc/Stub.h"
#include "ui/FXTarvoMainWindow.h"

class CMainWindowServerCalls : public CRHMRpcServerToClient_Stub {
public:
    RPCRESULT KnockStarted(SSMACHINEID from, SSMACHINEID to, const char* knocker) override;
    RPCRESULT KnockStopped(SSMACHINEID from, SSMACHINEID to, const char* knocker) override;
    RPCRESULT KnockAnswered(SSMACHINEID from, SSMACHINEID to, const char* roomCode, const bool& accepted) override;
};

// The main window's game services in the program: the knock answers and the trade
// go over the client connection; the end of the game is the shell's.
class ClientMainWindowGame : public IMainWindowGame {
public:
    // The game window: whether it shows, and showing it (none: always shown).
    struct GameWindow {
        std::function<bool()> shown;
        std::function<void()> show;
    };
    explicit ClientMainWindowGame(std::function<void()> endGame, GameWindow window = {})
        : m_endGame(std::move(endGame)), m_window(std::move(window))
    {
    }
    bool AcceptKnock(const std::string& visitor, bool accept) override;
    void CancelOpenTrade() override;
    void EndFishing() override;
    void EndGame() override;
    bool EnterPrivateRoom(const std::string& roomCode) override;
    bool GameWindowVisible() override { return !m_window.shown || m_window.shown(); }
    void GameClock(int& hour, int& minute) override;
    void OpenWebPanel(int page, const std::string& text) override;
    bool HasLocalCharacter() override;
    bool OutdoorWorld() override;
    bool StopKnock(const std::string& roomCode) override;
    void EnterRoom(const std::string& roomCode, int portal) override;
    void DrawWholeFrame() override;
    void ShowGameWindow() override;

private:
    std::function<void()> m_endGame;
    GameWindow m_window;
};
