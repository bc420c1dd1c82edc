/*
 * Runs the hand phone dialog: its pages, its outgoing and incoming calls, the talk line and the
 * boxes that ask the user. User actions arrive through the message map and go out over the talk
 * service, while news of a call comes in through the public On... methods, which open the talk
 * page or raise a box. m_mode, m_partners and m_leaveMessage together describe the current state,
 * and refresh() shows the page and title that fit them. Hang-ups share onCmdHangUp(), which brings
 * the phone back to its idle page. A box is answered later, so it carries the data its answer
 * needs.
 */
#include "chat/FXHandPhone.h"

#include <map>

#include "app/UiFormat.h"
#include "chat/FXMemoList.h"
#include "rpc/Proxy.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace chat {

namespace {
// Passed for both machine ids in each call below; the other party is named by text alone.
constexpr SSMACHINEID kNoMachine = SSMACHINEID::None;
} // namespace

bool ProxyHandPhoneTalkCalls::MakeCall(const std::string& callee)
{
    return m_proxy->HP_MakeHandPhoneCall(kNoMachine, kNoMachine, CString(callee)) == RPC_OK;
}

bool ProxyHandPhoneTalkCalls::ReceiveCall(const std::string& caller, bool accept)
{
    return m_proxy->HP_ReceiveHandPhoneCall(kNoMachine, kNoMachine, CString(caller), accept) == RPC_OK;
}

bool ProxyHandPhoneTalkCalls::HangUp(const std::string& partner)
{
    return m_proxy->HP_HangUpHandPhone(kNoMachine, kNoMachine, CString(partner)) == RPC_OK;
}

bool ProxyHandPhoneTalkCalls::SendLine(const std::string& receiver, const std::string& text)
{
    return m_proxy->HP_SendMessageOnPhone(kNoMachine, kNoMachine, CString(receiver), CString(text)) == RPC_OK;
}

bool ProxyHandPhoneTalkCalls::LeaveMessage(const std::string& receiver, const std::string& text)
{
    return m_proxy->HP_LeaveMessage(kNoMachine, kNoMachine, CString(receiver), CString(text)) == RPC_OK;
}

// Shortens text to at most max bytes without splitting a double-byte character. A byte of 0x80 or
// above is taken as the first of two. With max 5, two plain letters followed by two double-byte
// characters (6 bytes) are walked as 1, 2, 4, 6; since 6 is past the limit, the first 4 bytes are
// kept.
std::string CutOnCharacter(const std::string& text, size_t max)
{
    if (text.size() <= max) return text;
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = at + (static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1);
        if (next > max) break;
        at = next;
    }
    return text.substr(0, at);
}

} // namespace chat

namespace {

constexpr int kPhoneTitleString = 966, kTalkTitleString = 951, kBoxTitleString = 35;
constexpr int kIncomingString = 970, kHungUpString = 971, kMessageLeftString = 258;
constexpr int kRefuseOffString = 1063, kRefuseOnString = 965, kNotifyOffString = 1061, kNotifyOnString = 1062;
constexpr int kDialSound = 96, kAnswerSound = 95;
constexpr FXuint kDialogOptions = 0xF80000;
// Which language string each call status shows.
const std::map<DWORD, int> kStatusStrings = {{2, 954}, {4, 956}, {6, 957}, {33, 955}};

} // namespace

// The opening picture: it tells its target once it has shown every frame.
class FXOpeningAnimation : public FXAnimationButton {
    TFX_DECLARE(FXOpeningAnimation)
public:
    FXOpeningAnimation(FXComposite* p, FXIcon* icon, FXObject* tgt, FXSelector sel, FXint x, FXint y, FXint w, FXint h)
        : FXAnimationButton(p, "", icon, tgt, sel, TEXT_OVER_ICON | LAYOUT_EXPLICIT, x, y, w, h)
    {
    }
    long onStep(FXObject* sender, FXSelector sel, void* ptr)
    {
        FXAnimationButton::onAnimate(sender, sel, ptr);
        // The base step has already advanced the frame, so 0 here means the sequence has wrapped
        // round. The phone maps this SEL_CHANGED to onOpeningDone().
        if (m_frame == 0) notify(SEL_CHANGED, nullptr);
        return 1;
    }

protected:
    FXOpeningAnimation() = default;
};

