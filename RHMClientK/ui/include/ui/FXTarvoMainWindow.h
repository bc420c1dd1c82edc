// The in-game main window: it covers the game window, takes the pointer and keys over
// the 3D view, carries the 43-pixel top bar (notice line, menu buttons, day clock,
// close and fix buttons), owns the dialogs by place in its dialog table, its three
// message boxes, the cursors and the chat icons, filters swear words, keeps the knock
// queue of the user's room and asks before the game ends.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Collision.h"
#include "app/SharedChannels.h"
#include "app/SoundFrontEnd.h"
#include "objects/SceneObjectRef.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/MainWindowHost.h"

class CMainWindowChat;
class FXButtonEx;
class FXCameraDialogBox;
class FXCursor;
class FXHorizontalFrame;
class FXIcon;
class FXLabel;
class FXBeginerTipDialog;
class FXLevelUpTipDialog;
class FXOfficialBBDialog;
class FXOptionBox;
class FXItemBox;
class FXUnionBox;
class FXRepairBox;
class FXDealBox;
class FXMenuBox;
class FXBeautyBox;
class FXNPCShopMenuDialog;
class FXDealDialog;
class FXStorageBox;
class FXPacker;
class FXRichFont;
class FXTarvoMessageBox;
class FXToolTip;
class MainWindowDropGame;
class CFishBoxHost;
class FXFishBox;
class FXFishLogBox;
class FXFlowerBox;
class CMainWindowHobbies;
class FXEnvironmentInformationBox;
class FXRoomInfoBox;
class FXInteriorDialogBox;
class FXMapDialog;
class FXEnterBox;
class FXEstateBox;
class FXWorldMoveBox;
class IWorldMapSource;
class CYBaseObject;
class CMainWindowFlowerHost;
class FXAvatarInfoBox;
class FXPartyDialogBox;
class FXSkillBox;
class FXLoginInfoBox;
class FXGoToJailBox;
class FXCharacterEditDialog;
struct FXTimer;

// What the main window asks of the game and the server beyond the dialogs' services.
class IMainWindowGame {
public:
    virtual ~IMainWindowGame() = default;
    // One-way AcceptKnock; false when it could not be sent.
    virtual bool AcceptKnock(const std::string& visitor, bool accept) = 0;
    // Cancels an open player-to-player trade (CancelTrade to the partner) if there is one.
    virtual void CancelOpenTrade() = 0;
    // Ends fishing when the local character holds a rod.
    virtual void EndFishing() = 0;
    // Plays the leaving sound, destroys the game window and stops the client.
    virtual void EndGame() = 0;
    // The visitor's side of an accepted knock: warp into the room; false on failure.
    virtual bool EnterPrivateRoom(const std::string& roomCode) = 0;
    virtual bool GameWindowVisible() = 0;
    // The game clock's hour and minute, for the day clock.
    virtual void GameClock(int& hour, int& minute) = 0;
    // Opens a page of the web panel with two texts (the avatar's name is added).
    virtual void OpenWebPanel(int page, const std::string& text) = 0;
    virtual bool HasLocalCharacter() = 0;
    // True when the world is outdoors (world number below 9999).
    virtual bool OutdoorWorld() = 0;
    // One-way StopKnock for the visitor's own knock; false when it could not be sent.
    virtual bool StopKnock(const std::string& roomCode) = 0;
    // After the warp into a room: enter it (room code, entry portal), draw the whole
    // frame each frame again, and show the game window.
    virtual void EnterRoom(const std::string& roomCode, int portal) = 0;
    virtual void DrawWholeFrame() = 0;
    virtual void ShowGameWindow() = 0;
};
// Gives a link button the main window's link cursor (nothing without a main window).
void SetLinkCursor(FXWindow* widget);
// A banner's advertising link: the first address when the banner shows the picture at
// `index` among the first `count` pictures (all of them for a negative count), else the
// second. Opened only in the edition with language index 2; -1 always takes the second.
void OpenAdvertBanner(const FXLabel* banner, const std::vector<FXIcon*>& pictures, int count, int index);
// The first or the second advertising address, in the edition that has them.
void OpenAdvertLink(bool first);
// The two addresses in place of the installation's settings (tests); none: the settings.
struct AdvertLinks {
    std::string first, second;
};
void SetAdvertLinks(std::optional<AdvertLinks> links);
// Gives a label or banner the main window's banner colour as its text colour (nothing
// without a main window).
void SetLabelColorFromMainWindow(FXLabel* label);
// Opens a page of the web panel with one text (the panel's own argument vector).
void OpenMainWindowWebPanel(int page, const std::string& text);
// The game's own (over the client connection and the shell); tests set a fake. Asked
// for before either was installed, it stops the program naming the seam.
IMainWindowGame& MainWindowGame();
void SetMainWindowGame(IMainWindowGame* game);

