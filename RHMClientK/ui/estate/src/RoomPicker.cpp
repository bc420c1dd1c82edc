/*
 * Draws and runs two room dialogs: an 800 by 600 picker showing cards in two columns, and a small
 * box where a room name is typed. In the picker, m_scroll holds the index of the first visible
 * card, and both painting and hit testing place cards from it through cardOrigin. A click marks
 * one card and keeps its index in m_current. In the small box, a typed name that matches a card
 * sends ID_ENTERED to the dialog itself, while a miss opens a message box whose answer returns
 * through a callback.
 */
#include "estate/RoomPicker.h"

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTarvoMessageBox.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXEnteranceDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXEnteranceDialog::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXEnteranceDialog::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXEnteranceDialog::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, 0, FXEnteranceDialog::onDoubleClicked),
    TFX_MAPFUNC(SEL_COMMAND, FXEnteranceDialog::ID_SCROLL, FXEnteranceDialog::onScroll),
    TFX_MAPFUNC(SEL_COMMAND, FXEnteranceDialog::ID_ENTER, FXEnteranceDialog::onCmdEnter),
    TFX_MAPFUNC(SEL_COMMAND, FXEnteranceDialog::ID_EXIT, FXEnteranceDialog::onCmdExit),
};
TFX_IMPLEMENT(FXEnteranceDialog, FXDialogBox, FXEnteranceDialogMap, TFX_COUNT(FXEnteranceDialogMap))

static const FXMapEntry FXTempEnteranceDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTempEnteranceDialog::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXTempEnteranceDialog::ID_YES, FXTempEnteranceDialog::onCmdYes),
    TFX_MAPFUNC(SEL_COMMAND, FXTempEnteranceDialog::ID_ENTERED, FXTempEnteranceDialog::onCmdEntered),
};
TFX_IMPLEMENT(FXTempEnteranceDialog, FXDialogBox, FXTempEnteranceDialogMap, TFX_COUNT(FXTempEnteranceDialogMap))

namespace {
constexpr FXint kLeft = 30, kTop = 20, kRowGap = 5;
constexpr FXColor kSelectedFrame = 0xff0000c8, kNameColour = 0xffc8c800, kPickerWhite = 0xffffffff;
} // namespace

FXEnteranceDialog::FXEnteranceDialog(FXApp* app, FXWindow* mainWindow)
    : FXDialogBox(app, "", DECOR_NONE, 0, 0, 800, 600), m_mainWindow(mainWindow)
{
    m_award = LoadInterfaceIcon("award", false);
    m_scrollBar = new FXScrollBar(this, this, ID_SCROLL, 262848 | LAYOUT_EXPLICIT, 316, 20, 16, 420);
    auto* buttons = new FXHorizontalFrame(this, 25617 | LAYOUT_EXPLICIT, 320, 540, 160, 30);
    new FXButton(buttons, "Enter", nullptr, this, ID_ENTER);
    new FXButton(buttons, "Exit", nullptr, this, ID_EXIT);
}

FXEnteranceDialog::~FXEnteranceDialog() = default;

// The selection and the scroll offset are indexes into the old list, so both are reset before
// recalc fits the scroll bar to the new one.
void FXEnteranceDialog::SetCards(std::vector<RoomCard> cards)
{
    m_cards = std::move(cards);
    m_current = -1;
    m_scroll = 0;
    recalc();
}

void FXEnteranceDialog::recalc()
{
    FXDialogBox::recalc();
    // Until the scroll bar exists there is nothing to size, so only the base class's layout work
    // is done.
    if (!m_scrollBar) return;
    m_scrollBar->setRange(kCardHeight * static_cast<FXint>(m_cards.size() / 2));
    // The bar works in pixels: a page is five card rows and a line step is one row.
    m_scrollBar->setPage(5 * kCardHeight);
    m_scrollBar->setLine(kCardHeight);
}

// The main window is hidden first because the picker takes its place; onCmdExit brings it back.
void FXEnteranceDialog::show()
{
    if (m_mainWindow) m_mainWindow->hide();
    position(0, 0, 800, 600);
    FXDialogBox::show();
}

// Cards fill rows from left to right, counted from the first visible one. With m_scroll at 2, card
// 5 has shown = 3: odd, so it goes in the right column, and 3 / 2 = 1 puts it in the second row,
// at y = 20 + kCardHeight + 5.
void FXEnteranceDialog::cardOrigin(int index, FXint& x, FXint& y) const
{
    const int shown = index - m_scroll;
    x = shown % 2 == 0 ? kLeft : getWidth() - kCardWidth - kLeft;
    y = kTop + (shown / 2) * (kCardHeight + kRowGap);
}