static const FXMapEntry FXOpeningAnimationMap[] = {
    TFX_MAPFUNC(SEL_TIMEOUT, FXAnimationButton::ID_ANIMATE, FXOpeningAnimation::onStep),
};
TFX_IMPLEMENT(FXOpeningAnimation, FXAnimationButton, FXOpeningAnimationMap, TFX_COUNT(FXOpeningAnimationMap))

FXAnimationButton* NewHandPhoneOpening(FXComposite* page, FXObject* target, FXuint id, FXint w, FXint h)
{
    return new FXOpeningAnimation(page, LoadWidgetPicture("handphone31i1"), target, id, 0, 0, w, h);
}

// Both the close button and the dialog's cancel command end in onCmdClose(), so either way of
// closing hangs up first and remembers the window's position.
static const FXMapEntry FXHandPhoneMap[] = {
    TFX_MAPFUNC(SEL_MOTION, FXHandPhone::ID_TITLE, FXTopWindow::onTitleMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, FXHandPhone::ID_TITLE, FXTopWindow::onTitleLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, FXHandPhone::ID_TITLE, FXTopWindow::onTitleLeftBtnRelease),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_CLOSE, FXHandPhone::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FXHandPhone::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_FRIENDS, FXHandPhone::onCmdFriends),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_MESSAGES, FXHandPhone::onCmdMessages),
    // The hang-up button's click hangs up; its second click of a double click closes
    // an idle phone.
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_HANG_UP, FXHandPhone::onClkHangUp),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_OPTIONS, FXHandPhone::onCmdOptions),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXHandPhone::ID_FRIEND_TREE, FXHandPhone::onDblClickFriend),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, FXHandPhone::ID_FRIEND_TREE, FXHandPhone::onRightReleaseFriends),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXHandPhone::ID_MESSAGE_LIST, FXHandPhone::onDblClickMessage),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, FXHandPhone::ID_MESSAGE_LIST, FXHandPhone::onRightReleaseMessages),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_ADD_GROUP, FXHandPhone::onCmdAddGroup),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_ADD_GROUP_ON_ROW, FXHandPhone::onCmdAddGroup),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_RENAME_GROUP, FXHandPhone::onCmdRenameGroup),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_DELETE_GROUP, FXHandPhone::onCmdDeleteGroup),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_DELETE_FRIEND, FXHandPhone::onCmdDeleteFriend),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_DELETE_MESSAGE, FXHandPhone::onCmdDeleteMessage),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_DELETE_ALL, FXHandPhone::onCmdDeleteMessage),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_NAME_FIELD, FXHandPhone::onCmdNameDone),
    TFX_MAPFUNC(SEL_KEYPRESS, FXHandPhone::ID_TALK, FXHandPhone::onKeyTalk),
    TFX_MAPFUNC(SEL_CHANGED, FXHandPhone::ID_OPENING, FXHandPhone::onOpeningDone),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_REFUSE_CALLS, FXHandPhone::onCmdRefuseCalls),
    TFX_MAPFUNC(SEL_COMMAND, FXHandPhone::ID_NOTIFY_FRIENDS, FXHandPhone::onCmdNotifyFriends),
};
TFX_IMPLEMENT(FXHandPhone, FXDialogBox, FXHandPhoneMap, TFX_COUNT(FXHandPhoneMap))

