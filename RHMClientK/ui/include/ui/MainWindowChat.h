// The main window's chat: the chat bar with its icon picker, the body-language box
// and the chat history dialog, built once with the main window, the history store
// of this run, and the receiver of what others say. It stands for the rest of the
// client towards the chat dialogs: the local avatar and the speakers in the scene,
// the world, the main window's boxes, notices and swear filter, the server's calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "chat/ChatLineHost.h"
#include "chat/ChatServerCalls.h"
#include "chat/FXChattingHistoryDialog.h"

class CYCharacter;
class FXApp;
class FXBodyLanguageBox;
class FXChattingTextFieldDialog;
class FXTarvoMainWindow;
class FXTopWindow;

namespace chat {
class IChatCalls;
class UMemoBox;
} // namespace chat

// The avatars the chat speaks for and over: the user's own and the one of a machine
// (null while there is none; a speaker without an avatar is known by its replicated
// player record). The program installs the scene's for the run; asked for before, they
// stop the program naming the seam (platform/Seam.h).
class IChatAvatars {
public:
    virtual ~IChatAvatars() = default;
    virtual CYCharacter* Local() = 0;
    virtual CYCharacter* ByMachine(SSMACHINEID machine) = 0;
};
IChatAvatars& ChatAvatars();
void SetChatAvatars(IChatAvatars* avatars);

// The scene's avatars: the game objects' local character and the other players' by
// their machines.
class CSceneChatAvatars final : public IChatAvatars {
public:
    CYCharacter* Local() override;
    CYCharacter* ByMachine(SSMACHINEID machine) override;
};

class FXTarvoMessageBox;

class CMainWindowChat : public chat::IChatLineHost, public IChatHistoryHost, public chat::IChatReceiverHost {
public:
    // Builds the dialogs (hidden) and opens the history of the logged-on user (the
    // store stays closed without a log-on id). calls null: the client's proxy.
    CMainWindowChat(FXTarvoMainWindow& window, FXApp* app, chat::IChatCalls* calls = nullptr);
    ~CMainWindowChat() override;
    CMainWindowChat(const CMainWindowChat&) = delete;
    CMainWindowChat& operator=(const CMainWindowChat&) = delete;

    // The chat bar, built after the main window's own boxes.
    void BuildBar();
    FXChattingTextFieldDialog* Bar() const { return m_bar; }
    FXChattingHistoryDialog* History() const { return m_history; }
    FXBodyLanguageBox* BodyLanguage() const { return m_bodyLanguage; }
    FXTopWindow* IconPicker() const;
    // The receiver of the server's chat calls; other calls go on to the next handler.
    chat::CChatServerCalls& ServerCalls() { return *m_receiver; }

    // ---- chat::IChatLineHost ----
    std::string UiString(int index) override;
    void PlayUiSound(int id) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    void ErrorBox(const std::string& text) override;
    void FocusMainWindow() override;
    void RightButton(bool press, void* event) override;
    void SetDebugLevel(int level) override;
    bool HasAvatar() override;
    std::string AvatarName() override;
    std::string LogonUserId() override;
    int AvatarBody() override;
    bool HoldingFishRod() override;
    void ChangeAction(int action) override;
    void ShowOwnBalloon(int kind, const std::string& text) override;
    bool HasYellSign() override;
    void RemoveYellSign() override;
    bool WhisperTarget(SSMACHINEID& target) override;
    // The party dialog's leader name (empty while the user is in no party).
    std::string PartyName() override;
    int WorldNumber() override;
    int64_t AreaCode() override;
    void OpenTaxiMap(const std::string& page, int subPage) override;
    int32_t Now() override;
    void GameWindowSize(int& width, int& height) override;

    // ---- IChatHistoryHost (AvatarName and Now above) ----
    FXint TopBarBottom() override;
    bool ScreenModeFlag() override;

    // ---- chat::IChatReceiverHost ----
    void StopWorldMusic() override;
    void PlaySound(LONG id, float volume) override;
    bool FindSpeaker(SSMACHINEID speaker, Speaker& out) override;
    void ShowBalloon(SSMACHINEID speaker, int kind, const std::string& text) override;
    bool ShowObjectBalloon(EOOBJECTID object, const std::string& text) override;
    std::string FilterSwearWords(const std::string& text) override;
    void MessageBox(const std::string& title, const std::string& text, unsigned closeAfterMs, bool modal) override;
    void ShowNoticeBox(const std::string& title, const std::string& text, unsigned closeAfterMs) override;
    bool NoticeBoxOpen() override;
    void ShowNotice(int kind, const std::string& text) override;
    bool MainWindowExists() override { return true; }
    // The board's (MainWindowBoard.cpp).
    void SetLatestArticle(int articleId) override;
    bool BoardShown() override;
    void PlaySoundScaled(int id) override;
    void ShowLatestArticle() override;
    DWORD LogonLastWord() override;

private:
    FXTarvoMainWindow* m_window;
    FXApp* m_app;
    std::unique_ptr<chat::IChatCalls> m_ownCalls;
    chat::IChatCalls* m_calls = nullptr;
    FXChattingHistoryDialog* m_history = nullptr;
    FXBodyLanguageBox* m_bodyLanguage = nullptr;
    FXChattingTextFieldDialog* m_bar = nullptr;
    std::unique_ptr<chat::CChatServerCalls> m_receiver;
    // The notice box last shown; only compared with the open boxes, never followed
    // before it is found among them (a hidden box is deleted by the next one made).
    const FXTarvoMessageBox* m_noticeBox = nullptr;
};
