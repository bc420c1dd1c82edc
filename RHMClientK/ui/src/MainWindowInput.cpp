// The main window's keys, update pass, top-bar sliding, commands and timers.
#include <algorithm>
#include <cstdint>

#include "app/SoundFrontEnd.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"

namespace {

constexpr int kBarSound = 37;
constexpr FXint kBarStep = 10;

bool PassedOnKey(FXuint code)
{
    switch (code) {
    case KEY::space: case KEY::Tab: case KEY::ISO_Left_Tab: case KEY::Home: case KEY::Left: case KEY::Up:
    case KEY::Right: case KEY::Down: case KEY::End: case KEY::KP_Space: return true;
    default: return false;
    }
}

bool SwallowedKey(FXuint code)
{
    return code == KEY::Scroll_Lock || code == KEY::Sys_Req || (code >= KEY::Shift_L && code <= 0xFFEE);
}

} // namespace

FXint FXTarvoMainWindow::DayClockX(int hour, int minute)
{
    const int m = (hour % 12) * 60 + minute;
    return -(((m * 408) / 720 + 317) % 408);
}

long FXTarvoMainWindow::onKeyPress(FXObject* sender, FXSelector sel, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    if (!getFocus() && isEnabled() && notify(SEL_KEYPRESS, ptr)) return 1;
    if (m_focus && m_focus->shown() && m_focus->handle(sender, sel, ptr)) return 1;
    if (tryAccelerators(sel, ptr)) return 1;
    if (PassedOnKey(ev->code)) return 0;
    if (SwallowedKey(ev->code)) return 1;
    // Any other key starts typing in the chat line.
    handle(this, FXSEL(SEL_COMMAND, ID_FOCUS_CHAT), nullptr);
    if (m_chatBar) m_chatBar->handle(this, FXSEL(SEL_KEYPRESS, 0), ptr);
    return 0;
}

long FXTarvoMainWindow::onKeyRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    const bool function = ev->code >= KEY::F1 && ev->code <= KEY::F12;
    return (SwallowedKey(ev->code) || function) ? 1 : 0;
}

void FXTarvoMainWindow::moveBar(FXint offset)
{
    m_topBarOffset = std::clamp<FXint>(offset, -kBarHeight, 0);
    if (m_topBar) m_topBar->position(0, m_topBarOffset, m_topBar->getWidth(), m_topBar->getHeight());
}

long FXTarvoMainWindow::onUpdate(FXObject*, FXSelector, void*)
{
    if (!m_app) return 0;
    // The bar slides in while the pointer is near the top and out when it leaves,
    // unless it is fixed. One slide timer runs at a time.
    if (!IsBarFixed() && !m_topBarTimer && m_topBar && m_topBar->shown()) {
        const FXint y = m_app->getPointerY();
        if (y < kBarHeight / 2 && m_topBarOffset < 0) {
            if (m_topBarOffset == -kBarHeight) PlayUiSound(kBarSound, false, false);
            m_topBarTimer = m_app->addTimeout(m_app->getTimerDelay(), this, ID_BAR_SHOW);
        } else if (y > kBarHeight && m_topBarOffset == 0) {
            PlayUiSound(kBarSound, false, false);
            m_topBarTimer = m_app->addTimeout(m_app->getTimerDelay(), this, ID_BAR_HIDE);
        }
    }
    if (m_dayClock) {
        int hour = 0, minute = 0;
        MainWindowGame().GameClock(hour, minute);
        m_dayClock->position(DayClockX(hour, minute), m_dayClock->getY(), m_dayClock->getWidth(),
                             m_dayClock->getHeight());
    }
    FXWindow* focus = m_app->getFocusWindow();
    if (focus && !focus->canFocus() && !m_app->isBlockedByModal(this)) setFocus();
    return 0;
}

long FXTarvoMainWindow::onBarTimer(FXObject*, FXSelector sel, void*)
{
    const FXuint id = FXSELID(sel);
    if (id == ID_PICK_TIMER) return 1; // nothing starts it
    m_topBarTimer = nullptr;
    if (id == ID_BAR_HIDE) {
        moveBar(m_topBarOffset - kBarStep);
        if (m_topBarOffset > -kBarHeight) m_topBarTimer = m_app->addTimeout(m_app->getTimerDelay(), this, ID_BAR_HIDE);
    } else {
        moveBar(m_topBarOffset + kBarStep);
        if (m_topBarOffset < 0) m_topBarTimer = m_app->addTimeout(m_app->getTimerDelay(), this, ID_BAR_SHOW);
    }
    return 1;
}

