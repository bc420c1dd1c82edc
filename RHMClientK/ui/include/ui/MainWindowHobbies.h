// The hobby boxes the main window builds beside the fishing and flower boxes: the
// tarot deck, the tarot receive boxes and the tarot table boxes, the piano and the
// organ, and the jukebox's panel, with their hosts over the client's connection, the
// avatars and furniture in the world, the chat line and the sound front-end.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hobby/AudioBox.h"
#include "hobby/FlowerRecordBox.h"
#include "hobby/Instruments.h"
#include "hobby/TarotBoxes.h"

class FXWindow;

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

class CMainWindowInstrumentHost : public IInstrumentHost {
public:
    explicit CMainWindowInstrumentHost(FXTarvoMainWindow& window) : m_window(window) {}
    bool ShiftHeld() override;
    void PlayNote(int sound) override;
    void SendNote(int sound) override;
    void LeaveFurniture() override;

private:
    FXTarvoMainWindow& m_window;
};

class CMainWindowAudioHost : public IAudioBoxHost {
public:
    void PlaySong(DWORD jukebox, int index) override;
    void StopSong(DWORD jukebox) override;
    void OpenBanner(FXButton* banner, FXIcon* picture) override;
    void SetLabelColorFromMainWindow(FXLabel* banner) override;
};

// The flower templates in template order, and the sound front-end.
class CMainWindowFlowerRecordHost : public IFlowerRecordHost {
public:
    bool FlowerAt(int index, FlowerCardFlower& flower) override;
    void PlaySound(LONG id) override;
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
    // A fresh card per flower received (nothing in the client calls it yet).
    CFlowerRecords* FlowerRecords() const { return m_flowerRecords.get(); }
    // The boxes furniture opens, by their place in the main window's dialog table:
    // 13 the jukebox, 37 the piano, 38 the organ.
    std::vector<std::pair<int, FXWindow*>> DialogPlaces() const;

private:
    CMainWindowTarotHost m_tarotHost;
    FXTaroCardDeckBox* m_deck = nullptr;
    // Built at start-up as the deck is; never shown (each card gets a box of its own).
    FXTaroCardRecvBox* m_receiveBox = nullptr;
    std::unique_ptr<CTarotReceiver> m_receiver;
    FXTaroTableInitBox* m_tableIntro = nullptr;
    FXTaroTableBox* m_table = nullptr;
    CMainWindowInstrumentHost m_instrumentHost;
    FXBrightAcousticPiano* m_piano = nullptr;
    FXDrawbarOrgan* m_organ = nullptr;
    CMainWindowAudioHost m_audioHost;
    FXAudioBox* m_audio = nullptr;
    CMainWindowFlowerRecordHost m_flowerRecordHost;
    // Built at start-up and never shown.
    FXFlowerRecBox* m_flowerRecord = nullptr;
    std::unique_ptr<CFlowerRecords> m_flowerRecords;
};
