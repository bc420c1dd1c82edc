// The main window's notices, its two notice boxes, the knock exchange at the door of
// the user's room, and the game's own services it uses.
#include "platform/Trace.h"
#include <algorithm>
#include <cstdint>

#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "app/WebPages.h"
#include "chat/FXOfficialBBDialog.h"
#include "objects/ObjectKinds.h"
#include "platform/ByteText.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Seam.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"

// The web panel starts from an argument vector, never a shell line; the user's name
// follows the page's text.
void OpenMainWindowWebPanel(int page, const std::string& text)
{
    CStringList texts;
    texts.AddTail(CString(text.c_str()));
    texts.AddTail(CString(g_logonRecord.userId));
    LaunchWebPanel(nullptr, page, texts, 0);
}

namespace {

constexpr FXColor kNoticeColours[4] = {0xFF010101, 0xFF0000A1, 0xFF084510, 0xFF700000};
constexpr int kKnockSound = 61;
constexpr FXuint kKnockBoxMs = 60000;
constexpr FXuint kRefusedBoxMs = 2000;
constexpr FXuint kWaitBoxMs = 180000;
// The room code an accepted visitor enters with.
constexpr const char* kKnockRoomCode = "100";
constexpr int kTipSound = 19;
constexpr float kGridCell = 10.0f;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

IMainWindowGame* g_game = nullptr;

} // namespace

IMainWindowGame& MainWindowGame()
{
    return platform::InstalledSeam(g_game, "the main window's game services (SetMainWindowGame)");
}
void SetMainWindowGame(IMainWindowGame* game) { g_game = game; }

long FXTarvoMainWindow::onPaint(FXObject*, FXSelector, void*)
{
    if (m_firstPaint) {
        m_firstPaint = false;
        // Beginners are greeted with the tips, centred in the game window.
        FXWindow* tips = DialogAt(dialogplace::kBeginnerTip);
        if (g_logonRecord.userLevel < 2 && tips) {
            PlaySoundScaled(kTipSound, 1.0f, false, false);
            tips->position((getWidth() - tips->getWidth()) / 2, (getHeight() - tips->getHeight()) / 2, tips->getWidth(),
                           tips->getHeight());
            tips->show();
        }
    }
    paintScene();
    // The window itself is see-through over the 3D view.
    return 1;
}

// What the main window draws into the view: the selected item's box, the preview of
// an item dragged over the world, the name tags of what the pointer is over, and the
// debug display's lines.
void FXTarvoMainWindow::paintScene()
{
    IViewScene& scene = ViewScene();
    const bool debug = GetGameContext()->debugLevel != 0;
    if (m_selected && scene.IsKind(m_selected.get(), CLASS_ITEM) && !scene.BackgroundPending() &&
        !scene.IsKind(m_selected.get(), CLASS_WALL) && !scene.IsKind(m_selected.get(), CLASS_PORTAL) &&
        scene.RoomMaster() && scene.WorldBox(m_selected.get(), m_selectionBox)) {
        scene.DrawGridBox(m_selectionBox, kGridCell, kWhite);
        scene.DrawOverlay(m_selected.get());
    }
    if (m_dragPreview && m_dragged && scene.IsKind(m_dragged.get(), CLASS_ITEM)) {
        // The debug display shows the box the drop would test against the world.
        if (debug) {
            const DragBox& d = GetDragBox();
            scene.DrawGridBox(OrientedBox{d.origin, d.edges[0], d.edges[1], d.edges[2]}, kGridCell, kWhite);
        }
        if (m_app && m_app->getCursorWindow() == this && scene.HasGraphic(m_dragged.get())) {
            const IViewScene::Hit hit = scene.Pick(m_app->getPointerX(), m_app->getPointerY(), 0);
            scene.DrawPreviewAt(m_dragged.get(), hit.point);
            for (int i = 0; i < 3; ++i) m_dragHitPoint[i] = hit.point[i];
        }
    }
    if (m_hovered) {
        if (debug) scene.DrawText(10, 100, "Mouse Over:" + scene.NameOf(m_hovered.get()));
        if (scene.IsKind(m_hovered.get(), CLASS_PLAYER) || scene.IsKind(m_hovered.get(), CLASS_NPCHARACTER) ||
            scene.IsKind(m_hovered.get(), CLASS_PORTAL))
            scene.DrawOverlay(m_hovered.get());
    }
    IViewScene::FishLines fish;
    if (debug && scene.FishState(fish)) {
        scene.DrawText(30, 430, FormatUiStringOrValues(314, {fish.a[0], fish.a[1], fish.a[2]}));
        scene.DrawText(30, 460, FormatUiStringOrValues(315, {fish.b[0], fish.b[1]}));
        scene.DrawText(30, 490, FormatUiStringOrValues(1010, {fish.fishName, fish.c, fish.d, fish.boxNumber}));
    }
}

