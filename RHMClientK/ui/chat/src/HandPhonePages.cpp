// The hand phone's controls, its pop-up menus, and the friends and messages pages.
#include "chat/FXHandPhone.h"

#include <climits>

#include "chat/FXMemoList.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "widgets/DialogKit.h"
#include "widgets/WidgetPictures.h"

namespace {

constexpr FXColor kGreenBase = 0xFF6B926B, kGreenBack = 0xFFA2D5A7, kGreenHilite = 0xFFBDEAC0,
                  kGreenShadow = 0xFF2C5D2C;
constexpr FXColor kBarColour = 0xFFBAEAC0, kBarShadow = 0xFF6B926B, kBarBorder = 0xFFA3D3A3;
constexpr FXColor kSelectionColour = 0xFF0A220A, kMessageSelText = 0xFF23452D;
constexpr FXColor kOptionBack = 0xFFCDFCDB, kOptionText = 0xFF193021, kOptionHover = 0xFF558B68;
// The inner area leaves 3 above and 3 below in a page: 3 + 139 + 3 = 145. Controls placed at x 12
// end at 12 + 159 = 171.
constexpr FXint kPageY = 42, kPageHeight = 145, kInnerWidth = 159, kInnerHeight = 139;
// Numbers of UI strings, looked up through the host's UiString.
constexpr int kGetTipClose = 261, kTipFriends = 262, kTipMessages = 263, kTipOptions = 264;
constexpr int kPagesRefuseOffString = 1063, kPagesNotifyOffString = 1061;

void StyleBar(FXScrollArea* area)
{
    // An area without a vertical bar is left as it is.
    if (FXScrollBar* bar = area->verticalScrollBar()) {
        bar->setColors(kBarColour, kBarShadow);
        bar->setBackColor(kBarBorder);
    }
}

// Adds one fixed-size row to a pop-up. Choosing it sends the given id to target, which is how the
// menu rows reach the onCmd handlers.
void AddPopupOption(FXPopup* popup, const std::string& text, FXObject* target, FXuint id)
{
    auto* row = new FXOption(popup, text, nullptr, target, id, JUSTIFY_LEFT | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT);
    row->setWidth(72);
    row->setHeight(18);
    row->setBackColor(kOptionBack);
    row->setTextColor(kOptionText);
    row->setBorderColor(kOptionHover);
}

} // namespace

