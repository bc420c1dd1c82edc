/*
 * Connects the chat's boxes and calls with the game's scene, sounds, windows and server
 * connection. One object is host to both directions: the chat bar sends lines through m_calls, and
 * the receiver of server calls comes back here for names, balloons, sounds and notices. The
 * constructor makes the history, the body language box and the receiver, and BuildBar must follow,
 * since the bar is joined to the first two. Speakers are known by machine id, looked up among the
 * scene's avatars and the replicated players.
 */
#include "ui/MainWindowChat.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "chat/ChatCalls.h"
#include "chat/ChatPickers.h"
#include "chat/ChatTaxi.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "objects/Character.h"
#include "objects/ChatBalloon.h"
#include "objects/FurnitureHost.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectKinds.h"
#include "objects/OtherPlayers.h"
#include "platform/Seam.h"
#include "replica/Players.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/ServerConnection.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"
#include "world/GraphicObject.h"

namespace {

constexpr DWORD kHiddenObjectFlag = 0x80000;
constexpr int kMessageTitleString = 35;
constexpr int kObjectBalloonKind = 1; // what an item says: a plain speech balloon

IChatAvatars* g_avatars = nullptr;

CYCharacter* LocalAvatar() { return ChatAvatars().Local(); }

CYCharacter* AvatarOf(SSMACHINEID machine)
{
    if (CYCharacter* c = ChatAvatars().ByMachine(machine)) return c;
    // The user's own lines come back with this machine's id.
    if (machine != SSMACHINEID::None && machine == ServerClient().Stage().GetLocalMachineID()) return LocalAvatar();
    return nullptr;
}

// The replicated player record of a machine's avatar (its subject is the machine).
in_stage_client::PlayerCast* PlayerOf(SSMACHINEID machine)
{
    // Without this test a request for no machine could match an object that has no subject either.
    if (machine == SSMACHINEID::None) return nullptr;
    CEOClientIterBase it(ServerClient().Stage().GetColl(in_stage_client::CEOClient::collPlayers));
    while (it.Next()) {
        CEOClientObject* object = it.GetObjectA();
        // Other replicated objects may have the same machine as their subject, so the search goes
        // on until one of them is a player record.
        if (object && object->GetSubject() == machine)
            if (auto* player = dynamic_cast<in_stage_client::PlayerCast*>(object)) return player;
    }
    return nullptr;
}

// The calls over the client's connection while there is one; none without.
class ClientChatCalls : public chat::IChatCalls {
public:
    bool SendChatMessage(const std::string& text, DWORD colour) override
    {
        return Run([&](chat::ProxyChatCalls& c) { return c.SendChatMessage(text, colour); });
    }
    bool SendYellMessage(const std::string& text, DWORD colour) override
    {
        return Run([&](chat::ProxyChatCalls& c) { return c.SendYellMessage(text, colour); });
    }
    bool SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour, DWORD otherColour) override
    {
        return Run(
            [&](chat::ProxyChatCalls& c) { return c.SendWhisperMessage(text, target, targetColour, otherColour); });
    }
    bool SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour) override
    {
        return Run([&](chat::ProxyChatCalls& c) { return c.SendPartyMessage(text, memberColour, otherColour); });
    }
    bool SetupPublicInformation(const std::string& text) override
    {
        return Run([&](chat::ProxyChatCalls& c) { return c.SetupPublicInformation(text); });
    }
    bool ShutdownPublicInformation() override
    {
        return Run([&](chat::ProxyChatCalls& c) { return c.ShutdownPublicInformation(); });
    }

private:
    // Runs one call over a proxy made for it under the client's guard. The call's own answer
    // travels in sent, not in the returned code, and since sent starts as false, a call that
    // breaks off counts as not sent.
    template <typename F>
    static bool Run(F call)
    {
        chat::ProxyChatCalls calls(ServerClient());
        bool sent = false;
        CRHMClient::Guarded([&] {
            sent = call(calls);
            return RPC_OK;
        });
        return sent;
    }
};

} // namespace

IChatAvatars& ChatAvatars() { return platform::InstalledSeam(g_avatars, "the chat's avatars (SetChatAvatars)"); }
void SetChatAvatars(IChatAvatars* avatars) { g_avatars = avatars; }

CYCharacter* CSceneChatAvatars::Local() { return g_localCharacter; }

CYCharacter* CSceneChatAvatars::ByMachine(SSMACHINEID machine)
{
    // Looking up with find leaves the map alone, where the index operator would add an empty entry
    // for an unknown machine.
    const auto it = g_playerCharacters.find(static_cast<DWORD>(machine));
    return it != g_playerCharacters.end() ? it->second : nullptr;
}

