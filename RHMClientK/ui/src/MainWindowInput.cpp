// The main window's keys, update pass, top-bar sliding, commands and timers.
#include "platform/Trace.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/YStream.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "objects/CameraControl.h"
#include "objects/ObjectKinds.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"
#include "world/Terrain.h"

namespace {

constexpr int kBarSound = 37;
constexpr int kBoardSound = 19;
constexpr FXint kBarStep = 10;

bool PassedOnKey(FXuint code)
{
    switch (code) {
    case KEY::space:
    case KEY::Tab:
    case KEY::ISO_Left_Tab:
    case KEY::Home:
    case KEY::Left:
    case KEY::Up:
    case KEY::Right:
    case KEY::Down:
    case KEY::End:
    case KEY::KP_Space:
    // The camera and photo hot keys: typed into the chat line they would give it the
    // keyboard, and the next End or Delete would edit the line instead of the view.
    case KEY::Delete:
    case KEY::Page_Up:
    case KEY::Page_Down:
    case KEY::Insert: return true;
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
    // A key struck with Ctrl or Alt held is a hot key, not typing: it leaves the
    // keyboard where it is, so that what the hot key opens gives it back here.
    if (ev->state & (CONTROLMASK | ALTMASK)) return 0;
    // Any other key starts typing in the chat line.
    handle(this, FXSEL(SEL_COMMAND, ID_FOCUS_CHAT), nullptr);
    if (auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_chatBar)) bar->TakeKey(this, ptr);
    else if (m_chatBar) m_chatBar->handle(this, FXSEL(SEL_KEYPRESS, 0), ptr);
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
    // unless it is fixed or the room's environment box or the board hangs below it.
    // One slide timer runs at a time.
    auto shown = [this](int place) {
        FXWindow* d = DialogAt(place);
        return d && d->shown();
    };
    if (!IsBarFixed() && !m_topBarTimer && m_topBar && m_topBar->shown() && !shown(dialogplace::kEnvironment) &&
        !shown(dialogplace::kBoard)) {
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
        if (m_dayClockTail)
            m_dayClockTail->position(m_dayClock->getX() + m_dayClock->getWidth(), m_dayClock->getY(),
                                     m_dayClockTail->getWidth(), m_dayClockTail->getHeight());
    }
    FXWindow* focus = m_app->getFocusWindow();
    if (focus && !focus->canFocus() && !m_app->isBlockedByModal(this)) setFocus();
    dropFarPlayer();
    return 0;
}

long FXTarvoMainWindow::onBarTimer(FXObject*, FXSelector sel, void*)
{
    const FXuint id = FXSELID(sel);
    if (id == ID_PICK_TIMER) {
        // Nothing in the game starts it; it picks what is under the pointer.
        m_hovered = ViewScene().Pick(m_app->getPointerX(), m_app->getPointerY(), 0).object;
        return 1;
    }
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
long FXTarvoMainWindow::onAnswerOne(FXObject*, FXSelector, void*) { return 1; }

long FXTarvoMainWindow::onCommand(FXObject*, FXSelector sel, void*)
{
    IMainWindowGame& game = MainWindowGame();
    switch (FXSELID(sel)) {
    case ID_TOGGLE_MAP:
    case ID_TOGGLE_MAP2:
        if (FXWindow* map = DialogAt(kPlaceMap))
            map->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN), nullptr);
        return 1;
    case ID_FOCUS_CHAT:
        // Escape on the chat line hides the bar like any focused dialog; the next
        // typed key brings it back where it stood.
        if (m_chatBar && !m_chatBar->shown()) m_chatBar->show();
        if (auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_chatBar)) bar->FocusLine();
        else if (m_chatBar) m_chatBar->setFocus();
        return 1;
    case ID_RELAYOUT: recalc(); return 1;
    case ID_SHOW_CAMERA:
        if (FXWindow* camera = DialogAt(kPlaceCamera)) camera->show();
        return 1;
    case ID_NOTICE_LINE: {
        m_noticeText->setText("");
        m_noticeButton->setIcon(nullptr);
        if (m_noticeTimer) m_app->removeTimeout(m_noticeTimer);
        m_noticeTimer = nullptr;
        // The notice line opens the board under the bar, or closes it.
        FXWindow* board = DialogAt(dialogplace::kBoard);
        if (!board) return 1;
        if (board->shown()) {
            board->hide();
        } else {
            PlaySoundScaled(kBoardSound, 1.0f, false, false);
            board->position(15, kBarHeight, board->getWidth(), board->getHeight());
            board->show();
        }
        return 1;
    }
    case ID_FIX_TOGGLE: FlipBarFix(); return 1;
    case ID_SAVE_MAPS:
        // The editor's key: the terrain maps and camera presets of the world shown.
        if (CYWorld* world = g_loadedWorld; world && world->WorldNumber() >= 0) {
            SaveWorldMaps(world->WorldNumber(), world->GetWorldSize(true, -1), false);
            SaveCharacterEditCamera(static_cast<int>(world->WorldNumber()));
        }
        return 1;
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
constexpr int kRotateCursor = 8, kAvatarCursor = 19;
constexpr int kHandlePixels = 9;
constexpr float kSelectedPlayerReach = 600.0f;

// Furniture that shows turning handles although it cannot turn itself.
bool HandleOnlyFurniture(int itemId) { return itemId == 0xC00E7 || itemId == 0xC0109 || itemId == 0xC0113; }

IInteriorBox* InteriorOf(FXWindow* box) { return dynamic_cast<IInteriorBox*>(box); }

} // namespace