// The dialogs built before the main window by other subsystems, handed to it.
struct MainWindowDialogs {
    // Places of the dialog table filled from outside (null stays empty).
    std::array<FXWindow*, kPlaceCount> places{};
    FXWindow* handPhone = nullptr;
    // A chat bar from outside; without one the main window builds its own chat (the
    // bar, its pickers, the history dialog and the history store).
    FXWindow* chatBar = nullptr;
};

// The sound front-end asks the main window, while the program has it installed, for
// the options dialog's sound switch and volumes (MainWindowSound.cpp).
class FXTarvoMainWindow : public FXMainWindow, public IMainWindowHost, public ISoundOptions, public IMessengerTargets {
    TFX_DECLARE(FXTarvoMainWindow)
public:
    enum {
        ID_TOGGLE_MAP = 51,
        ID_FOCUS_CHAT = 52,
        ID_RELAYOUT = 53,
        ID_SHOW_CAMERA = 54,
        ID_NOTICE_LINE = 56,
        ID_DAY_CLOCK = 57,
        ID_TOGGLE_MAP2 = 58,
        ID_SAVE_MAPS = 59,
        ID_EXIT = 67,
        ID_WEB_201 = 73,
        ID_WEB_BOARD = 74,
        ID_WEB_HELP = 75,
        ID_FIX_TOGGLE = 76, // the bar's float/fix toggle
        ID_BAR_HIDE = 63,
        ID_BAR_SHOW = 64,
        ID_PICK_TIMER = 65,
        ID_RIGHT_HOLD = 66,
        ID_NOTICE_TIMER = 72,
    };
    static constexpr FXint kBarHeight = 43;
    static constexpr int kCursorCount = 23;
    static constexpr int kChatIconCount = 126;
    static constexpr int kStatusIconCount = 15;
    static constexpr FXuint kNoticeMs = 30000;

    FXTarvoMainWindow(FXApp* app, const MainWindowDialogs& outside = MainWindowDialogs{});
    ~FXTarvoMainWindow() override;
    void create() override;

    bool FilterSwearWords(std::string& text) const;
    void HideDialogs(bool all);
    void SetWaiting(bool on) { m_waiting = on; }
    bool IsWaiting() const { return m_waiting; }
    FXint GetTopBarBottom() const;
    bool IsNameMarkedA(const std::string&) const { return false; }
    bool IsNameMarkedB(const std::string&) const { return false; }
    bool IsNameMarkedC(const std::string&) const { return false; }
    // What the messenger and the world tell the window; this client shows nothing of
    // them.
    void OnMessengerNotify(DWORD, void*) {}
    void OnRefreshHookA() {}
    void OnRefreshHookB() {}
    void OnRefreshHookC() {}
    void OnIndoorWorld() {}
    void OnOutdoorWorld() {}

    // Notices: kinds 0 to 3 show text in the kind's colour for 30 s; kind 4 resets the
    // line (only while the bar is fixed).
    void ShowNotice(int kind, const std::string& text);
    void UpdateBoardNotice();
    void ShowConnectionErrorBox(const std::string& text);
    void ShowInfoNotice(const std::string& text);
    // Knocks at the user's room, and the visitor's answer.
    void KnockStarted(const std::string& visitor);
    void KnockStopped(const std::string& visitor);
    void KnockAnswered(const std::string& roomCode, bool accepted);
    // The visitor's wait for the owner's answer (nothing in the game starts it yet).
    void WaitForKnockAnswer(const std::string& roomCode);
    FXTarvoMessageBox* GetKnockWaitBox() const { return m_knockWaitBox; }