CMainWindowChat::CMainWindowChat(FXTarvoMainWindow& window, FXApp* app, chat::IChatCalls* calls)
    : m_window(&window), m_app(app)
{
    // Calls handed in stay the caller's and must outlive this object; only those made here are
    // owned, through m_ownCalls.
    if (!calls) {
        m_ownCalls = std::make_unique<ClientChatCalls>();
        calls = m_ownCalls.get();
    }
    m_calls = calls;
    chat::UMemoBox& store = chat::TheMemoBox();
    // Each run starts with an empty history; without a log-on there is no user folder.
    if (g_logonRecord.userId[0] != '\0') {
        // The id is cut at the size of its field, as it may fill it without a closing zero.
        const std::string id(g_logonRecord.userId, strnlen(g_logonRecord.userId, sizeof g_logonRecord.userId));
        // A history that cannot be opened is only reported; the boxes are still built on the same
        // store.
        if (!store.Open(chat::kChatHistoryName, id)) std::fprintf(stderr, "qvld: the chat history cannot be opened\n");
    }
    m_history = new FXChattingHistoryDialog(
        app, FXDialogSkin{LoadWidgetPicture("chattinghistory_head"), LoadWidgetPicture("chattinghistory_minititle")},
        FXChattingHistoryPictures{LoadWidgetPicture("chattinghistory_left"), LoadWidgetPicture("chattinghistory_right"),
                                  LoadWidgetPicture("chattinghistory_bottom")},
        store, *this);
    FXBodyLanguageBox::Pictures body;
    body.head = LoadWidgetPicture("bodylanguagebox_head");
    body.miniTitle = LoadWidgetPicture("bodylanguagebox_minititle");
    body.arrow = LoadWidgetPicture("bodylanguagebox_arrow");
    body.left = LoadWidgetPicture("bodylanguagebox_left");
    body.right = LoadWidgetPicture("bodylanguagebox_right");
    body.bottom = LoadWidgetPicture("bodylanguagebox_bottom");
    m_bodyLanguage = new FXBodyLanguageBox(app, body, *this);
    // Comes after the history because it is given a reference to it.
    m_receiver = std::make_unique<chat::CChatServerCalls>(*this, *m_history);
}

// Collects the pictures and joins the bar to the boxes the constructor made. The main window's
// chat icons and labels must be ready by then, because they are fetched here. Call it once: a
// second call would overwrite m_bar, and the destructor deletes only the last one.
void CMainWindowChat::BuildBar()
{
    FXChatBarPictures p;
    p.title = LoadWidgetPicture("chat_title");
    p.icon = LoadWidgetPicture("chat_icon");
    p.iconPressed = LoadWidgetPicture("chat_icon_pr");
    // The place in this list is the mode number. Mode 3 has no picture, and its null keeps
    // "chat_whisper" at 4.
    const char* modes[5] = {"chat_yell", "chat_chat", "chat_loud_whisper", nullptr, "chat_whisper"};
    for (size_t m = 0; m < 5; ++m) {
        if (!modes[m]) continue;
        p.modes[m] = LoadWidgetPicture(modes[m]);
        // The pressed picture has the same name with "_pr" added, so "chat_yell" goes with
        // "chat_yell_pr".
        p.modesPressed[m] = LoadWidgetPicture((std::string(modes[m]) + "_pr").c_str());
    }
    p.animation = LoadWidgetPicture("chat_animation");
    p.animationPressed = LoadWidgetPicture("chat_animation_pr");
    p.history = LoadWidgetPicture("chat_history");
    p.historyPressed = LoadWidgetPicture("chat_history_pr");
    p.pickerHead = LoadWidgetPicture("ci_head");
    p.pickerClose = LoadWidgetPicture("ci_x");
    for (int i = 0; i < FXTarvoMainWindow::kChatIconCount; ++i) p.chatIcons.push_back(m_window->GetChatIcon(i));
    m_bar = new FXChattingTextFieldDialog(m_app, p, *this, *m_calls, m_app ? m_app->getNormalFont() : nullptr);
    m_bar->getLine()->SetIconLabels(m_window->GetChatIconLabels());
    m_bar->setMainWindow(m_window);
    m_bar->setBodyLanguageBox(m_bodyLanguage);
    m_bar->setHistoryDialog(m_history);
}

CMainWindowChat::~CMainWindowChat()
{
    // The bar goes first because it was given pointers to the other two boxes.
    delete m_bar;
    delete m_bodyLanguage;
    delete m_history;
}

FXTopWindow* CMainWindowChat::IconPicker() const { return m_bar ? m_bar->getIconPicker() : nullptr; }