// Builds all controls once, at fixed places. Going down, the strips join without gaps: title row 0
// to 19, caption to 42, pages to 187, then edges at 215, 237, 238, 260 and 309. Moving one strip
// means moving those below it. Across, the pieces of a row add up as well, for example 30 + 133 +
// 20 = 183 in the title row and 12 + 3 * 53 + 12 = 183 in the button row.
void FXHandPhone::buildWidgets()
{
    chat::IHandPhoneHost& host = *m_services.host;
    // Every control of the phone takes its green scheme; the application's defaults
    // come back afterwards so that windows built later keep theirs.
    FXApp* app = getApp();
    const FXColor saved[] = {app->getColor(COLOR_BASE), app->getColor(COLOR_BACK), app->getColor(COLOR_HILITE),
                             app->getColor(COLOR_SHADOW)};
    app->setColor(COLOR_BASE, kGreenBase);
    app->setColor(COLOR_BACK, kGreenBack);
    app->setColor(COLOR_HILITE, kGreenHilite);
    app->setColor(COLOR_SHADOW, kGreenShadow);

    // The title row.
    m_logo = new FXAnimationButton(this, "", LoadWidgetPicture("handphone11"), this, ID_LOGO,
                                   TEXT_OVER_ICON | LAYOUT_EXPLICIT, 0, 0, 30, 19);
    m_logo->setAnimation({LoadWidgetPicture("handphone11"), LoadWidgetPicture("handphone11_")}, 600);
    new FXButtonEx(this, "", LoadWidgetPicture("handphone12"), this, ID_TITLE, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 30, 0,
                   133, 19);
    m_closeButton = kWidgetSkin.Button(this, this, ID_CLOSE, "handphone13", 163, 0, 20, 19, kSmallButtonSounds);
    m_closeButton->setTipText(host.UiString(kGetTipClose));
    kWidgetSkin.Picture(this, "handphone21", 0, 19, 17, 23);
    m_title = new FXLabel(this, host.UiString(966), LoadWidgetPicture("handphone22"), TEXT_OVER_ICON | LAYOUT_EXPLICIT,
                          17, 19, 149, 23, 0, 0, 0, 0);
    m_title->setBackColor(0);
    kWidgetSkin.Picture(this, "handphone23", 166, 19, 17, 23);

    // The pages.
    for (int page = 0; page < kPageCount; ++page) {
        // The pages share one rectangle and lie on top of each other, so they are meant to be
        // shown one at a time. They must exist before the controls below, which take them as
        // parents.
        auto* p = new FXPacker(this, LAYOUT_EXPLICIT, 0, kPageY, kWidth, kPageHeight, 0, 0, 0, 0, 0, 0);
        p->setBackColor(0);
        // Relies on the order of the page numbers: pages before kFriends get no background picture
        // here, and the idle page is covered by its own animation of the full page size.
        if (page >= kFriends) kWidgetSkin.Picture(p, "handphone31", 0, 0, kWidth, kPageHeight);
        m_pages[static_cast<size_t>(page)] = p;
    }
    m_idle = new FXAnimationButton(m_pages[kIdle], "", LoadWidgetPicture("handphone31m1"), this, ID_IDLE,
                                   TEXT_OVER_ICON | LAYOUT_EXPLICIT, 0, 0, kWidth, kPageHeight);
    m_opening = NewHandPhoneOpening(m_pages[kOpening], this, ID_OPENING, kWidth, kPageHeight);
    m_tree = new FXFriendTreeList(m_pages[kFriends], this, ID_FRIEND_TREE, FXFriendTreeList::kOptions | LAYOUT_EXPLICIT,
                                  9, 3, FXFriendTreeList::kWidth, FXFriendTreeList::kHeight);
    m_nameField =
        new FXTextField(m_pages[kFriends], 16, this, ID_NAME_FIELD, TEXTFIELD_NORMAL | LAYOUT_EXPLICIT, 30, 0, 126, 15);
    // Shares the friends page with the tree and stays hidden until showNameField places it for
    // adding or renaming a group.
    m_nameField->hide();
    m_messageList = new FXList(m_pages[kMessages], this, ID_MESSAGE_LIST, LIST_BROWSESELECT | LAYOUT_EXPLICIT, 12, 3,
                               kInnerWidth, kInnerHeight);
    m_messageView = new FXText(m_pages[kReading], nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_EXPLICIT, 12, 3,
                               kInnerWidth, kInnerHeight);
    m_messageView->disable();
    m_refuseButton = new FXButtonEx(m_pages[kOptions], host.UiString(kPagesRefuseOffString), nullptr, this,
                                    ID_REFUSE_CALLS, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 0, 0, kWidth, 20);
    m_notifyButton = new FXButtonEx(m_pages[kOptions], host.UiString(kPagesNotifyOffString), nullptr, this,
                                    ID_NOTIFY_FRIENDS, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 0, 20, kWidth, 20);
    for (FXButtonEx* b : {m_refuseButton, m_notifyButton}) {
        b->setTextColor(0xFF000000);
        b->setBackColor(0);
    }
    m_conversation = new FXMemoList(m_pages[kTalk], 0, nullptr, 0, MEMOLIST_WRAP | LAYOUT_EXPLICIT, 12, 3, kInnerWidth,
                                    kInnerHeight, true, MEMOLIST_SHOW_LAST);

    // The bottom rows.
    kWidgetSkin.Picture(this, "handphone41", 0, 187, kWidth, 28);
    kWidgetSkin.Picture(this, "handphone51", 0, 215, 12, 22);
    m_friendsButton = kWidgetSkin.Button(this, this, ID_FRIENDS, "handphone52", 12, 215, 53, 22, kSmallButtonSounds);
    m_friendsButton->setTipText(host.UiString(kTipFriends));
    m_messagesButton = kWidgetSkin.Button(this, this, ID_MESSAGES, "handphone53", 65, 215, 53, 22, kSmallButtonSounds);
    m_messagesButton->setTipText(host.UiString(kTipMessages));
    m_hangUpButton = kWidgetSkin.Button(this, this, ID_HANG_UP, "handphone54", 118, 215, 53, 22, kSmallButtonSounds);
    m_hangUpButton->setTipText(host.UiString(kGetTipClose));
    kWidgetSkin.Picture(this, "handphone55", 171, 215, 12, 22);
    kWidgetSkin.Picture(this, "handphone61", 0, 237, kWidth, 1);
    kWidgetSkin.Picture(this, "handphone71", 0, 238, 60, 22);
    m_optionsButton = kWidgetSkin.Button(this, this, ID_OPTIONS, "handphone72", 60, 238, 63, 22, kSmallButtonSounds);
    m_optionsButton->setTipText(host.UiString(kTipOptions));
    kWidgetSkin.Picture(this, "handphone73", 123, 238, 60, 22);
    auto* talkRow = new FXPacker(this, LAYOUT_EXPLICIT, 0, 260, kWidth, 49, 0, 0, 0, 0, 0, 0);
    talkRow->setBackColor(0);
    kWidgetSkin.Picture(talkRow, "handphone81", 0, 0, kWidth, 49);
    m_talk = new FXText(talkRow, this, ID_TALK, LAYOUT_EXPLICIT, 17, 12, 149, 27);
    // Hidden at the start, and hidden again when a message is opened for reading.
    m_talk->hide();

    // Loaded once and shared by the unread rows of the message list.
    m_unreadMark = LoadWidgetPicture("bodylanguagebox_arrow");

    // The lists' own colours.
    StyleBar(m_tree);
    StyleBar(m_messageList);
    StyleBar(m_conversation);
    m_tree->setSelectionColours(kSelectionColour, kSelectionColour);
    m_messageList->setSelBackColor(kSelectionColour);
    m_messageList->setSelTextColor(kMessageSelText);

    // The indexes follow the order in which saved was filled: base, back, hilite, shadow. A return
    // added above this point would leave the green scheme set for the whole application.
    app->setColor(COLOR_BASE, saved[0]);
    app->setColor(COLOR_BACK, saved[1]);
    app->setColor(COLOR_HILITE, saved[2]);
    app->setColor(COLOR_SHADOW, saved[3]);
}