long FXTarvoMainWindow::onRightHoldTimer(FXObject*, FXSelector, void*)
{
    m_rightHoldTimer = nullptr;
    return 1;
}

long FXTarvoMainWindow::onLeave(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (ev && ev->crossing == 1) return 0;
    m_pointerMode = 0;
    return 0;
}

long FXTarvoMainWindow::onAnswerZero(FXObject*, FXSelector, void*) { return 0; }

long FXTarvoMainWindow::onCommand(FXObject*, FXSelector sel, void*)
{
    IMainWindowGame& game = MainWindowGame();
    switch (FXSELID(sel)) {
    case ID_TOGGLE_MAP:
    case ID_TOGGLE_MAP2:
        if (FXWindow* map = DialogAt(kPlaceMap)) map->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN), nullptr);
        return 1;
    case ID_FOCUS_CHAT:
        if (m_chatBar) m_chatBar->setFocus();
        return 1;
    case ID_RELAYOUT: recalc(); return 1;
    case ID_SHOW_CAMERA:
        if (FXWindow* camera = DialogAt(kPlaceCamera)) camera->show();
        return 1;
    case ID_NOTICE_LINE:
        m_noticeText->setText("");
        m_noticeButton->setIcon(nullptr);
        if (m_noticeTimer) m_app->removeTimeout(m_noticeTimer);
        m_noticeTimer = nullptr;
        return 1;
    case ID_FIX_TOGGLE: FlipBarFix(); return 1;
    case ID_WEB_201:
        if (game.HasLocalCharacter()) game.OpenWebPanel(2, "201");
        return 1;
    case ID_WEB_BOARD:
        if (game.HasLocalCharacter()) game.OpenWebPanel(1, "102");
        return 1;
    case ID_WEB_HELP:
        if (game.HasLocalCharacter()) game.OpenWebPanel(2, "10101");
        return 1;
    default: return 1;
    }
}

long FXTarvoMainWindow::onCmdExit(FXObject*, FXSelector, void*)
{
    if (!m_exitBox || m_exitBox->shown()) return 1;
    m_exitBox->position((getWidth() - m_exitBox->getWidth()) / 2, (getHeight() - m_exitBox->getHeight()) / 2,
                        m_exitBox->getWidth(), m_exitBox->getHeight());
    if (!m_exitBox->isCreated()) m_exitBox->create();
    m_exitBox->show();
    m_exitBox->setFocus();
    if (m_app) m_app->runModalFor(m_exitBox);
    return 1;
}

// Yes in the exit box, or OK in the connection-error box: the game ends. Any other
// answer lets it go on.
long FXTarvoMainWindow::onExitAnswer(FXObject*, FXSelector, void* ptr)
{
    const int answer = static_cast<int>(reinterpret_cast<std::intptr_t>(ptr));
    if (answer != 1) return 1;
    IMainWindowGame& game = MainWindowGame();
    game.EndFishing();
    game.CancelOpenTrade();
    game.EndGame();
    return 1;
}

// --- the pointer over the 3D view ---

namespace {
constexpr FXuint kRightHoldMs = 1000;
constexpr int kPianoPlace = 37, kOrganPlace = 38;
} // namespace

long FXTarvoMainWindow::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 1;
    grab();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    // A press over the 3D view may become a drag of the furniture under it.
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (ev && ev->click_count == 1 && !DndManager().IsDragging()) {
        m_worldDragArmed = true;
        m_dragPressX = ev->win_x;
        m_dragPressY = ev->win_y;
    }
    return 1;
}

long FXTarvoMainWindow::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 1;
    ungrab();
    m_worldDragArmed = false;
    if (m_worldDragging) {
        m_worldDragging = false;
        DndManager().EndDrag(static_cast<const FXEvent*>(ptr));
        return 1;
    }
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (ev && ev->click_count == 1) handle(this, FXSEL(SEL_CLICKED, 0), ptr);
    return 1;
}

void FXTarvoMainWindow::DeselectObject()
{
    if (m_selected && ViewScene()) ViewScene()->Deselect(m_selected);
    m_selected = nullptr;
}

void FXTarvoMainWindow::SelectObject(void* object)
{
    DeselectObject();
    m_selected = object;
    if (object && ViewScene()) ViewScene()->Select(object);
}