void FXTarvoMainWindow::ShowNotice(int kind, const std::string& text)
{
    if (kind >= 0 && kind <= 3) {
        moveBar(0);
        m_noticeButton->setIcon(m_noticeIcons[static_cast<std::size_t>(kind)]);
        m_noticeText->setText(text);
        m_noticeText->setTextColor(kNoticeColours[kind]);
        if (m_noticeTimer && m_app) m_app->removeTimeout(m_noticeTimer);
        m_noticeTimer = m_app ? m_app->addTimeout(kNoticeMs, this, ID_NOTICE_TIMER) : nullptr;
    } else if (kind == 4 && IsBarFixed()) {
        m_noticeButton->setIcon(m_noticeIcons[0]);
        m_noticeText->setText(GetUiString(663));
        m_noticeText->setTextColor(kNoticeColours[0]);
        if (m_noticeTimer && m_app) m_app->removeTimeout(m_noticeTimer);
        m_noticeTimer = nullptr;
    }
}

// The first unread article of the board's list, with the new-article icon; else text 663.
void FXTarvoMainWindow::UpdateBoardNotice()
{
    m_noticeTimer = nullptr;
    const FXOfficialBBDialog* board = GetBoard();
    if (const FXTableItem* unread = board ? board->FindUnreadItem() : nullptr) {
        m_noticeButton->setIcon(m_noticeIcons[3]);
        m_noticeText->setText(unread->getText(0));
    } else {
        m_noticeButton->setIcon(m_noticeIcons[0]);
        m_noticeText->setText(GetUiString(663));
    }
    m_noticeText->setTextColor(kNoticeColours[0]);
}

long FXTarvoMainWindow::onNoticeTimer(FXObject*, FXSelector, void*)
{
    UpdateBoardNotice();
    return 1;
}

void FXTarvoMainWindow::ShowConnectionErrorBox(const std::string& text)
{
    if (!m_fatalBox || m_fatalBox->shown()) return;
    m_fatalBox->SetText(text);
    if (!m_fatalBox->isCreated()) m_fatalBox->create();
    m_fatalBox->show();
    if (m_app) m_app->runModalFor(m_fatalBox);
}

void FXTarvoMainWindow::ShowInfoNotice(const std::string& text)
{
    if (!m_infoBox || m_infoBox->shown()) return;
    m_infoBox->SetText(text);
    if (!m_infoBox->isCreated()) m_infoBox->create();
    m_infoBox->show();
    if (m_app) m_app->runModalFor(m_infoBox);
}

// --- knocks at the user's room ---

void FXTarvoMainWindow::KnockStarted(const std::string& visitor)
{
    PlaySoundScaled(kKnockSound, 1.0f, false, false);
    SetWaiting(true);
    if (!m_knockQueue.empty()) {
        for (const std::string& queued : m_knockQueue)
            if (platform::EqualsNoCase(queued, visitor)) {
                platform::Trace("a second knock of %s\n", visitor.c_str());
                return;
            }
        m_knockQueue.push_back(visitor);
        return;
    }
    m_knockQueue.push_back(visitor);
    showKnockBox();
}

void FXTarvoMainWindow::showKnockBox()
{
    const std::string& name = m_knockQueue.front();
    // The visitor's whole name goes into the question and stays with the box.
    m_knockBox = ShowMessageBox(nullptr, GetUiString(35), FormatUiStringOrValues(295, {name}), OwnerAnswer, MBOX_THREE,
                                0, 0, 1, 1, MBOX_TIMEOUT, nullptr, kKnockBoxMs);
    m_knockBox->userText = name;
}

void FXTarvoMainWindow::closeKnockBox()
{
    if (m_knockBox) {
        if (m_app && m_app->isModal(m_knockBox)) m_app->stopModal(m_knockBox, 0);
        m_knockBox->hide();
    }
    m_knockBox = nullptr;
}