// Fills five menus from one table. Menu 0 is for the friends page with no row selected, 1 for a
// group, 2 for a friend, 3 for the messages page with no row selected and 4 for a message. The
// right-click handlers pick menus by these numbers, so they must be changed together.
void FXHandPhone::buildPopups()
{
    chat::IHandPhoneHost& host = *m_services.host;
    const struct {
        int popup, text;
        FXuint id;
    } kRows[] = {{0, 972, ID_ADD_GROUP},    {1, 972, ID_ADD_GROUP_ON_ROW}, {1, 973, ID_RENAME_GROUP},
                 {1, 974, ID_DELETE_GROUP}, {2, 975, ID_DELETE_FRIEND},    {3, 976, ID_DELETE_ALL},
                 {4, 977, ID_DELETE_ALL},   {4, 978, ID_DELETE_MESSAGE}};
    // All menus are made before the table is walked, since an option needs its pop-up as parent.
    for (auto& p : m_popups) p = new FXPopup(this, 0);
    for (const auto& r : kRows)
        AddPopupOption(m_popups[static_cast<size_t>(r.popup)], host.UiString(r.text), this, r.id);
}

void FXHandPhone::popupAtPointer(int n)
{
    FXPopup* popup = m_popups[static_cast<size_t>(n)];
    // A menu is created at its first use, as it must exist on the screen side before it can be
    // popped up.
    if (!popup->isCreated()) popup->create();
    popup->popup(nullptr, getApp()->getPointerX(), getApp()->getPointerY());
}

