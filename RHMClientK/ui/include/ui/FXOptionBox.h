// The options dialog: the sound settings (a sound switch and seven volume channels,
// four of them on sliders), two chat macros, the page that lists the hot keys, and the
// two hot-key tables through which the toolkit turns key strokes into the game's
// keyboard shortcuts.
//
// The sound settings are fetched from the server once, when the dialog is built, and
// sent back every time the shown dialog is closed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rpc/Records.h"
#include "tarvofox/FXSkinDialog.h"

class FXAccelTable;
class FXButtonEx;
class FXIcon;
class FXPacker;
class FXSlider;
class FXLabel;
class FXText;
class FXTableList;
class IMainWindowHost;
class IOptionCalls;

// One hot-key registration: the table (1 the main hot-key table, 2 the interface key
// table), the key code (modifier mask << 16 | key symbol) and the press and release
// message ids (0: none).
struct HotKeyRegistration {
    int table;
    FXuint code;
    FXuint pressId;
    FXuint releaseId;
};
// The 52 registrations, in order.
const std::vector<HotKeyRegistration>& HotKeyRegistrations();
// The 41 rows of the hot-key page: language string and key name.
struct HotKeyReferenceRow {
    int text;
    const char* keyName;
};
const std::vector<HotKeyReferenceRow>& HotKeyReferenceRows();

// Slider level 0..10 to volume; a level outside gives 0.7.
float VolumeOfLevel(int level);
// The first level whose volume is exactly v; 5 when none is.
int LevelOfVolume(float v);

class FXOptionBox : public FXSkinDialog {
    TFX_DECLARE(FXOptionBox)
public:
    enum {
        ID_PAGE_SOUND = 53,
        ID_PAGE_MACRO = 54,
        ID_PAGE_HOTKEY = 55,
        ID_SOUND_ON = 56,
        ID_SPARE = 57,
        ID_VOLUME_FIRST = 58,
        ID_VOLUME_LAST = 64,
        ID_MACRO_TABLE = 65,
        ID_PLAY = 66,
        ID_STOP = 67,
        ID_MACRO_TEXT = 68,
        ID_SAVE_MACROS = 69,
        ID_CLEAR_MACRO = 70,
        ID_ACTION_LIST = 71,
        ID_SOUND_LIST = 72,
        ID_ACTION_DROP = 73,
        ID_SOUND_DROP = 74,
        ID_HOTKEY_TABLE = 75,
        ID_HOTKEY_SAVE = 76,
        ID_HOTKEY_CANCEL = 77,
        ID_SWALLOW = 78,
        ID_HOTKEY_FIRST = 79,
        ID_HOTKEY_LAST = 121,
        ID_FISH_RELEASE = 122,
    };
    static constexpr FXint kWidth = 284;
    static constexpr FXint kHeight = 221;
    static constexpr int kMaxKeys = 52;
    static constexpr int kChannels = 7;
    static constexpr int kMacroTextLimit = 50;

    FXOptionBox(FXApp* app, const std::string& title, const FXDialogSkin& skin, IOptionCalls* calls,
                IMainWindowHost* host);
    ~FXOptionBox() override;
    void show() override;
    void hide() override;

    float GetSoundValue(int channel) const { return m_volume[static_cast<std::size_t>(channel)]; }
    bool IsSoundOn() const { return m_soundOn; }
    int SetSoundValue(int channel, float value);
    bool IsSpareOn() const { return m_spareOn; }
    // The record that a hide sends.
    CSoundOptionRec SoundRecord() const;

    // Registers a key in table 1 (hot keys) or 2 (interface keys); see the registrations.
    void AddHotKey(FXuint code, FXObject* target, FXSelector press, FXSelector release, int table);
    const std::vector<FXuint>& RegisteredKeys() const { return m_keys; }
    FXAccelTable* GetHotKeyTable() const { return m_hotKeys; }
    FXAccelTable* GetInterfaceKeyTable() const { return m_interfaceKeys; }