// ---- the chat line's host ----

std::string CMainWindowChat::UiString(int index) { return GetUiString(index); }

// The leading :: reaches the free function; without it the name would mean this method.
void CMainWindowChat::PlayUiSound(int id) { ::PlayUiSound(id, false, false); }

void CMainWindowChat::MessageBox(const std::string& title, const std::string& text)
{
    ShowMessageBox(nullptr, title, text, nullptr, MBOX_OK, 0, 0, 1, 0, 0, nullptr, 0);
}

void CMainWindowChat::ErrorBox(const std::string& text) { GameServices().ErrorBox(text); }

void CMainWindowChat::FocusMainWindow() { m_window->setFocus(); }

void CMainWindowChat::RightButton(bool press, void* event)
{
    // The event is handed to the main window as its own, with a selector of the same kind and id
    // 0, so the right button works there even when the chat line got it.
    m_window->handle(m_window, FXSEL(press ? SEL_RIGHTBUTTONPRESS : SEL_RIGHTBUTTONRELEASE, 0), event);
}

void CMainWindowChat::SetDebugLevel(int level) { GetGameContext()->debugLevel = level; }

bool CMainWindowChat::HasAvatar() { return LocalAvatar() != nullptr; }

std::string CMainWindowChat::AvatarName()
{
    // Until the avatar exists, the log-on name stands in for the label.
    if (CYCharacter* me = LocalAvatar()) return me->LabelName();
    return LogonUserId();
}

std::string CMainWindowChat::LogonUserId()
{
    return std::string(g_logonRecord.userId, strnlen(g_logonRecord.userId, sizeof g_logonRecord.userId));
}

int CMainWindowChat::AvatarBody()
{
    CYCharacter* me = LocalAvatar();
    return me ? static_cast<int>(me->body) : 0;
}

bool CMainWindowChat::HoldingFishRod()
{
    CYCharacter* me = LocalAvatar();
    return me && me->IsHoldingFishRod();
}

void CMainWindowChat::ChangeAction(int action)
{
    if (CYCharacter* me = LocalAvatar()) me->ChangeAction(action, false);
}

void CMainWindowChat::ShowOwnBalloon(int kind, const std::string& text)
{
    if (CYCharacter* me = LocalAvatar()) CreateChatBalloon(kind, me, text.c_str());
}

bool CMainWindowChat::HasYellSign()
{
    // The avatar may have a balloon of another kind, so having one is not enough: kind 0 is the
    // yell sign.
    const CYChatBalloonItemObject* b = ChatBalloonOf(LocalAvatar());
    return b && b->kind == 0;
}

void CMainWindowChat::RemoveYellSign()
{
    CYChatBalloonItemObject* sign = ChatBalloonOf(LocalAvatar());
    // Ordinary speech balloons are left alone.
    if (!sign || sign->kind != 0) return;
    // The sign is taken off the avatar before it is freed, so that the avatar is not left with a
    // dead balloon.
    sign->Detach();
    delete sign;
}

// A whisper goes to the avatar selected in the main window: another user's, by the
// machine its cast belongs to.
bool CMainWindowChat::WhisperTarget(SSMACHINEID& target)
{
    // A null selection passes through both casts as null and fails the test below.
    auto* selected = static_cast<CYBaseObject*>(m_window->GetSelectedObject());
    auto* other = dynamic_cast<CYRemoteCharacter*>(selected);
    // An owner of 0 means that no machine is known to send to. On false the caller's target is
    // unchanged.
    if (!other || other->GetTypeCode() != CLASS_PLAYER || other->ownerMachine == 0) return false;
    target = static_cast<SSMACHINEID>(other->ownerMachine);
    return true;
}

int CMainWindowChat::WorldNumber()
{
    const CYWorld* world = g_loadedWorld;
    // Without a world the number is -1, so that it differs from a world numbered 0.
    return world ? static_cast<int>(world->worldNumber) : -1;
}

int64_t CMainWindowChat::AreaCode()
{
    const CYWorld* world = g_loadedWorld;
    return world ? static_cast<int64_t>(world->placeCode) : 0;
}

// The map also gets the current place, narrowed from 64 bits to an int, or 0 when no world is
// loaded.
void CMainWindowChat::OpenTaxiMap(const std::string& page, int subPage)
{
    // The program's travel box belongs to its furniture host, which portals open too.
    chat::OpenTaxiTravelMap([](const std::string& p, int zone) { FurnitureHost().ShowTravelPage(p, zone); }, page,
                            subPage, static_cast<int>(AreaCode()));
}

int32_t CMainWindowChat::Now() { return static_cast<int32_t>(std::time(nullptr)); }