long FXTarvoMainWindow::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    m_rotationSteps = 0;
    if (!isEnabled()) return 1;
    // A press over the view takes the keyboard from the chat line and the dialogs.
    handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
    grab();
    DebugTrace("onLeftBtnPress: LeftBtnPress\n");
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_leftDown = true;
    m_pressX = ev ? ev->win_x : 0;
    m_pressY = ev ? ev->win_y : 0;
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    if (ev && ev->click_count == 1) DebugTrace("onLeftBtnPress: Try Drag\n");
    // A press over the 3D view may become a drag of the furniture under it; a press on
    // a turning handle turns the selected furniture instead.
    if (ev && ev->click_count == 1 && m_pointerMode != 3 && !DndManager().IsDragging()) {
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
    m_leftDown = false;
    m_worldDragArmed = false;
    if (m_worldDragging) {
        m_worldDragging = false;
        DndManager().EndDrag(static_cast<const FXEvent*>(ptr));
        return 1;
    }
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    IViewScene& scene = ViewScene();
    if (m_pointerMode == 3 && m_turned) {
        // The turned furniture's new azimuth goes to the server once, at the release.
        if (!m_selected || !scene.PlaceObject(m_selected.get())) {
            fxwarning("Some Problem in Place Object\n");
            // Refused: the furniture turns back to the heading the server keeps.
            if (m_selected) {
                const TurnPlan back = PlanTurn(m_rotationSteps, 0);
                for (int i = 0; i < back.left; ++i) scene.RotateLeft(m_selected.get());
                for (int i = 0; i < back.right; ++i) scene.RotateRight(m_selected.get());
                m_rotationSteps = 0;
                scene.InvalidateBackground();
            }
        }
        m_pointerMode = 0;
        setDefaultCursor(m_app ? m_app->getDefaultCursor(DEF_ARROW_CURSOR) : nullptr);
        m_turned = false;
        return 1;
    }
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 1;
    DebugTrace("onLeftRelease in tarvomainwindow\n");
    if (ev->click_count == 1) {
        handle(this, FXSEL(SEL_CLICKED, 0), ptr);
        // A click that did not move also goes out as a plain command, which nothing
        // here takes.
        if (ev->win_x == m_pressX && ev->win_y == m_pressY) handle(this, FXSEL(SEL_COMMAND, 0), nullptr);
    } else if (ev->click_count == 2) handle(this, FXSEL(SEL_DOUBLECLICKED, 0), ptr);
    else if (ev->click_count == 3) handle(this, FXSEL(SEL_TRIPLECLICKED, 0), ptr);
    return 1;
}

void FXTarvoMainWindow::DeselectObject()
{
    if (m_selected) ViewScene().Deselect(m_selected.get());
    m_selected = nullptr;
    m_selectedIsPlayer = false;
}

// An item is highlighted (and boxed) only for the room's masters; another player's
// label is highlighted for anyone.
void FXTarvoMainWindow::selectObject()
{
    IViewScene& scene = ViewScene();
    if (!m_selected) return;
    if (scene.IsKind(m_selected.get(), CLASS_ITEM) && !scene.IsKind(m_selected.get(), CLASS_WALL) &&
        !scene.IsKind(m_selected.get(), CLASS_FLOAT) && !scene.IsKind(m_selected.get(), CLASS_BUBBLE) &&
        scene.RoomMaster()) {
        scene.Select(m_selected.get());
        scene.WorldBox(m_selected.get(), m_selectionBox);
    } else if (m_selectedIsPlayer) {
        scene.Select(m_selected.get());
    }
    FXWindow* environment = DialogAt(dialogplace::kEnvironment);
    if (environment && environment->shown()) environment->hide();
}