// The friend list's boxes are the phone's own message boxes.
class FXHandPhone::FriendBoxes : public chat::IHandPhoneFriendHost {
public:
    explicit FriendBoxes(FXHandPhone& phone) : m_phone(&phone) {}
    void ErrorBox(const std::string& text) override { m_phone->m_services.host->ErrorBox(text); }
    void MessageBox(const std::string& text) override
    {
        m_phone->okBox(text, m_phone->m_services.host->UiString(kBoxTitleString));
    }
    void HistoryLine(const std::string& text) override { m_phone->m_services.host->HistoryLine(text); }
    std::string UiString(int number) override { return m_phone->m_services.host->UiString(number); }
    void AskFriendship(const std::string& text, SSMACHINEID requester) override
    {
        FXTarvoMessageBox* box =
            m_phone->yesNoBox(UiString(kBoxTitleString), text, &FXHandPhone::OnFriendRequestAnswer);
        // A requester other than 0 marks this as a friendship box. OnFriendRequestAnswer() also
        // serves the box of call status 2, which stores no requester, and tells the two apart by
        // this slot.
        if (box) box->userData[0] = static_cast<std::uintptr_t>(static_cast<DWORD>(requester));
    }

private:
    FXHandPhone* m_phone;
};

FXHandPhone::FXHandPhone(FXApp* app, const chat::HandPhoneServices& services)
    : FXDialogBox(app, "", kDialogOptions, 0, 0, kWidth, kHeight), m_services(services)
{
    // The order matters: the friend list below is built on the tree widget and on m_friendBoxes,
    // and the messages must be loaded before the list of them is rebuilt.
    buildWidgets();
    buildPopups();
    m_friendBoxes = std::make_unique<FriendBoxes>(*this);
    m_friends = std::make_unique<chat::HandPhoneFriends>(*m_tree, *m_services.friends, *m_friendBoxes);
    m_messages = std::make_unique<chat::HandPhoneMessageList>(*m_services.messages, *m_services.host);
    m_messages->Load(m_services.host->MessageFolder());
    rebuildMessageList();
    refresh();
}

FXHandPhone::~FXHandPhone()
{
    // Saving needs the message list and the host service, so the host must still be alive when the
    // phone is destroyed.
    SaveMessageFile();
    // The pop-up menus are shells of their own that know the phone as their owner.
    for (FXPopup*& popup : m_popups) {
        delete popup;
        popup = nullptr;
    }
    // A box still open would answer a phone that is gone.
    for (FXTarvoMessageBox* box : OpenMessageBoxes())
        if (box->getTarget() == this) box->setTarget(nullptr);
}

bool FXHandPhone::SaveMessageFile() { return m_messages && m_messages->Save(m_services.host->MessageFolder()); }

std::string FXHandPhone::CallStatusText(DWORD status) const
{
    const auto it = kStatusStrings.find(status);
    // A status without an entry gives an empty text. The four in the map are the ones
    // OnCallStatus() asks for.
    return it == kStatusStrings.end() ? std::string() : m_services.host->UiString(it->second);
}

FXButtonEx* FXHandPhone::GetButton(FXuint id) const
{
    for (FXButtonEx* b : {m_closeButton, m_friendsButton, m_messagesButton, m_hangUpButton, m_optionsButton,
                          m_refuseButton, m_notifyButton})
        if (b && b->getSelector() == id) return b;
    return nullptr;
}

std::string FXHandPhone::GetTitleText() const { return m_title->getText(); }

// ---- modes --------------------------------------------------------------------------

void FXHandPhone::refresh()
{
    // Pages are indexed by mode, so the mode values and the order of m_pages have to match.
    for (int page = 0; page < kPageCount; ++page) {
        FXPacker* p = m_pages[static_cast<size_t>(page)];
        if (page == m_mode) p->show();
        else p->hide();
    }
    // The partner's name appears only in a live talk; leaving a message uses the same page under
    // the phone's general title.
    if (m_mode == kOptions) m_title->setText("Option");
    else if (m_mode == kTalk && !m_leaveMessage)
        m_title->setText(FormatUiTextOrValues(m_services.host->UiString(kTalkTitleString), {m_partnerDisplayName}));
    else m_title->setText(m_services.host->UiString(kPhoneTitleString));
    recalc();
    update();
}