// A click selects what lies under it (highlighted) and uses a merchant or an item
// that may be used by a click.
long FXTarvoMainWindow::onClicked(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    IViewScene* scene = ViewScene();
    DeselectObject();
    if (!ev || !scene) return 1;
    const IViewScene::Hit hit = scene->Pick(ev->win_x, ev->win_y, 2);
    if (!hit.object) return 1;
    m_selected = hit.object;
    scene->Select(hit.object);
    if (hit.kind == CLASS_NPCHARACTER || (hit.kind != CLASS_PLAYER && hit.kind != CLASS_LOCALPLAYER && hit.usable))
        scene->Use(hit.object);
    return 1;
}

long FXTarvoMainWindow::onRightBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    grab();
    if (notify(SEL_RIGHTBUTTONPRESS, ptr)) return 1;
    if (m_app) {
        if (m_rightHoldTimer) m_app->removeTimeout(m_rightHoldTimer);
        m_rightHoldTimer = m_app->addTimeout(kRightHoldMs, this, ID_RIGHT_HOLD);
    }
    return 1;
}

// A right click walks to what it hit (a double one runs), goes to a seat, a bed, a
// portal or an instrument to use it, or interacts with another item.
long FXTarvoMainWindow::onRightBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 1;
    if (m_worldDragging) {
        m_worldDragging = false;
        DndManager().CancelDrag();
        return 1;
    }
    ungrab();
    if (notify(SEL_RIGHTBUTTONRELEASE, ptr)) return 1;
    if (m_rightHoldTimer && m_app) m_app->removeTimeout(m_rightHoldTimer);
    m_rightHoldTimer = nullptr;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    IViewScene* scene = ViewScene();
    if (!ev || !scene || (ev->state & (LEFTBUTTONMASK | MIDDLEBUTTONMASK | RIGHTBUTTONMASK))) return 1;
    const IViewScene::Hit hit = scene->Pick(ev->win_x, ev->win_y, 8);
    if (!hit.object) return 1;
    auto shown = [this](int place) {
        FXWindow* d = DialogAt(place);
        return d && d->shown();
    };
    const bool allowed = WalkAllowed(scene->HoldingFishRod(), shown(kPianoPlace), shown(kOrganPlace));
    const bool run = ev->click_count == 2;
    switch (RightClickFor(hit.kind, hit.otherPlayer, hit.usable, m_pointerMode)) {
    case RightClick::WalkToPoint:
        if (allowed) scene->WalkTo(hit.point, run);
        break;
    case RightClick::WalkToAvatar:
        if (allowed) scene->WalkToAvatar(hit.object, run);
        break;
    case RightClick::GoThenAct:
        if (allowed) scene->GoThenAct(hit.object, hit.point, run);
        break;
    case RightClick::Interact: scene->Interact(hit.object); break;
    case RightClick::Nothing: break;
    }
    return 1;
}

// The pointer's cursor over the view: an item's own cursor by its use flags, the
// avatar cursor over another player, else the arrow.
long FXTarvoMainWindow::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (ev && m_worldDragging) {
        DndManager().OnDragMotion(ev);
        return 1;
    }
    if (ev && m_worldDragArmed && (ev->win_x != m_dragPressX || ev->win_y != m_dragPressY)) {
        m_worldDragArmed = false;
        if (DndManager().BeginDrag(this, ev) == 1) {
            m_worldDragging = true;
            return 1;
        }
    }
    IViewScene* scene = ViewScene();
    if (!ev || !scene || grabbed()) return 0;
    const IViewScene::Hit hit = scene->Pick(ev->win_x, ev->win_y, 0);
    m_hovered = hit.object;
    m_pointerMode = 0;
    FXCursor* arrow = m_app ? m_app->getDefaultCursor(DEF_ARROW_CURSOR) : nullptr;
    FXCursor* cursor = arrow;
    if (hit.object && hit.otherPlayer) {
        cursor = m_cursors[19];
    } else if (hit.object && hit.kind != CLASS_PLAYER && hit.kind != CLASS_LOCALPLAYER && hit.kind != CLASS_WORLD &&
               hit.kind != CLASS_BLOCK) {
        const IViewScene::ItemCursor c = scene->CursorOf(hit.object);
        const int index = HoverCursorIndex(c.cursor, c.flags, c.roomMaster, c.merchantGoods, c.distance);
        if (index >= 0 && index < kCursorCount) cursor = m_cursors[static_cast<std::size_t>(index)];
    }
    setDefaultCursor(cursor);
    return 0;
}