// A click selects what lies under it and uses a merchant or an item that may be used
// by a click.
void FXTarvoMainWindow::SelectObject(void* object)
{
    DeselectObject();
    m_selected = object;
    if (object) ViewScene().Select(object);
}

// A click selects what lies under it (highlighted) and uses a merchant or an item
// that may be used by a click.
long FXTarvoMainWindow::onClicked(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    IViewScene& scene = ViewScene();
    DeselectObject();
    if (!ev) return 1;
    const IViewScene::Hit hit = scene.Pick(ev->win_x, ev->win_y, 2);
    m_selected = hit.object;
    m_selectedIsPlayer = hit.object && hit.otherPlayer;
    if (!hit.object) return 1;
    selectObject();
    if (hit.kind == CLASS_NPCHARACTER) scene.Use(hit.object);
    else if (scene.IsLocalPlayer(hit.object)) scene.ToggleLabel(hit.object);
    ShowNotice(4, std::string());
    if (hit.kind != CLASS_NPCHARACTER && scene.IsKind(hit.object, CLASS_ITEM) && hit.usable) scene.Use(hit.object);
    return 1;
}

// A double click shows an avatar's profile, or uses an item that may be used so; a
// room owner's furniture without a use of its own opens in the interior box.
long FXTarvoMainWindow::onDoubleClicked(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    IViewScene& scene = ViewScene();
    if (!ev || AccountMode() == 1) return 1;
    const IViewScene::Hit hit = scene.Pick(ev->win_x, ev->win_y, 4);
    if (!hit.object) return 1;
    if ((hit.otherPlayer && !scene.IsStaff(hit.object)) || scene.IsLocalPlayer(hit.object)) {
        FXWindow* profile = DialogAt(dialogplace::kProfile);
        if (auto* box = dynamic_cast<IAvatarProfileBox*>(profile)) {
            box->SetAvatar(hit.object);
            // The keyboard stays where it was: a user who double-clicks somebody goes
            // on typing whispers to them in the chat line.
            profile->show();
        }
        return 1;
    }
    if (!scene.IsKind(hit.object, CLASS_ITEM) || !hit.usable) return 1;
    scene.Use(hit.object);
    FXWindow* interior = DialogAt(dialogplace::kInterior);
    IInteriorBox* box = InteriorOf(interior);
    if (!box || interior->shown() || !scene.OpensInterior(hit.object)) return 1;
    box->SetRoom(hit.object);
    const FXint x = std::min(ev->win_x + interior->getWidth(), getWidth()) - interior->getWidth();
    const FXint y = std::min(ev->win_y + interior->getHeight(), getHeight()) - interior->getHeight();
    interior->position(x, y, interior->getWidth(), interior->getHeight());
    interior->show();
    m_interiorOpened = true;
    if (box->ListsEmpty()) {
        interior->hide();
        m_interiorOpened = false;
    }
    return 1;
}

long FXTarvoMainWindow::onRightBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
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
    IViewScene& scene = ViewScene();
    if (!ev || (ev->state & (LEFTBUTTONMASK | MIDDLEBUTTONMASK | RIGHTBUTTONMASK))) return 1;
    // The release that ends the double click opening the interior box does nothing.
    if (m_interiorOpened) {
        m_interiorOpened = false;
        return 1;
    }
    const IViewScene::Hit hit = scene.Pick(ev->win_x, ev->win_y, 8);
    if (!hit.object) return 1;
    auto shown = [this](int place) {
        FXWindow* d = DialogAt(place);
        return d && d->shown();
    };
    const bool allowed = WalkAllowed(scene.HoldingFishRod(), shown(dialogplace::kPiano), shown(dialogplace::kOrgan));
    const bool run = ev->click_count == 2;
    switch (RightClickFor(hit.kind, hit.otherPlayer, hit.usable, m_pointerMode)) {
    case RightClick::WalkToPoint:
        if (allowed) scene.WalkTo(hit.point, run);
        break;
    case RightClick::WalkToAvatar:
        if (allowed) scene.WalkToAvatar(hit.object, run);
        break;
    case RightClick::GoThenAct:
        if (allowed) scene.GoThenAct(hit.object, hit.point, run);
        break;
    case RightClick::Interact: scene.Interact(hit.object); break;
    case RightClick::Nothing: break;
    }
    return 1;
}

