// The hand phone: a small skinned dialog with the friend list in named groups, the box
// of messages other users left, one-to-one text calls with a friend, leaving a message
// when the friend does not take the call, and two options (refuse every call; announce
// friends who log on). The main window builds it once and only shows and hides it;
// the server's hand-phone events reach it through the operations below.
//
// Modes (page shown = mode): 0 idle, 1 opening, 2 friends, 3 messages, 4 reading,
// 5 options, 6 talk.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "chat/HandPhoneCalls.h"
#include "chat/HandPhoneFriends.h"
#include "chat/HandPhoneMessages.h"
#include "tarvofox/FXTopWindow.h"

class FXAnimationButton;
class FXButtonEx;
class FXLabel;
class FXList;
class FXMemoList;
class FXPacker;
class FXPopup;
class FXText;
class FXTextField;
class FXTarvoMessageBox;

namespace chat {

// The phone's one-way calls, each true when the transport took it.
class IHandPhoneTalkCalls {
public:
    virtual ~IHandPhoneTalkCalls() = default;
    virtual bool MakeCall(const std::string& callee) = 0;
    virtual bool ReceiveCall(const std::string& caller, bool accept) = 0;
    virtual bool HangUp(const std::string& partner) = 0;
    virtual bool SendLine(const std::string& receiver, const std::string& text) = 0;
    virtual bool LeaveMessage(const std::string& receiver, const std::string& text) = 0;
};

class ProxyHandPhoneTalkCalls : public IHandPhoneTalkCalls {
public:
    explicit ProxyHandPhoneTalkCalls(CRHMRpcClientToServer_Proxy& proxy) : m_proxy(&proxy) {}
    bool MakeCall(const std::string& callee) override;
    bool ReceiveCall(const std::string& caller, bool accept) override;
    bool HangUp(const std::string& partner) override;
    bool SendLine(const std::string& receiver, const std::string& text) override;
    bool LeaveMessage(const std::string& receiver, const std::string& text) override;

private:
    CRHMRpcClientToServer_Proxy* m_proxy;
};

// What the phone needs of the game beyond its calls.
class IHandPhoneHost : public IHandPhoneNotices {
public:
    virtual std::string UiString(int number) = 0;
    // A line of the chat history from "!system".
    virtual void HistoryLine(const std::string& text) = 0;
    // The main window's swear filter: true when the text holds a listed word.
    virtual bool HasSwearWord(const std::string& text) = 0;
    // The local avatar's nickname (the second half of its label).
    virtual std::string OwnNickname() = 0;
    virtual void PlaySound(int id) = 0;
    // The avatar the avatar info box shows: false when none is shown.
    virtual bool ShownAvatar(std::string& nickname, SSMACHINEID& owner) = 0;
    // The account name of the present player with this nickname ("" for none).
    virtual std::string AccountOfNickname(const std::string& nickname) = 0;
    // The user's own folder, where the local copy of the messages is kept.
    virtual std::filesystem::path MessageFolder() = 0;
};

struct HandPhoneServices {
    IHandPhoneCalls* messages = nullptr;
    IHandPhoneFriendCalls* friends = nullptr;
    IHandPhoneTalkCalls* talk = nullptr;
    IHandPhoneHost* host = nullptr;
};

// A talk line is cut to this many bytes, on a character.
inline constexpr size_t kTalkLineBytes = 210;
// The first bytes of text, at most max, never splitting a two-byte character.
std::string CutOnCharacter(const std::string& text, size_t max);

} // namespace chat