// ---- friends ------------------------------------------------------------------------

void FXHandPhone::LoadHandPhoneData() { m_friends->Load(); }

void FXHandPhone::OnFriendRequest(SSMACHINEID requester, const std::string& name)
{
    m_friends->OnFriendRequest(requester, name);
}

// The notice brings a nickname, but friend rows are kept by account, so the host looks the account
// up. A refusal adds no row and goes on with an empty account.
void FXHandPhone::OnFriendResponse(const std::string& nickname, bool accepted)
{
    const std::string account = accepted ? m_services.host->AccountOfNickname(nickname) : std::string();
    m_friends->OnFriendResponse(account, nickname, accepted);
}

// Two switches meet here: announce comes with the notice, m_notifyFriends is the phone's own
// option.
void FXHandPhone::OnFriendOnline(const std::string& accountName, bool announce)
{
    m_friends->OnFriendOnline(accountName, announce, m_notifyFriends);
}

void FXHandPhone::OnFriendOffline(const std::string& accountName) { m_friends->OnFriendOffline(accountName); }

void FXHandPhone::RequestFriend()
{
    std::string nickname;
    SSMACHINEID owner = SSMACHINEID::None;
    if (!m_services.host->ShownAvatar(nickname, owner)) return;
    m_friends->RequestFriend(nickname, owner);
}

// Also false when no avatar is shown, so false does not prove that the person is already a friend.
bool FXHandPhone::IsNotFriend()
{
    std::string nickname;
    SSMACHINEID owner = SSMACHINEID::None;
    if (!m_services.host->ShownAvatar(nickname, owner)) return false;
    return m_friends->IsNotFriend(nickname);
}

long FXHandPhone::onRightReleaseFriends(FXObject*, FXSelector, void*)
{
    const FXTreeItem* row = m_tree->getCurrentItem();
    // No current row gives menu 0, a row with a parent is a friend and gives 2, and a top row is a
    // group and gives 1.
    popupAtPointer(!row ? 0 : row->getParent() ? 2 : 1);
    return 1;
}

// y is in the coordinates of the friends page. The field is raised because it lies over the tree,
// its sibling on that page, and takes the focus so that typing can start at once.
void FXHandPhone::showNameField(FXint y)
{
    const FXint rowHeight = m_tree->friendRowHeight();
    m_nameField->position(30, y, 126, rowHeight);
    m_nameField->show();
    m_nameField->raise();
    m_nameField->setFocus();
    position(getX(), getY(), getWidth(), getHeight());
}

long FXHandPhone::onCmdAddGroup(FXObject*, FXSelector, void*)
{
    // A null m_namedRow tells onCmdNameDone to add a group rather than rename one.
    m_namedRow = nullptr;
    m_tree->layout();
    // Asks for a position far beyond the end so that the tree scrolls to its last row, where the
    // new group will appear. Half of INT_MAX leaves room for sums with this value. The layout
    // before it brings the content height up to date.
    m_tree->setPosition(0, -INT_MAX / 2);
    m_tree->layout();
    m_nameField->setText("");
    const FXint rowHeight = m_tree->friendRowHeight();
    // The scroll position is zero or negative, so adding it turns a content height into a place on
    // the page. With the tree at 3, a content of 60 and no scrolling, the field goes to 3 + 60 + 0
    // + 4 = 67. For a long list the cap applies: with rows 15 high, that is 140 - 15 = 125.
    const FXint below = m_tree->getY() + m_tree->getContentHeight() + m_tree->getYPosition() + 4;
    showNameField(std::min(below, 140 - rowHeight));
    return 1;
}