void FXTarvoMainWindow::nextKnock()
{
    if (!m_knockQueue.empty()) m_knockQueue.pop_front();
    if (!m_knockQueue.empty()) showKnockBox();
    else SetWaiting(false);
}

// The owner's answer: Yes (1) lets the visitor in, No (2) and the time-out (0) refuse;
// the third button (4) keeps the box.
int FXTarvoMainWindow::OwnerAnswer(FXObject*, int answer, FXTarvoMessageBox* box)
{
    if (answer == FXTarvoMessageBox::ANSWER_THIRD) return 2;
    FXTarvoMainWindow* self = Instance();
    if (!self || self->m_knockBox != box) return 1;
    if (!MainWindowGame().AcceptKnock(box->userText, answer == 1)) fxwarning("AcceptKnock RPC error\n");
    platform::Trace("MsgCmdRoomMaster....AcceptKnock(%d)\n", answer == 1 ? 1 : 0);
    self->m_knockBox = nullptr; // the box hides itself after this answer
    self->nextKnock();
    return 1;
}

void FXTarvoMainWindow::KnockStopped(const std::string& visitor)
{
    if (m_knockQueue.empty()) return;
    if (platform::EqualsNoCase(m_knockQueue.front(), visitor)) {
        closeKnockBox();
        nextKnock();
        return;
    }
    for (auto it = m_knockQueue.begin() + 1; it != m_knockQueue.end(); ++it)
        if (platform::EqualsNoCase(*it, visitor)) {
            m_knockQueue.erase(it);
            return;
        }
}

// The visitor waits up to three minutes for the owner; giving up (No) or the time-out
// stops the knock.
void FXTarvoMainWindow::WaitForKnockAnswer(const std::string& roomCode)
{
    SetWaiting(true);
    if (m_knockWaitBox) closeKnockWaitBox();
    m_knockWaitBox = ShowMessageBox(nullptr, GetUiString(35), GetUiString(294), WaitAnswer, MBOX_NO, 0, 0, 1, 9,
                                    MBOX_TIMEOUT, nullptr, kWaitBoxMs);
    m_knockWaitBox->userText = roomCode;
    platform::Trace("trying to enter the room %s\n", roomCode.c_str());
}

int FXTarvoMainWindow::WaitAnswer(FXObject*, int answer, FXTarvoMessageBox* box)
{
    FXTarvoMainWindow* self = Instance();
    if (answer == FXTarvoMessageBox::ANSWER_TIMEOUT || answer == FXTarvoMessageBox::ANSWER_SECOND) {
        if (!MainWindowGame().StopKnock(box->userText)) fxwarning("StopKnock error\n");
    }
    if (self && self->m_knockWaitBox == box) {
        self->m_knockWaitBox = nullptr; // the box hides itself after this answer
        self->SetWaiting(false);
    }
    return 1;
}

void FXTarvoMainWindow::closeKnockWaitBox()
{
    FXTarvoMessageBox* box = m_knockWaitBox;
    m_knockWaitBox = nullptr;
    if (!box) return;
    if (m_app && m_app->isModal(box)) m_app->stopModal(box, 0);
    box->hide();
}

void FXTarvoMainWindow::KnockAnswered(const std::string& roomCode, bool accepted)
{
    SetWaiting(false);
    closeKnockWaitBox();
    if (accepted) {
        // The owner let the visitor in: into the room, drawn whole, in a window that
        // shows.
        IMainWindowGame& game = MainWindowGame();
        if (!game.EnterPrivateRoom(roomCode)) return;
        game.EnterRoom(kKnockRoomCode, 0);
        game.DrawWholeFrame();
        if (!game.GameWindowVisible()) game.ShowGameWindow();
        return;
    }
    ShowMessageBox(nullptr, GetUiString(35), GetUiString(296), RefusedAnswer, MBOX_NONE, 0, 0, 1, 1, MBOX_TIMEOUT,
                   nullptr, kRefusedBoxMs);
}

// The refusal box goes after two seconds; a visitor who came from outside the game
// (its window never shown) leaves the game with it.
int FXTarvoMainWindow::RefusedAnswer(FXObject*, int, FXTarvoMessageBox*)
{
    if (!MainWindowGame().GameWindowVisible() && Instance())
        Instance()->handle(Instance(), FXSEL(SEL_MSGBOX_ANSWER, ID_EXIT), reinterpret_cast<void*>(std::intptr_t{1}));
    return 1;
}