    // The top bar's place: 0 shown, -43 hidden.
    FXint GetTopBarOffset() const { return m_topBarOffset; }
    bool IsBarFixed() const;
    FXPacker* GetTopBar() const { return m_topBar; }
    FXButtonEx* GetDayClock() const { return m_dayClock; }
    FXButtonEx* GetCloseButton() const { return m_closeButton; }
    FXButtonEx* GetBarFixToggle() const { return m_barFixToggle; }
    FXButtonEx* GetMapButton() const { return m_mapButton; }
    FXButtonEx* GetCameraButton() const { return m_cameraButton; }
    FXButtonEx* GetOptionsButton() const { return m_optionsButton; }
    FXLabel* GetNoticeText() const { return m_noticeText; }
    FXButtonEx* GetNoticeButton() const { return m_noticeButton; }
    FXIcon* GetNoticeIcon(int kind) const { return m_noticeIcons[static_cast<std::size_t>(kind)]; }
    FXCursor* GetCursor(int i) const { return m_cursors[static_cast<std::size_t>(i)]; }
    FXIcon* GetChatIcon(int i) const { return m_chatIcons[static_cast<std::size_t>(i)]; }
    const std::vector<std::string>& GetChatIconLabels() const { return m_chatIconLabels; }
    FXIcon* GetStatusIcon(int i) const { return m_statusIcons[static_cast<std::size_t>(i)]; }
    const std::string& GetSwearText() const { return m_swearText; }
    const std::vector<std::string>& GetSwearWords() const { return m_swearWords; }
    FXTarvoMessageBox* GetExitBox() const { return m_exitBox; }
    FXTarvoMessageBox* GetFatalNoticeBox() const { return m_fatalBox; }
    FXTarvoMessageBox* GetInfoNoticeBox() const { return m_infoBox; }
    FXTarvoMessageBox* GetKnockBox() const { return m_knockBox; }
    const std::deque<std::string>& GetKnockQueue() const { return m_knockQueue; }
    FXOptionBox* GetOptionBox() const { return m_optionBox; }
    // The main window's own chat (null when the chat bar came from outside).
    CMainWindowChat* GetChat() const { return m_chat.get(); }
    FXWindow* GetChatBar() const { return m_chatBar; }
    // Shows the chat bar at the bottom left: x 1, its bottom on the screen's last line.
    void ShowChatBar();
    FXCameraDialogBox* GetCameraBox() const { return m_cameraBox; }
    // The official board in its place of the dialog table (null when another window is there).
    FXOfficialBBDialog* GetBoard() const;
    // The tips (MainWindowTips.cpp).
    FXBeginerTipDialog* GetBeginnerTip() const { return m_beginnerTip; }
    FXLevelUpTipDialog* GetLevelUpTip() const { return m_levelUpTip; }
    // The server's level-up tip: the level, then the dialog.
    void ShowLevelUpTip(int level);
    // The inventory and the union and repair boxes beside it (MainWindowItems.cpp);
    // null until built, the inventory also when another window came for its place.
    FXItemBox* GetItemBox() const { return m_itemBox; }
    FXUnionBox* GetUnionBox() const { return m_unionBox; }
    FXRepairBox* GetRepairBox() const { return m_repairBox; }
    // The room dialogs (MainWindowEstate.cpp): the environment box in place 33, which
    // the bar's room-light button toggles, and the room profile box; null until built.
    FXEnvironmentInformationBox* GetEnvironmentBox() const { return m_environmentBox; }
    FXRoomInfoBox* GetRoomInfoBox() const { return m_roomInfoBox; }
    // The travel box in place 30 (the taxi word and the portals open it), the building
    // entrance box in place 29 (portal doors and taxi journeys to a building) and the
    // estate box its buttons open; null until built or when a box came for the place.
    FXWorldMoveBox* GetTravelBox() const { return m_travelBox; }
    FXEnterBox* GetEnterBox() const { return m_enterBox; }
    FXButtonEx* GetHomeLightButton() const { return m_homeLightButton; }
    // The interior dialog (MainWindowInterior.cpp) and its opening for a furniture
    // (nothing while it is shown, hidden again when the furniture offers no choice).
    FXInteriorDialogBox* GetInteriorBox() const { return m_interiorBox; }
    void OpenInterior(CYBaseObject* furniture);
    // A world change: the interior dialog and its confirmation go, the furniture's
    // look goes back, and the dialog lets go of the furniture before it is deleted.
    void CloseInteriorDialogs();
    // The trade window (place 14), the shop window (8) and the hair shop (18); the
    // basket shop and the second trade window that nothing shows; the storage boxes
    // of list types 1 and 9 that nothing shows either.
    FXDealBox* GetDealBox() const { return m_dealBox; }
    FXMenuBox* GetMenuBox() const { return m_menuBox; }
    FXBeautyBox* GetBeautyBox() const { return m_beautyBox; }
    FXNPCShopMenuDialog* GetNPCShop() const { return m_npcShop; }
    FXDealDialog* GetDealDialog() const { return m_dealDialog; }
    FXStorageBox* GetStorageBox(int which) const { return m_storageBoxes[static_cast<std::size_t>(which)]; }
    // The label colour of the dialogs' advertising banners.
    FXColor GetBannerColor() const { return m_bannerColor; }
    void SetBannerColor(FXColor color) { m_bannerColor = color; }