// Changes the page and nothing else: unlike openPage(), it neither hangs up nor touches the
// buttons and the talk line.
void FXHandPhone::setMode(int mode)
{
    m_mode = mode;
    refresh();
}

void FXHandPhone::show()
{
    // The opening plays only when the phone was hidden. A phone already on screen keeps its mode
    // and is just put back at the saved position and raised.
    if (!shown()) {
        m_mode = kOpening;
        m_idle->stopAnimation();
        static const char* const kFrames[] = {"handphone31i1", "handphone31i2", "handphone31i3",
                                              "handphone31i4", "handphone31i5", "handphone31i6",
                                              "handphone31i7", "handphone31i8", "handphone31i9"};
        std::vector<FXIcon*> frames;
        for (const char* f : kFrames) frames.push_back(LoadWidgetPicture(f));
        // When these nine frames have run through, onOpeningDone() hangs up, which is what takes
        // the phone from the opening to the idle page.
        m_opening->setAnimation(std::move(frames), 200);
    }
    refresh();
    position(m_savedX, m_savedY, kWidth, kHeight);
    FXDialogBox::show();
    raise();
}

// Brings a hidden phone up for a talk without the opening. show() would replace the talk mode with
// kOpening, and the end of the opening would then clear the partners.
void FXHandPhone::showAgain()
{
    if (shown()) return;
    position(m_savedX, m_savedY, kWidth, kHeight);
    FXDialogBox::show();
}

void FXHandPhone::hide()
{
    // The phone passes itself as sender, so onClkHangUp() takes this as a plain hang-up and not as
    // the second click of a double click.
    handle(this, FXSEL(SEL_COMMAND, ID_HANG_UP), nullptr);
    m_savedX = getX();
    m_savedY = getY();
    FXDialogBox::hide();
}

long FXHandPhone::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

void FXHandPhone::openPage(int mode)
{
    // Asking for the page already shown must not reach the hang-up below.
    if (m_mode == mode) return;
    // Ends any talk first. Its result is the idle page, so the new mode has to be set afterwards.
    handle(this, FXSEL(SEL_COMMAND, ID_HANG_UP), nullptr);
    m_mode = mode;
    if (mode != kOptions) {
        // The hang-up may just have started the idle animation, and these pages do not use it. The
        // options page leaves it running.
        m_idle->stopAnimation();
        m_friendsButton->enable();
        m_messagesButton->enable();
        m_talk->hide();
        if (mode == kMessages) m_partnerDisplayName.clear();
    }
    refresh();
}

long FXHandPhone::onCmdFriends(FXObject*, FXSelector, void*)
{
    openPage(kFriends);
    return 1;
}

long FXHandPhone::onCmdMessages(FXObject*, FXSelector, void*)
{
    openPage(kMessages);
    return 1;
}

long FXHandPhone::onCmdOptions(FXObject*, FXSelector, void*)
{
    openPage(kOptions);
    return 1;
}

long FXHandPhone::onOpeningDone(FXObject* sender, FXSelector sel, void* ptr) { return onCmdHangUp(sender, sel, ptr); }