    int GetPage() const { return m_page; }
    FXSlider* GetSlider(int channel) const { return m_sliders[static_cast<std::size_t>(channel)]; }
    FXButtonEx* GetSoundToggle() const { return m_soundToggle; }
    FXButtonEx* GetTabButton(int page) const { return m_tabs[static_cast<std::size_t>(page)]; }
    FXTableList* GetMacroTable() const { return m_macroTable; }
    FXTableList* GetHotKeyTableList() const { return m_hotKeyList; }
    FXTableList* GetActionList() const { return m_actionList; }
    FXTableList* GetSoundList() const { return m_soundList; }
    FXText* GetMacroEditor() const { return m_macroText; }
    FXPacker* GetPage(int page) const { return m_pages[static_cast<std::size_t>(page)]; }
    int GetPlayingSound() const { return m_playing; }

    long onCmdPage(FXObject*, FXSelector, void*);
    long onCmdSoundOn(FXObject*, FXSelector, void*);
    long onCmdSpareFlag(FXObject*, FXSelector, void*);
    long onChgVolume(FXObject*, FXSelector, void*);
    long onCmdMacroRow(FXObject*, FXSelector, void*);
    long onKeyMacroTable(FXObject*, FXSelector, void*);
    long onCmdPlay(FXObject*, FXSelector, void*);
    long onCmdStop(FXObject*, FXSelector, void*);
    long onChgMacroText(FXObject*, FXSelector, void*);
    long onCmdSaveMacros(FXObject*, FXSelector, void*);
    long onCmdClearMacro(FXObject*, FXSelector, void*);
    long onCmdPickAction(FXObject*, FXSelector, void*);
    long onCmdPickSound(FXObject*, FXSelector, void*);
    long onCmdDropDown(FXObject*, FXSelector, void*);
    long onKeyHotKeyTable(FXObject*, FXSelector, void*);
    long onCmdHide(FXObject*, FXSelector, void*);
    long onConsume(FXObject*, FXSelector, void*);
    long onNothing(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);
    long onKeySwallow(FXObject*, FXSelector, void*);
    // The hot-key actions (ids 79 to 121 pressed, 122 released).
    long onHotKey(FXObject*, FXSelector, void*);

protected:
    FXOptionBox() = default;

private:
    void buildSoundPage();
    void buildMacroPage();
    void buildHotKeyPage();
    void registerHotKeys();
    void fetchSoundOptions();
    void setSoundOn(bool on);
    void setSpareOn(bool on);
    void showPage(int page);
    void clearMacroRow(int row);
    void toggleDialog(FXWindow* dialog);
    FXWindow* keySender(FXObject* sender) const;

    IOptionCalls* m_calls = nullptr;
    IMainWindowHost* m_host = nullptr;
    std::array<FXPacker*, 3> m_pages{};
    int m_page = 0;
    std::array<FXButtonEx*, 3> m_tabs{};
    bool m_soundOn = true;
    bool m_spareOn = true;
    FXButtonEx* m_soundToggle = nullptr;
    FXButtonEx* m_spareToggle = nullptr;
    std::array<float, kChannels> m_volume{0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f};
    std::array<FXSlider*, kChannels> m_sliders{};
    FXTableList* m_macroTable = nullptr;
    FXLabel* m_keyLabel = nullptr;
    FXLabel* m_actionLabel = nullptr;
    FXLabel* m_soundLabel = nullptr;
    FXText* m_macroText = nullptr;
    FXPacker* m_actionDrop = nullptr;
    FXPacker* m_soundDrop = nullptr;
    FXTableList* m_actionList = nullptr;
    FXTableList* m_soundList = nullptr;
    int m_playing = -1;
    FXTableList* m_hotKeyList = nullptr;
    FXAccelTable* m_hotKeys = nullptr;
    FXAccelTable* m_interfaceKeys = nullptr;
    std::vector<FXuint> m_keys;
    FXIcon* m_check = nullptr;
    FXIcon* m_notCheck = nullptr;
    FXIcon* m_combo = nullptr;
};