// Walks the same index range as onPaint, so a card can be hit only where it is drawn. The right
// and bottom edges are exclusive, and a point in a gap between cards gives -1.
int FXEnteranceDialog::CardAt(FXint x, FXint y) const
{
    for (int i = m_scroll; i < static_cast<int>(m_cards.size()) && i < m_scroll + kCardsShown; ++i) {
        FXint cx = 0, cy = 0;
        cardOrigin(i, cx, cy);
        if (x >= cx && x < cx + kCardWidth && y >= cy && y < cy + kCardHeight) return i;
    }
    return -1;
}

long FXEnteranceDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    for (int i = m_scroll; i < static_cast<int>(m_cards.size()) && i < m_scroll + kCardsShown; ++i) {
        const RoomCard& card = m_cards[static_cast<size_t>(i)];
        FXint x = 0, y = 0;
        cardOrigin(i, x, y);
        if (card.flags & RoomCard::kSelected) {
            dc.setForeground(kSelectedFrame);
            // Two nested outlines make a frame two pixels thick. The second starts one pixel
            // further in, so its width and height shrink by two more.
            dc.drawRectangle(x, y, kCardWidth - 1, kCardHeight - 1);
            dc.drawRectangle(x + 1, y + 1, kCardWidth - 3, kCardHeight - 3);
        }
        dc.drawIcon(card.icon, x + 4, y + 4);
        // The name twice, a pixel apart: a bold look.
        dc.setForeground(kNameColour);
        dc.drawText(x + 60, y + 16, card.name);
        dc.drawText(x + 61, y + 16, card.name);
        dc.setForeground(kPickerWhite);
        dc.drawText(x + 60, y + 34, card.second);
        dc.drawText(x + 60, y + 52,
                    std::string(GetUiString(656)) + std::to_string(card.count) + "/" + std::to_string(card.capacity));
        dc.drawText(x + 4, y + 72, card.extra);
    }
    return 1;
}