long FXHandPhone::onCmdRenameGroup(FXObject*, FXSelector, void*)
{
    FXTreeItem* row = m_tree->getCurrentItem();
    // Friends and the default group cannot be renamed; the command is then taken as handled and no
    // field opens.
    if (!row || row->getParent() || m_friends->IsDefaultGroup(row)) return 1;
    m_namedRow = row;
    m_nameField->setText(row->getText());
    // Puts the field over the row itself. A row at 30 in a tree scrolled by -15 gives 3 + 30 - 15
    // + 4 = 22.
    showNameField(m_tree->getY() + row->getY() + m_tree->getYPosition() + 4);
    return 1;
}

// Ends both adding and renaming. The text is copied and the field emptied before it is hidden, so
// if hiding it sent this command again, the second run would find an empty name and stop. An empty
// name therefore works as a cancel.
long FXHandPhone::onCmdNameDone(FXObject*, FXSelector, void*)
{
    const std::string text = m_nameField->getText();
    m_nameField->setText("");
    m_nameField->hide();
    if (text.empty()) return 1;
    if (m_namedRow) m_friends->RenameGroup(m_namedRow, text);
    else m_friends->AddGroup(text);
    m_namedRow = nullptr;
    return 1;
}

long FXHandPhone::onCmdDeleteGroup(FXObject*, FXSelector, void*)
{
    FXTreeItem* row = m_tree->getCurrentItem();
    // The row may be about to be removed, and a pointer kept for renaming would then dangle.
    if (m_namedRow == row) m_namedRow = nullptr;
    m_friends->DeleteGroup(row);
    return 1;
}

long FXHandPhone::onCmdDeleteFriend(FXObject*, FXSelector, void*)
{
    FXTreeItem* row = m_tree->getCurrentItem();
    // Group rows are filtered out here, so this command works on friends alone.
    if (row && row->getParent()) m_friends->DeleteFriend(row);
    return 1;
}

// ---- messages -----------------------------------------------------------------------

void FXHandPhone::rebuildMessageList()
{
    // The rows are renewed first and then added in the same order, so a list index is also the row
    // number that Open and Delete expect.
    m_messages->Rebuild();
    m_messageList->clearItems();
    for (const chat::MessageRow& row : m_messages->ShownRows())
        m_messageList->appendItem(row.text, row.unread ? m_unreadMark : nullptr,
                                  reinterpret_cast<void*>(static_cast<std::intptr_t>(row.id)));
}

void FXHandPhone::OnLeftMessage(const CPhoneMessage& message) { m_messages->OnLeftMessage(message); }

// Opens the selected message on the reading page. With no selection, or a row that Open rejects, 0
// is returned and the page stays as it was.
long FXHandPhone::onDblClickMessage(FXObject*, FXSelector, void*)
{
    const FXint row = m_messageList->getCurrentItem();
    std::string text;
    if (row < 0 || !m_messages->Open(row, text)) return 0;
    m_messageView->setText(text);
    m_mode = kReading;
    m_friendsButton->enable();
    m_messagesButton->enable();
    m_talk->hide();
    refresh();
    // Opening may have cleared the unread mark, so the list is filled anew even though the reading
    // page is now the current one.
    rebuildMessageList();
    return 1;
}

long FXHandPhone::onRightReleaseMessages(FXObject*, FXSelector, void*)
{
    // Menu 4 offers deleting one message or all of them, menu 3 just all.
    popupAtPointer(m_messageList->getCurrentItem() >= 0 ? 4 : 3);
    return 1;
}

long FXHandPhone::onCmdDeleteMessage(FXObject*, FXSelector sel, void*)
{
    // One handler serves both commands, and the id inside the selector tells them apart.
    const bool all = FXSELID(sel) == ID_DELETE_ALL;
    const FXint row = all ? -1 : m_messageList->getCurrentItem();
    // This check matters: without a selection the list reports a negative row, and -1 would mean
    // all messages to Delete.
    if (!all && row < 0) return 0;
    // False means the row did not exist. After a failed server call Delete returns true, so the
    // list is rebuilt with the message still in it.
    if (!m_messages->Delete(row)) return 1;
    rebuildMessageList();
    return 1;
}