long FXHandPhone::onCmdHangUp(FXObject*, FXSelector, void*)
{
    // Repeated hang-ups stop here, so an idle phone neither restarts its animation nor calls the
    // service again.
    if (m_mode == kIdle) return 1;
    m_opening->stopAnimation();
    std::vector<FXIcon*> frames;
    for (const char* f : {"handphone31m1", "handphone31m2", "handphone31m3"}) frames.push_back(LoadWidgetPicture(f));
    m_idle->setAnimation(std::move(frames), 600);
    // Worked out before the mode and the flag are reset below. Partners are told only when a live
    // talk is open; a message being left, or a call still unanswered, ends on this side alone.
    const bool liveTalk = !m_leaveMessage && m_mode == kTalk;
    for (const std::string& partner : m_partners)
        if (liveTalk && !m_services.talk->HangUp(partner)) m_services.host->ErrorBox("Error: HP_HangUpHandPhone");
    m_partners.clear();
    m_mode = kIdle;
    m_friendsButton->enable();
    m_messagesButton->enable();
    m_talk->hide();
    // Cleared before refresh(), which reads it to choose the title.
    m_leaveMessage = false;
    refresh();
    return 1;
}

long FXHandPhone::onClkHangUp(FXObject* sender, FXSelector sel, void* ptr)
{
    // Only the button's own command is a click; the phone's hiding hangs up through the
    // same message.
    const bool secondClick = sender != this && fxSecondClick(getApp());
    return secondClick ? onDblClickHangUp(sender, sel, ptr) : onCmdHangUp(sender, sel, ptr);
}

long FXHandPhone::onDblClickHangUp(FXObject*, FXSelector, void*)
{
    // A double click during a talk arrives as two commands: the first hangs up and leaves the
    // phone idle, and the second finds it idle and closes it. If it is not idle, the second one
    // hangs up as well.
    handle(this, FXSEL(SEL_COMMAND, m_mode == kIdle ? ID_CLOSE : ID_HANG_UP), nullptr);
    return 1;
}

// Opens the talk page with an empty conversation. Callers set m_partnerDisplayName beforehand if
// the title is to show it, since refresh() reads the name here. The friends and messages buttons
// stay disabled until a hang-up or a page change enables them.
void FXHandPhone::openTalk(bool leaveMessage)
{
    m_conversation->clearItems();
    m_idle->stopAnimation();
    m_leaveMessage = leaveMessage;
    m_mode = kTalk;
    m_friendsButton->disable();
    m_messagesButton->disable();
    m_talk->setText("");
    m_talk->show();
    refresh();
}

// ---- calls --------------------------------------------------------------------------

long FXHandPhone::onDblClickFriend(FXObject*, FXSelector, void*)
{
    FXTreeItem* row = m_tree->getCurrentItem();
    // Group rows give no account, so a double click on a group places no call.
    const std::string* account = FXFriendTreeList::AccountOf(row);
    if (!row || !row->getParent() || !account) return 1;
    m_partners.clear();
    // Recorded before the call goes out: while m_partners holds someone, OnIncomingCall() turns
    // other callers away.
    m_partners.insert(*account);
    if (!m_services.talk->MakeCall(*account)) m_services.host->ErrorBox("Error: HP_MakeHandPhoneCall");
    else m_services.host->PlaySound(kDialSound);
    return 1;
}

void FXHandPhone::OnCallStatus(const std::string&, DWORD status)
{
    chat::IHandPhoneHost& host = *m_services.host;
    switch (status) {
    case 2:
        // No requester is stored in this box, so a first-button answer leads to openTalk(true),
        // which lets the user leave a message.
        yesNoBox(host.UiString(kBoxTitleString), CallStatusText(status), &FXHandPhone::OnFriendRequestAnswer);
        break;
    case 6:
    case 33: okBox(CallStatusText(status), host.UiString(kBoxTitleString)); break;
    case 4: {
        m_conversation->clearItems();
        if (m_partners.empty()) m_leaveMessage = true;
        m_idle->stopAnimation();
        m_friendsButton->disable();
        m_messagesButton->disable();
        m_talk->setText("");
        m_talk->show();
        refresh();
        okBox(CallStatusText(status), host.UiString(kBoxTitleString));
        break;
    }
    case 31:
    case 32: {
        const std::string text = host.UiString(status == 31 ? 1004 : 1003);
        // These two texts serve as the box's title too.
        okBox(text, text);
        break;
    }
    // A status with no case of its own ends the call.
    default: handle(this, FXSEL(SEL_COMMAND, ID_HANG_UP), nullptr); break;
    }
}