class FXHandPhone : public FXDialogBox {
    TFX_DECLARE(FXHandPhone)
public:
    enum {
        ID_LOGO = 53,
        ID_TITLE = 54,
        ID_CLOSE = 55,
        ID_FRIENDS = 56,
        ID_MESSAGES = 57,
        ID_HANG_UP = 58,
        ID_OPTIONS = 59,
        ID_FRIEND_TREE = 60,
        ID_MESSAGE_LIST = 61,
        ID_MESSAGE_VIEW = 62,
        ID_TALK = 63,
        ID_ADD_GROUP = 64,
        ID_ADD_GROUP_ON_ROW = 65,
        ID_RENAME_GROUP = 66,
        ID_DELETE_GROUP = 67,
        ID_DELETE_FRIEND = 68,
        ID_DELETE_MESSAGE = 69,
        ID_DELETE_ALL = 70,
        ID_NAME_FIELD = 71,
        ID_IDLE = 72,
        ID_OPENING = 73,
        ID_REFUSE_CALLS = 74,
        ID_NOTIFY_FRIENDS = 75,
    };
    enum Mode { kIdle = 0, kOpening = 1, kFriends = 2, kMessages = 3, kReading = 4, kOptions = 5, kTalk = 6 };
    static constexpr FXint kWidth = 183, kHeight = 309;
    static constexpr int kPageCount = 7;
    static constexpr FXColor kSpeakerColour = 0xFF0358AA, kTalkColour = 0xFF2E502E;

    // Builds the dialog hidden and loads the message box; the friend list waits for
    // LoadHandPhoneData.
    FXHandPhone(FXApp* app, const chat::HandPhoneServices& services);
    ~FXHandPhone() override;

    void show() override;
    void hide() override;

    // The server's events.
    void OnIncomingCall(const std::string& callerName, const std::string& callerDisplayName);
    void OnCallAnswered(const std::string& name, const std::string& displayName, bool accepted);
    void OnHangUp(const std::string& name);
    void OnPhoneMessage(const std::string& senderName, const std::string& senderDisplayName, const std::string& text);
    void OnCallStatus(const std::string& name, DWORD status);
    void OnLeftMessage(const CPhoneMessage& message);
    void OnFriendRequest(SSMACHINEID requester, const std::string& name);
    void OnFriendResponse(const std::string& nickname, bool accepted);
    void OnFriendOnline(const std::string& accountName, bool announce);
    void OnFriendOffline(const std::string& accountName);
    void LoadHandPhoneData();
    // The avatar info box: ask the shown avatar for friendship, and whether it is none
    // of the friends.
    void RequestFriend();
    bool IsNotFriend();
    // Writes the local copy of the messages (at exit); false when it cannot be written.
    bool SaveMessageFile();