    // IMainWindowHost
    FXWindow* DialogAt(int place) override;
    FXWindow* HandPhone() override { return m_handPhone; }
    FXWindow* ChatIconPicker() override;
    FXWindow* FishBox() override;
    bool GetChatMode(int& mode) override;
    void SetChatMode(int mode) override;
    bool MapButtonEnabled() override;
    void FlipBarFix() override;
    void AskExit() override;
    void ShowOwnProfile() override;
    // The trade window is shown.
    bool TradeOpen() override;
    int AccountMode() override;

    // ISoundOptions and IMessengerTargets: whether a main window answers.
    bool HasMainWindow() override { return true; }
    // ISoundOptions: the options dialog's switch and channels; without the dialog (no
    // toolkit application) the switch reads off.
    bool SoundSwitchOn() override;
    float GetSoundValue(int channel) override;
    // The application exists and has been created: a window of a torn-down or not yet
    // created application makes no sound.
    bool ToolkitReadyForSound() override;
    // IMessengerTargets: the messenger's codes act on the game context's local
    // character and on this window (MainWindowMessenger.cpp).
    bool HasLocalCharacter() override;
    bool LocalCharacterHoldsFishingRod() override;
    void LocalCharacterChangeAction(int action, int argument) override;
    void MainWindowMessengerNotify(DWORD code, void* data) override { OnMessengerNotify(code, data); }
    void MainWindowRefreshHookA() override { OnRefreshHookA(); }
    void MainWindowRefreshHookB() override { OnRefreshHookB(); }
    void MainWindowRefreshHookC() override { OnRefreshHookC(); }

    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);
    long onUpdate(FXObject*, FXSelector, void*);
    long onBarTimer(FXObject*, FXSelector, void*);
    long onRightHoldTimer(FXObject*, FXSelector, void*);
    long onNoticeTimer(FXObject*, FXSelector, void*);
    long onCommand(FXObject*, FXSelector, void*);
    long onCmdExit(FXObject*, FXSelector, void*);
    long onExitAnswer(FXObject*, FXSelector, void*);
    long onLeave(FXObject*, FXSelector, void*);
    long onAnswerZero(FXObject*, FXSelector, void*);
    long onAnswerOne(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onClicked(FXObject*, FXSelector, void*);
    long onDoubleClicked(FXObject*, FXSelector, void*);
    long onRightBtnPress(FXObject*, FXSelector, void*);
    long onRightBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    void* GetHoveredObject() const { return m_hovered.get(); }
    void* GetSelectedObject() const { return m_selected.get(); }
    // The item dragged over the 3D view (null when none).
    void* GetDraggedObject() const { return m_dragged.get(); }
    // The paint draws the dragged object where the pointer points over the view.
    bool DragPreviewShown() const { return m_dragPreview && m_dragged; }
    void DeselectObject();
    int GetPointerMode() const { return m_pointerMode; }
    // An item dragged over the 3D view: its preview is drawn where the pointer points.
    void SetDragPreview(void* item, bool preview);
    const float* GetDragHitPoint() const { return m_dragHitPoint; }
    void SelectObject(void* object);
    void ClearHoveredObject() { m_hovered = nullptr; }
    // Item drag and drop over the 3D view: armed by a left press, begun by the first
    // motion after it. The program installs it in the drag-and-drop manager.
    MainWindowDropGame* GetDropGame() const { return m_dropGame.get(); }
    // What the user's fishing steps reach of the fish box, the server and the world,
    // bound while this window lives; the program installs it as the fishing host.
    CFishBoxHost* GetFishBoxHost() const { return m_fishBoxHost.get(); }
    FXFlowerBox* GetFlowerBox() const { return m_flowerBox; }
    // The tarot, instrument and jukebox boxes (MainWindowHobbies.cpp).
    CMainWindowHobbies* GetHobbies() const { return m_hobbies.get(); }
    bool IsDraggingFromWorld() const { return m_worldDragging; }
    // The social dialogs (MainWindowSocial.cpp): the profile box also stands at place 31.
    FXAvatarInfoBox* GetProfileBox() const { return m_profileBox; }
    FXPartyDialogBox* GetPartyBox() const { return m_partyBox; }
    FXSkillBox* GetSkillBox() const { return m_skillBox; }
    FXLoginInfoBox* GetLocationBox() const { return m_locationBox; }
    FXGoToJailBox* GetJailBox() const { return m_jailBox; }
    FXCharacterEditDialog* GetCharacterEditor() const { return m_characterEditor; }

    // The day clock's x for a time of day (the 408-pixel strip).
    static FXint DayClockX(int hour, int minute);
    // The one main window (null before it is built and after it is gone).
    static FXTarvoMainWindow* Instance() { return instance; }

protected:
    FXTarvoMainWindow() = default;

private:
    void buildCursors();
    void buildChatIcons();
    void buildTopBar();
    void buildBoxes();
    void buildFishBox();
    // The board, when no window came for its place from outside.
    void buildBoard();
    void buildTips();
    // The hand phone, when none came from outside (MainWindowPhone.cpp).
    void buildHandPhone();
    // The inventory with its union and repair boxes, over the installed item services.
    void buildItemBoxes();
    void destroyItemBoxes();
    void buildEstateBoxes();
    void destroyEstateBoxes();
    void buildInteriorBox();
    void buildTravelBoxes();
    void buildSocialBoxes();
    void destroySocialBoxes();
    void selectObject();
    bool turnSelected(const FXEvent& ev);
    bool overRotationHandle(const FXEvent& ev);
    void dropFarPlayer();
    void paintScene();
    static int WaitAnswer(FXObject* target, int answer, FXTarvoMessageBox* box);
    void moveBar(FXint offset);
    void showKnockBox();
    void closeKnockBox();
    void closeKnockWaitBox();
    void nextKnock();
    static int OwnerAnswer(FXObject* target, int answer, FXTarvoMessageBox* box);
    static int RefusedAnswer(FXObject* target, int answer, FXTarvoMessageBox* box);

    std::array<FXCursor*, kCursorCount> m_cursors{};
    std::vector<std::unique_ptr<FXCursor>> m_ownCursors;
    int m_pointerMode = 0;
    FXPacker* m_topBar = nullptr;
    FXint m_topBarOffset = 0;
    FXTimer* m_topBarTimer = nullptr;
    FXLabel* m_noticeText = nullptr;
    FXButtonEx* m_noticeButton = nullptr;
    std::array<FXIcon*, 4> m_noticeIcons{};
    FXTimer* m_noticeTimer = nullptr;
    FXButtonEx* m_dayClock = nullptr;
    FXButtonEx* m_dayClockTail = nullptr; // the strip's start, after its end
    FXLabel* m_dateLabel = nullptr;
    FXButtonEx* m_barFixToggle = nullptr;
    FXButtonEx* m_closeButton = nullptr;
    FXButtonEx* m_mapButton = nullptr;
    FXButtonEx* m_homeLightButton = nullptr;
    FXButtonEx* m_cameraButton = nullptr;
    FXButtonEx* m_optionsButton = nullptr;
    FXTimer* m_rightHoldTimer = nullptr;
    std::array<FXIcon*, kChatIconCount> m_chatIcons{};
    std::vector<std::string> m_chatIconLabels;
    std::array<FXIcon*, kStatusIconCount> m_statusIcons{};
    FXIcon* m_swearIcon = nullptr;
    std::string m_swearText;
    std::vector<std::string> m_swearWords;
    std::array<FXWindow*, kPlaceCount> m_dialogTable{};
    FXEnvironmentInformationBox* m_environmentBox = nullptr;
    FXRoomInfoBox* m_roomInfoBox = nullptr;
    FXInteriorDialogBox* m_interiorBox = nullptr;
    FXMapDialog* m_mapDialog = nullptr;
    std::unique_ptr<IWorldMapSource> m_mapSource;
    FXWorldMoveBox* m_travelBox = nullptr;
    FXEnterBox* m_enterBox = nullptr;
    FXEstateBox* m_estateBox = nullptr;
    FXCameraDialogBox* m_cameraBox = nullptr;
    FXOptionBox* m_optionBox = nullptr;
    FXWindow* m_handPhone = nullptr;
    bool m_ownsHandPhone = false;
    FXBeginerTipDialog* m_beginnerTip = nullptr;
    FXLevelUpTipDialog* m_levelUpTip = nullptr;
    FXWindow* m_chatBar = nullptr;
    std::unique_ptr<CMainWindowChat> m_chat;
    FXTarvoMessageBox* m_exitBox = nullptr;
    FXTarvoMessageBox* m_fatalBox = nullptr;
    FXTarvoMessageBox* m_infoBox = nullptr;
    std::deque<std::string> m_knockQueue;
    FXTarvoMessageBox* m_knockBox = nullptr;
    FXTarvoMessageBox* m_knockWaitBox = nullptr;
    bool m_waiting = false;
    FXRichFont* m_ownFont = nullptr;
    FXToolTip* m_tooltip = nullptr;
    bool m_firstPaint = true;
    // What the pointer selected, hovers over and drags: scene objects that may go at
    // any time, so they empty themselves when their object is deleted.
    SceneObjectRef m_selected{[this] { m_selectedIsPlayer = false; }};
    SceneObjectRef m_hovered;
    SceneObjectRef m_dragged;
    bool m_dragPreview = false;
    float m_dragHitPoint[3] = {0, 0, 0};
    OrientedBox m_selectionBox{};
    bool m_selectedIsPlayer = false;
    bool m_leftDown = false;
    int m_pressX = 0, m_pressY = 0;
    int m_rotationSteps = 0;       // of the current press
    bool m_turned = false;         // the selected furniture turned during this press
    bool m_interiorOpened = false; // swallows the next right release
    std::unique_ptr<MainWindowDropGame> m_dropGame;
    std::unique_ptr<CFishBoxHost> m_fishBoxHost;
    FXItemBox* m_itemBox = nullptr;
    FXUnionBox* m_unionBox = nullptr;
    FXRepairBox* m_repairBox = nullptr;
    FXDealBox* m_dealBox = nullptr;
    FXMenuBox* m_menuBox = nullptr;
    FXBeautyBox* m_beautyBox = nullptr;
    FXNPCShopMenuDialog* m_npcShop = nullptr;
    FXDealDialog* m_dealDialog = nullptr;
    std::array<FXStorageBox*, 2> m_storageBoxes{};
    FXFishBox* m_fishBox = nullptr;
    FXFishLogBox* m_fishLogBox = nullptr;
    std::unique_ptr<CMainWindowFlowerHost> m_flowerHost;
    FXFlowerBox* m_flowerBox = nullptr;
    FXButtonEx* m_flowerBarButton = nullptr;
    std::unique_ptr<CMainWindowHobbies> m_hobbies;
    FXAvatarInfoBox* m_profileBox = nullptr;
    FXPartyDialogBox* m_partyBox = nullptr;
    FXSkillBox* m_skillBox = nullptr;
    FXButtonEx* m_skillBarButton = nullptr;
    FXLoginInfoBox* m_locationBox = nullptr;
    FXGoToJailBox* m_jailBox = nullptr;
    FXCharacterEditDialog* m_characterEditor = nullptr;
    FXColor m_bannerColor = 0;
    bool m_worldDragArmed = false;
    bool m_worldDragging = false;
    FXint m_dragPressX = 0, m_dragPressY = 0;
    static FXTarvoMainWindow* instance;
};

// The main window the program runs the game in: set when the in-game window starts and
// cleared when it stops (a window made without being started is not it).
extern FXTarvoMainWindow* g_mainWindow;
// The game's main window while it is open: null before the program makes it and after
// it ends, when there is nothing of it to show or tell.
FXTarvoMainWindow* OpenMainWindow();