int FXHandPhone::OnFriendRequestAnswer(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    // The destructor sets the target of open boxes to null, so an answer that comes after the
    // phone is gone stops here.
    auto* self = dynamic_cast<FXHandPhone*>(target);
    if (!self || !box) return 0;
    if (box->userData[0] != 0) {
        const auto requester = static_cast<SSMACHINEID>(static_cast<DWORD>(box->userData[0]));
        self->m_friends->AnswerFriendRequest(requester, answer == FXTarvoMessageBox::ANSWER_FIRST);
    } else if (answer == FXTarvoMessageBox::ANSWER_FIRST) {
        // The callee cannot take the call: leave a message for them instead.
        self->openTalk(true);
    }
    // Wiped so that a later answer from the same box cannot be mistaken for this request.
    box->userData[0] = box->userData[1] = 0;
    return 0;
}

void FXHandPhone::OnIncomingCall(const std::string& callerName, const std::string& callerDisplayName)
{
    const std::string text = callerDisplayName + m_services.host->UiString(kIncomingString);
    // Someone already on the line, or the refuse option, declines the caller at once, without
    // asking the user.
    if (!m_partners.empty() || m_refuseCalls) {
        if (!m_services.talk->ReceiveCall(callerName, false))
            m_services.host->ErrorBox("Error: HP_ReceiveHandPhoneCall");
        return;
    }
    // The answer comes later, so the caller's name travels in the box. The display name waits in
    // m_partnerDisplayName, where openTalk() finds it for the title.
    if (FXTarvoMessageBox* box = yesNoBox("", text, &FXHandPhone::OnIncomingCallAnswer)) box->userText = callerName;
    m_partnerDisplayName = callerDisplayName;
}

int FXHandPhone::OnIncomingCallAnswer(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    auto* self = dynamic_cast<FXHandPhone*>(target);
    if (!self || !box) return 0;
    const std::string caller = box->userText;
    box->userText.clear();
    const bool yes = answer == FXTarvoMessageBox::ANSWER_FIRST;
    // The service hears the answer before anything opens. If the call fails, no talk page appears
    // and the caller is not added to the partners.
    if (!self->m_services.talk->ReceiveCall(caller, yes)) {
        self->m_services.host->ErrorBox("Error: HP_ReceiveHandPhoneCall");
        return 0;
    }
    if (!yes) return 0;
    self->m_partners.insert(caller);
    self->openTalk(false);
    self->showAgain();
    // The focus is set after the talk line has been enabled for use by openTalk() and the window
    // is back on screen.
    self->m_talk->setFocus();
    self->m_services.host->PlaySound(kAnswerSound);
    return 0;
}

void FXHandPhone::OnCallAnswered(const std::string& name, const std::string& displayName, bool accepted)
{
    if (!accepted) {
        m_partners.erase(name);
        // A refusal shows the same text as call status 4.
        okBox(CallStatusText(4), m_services.host->UiString(kBoxTitleString));
        return;
    }
    m_partnerDisplayName = displayName;
    openTalk(false);
    showAgain();
    m_talk->setFocus();
    // Normally the name is there from dialling; it is added only when nobody is recorded, so that
    // lines to and from this partner find their match.
    if (m_partners.empty()) m_partners.insert(name);
}

void FXHandPhone::OnHangUp(const std::string&)
{
    // Goes through the ordinary hang-up, so an open live talk also calls HangUp() for its partners
    // before the notice appears.
    handle(this, FXSEL(SEL_COMMAND, ID_HANG_UP), nullptr);
    okBox(m_services.host->UiString(kHungUpString), m_services.host->UiString(kBoxTitleString));
}

