// The one recording game of the main window's tests: it installs itself as the main
// window's game while it lives, records every command and call as a line in `log`, and
// answers from public fields (the server takes the calls, the window shows, outdoors,
// a local character, the clock at 0:00).
#pragma once

#include <string>
#include <vector>

#include "ui/FXTarvoMainWindow.h"

class RecordingMainWindowGame : public IMainWindowGame {
public:
    RecordingMainWindowGame() { SetMainWindowGame(this); }
    ~RecordingMainWindowGame() override { SetMainWindowGame(nullptr); }
    RecordingMainWindowGame(const RecordingMainWindowGame&) = delete;
    RecordingMainWindowGame& operator=(const RecordingMainWindowGame&) = delete;

    bool AcceptKnock(const std::string& v, bool a) override
    {
        log.push_back("AcceptKnock " + v + (a ? " yes" : " no"));
        return sent;
    }
    void CancelOpenTrade() override { log.push_back("CancelTrade"); }
    void EndFishing() override { log.push_back("EndFishing"); }
    void EndGame() override { log.push_back("EndGame"); }
    bool EnterPrivateRoom(const std::string& r) override
    {
        log.push_back("Enter " + r);
        return warps;
    }
    bool GameWindowVisible() override { return visible; }
    void GameClock(int& h, int& m) override
    {
        h = hour;
        m = minute;
    }
    void OpenWebPanel(int page, const std::string& t) override
    {
        log.push_back("Web " + std::to_string(page) + " " + t);
    }
    bool HasLocalCharacter() override { return hasLocalCharacter; }
    bool OutdoorWorld() override { return outdoor; }
    bool StopKnock(const std::string& r) override
    {
        log.push_back("StopKnock " + r);
        return sent;
    }
    void EnterRoom(const std::string& r, int portal) override
    {
        log.push_back("Room " + r + " " + std::to_string(portal));
    }
    void DrawWholeFrame() override { log.push_back("WholeFrame"); }
    void ShowGameWindow() override { log.push_back("ShowWindow"); }

    std::vector<std::string> log;
    // The server took the knock calls.
    bool sent = true;
    bool visible = true, outdoor = true, warps = true, hasLocalCharacter = true;
    int hour = 0, minute = 0;
};
