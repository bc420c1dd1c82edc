// The hobby boxes the main window builds beside the fishing and flower boxes: the
// tarot deck, the tarot receive boxes and the tarot table boxes, with their host over
// the client's connection and the avatars in the world.
#pragma once

#include <memory>
#include <string>

#include "ui/TarotBoxes.h"

class FXApp;
class FXTarvoMainWindow;
class FXTaroTableBox;
class FXTaroTableInitBox;

class CMainWindowTarotHost : public ITarotHost {
public:
    explicit CMainWindowTarotHost(FXTarvoMainWindow& window) : m_window(window) {}
    bool SelectedAvatar(TarotAvatar& avatar) override;
    bool AvatarOfUser(const std::string& userId, TarotAvatar& avatar) override;
    bool SendTaroCard(DWORD machine, int card, bool reversed, int kind, const std::string& text) override;
    bool SendOKSignal(DWORD machine) override;
    bool HasSwearWord(const std::string& text) override;
    DWORD Milliseconds() override;
    void ShowErrorBox(const std::string& text) override;

private:
    FXTarvoMainWindow& m_window;
};

class CMainWindowHobbies {
public:
    CMainWindowHobbies(FXTarvoMainWindow& window, FXApp* app);
    ~CMainWindowHobbies();
    CMainWindowHobbies(const CMainWindowHobbies&) = delete;
    CMainWindowHobbies& operator=(const CMainWindowHobbies&) = delete;

    FXTaroCardDeckBox* TarotDeck() const { return m_deck; }
    CTarotReceiver* TarotReceiver() const { return m_receiver.get(); }
    FXTaroTableInitBox* TarotTableIntro() const { return m_tableIntro; }
    FXTaroTableBox* TarotTable() const { return m_table; }

private:
    CMainWindowTarotHost m_tarotHost;
    FXTaroCardDeckBox* m_deck = nullptr;
    // Built at start-up as the deck is; never shown (each card gets a box of its own).
    FXTaroCardRecvBox* m_receiveBox = nullptr;
    std::unique_ptr<CTarotReceiver> m_receiver;
    FXTaroTableInitBox* m_tableIntro = nullptr;
    FXTaroTableBox* m_table = nullptr;
};