void CMainWindowChat::GameWindowSize(int& width, int& height) { GameServices().WindowSize(width, height); }

FXint CMainWindowChat::TopBarBottom() { return m_window->GetTopBarBottom(); }

bool CMainWindowChat::ScreenModeFlag() { return GameServices().DisplayMode() == 1; }

// ---- the receiver's host ----

void CMainWindowChat::StopWorldMusic() { GameServices().MuteMusic(); }

void CMainWindowChat::PlaySound(LONG id, float volume) { ::PlaySoundScaled(id, volume, false, false); }

// Looks the speaker up in both places and prefers the avatar, since only that can be seen. A true
// answer with shown false means the name is known but there is nothing on screen to hang a balloon
// on. On false, out is not written.
bool CMainWindowChat::FindSpeaker(SSMACHINEID speaker, Speaker& out)
{
    CYCharacter* avatar = AvatarOf(speaker);
    in_stage_client::PlayerCast* player = PlayerOf(speaker);
    if (avatar) {
        out.name = avatar->LabelName();
        // The graphic is tested before its visible field is read, and the hidden flag overrules a
        // visible graphic.
        out.shown = avatar->graphic && avatar->graphic->visible && !(avatar->flags & kHiddenObjectFlag);
        return true;
    }
    if (!player) return false;
    // A replicated player whose avatar the scene does not draw: known, not shown.
    out.name = player->GetName().str();
    out.shown = false;
    return true;
}

void CMainWindowChat::ShowBalloon(SSMACHINEID speaker, int kind, const std::string& text)
{
    // A speaker without an avatar gets no balloon, and the caller is not told.
    if (CYCharacter* avatar = AvatarOf(speaker)) CreateChatBalloon(kind, avatar, text.c_str());
}

// An item of the world that speaks, found by its replicated object.
bool CMainWindowChat::ShowObjectBalloon(EOOBJECTID object, const std::string& text)
{
    CYWorld* world = g_loadedWorld;
    // False tells the caller that nothing was shown: no world, no object id, or below, no such
    // item in the world.
    if (!world || object == EOOBJECTID::None) return false;
    CYBaseObject* item = world->FindByInstanceId(static_cast<DWORD>(object));
    if (!item || !item->IsKindOf(CLASS_ITEM)) return false;
    CreateChatBalloon(kObjectBalloonKind, item, text.c_str());
    return true;
}

std::string CMainWindowChat::FilterSwearWords(const std::string& text)
{
    // The window's filter changes its argument in place, so it works on a copy.
    std::string filtered = text;
    m_window->FilterSwearWords(filtered);
    return filtered;
}

void CMainWindowChat::MessageBox(const std::string& title, const std::string& text, unsigned closeAfterMs, bool modal)
{
    // An empty title is replaced by the common message title. A time of 0 leaves out the timeout
    // flag, so the box waits for the user; with 5000 the flag is set and the time passed on.
    ShowMessageBox(nullptr, title.empty() ? GetUiString(kMessageTitleString) : title, text, nullptr, MBOX_OK, 0, 0, 1,
                   modal ? 1 : 0, closeAfterMs ? MBOX_TIMEOUT : 0, nullptr, closeAfterMs);
}

void CMainWindowChat::ShowNoticeBox(const std::string& title, const std::string& text, unsigned closeAfterMs)
{
    // The pointer is kept only for NoticeBoxOpen; a newer notice takes the place of an older one
    // there.
    m_noticeBox =
        ShowMessageBox(nullptr, title, text, nullptr, MBOX_OK, 0, 0, 1, 0, MBOX_TIMEOUT, nullptr, closeAfterMs);
}

bool CMainWindowChat::NoticeBoxOpen()
{
    // The notice may have been closed and freed since it was shown. Its pointer is therefore only
    // compared with the boxes now open, and used once it is found among them.
    if (!m_noticeBox) return false;
    for (FXTarvoMessageBox* box : OpenMessageBoxes())
        if (box == m_noticeBox) return box->shown();
    // Not in the list any more, so the pointer is dropped and later calls end at the first test.
    m_noticeBox = nullptr;
    return false;
}

void CMainWindowChat::ShowNotice(int kind, const std::string& text) { m_window->ShowNotice(kind, text); }

// Uses the fixed volume factor 1, where PlaySound takes one from its caller.
void CMainWindowChat::PlaySoundScaled(int id) { ::PlaySoundScaled(id, 1.0f, false, false); }

// The value handed out is the user level of the log-on record.
DWORD CMainWindowChat::LogonLastWord() { return static_cast<DWORD>(g_logonRecord.userLevel); }
