/*
 * Lets a button take part in drag and drop run by DndManager() instead of the toolkit. A left
 * press arms FLAG_TRYDRAG and stores the press position, the first motion away from that position
 * asks the manager to begin and sets FLAG_DODRAG if it agrees, and the left release then ends the
 * drag or reports a click. A right release during a drag cancels it. The handlers pass the state
 * on through these two flags, so a new exit path has to leave them right for the next event.
 */
#include "widgets/FXButtonExEnableDND.h"

#include "platform/Trace.h"
#include "tarvofox/FXDC.h"
#include "widgets/UDNDManager.h"

static const FXMapEntry FXButtonExEnableDNDMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXButtonExEnableDND::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXButtonExEnableDND::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXButtonExEnableDND::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXButtonExEnableDND::onRightBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXButtonExEnableDND::onMotion),
    // The toolkit's own drag and drop never acts on the button.
    TFX_MAPFUNC(SEL_BEGINDRAG, 0, FXButtonExEnableDND::onAnswerZero),
    TFX_MAPFUNC(SEL_ENDDRAG, 0, FXButtonExEnableDND::onAnswerOne),
    TFX_MAPFUNC(SEL_DRAGGED, 0, FXButtonExEnableDND::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_DROP, 0, FXButtonExEnableDND::onAnswerZero),
    TFX_MAPFUNC(SEL_DND_MOTION, 0, FXButtonExEnableDND::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_REQUEST, 0, FXButtonExEnableDND::onAnswerZero),
};
TFX_IMPLEMENT(FXButtonExEnableDND, FXButtonEx, FXButtonExEnableDNDMap, TFX_COUNT(FXButtonExEnableDNDMap))

FXButtonExEnableDND::FXButtonExEnableDND(int typeId, FXComposite* p, const std::string& text, FXIcon* icon,
                                         FXIcon* pressedIcon, FXIcon* disabledIcon, FXObject* tgt, FXSelector sel,
                                         FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                                         FXint pb)
    : FXButtonEx(p, text, icon, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb), m_typeId(typeId)
{
    setPressedIcon(pressedIcon);
    setDisabledIcon(disabledIcon);
    SetDragType(UDNDManager::KindOfWidget(false, typeId));
    m_dropEnabled = true;
}

// A chosen place shows its pressed picture, a ring, over what the place holds: the
// thing worn there stays in sight through the ring's see-through middle.
long FXButtonExEnableDND::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXIcon* ring = getPressedIcon();
    // The base class paints unless the pressed picture is the current one and there is also an
    // icon to show beneath it.
    if (!ring || !m_icon || currentIcon() != ring) return FXButtonEx::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    fillBackground(dc);
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, m_icon, tx, ty, ix, iy);
    drawLabel(dc, m_label, m_icon, tx, ty, ix, iy, false);
    // The ring is placed without the label, from its own size, so the position worked out for the
    // icon is not reused.
    placeLabel(std::string(), ring, tx, ty, ix, iy);
    dc.drawIcon(ring, ix, iy);
    return 1;
}

long FXButtonExEnableDND::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled()) return 1;
    setFocus();
    grab();
    platform::Trace("onLeftBtnPress: LeftBtnPress\n");
    // A listener that answers non-zero keeps the button from arming, and so does the second press
    // of a double click, where click_count is 2.
    if (notify(SEL_LEFTBUTTONPRESS, ptr) || !ev || ev->click_count != 1) return 1;
    platform::Trace("onLeftBtnPress: Try Drag\n");
    m_flags |= FLAG_PRESSED | FLAG_TRYDRAG;
    m_state = STATE_DOWN;
    // onMotion and onLeftBtnRelease compare against this point to tell a click from a move.
    m_pressX = ev->win_x;
    m_pressY = ev->win_y;
    pressed();
    update();
    return 1;
}

long FXButtonExEnableDND::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    if (m_flags & FLAG_DODRAG) {
        DndManager().OnDragMotion(ev);
        return 1;
    }
    // One pixel is enough: after a press at (10, 10) an event at (10, 10) keeps waiting, and one
    // at (11, 10) starts the drag.
    if ((m_flags & FLAG_TRYDRAG) && (ev->win_x != m_pressX || ev->win_y != m_pressY)) {
        // Cleared before the manager is asked, so a refused drag is not tried again until the next
        // press.
        m_flags &= ~FLAG_TRYDRAG;
        if (DndManager().BeginDrag(this, ev) == 1) m_flags |= FLAG_DODRAG;
        return 1;
    }
    return 0;
}

long FXButtonExEnableDND::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled()) return 1;
    ungrab();
    const bool moved = ev && (ev->moved || ev->win_x != m_pressX || ev->win_y != m_pressY);
    m_flags &= ~(FLAG_PRESSED | FLAG_TRYDRAG);
    m_state = STATE_UP;
    update();
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    // A finished drag returns here, so dropping never also counts as a click or a command.
    if (m_flags & FLAG_DODRAG) {
        platform::Trace("onLeftRelease: endDrag\n");
        DndManager().EndDrag(ev);
        m_flags &= ~FLAG_DODRAG;
        return 1;
    }
    platform::Trace("onLeftRelease in tarvomainwindow\n");
    const int clicks = ev ? ev->click_count : 1;
    if (clicks == 1) {
        notify(SEL_CLICKED, reinterpret_cast<void*>(1));
        // A single click that slid off its press position still sends SEL_CLICKED, but the command
        // is held back.
        if (!moved) notify(SEL_COMMAND, reinterpret_cast<void*>(1));
    } else if (clicks == 2) {
        notify(SEL_DOUBLECLICKED, reinterpret_cast<void*>(1));
    } else if (clicks == 3) {
        notify(SEL_TRIPLECLICKED, reinterpret_cast<void*>(1));
    }
    return 1;
}

long FXButtonExEnableDND::onRightBtnRelease(FXObject*, FXSelector, void* ptr)
{
    // While a drag runs the right release belongs to the drag, and the listener does not hear of
    // it.
    if (m_flags & FLAG_DODRAG) {
        DndManager().CancelDrag();
        m_flags &= ~FLAG_DODRAG;
        return 1;
    }
    return notify(SEL_RIGHTBUTTONRELEASE, ptr);
}

long FXButtonExEnableDND::onAnswerOne(FXObject*, FXSelector, void*) { return 1; }
long FXButtonExEnableDND::onAnswerZero(FXObject*, FXSelector, void*) { return 0; }