// Turning the selected furniture while the left button is held on a handle: one turn
// per 30 pixels of the pointer's way from the press.
bool FXTarvoMainWindow::turnSelected(const FXEvent& ev)
{
    IViewScene& scene = ViewScene();
    if (m_pointerMode != 3 || !m_selected || !scene.CanTurn(m_selected.get())) return false;
    setDefaultCursor(m_cursors[kRotateCursor]);
    if (GetGameContext()->debugLevel) platform::Trace("mouse_click_x : %d , mouse_x : %d\n", m_pressX, ev.win_x);
    const int steps = RotationSteps(m_pressX, ev.win_x);
    if (steps == m_rotationSteps) return true;
    const TurnPlan plan = PlanTurn(m_rotationSteps, steps);
    for (int i = 0; i < plan.left; ++i) scene.RotateLeft(m_selected.get());
    for (int i = 0; i < plan.right; ++i) scene.RotateRight(m_selected.get());
    m_rotationSteps = steps;
    m_turned = true;
    scene.InvalidateBackground();
    return true;
}

// The pointer near a visible corner of the selected furniture's box offers turning it
// (to the room's masters); over the box itself nothing else is hovered.
bool FXTarvoMainWindow::overRotationHandle(const FXEvent& ev)
{
    IViewScene& scene = ViewScene();
    if (!m_selected) return false;
    const bool turns = scene.CanTurn(m_selected.get());
    if (!turns &&
        !(scene.IsKind(m_selected.get(), CLASS_FURNITURE) && HandleOnlyFurniture(scene.ItemId(m_selected.get()))))
        return false;
    int corners[8][2] = {};
    const int count = std::clamp(scene.VisibleCorners(m_selectionBox, corners), 0, 8);
    for (int i = 0; i < count; ++i) {
        if (std::abs(corners[i][0] - ev.win_x) > kHandlePixels || std::abs(corners[i][1] - ev.win_y) > kHandlePixels)
            continue;
        IInteriorBox* interior = InteriorOf(DialogAt(dialogplace::kInterior));
        const bool item = scene.IsKind(m_selected.get(), CLASS_ITEM);
        if (!item || (!scene.IsKind(m_selected.get(), CLASS_WALL) && scene.RoomMaster() &&
                      !(interior && DialogAt(dialogplace::kInterior)->shown() && interior->Shows(m_selected.get())))) {
            m_pointerMode = 3;
            setDefaultCursor(m_cursors[kRotateCursor]);
        }
        m_hovered = nullptr;
        return true;
    }
    if (scene.RayMeetsBox(ev.win_x, ev.win_y, m_selectionBox)) {
        m_hovered = nullptr;
        m_pointerMode = 0;
        return true;
    }
    return false;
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
    IViewScene& scene = ViewScene();
    if (!ev) return 0;
    scene.ResetIdleTimer();
    if (m_leftDown) {
        turnSelected(*ev);
        return 0;
    }
    if (grabbed()) return 0;
    const IViewScene::Hit hit = scene.Pick(ev->win_x, ev->win_y, 0);
    m_hovered = hit.object;
    if (overRotationHandle(*ev)) return 0;
    m_pointerMode = 0;
    FXCursor* arrow = m_app ? m_app->getDefaultCursor(DEF_ARROW_CURSOR) : nullptr;
    FXCursor* cursor = arrow;
    if (hit.object && hit.otherPlayer) {
        cursor = m_cursors[kAvatarCursor];
    } else if (hit.object && hit.kind != CLASS_PLAYER && hit.kind != CLASS_LOCALPLAYER && hit.kind != CLASS_WORLD &&
               hit.kind != CLASS_BLOCK) {
        if (GetGameContext()->debugLevel) scene.DrawOverlay(hit.object);
        const IViewScene::ItemCursor c = scene.CursorOf(hit.object);
        const int index = HoverCursorIndex(c.cursor, c.flags, c.roomMaster, c.merchantGoods, c.distance);
        if (index >= 0 && index < kCursorCount) cursor = m_cursors[static_cast<std::size_t>(index)];
    }
    setDefaultCursor(cursor);
    return 0;
}

void FXTarvoMainWindow::SetDragPreview(void* item, bool preview)
{
    m_dragged = item;
    m_dragPreview = preview && item;
}

// A selected other player who went 600 units or more away is let go.
void FXTarvoMainWindow::dropFarPlayer()
{
    IViewScene& scene = ViewScene();
    if (m_selected && m_selectedIsPlayer && scene.DistanceToLocal(m_selected.get()) >= kSelectedPlayerReach)
        DeselectObject();
}