    int GetMode() const { return m_mode; }
    bool IsLeavingMessage() const { return m_leaveMessage; }
    bool RefusesCalls() const { return m_refuseCalls; }
    bool AnnouncesFriends() const { return m_notifyFriends; }
    const std::set<std::string>& CallPartners() const { return m_partners; }
    const std::string& PartnerDisplayName() const { return m_partnerDisplayName; }
    std::string GetTitleText() const;
    FXPacker* GetPage(int page) const { return m_pages[static_cast<size_t>(page)]; }
    FXAnimationButton* GetIdleAnimation() const { return m_idle; }
    FXAnimationButton* GetOpeningAnimation() const { return m_opening; }
    FXButtonEx* GetButton(FXuint id) const;
    FXFriendTreeList* GetFriendTree() const { return m_tree; }
    FXTextField* GetNameField() const { return m_nameField; }
    FXList* GetMessageList() const { return m_messageList; }
    FXText* GetMessageView() const { return m_messageView; }
    FXMemoList* GetConversation() const { return m_conversation; }
    FXText* GetTalkInput() const { return m_talk; }
    FXPopup* GetPopup(int n) const { return m_popups[static_cast<size_t>(n)]; }
    chat::HandPhoneFriends& Friends() { return *m_friends; }
    chat::HandPhoneMessageList& Messages() { return *m_messages; }
    // The call-status text of a code ("" for a code that shows none).
    std::string CallStatusText(DWORD status) const;

    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdFriends(FXObject*, FXSelector, void*);
    long onCmdMessages(FXObject*, FXSelector, void*);
    long onCmdOptions(FXObject*, FXSelector, void*);
    long onCmdHangUp(FXObject*, FXSelector, void*);
    long onClkHangUp(FXObject*, FXSelector, void*);
    long onDblClickHangUp(FXObject*, FXSelector, void*);
    long onDblClickFriend(FXObject*, FXSelector, void*);
    long onRightReleaseFriends(FXObject*, FXSelector, void*);
    long onDblClickMessage(FXObject*, FXSelector, void*);
    long onRightReleaseMessages(FXObject*, FXSelector, void*);
    long onCmdAddGroup(FXObject*, FXSelector, void*);
    long onCmdRenameGroup(FXObject*, FXSelector, void*);
    long onCmdDeleteGroup(FXObject*, FXSelector, void*);
    long onCmdDeleteFriend(FXObject*, FXSelector, void*);
    long onCmdDeleteMessage(FXObject*, FXSelector, void*);
    long onCmdNameDone(FXObject*, FXSelector, void*);
    long onKeyTalk(FXObject*, FXSelector, void*);
    long onCmdRefuseCalls(FXObject*, FXSelector, void*);
    long onCmdNotifyFriends(FXObject*, FXSelector, void*);
    long onOpeningDone(FXObject*, FXSelector, void*);

protected:
    FXHandPhone() = default;

private:
    class FriendBoxes;
    void buildWidgets();
    void buildPopups();
    void refresh();
    void setMode(int mode);
    // Live talk or leaving a message: the conversation emptied, the page buttons off,
    // the talk input shown empty.
    void openTalk(bool leaveMessage);
    // The friends, messages and options buttons.
    void openPage(int mode);
    void appendTalkLine(const std::string& speaker, const std::string& text);
    void showAgain();
    void rebuildMessageList();
    void showNameField(FXint y);
    void popupAtPointer(int n);
    FXTarvoMessageBox* okBox(const std::string& text, const std::string& title);
    FXTarvoMessageBox* yesNoBox(const std::string& title, const std::string& text,
                                int (*answer)(FXObject*, int, FXTarvoMessageBox*));
    static int OnFriendRequestAnswer(FXObject* target, int answer, FXTarvoMessageBox* box);
    static int OnIncomingCallAnswer(FXObject* target, int answer, FXTarvoMessageBox* box);

    chat::HandPhoneServices m_services;
    FXint m_savedX = 0, m_savedY = 0;
    int m_mode = kIdle;
    std::array<FXPacker*, kPageCount> m_pages{};
    FXButtonEx* m_closeButton = nullptr;
    FXButtonEx* m_friendsButton = nullptr;
    FXButtonEx* m_messagesButton = nullptr;
    FXButtonEx* m_hangUpButton = nullptr;
    FXButtonEx* m_optionsButton = nullptr;
    FXAnimationButton* m_logo = nullptr;
    FXAnimationButton* m_idle = nullptr;
    FXAnimationButton* m_opening = nullptr;
    FXFriendTreeList* m_tree = nullptr;
    FXTextField* m_nameField = nullptr;
    FXList* m_messageList = nullptr;
    FXText* m_messageView = nullptr;
    std::array<FXPopup*, 5> m_popups{};
    FXMemoList* m_conversation = nullptr;
    FXText* m_talk = nullptr;
    FXLabel* m_title = nullptr;
    FXButtonEx* m_refuseButton = nullptr;
    FXButtonEx* m_notifyButton = nullptr;
    std::string m_partnerDisplayName;
    FXIcon* m_unreadMark = nullptr;
    std::set<std::string> m_partners;
    bool m_leaveMessage = false;
    bool m_refuseCalls = false;
    bool m_notifyFriends = false;
    FXTreeItem* m_namedRow = nullptr;
    std::unique_ptr<FriendBoxes> m_friendBoxes;
    std::unique_ptr<chat::HandPhoneFriends> m_friends;
    std::unique_ptr<chat::HandPhoneMessageList> m_messages;
};

// The phone's opening picture: it tells its target (SEL_CHANGED) once it has shown
// every frame.
FXAnimationButton* NewHandPhoneOpening(FXComposite* page, FXObject* target, FXuint id, FXint w, FXint h);