long FXEnteranceDialog::onLeftBtnPress(FXObject*, FXSelector sel, void* ptr)
{
    // The mouse is grabbed before the target is asked, so the release reaches this dialog even if
    // the pointer has left it; onLeftBtnRelease ungrabs first for the same reason.
    grab();
    // A target that handles the press takes it over, and the selection stays as it was.
    if (getTarget() && getTarget()->handle(this, FXSEL(SEL_LEFTBUTTONPRESS, getSelector()), ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    (void)sel;
    if (!ev) return 1;
    const int card = CardAt(ev->win_x, ev->win_y);
    if (card < 0) return 1;
    // Clearing the flags on the whole list first keeps at most one card marked. A press outside
    // the cards has already returned, so it leaves the old selection in place.
    for (RoomCard& c : m_cards) c.flags &= ~(RoomCard::kSelected | RoomCard::kCurrent | RoomCard::kFocused);
    m_current = card;
    m_cards[static_cast<size_t>(card)].flags |= RoomCard::kSelected | RoomCard::kCurrent | RoomCard::kFocused;
    update();
    return 1;
}

long FXEnteranceDialog::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    ungrab();
    if (getTarget() && getTarget()->handle(this, FXSEL(SEL_LEFTBUTTONRELEASE, getSelector()), ptr)) return 1;
    // Unless the target took the release, it is turned into a click message that the dialog sends
    // to itself with the same event data.
    handle(this, FXSEL(SEL_CLICKED, 0), ptr);
    return 1;
}

// Returning 1 marks the double click as handled, although it does nothing beyond the presses.
long FXEnteranceDialog::onDoubleClicked(FXObject*, FXSelector, void*) { return 1; }

// The result is always even, which cardOrigin relies on to keep a card in the same column while
// scrolling. A position of two and a half card heights gives 2 * 2 = 4, so the fifth card comes
// first.
long FXEnteranceDialog::onScroll(FXObject*, FXSelector, void*)
{
    // Whole card rows only, two cards a row.
    m_scroll = (m_scrollBar->getPosition() / kCardHeight) * 2;
    update();
    return 1;
}

long FXEnteranceDialog::onCmdEnter(FXObject*, FXSelector, void*)
{
    if (m_current < 0) ShowErrorBox("Current Selected Room %d", -1);
    hide();
    return 1;
}

long FXEnteranceDialog::onCmdExit(FXObject*, FXSelector, void*)
{
    if (m_mainWindow) m_mainWindow->show();
    hide();
    return 1;
}

FXTempEnteranceDialog::FXTempEnteranceDialog(FXApp* app) : FXDialogBox(app, "", DECOR_NONE, 0, 0, 260, 140)
{
    auto* back = new FXMapPacker(this, LoadInterfaceIcon("zmmsg_back", true), LAYOUT_EXPLICIT, 0, 0, 260, 140);
    new FXLabel(back, GetUiString(661), nullptr, LAYOUT_EXPLICIT, 20, 16, 220, 18);
    m_name = new FXTextField(back, 4, this, ID_NAME, TEXTFIELD_ENTER_ONLY | LAYOUT_EXPLICIT, 20, 40, 220, 20);
    new FXLabel(back, GetUiString(662), nullptr, LAYOUT_EXPLICIT, 20, 66, 220, 18);
    auto* yes =
        new FXButtonEx(back, "", LoadInterfaceIcon("zmmsg_yes", true), this, ID_YES, LAYOUT_EXPLICIT, 70, 100, 40, 18);
    yes->setPressedIcon(LoadInterfaceIcon("zmmsg_yes_on", true));
    auto* no =
        new FXButtonEx(back, "", LoadInterfaceIcon("zmmsg_no", true), this, ID_NO, LAYOUT_EXPLICIT, 150, 100, 40, 18);
    no->setPressedIcon(LoadInterfaceIcon("zmmsg_no_on", true));
}

FXTempEnteranceDialog::~FXTempEnteranceDialog() = default;

void FXTempEnteranceDialog::show()
{
    // Focus is set after the base class has shown the window, so the user can type a name at once.
    FXDialogBox::show();
    m_name->setFocus();
}

// The typed text must equal a card's name exactly, including case and spaces. The search stops at
// the first match, so duplicate names enter once.
long FXTempEnteranceDialog::onCmdYes(FXObject*, FXSelector, void*)
{
    const std::string typed = m_name->getText();
    for (const RoomCard& card : m_cards)
        if (card.name == typed) {
            getApp()->beginWaitCursor();
            handle(this, FXSEL(SEL_COMMAND, ID_ENTERED), nullptr);
            return 1;
        }
    // The answer comes back to NoSuchRoomAnswered with this dialog as its target, which empties
    // the field for another try.
    ShowMessageBox(this, GetUiString(35), GetUiString(657), &NoSuchRoomAnswered, MBOX_OK, 0, 0, 1, 1, 0, nullptr, 0);
    return 1;
}

int FXTempEnteranceDialog::NoSuchRoomAnswered(FXObject* target, int, FXTarvoMessageBox*)
{
    // The callback receives a plain FXObject, so the cast checks its type; a target of another
    // class is ignored.
    if (auto* box = dynamic_cast<FXTempEnteranceDialog*>(target)) {
        box->m_name->setText("");
        box->m_name->setFocus();
    }
    return 0;
}

long FXTempEnteranceDialog::onCmdEntered(FXObject*, FXSelector, void*)
{
    m_name->setText("");
    hide();
    return 1;
}

long FXTempEnteranceDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    // One line is drawn per pixel row, alternating two greens by even and odd y, to give a striped
    // background.
    for (FXint y = 0; y < getHeight(); ++y) {
        dc.setForeground(y % 2 == 0 ? 0xff8fbe90 : 0xff78a07b);
        dc.drawLine(0, y, getWidth() - 1, y);
    }
    dc.setForeground(0xff000017);
    dc.drawRectangle(0, 0, getWidth() - 1, getHeight() - 1);
    dc.setForeground(0xffbdbcbd);
    dc.drawRectangle(1, 1, getWidth() - 3, getHeight() - 3);
    dc.setForeground(0xff606060);
    // Two five-pixel strokes sit just inside the inner frame at opposite corners. In a 260 by 140
    // box they run from x 2 to 6 at y 2, and from x 253 to 257 at y 137.
    dc.drawLine(2, 2, 6, 2);
    dc.setForeground(0xff212122);
    dc.drawLine(getWidth() - 7, getHeight() - 3, getWidth() - 3, getHeight() - 3);
    return 1;
}