void FXHandPhone::OnPhoneMessage(const std::string& senderName, const std::string& senderDisplayName,
                                 const std::string& text)
{
    // Lines from anyone outside the current call are dropped.
    if (m_partners.count(senderName) == 0) return;
    appendTalkLine(senderDisplayName, text);
}

void FXHandPhone::appendTalkLine(const std::string& speaker, const std::string& text)
{
    // Speaker and text are separate rows, which gives each its own colour. The list is
    // recalculated before it scrolls, so that the new rows count towards its end.
    m_conversation->appendItem(new SorvikListMemoItem(speaker, kSpeakerColour));
    m_conversation->appendItem(new SorvikListMemoItem(text, kTalkColour));
    m_conversation->recalc();
    m_conversation->scrollToEnd();
    position(getX(), getY(), getWidth(), getHeight());
}

long FXHandPhone::onKeyTalk(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // Returning 0 leaves other keys unhandled here; only the two Enter keys send a line.
    if (!ev || (ev->code != KEY::Return && ev->code != KEY::KP_Enter)) return 0;
    if (m_mode != kTalk) {
        m_talk->setText("");
        return 1;
    }
    const std::string text = chat::CutOnCharacter(m_talk->getText(), chat::kTalkLineBytes);
    // Emptied before the checks below, so a line refused for a swear word is gone from the field
    // as well.
    m_talk->setText("");
    chat::IHandPhoneHost& host = *m_services.host;
    if (host.HasSwearWord(text)) return 1;
    // Only the first partner receives the line, even if more are recorded.
    const std::string receiver = m_partners.empty() ? std::string() : *m_partners.begin();
    if (m_leaveMessage) {
        if (!m_services.talk->LeaveMessage(receiver, text)) {
            host.ErrorBox("Error: HP_LeaveMessage");
            return 1;
        }
        // m_leaveMessage is still set at this point, so the hang-up tells no partner. It ends on
        // the idle page with the animation running, and the lines below undo both to finish on the
        // friends page.
        handle(this, FXSEL(SEL_COMMAND, ID_HANG_UP), nullptr);
        m_idle->stopAnimation();
        m_mode = kFriends;
        m_friendsButton->enable();
        m_messagesButton->enable();
        m_talk->hide();
        refresh();
        okBox(host.UiString(kMessageLeftString), host.UiString(kBoxTitleString));
        return 1;
    }
    // The user's own line is shown before it is sent and stays in the conversation if sending
    // fails.
    appendTalkLine(host.OwnNickname(), text);
    if (!m_services.talk->SendLine(receiver, text)) host.ErrorBox("Error: HP_SendMessageOnPhone");
    return 1;
}

// ---- options ------------------------------------------------------------------------

long FXHandPhone::onCmdRefuseCalls(FXObject*, FXSelector, void*)
{
    // OnIncomingCall() reads this flag; the button's label shows the state after the change.
    m_refuseCalls = !m_refuseCalls;
    m_refuseButton->setText(m_services.host->UiString(m_refuseCalls ? kRefuseOnString : kRefuseOffString));
    return 1;
}

long FXHandPhone::onCmdNotifyFriends(FXObject*, FXSelector, void*)
{
    m_notifyFriends = !m_notifyFriends;
    m_notifyButton->setText(m_services.host->UiString(m_notifyFriends ? kNotifyOnString : kNotifyOffString));
    return 1;
}

// ---- boxes --------------------------------------------------------------------------

FXTarvoMessageBox* FXHandPhone::okBox(const std::string& text, const std::string& title)
{
    return ShowMessageBox(this, title, text, nullptr, MBOX_OK, 0, 0, 1, 0, 1, nullptr, 0);
}

// unused
FXTarvoMessageBox* FXHandPhone::yesNoBox(const std::string& title, const std::string& text,
                                         int (*answer)(FXObject*, int, FXTarvoMessageBox*))
{
    return ShowMessageBox(this, title, text, answer, MBOX_NEW_YES_NO, 0, 0, 1, 0, 1, nullptr, 0);
}
