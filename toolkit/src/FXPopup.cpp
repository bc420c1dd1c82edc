/*
 * Provides a pop-up shell and two widgets that open one, an option menu and a combo box. A press
 * on either calls popup, which sizes, places and shows the shell and records it with the
 * application; popdown reverses that. A chosen option closes the pop-up and sends itself to the
 * grab owner, where the menu makes it current. In a combo box the list sends a row index instead,
 * and the box copies that row's text into its field.
 */
#include "tarvofox/FXPopup.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXLayout.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXTextField.h"

static const FXMapEntry FXPopupMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXPopup::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_HIDE, FXPopup::onButtonPress),
};
TFX_IMPLEMENT(FXPopup, FXShell, FXPopupMap, TFX_COUNT(FXPopupMap))

FXPopup::FXPopup(FXWindow* owner, FXuint opts, FXint w, FXint h)
    : FXShell(owner->getApp(), opts, 0, 0, w, h), m_owner(owner)
{
}

FXPopup::~FXPopup()
{
    // The application must not be left with a pointer to a pop-up that no longer exists.
    if (m_app && m_app->getPopupWindow() == this) m_app->setPopupWindow(nullptr);
    // A combo box deletes its pane in its own destructor, so it has to hear when the pane goes
    // first.
    if (auto* combo = dynamic_cast<FXComboBox*>(m_owner)) combo->paneGone();
}

void FXPopup::layout()
{
    const FXint b = fxFrameBorderWidth(m_options);
    // Options stack from the top, each as wide as the pop-up.
    FXint y = b;
    for (FXWindow* c = m_first; c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXint h = c->getDefaultHeight();
        c->position(b, y, m_width - 2 * b, h);
        y += h;
    }
    m_flags &= ~FLAG_DIRTY;
}

FXint FXPopup::getDefaultWidth()
{
    FXint w = 0;
    for (FXWindow* c = m_first; c; c = c->getNext())
        if (c->shown()) w = std::max(w, c->getDefaultWidth());
    return w + 2 * fxFrameBorderWidth(m_options);
}

FXint FXPopup::getDefaultHeight()
{
    FXint h = 0;
    for (FXWindow* c = m_first; c; c = c->getNext())
        if (c->shown()) h += c->getDefaultHeight();
    return h + 2 * fxFrameBorderWidth(m_options);
}

void FXPopup::popup(FXWindow* grabOwner, FXint x, FXint y, FXint w, FXint h)
{
    // Remembered for FXOption, which reports a choice to this window rather than to the owner
    // given at construction.
    m_grabOwner = grabOwner;
    // A size of zero or less asks for the default; FXOptionMenu passes its own width and a height
    // of 0.
    if (w <= 0) w = getDefaultWidth();
    if (h <= 0) h = getDefaultHeight();
    const FXint sw = m_app->getRootWindow()->getWidth(), sh = m_app->getRootWindow()->getHeight();
    // Moves the pop-up left until its right edge is on the screen. The inner max keeps the upper
    // bound from falling below 0 when the pop-up is wider than the screen, which std::clamp does
    // not allow.
    x = std::clamp(x, 0, std::max(0, sw - w));
    // A pop-up that would run off the bottom is turned upwards, its lower edge at the y asked for:
    // on a screen 768 high, y 700 and height 100 give 600.
    if (y + h > sh) y = std::max(0, y - h);
    position(x, y, w, h);
    layout();
    FXWindow::show();
    raise();
    m_app->setPopupWindow(this);
}

void FXPopup::popdown()
{
    // Another pop-up may have been recorded since; its entry is left alone.
    if (m_app && m_app->getPopupWindow() == this) m_app->setPopupWindow(nullptr);
    FXWindow::hide();
}

long FXPopup::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    if (m_app)
        fxDrawFrame(dc, m_options, 0, 0, m_width, m_height, m_app->getHiliteColor(), m_app->getShadowColor(),
                    m_app->getBorderColor(), m_app->getBaseColor());
    return 1;
}

long FXPopup::onButtonPress(FXObject*, FXSelector, void*)
{
    popdown();
    return 1;
}

long FXPopup::onButtonRelease(FXObject*, FXSelector, void*) { return 1; }
long FXPopup::onMotion(FXObject*, FXSelector, void*) { return 1; }
long FXPopup::onKeyPress(FXObject*, FXSelector, void*) { return 0; }

// Options.

static const FXMapEntry FXOptionMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXOption::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXOption::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_ENTER, 0, FXOption::onEnter),
    TFX_MAPFUNC(SEL_LEAVE, 0, FXOption::onLeave),
};
TFX_IMPLEMENT(FXOption, FXLabel, FXOptionMap, TFX_COUNT(FXOptionMap))

FXOption::FXOption(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt, FXSelector sel, FXuint opts)
    : FXLabel(p, text, icon, opts)
{
    m_target = tgt;
    m_message = sel;
}

long FXOption::onLeftBtnRelease(FXObject*, FXSelector, void*)
{
    if (!isEnabled()) return 0;
    auto* popup = dynamic_cast<FXPopup*>(getShell());
    FXWindow* owner = popup ? (popup->getGrabOwner() ? popup->getGrabOwner() : popup->getOwner()) : nullptr;
    // The order matters to listeners: the pop-up is closed first, then the owner takes the new
    // choice, and the option's own target hears last, when the menu already shows it.
    if (popup) popup->popdown();
    if (owner) owner->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_UPDATE), nullptr);
    notify(SEL_COMMAND, nullptr);
    return 1;
}

long FXOption::onEnter(FXObject* sender, FXSelector sel, void* ptr)
{
    m_hover = true;
    return FXWindow::onEnter(sender, sel, ptr);
}

long FXOption::onLeave(FXObject* sender, FXSelector sel, void* ptr)
{
    m_hover = false;
    return FXWindow::onLeave(sender, sel, ptr);
}

long FXOption::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    if (!m_hover || !m_app) return FXLabel::onPaint(sender, sel, ptr);
    const FXColor back = m_backColor, text = m_textColor;
    // FXLabel::onPaint reads its colours from these members, so the highlight is lent to them for
    // one call and the real colours are put back afterwards.
    m_backColor = m_app->getSelbackColor();
    m_textColor = m_app->getSelforeColor();
    FXLabel::onPaint(sender, sel, ptr);
    m_backColor = back;
    m_textColor = text;
    return 1;
}

// Option menu.

static const FXMapEntry FXOptionMenuMap[] = {
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXOptionMenu::onLeftBtnPress),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_UPDATE, FXOptionMenu::onCmdPicked),
};
TFX_IMPLEMENT(FXOptionMenu, FXLabel, FXOptionMenuMap, TFX_COUNT(FXOptionMenuMap))

FXOptionMenu::FXOptionMenu(FXComposite* p, FXPopup* pup, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXLabel(p, "", nullptr, opts, x, y, w, h), m_popup(pup)
{
    // Picks from the children the pop-up has now; options added later do not change the choice.
    if (m_popup) setCurrentNo(0);
}

FXint FXOptionMenu::getNumOptions() const { return m_popup ? m_popup->numChildren() : 0; }

void FXOptionMenu::setCurrent(FXOption* option, bool notifyTarget)
{
    m_current = option;
    setText(option ? option->getText() : std::string());
    setIcon(option ? option->getIcon() : nullptr);
    // The number travels in the pointer argument itself, not behind it; a receiver casts it back
    // through std::intptr_t. With no current option it is -1.
    if (notifyTarget) notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::intptr_t>(getCurrentNo())));
}

void FXOptionMenu::setCurrentNo(FXint index, bool notifyTarget)
{
    if (!m_popup) return;
    // A child that is not an FXOption casts to null, which clears the current choice, label and
    // icon.
    setCurrent(dynamic_cast<FXOption*>(m_popup->childAtIndex(index)), notifyTarget);
}

FXint FXOptionMenu::getCurrentNo() const
{
    // Hidden children are counted too, so hiding an option does not renumber those after it.
    FXint i = 0;
    for (FXWindow* c = m_popup ? m_popup->getFirst() : nullptr; c; c = c->getNext(), ++i)
        if (c == m_current) return i;
    return -1;
}

long FXOptionMenu::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    if (m_popup) {
        if (m_popup->shown()) m_popup->popdown();
        else m_popup->popup(this, getRootX(), getRootY() + m_height, m_width, 0);
    }
    return 1;
}

long FXOptionMenu::onCmdPicked(FXObject* sender, FXSelector, void*)
{
    if (auto* o = dynamic_cast<FXOption*>(sender)) setCurrent(o, true);
    return 1;
}

// Combo box.

static const FXMapEntry FXComboBoxMap[] = {
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, FXComboBox::ID_BUTTON, FXComboBox::onButtonPress),
    TFX_MAPFUNC(SEL_COMMAND, FXComboBox::ID_BUTTON, FXComboBox::onButtonPress),
    TFX_MAPFUNC(SEL_COMMAND, FXComboBox::ID_LIST, FXComboBox::onListCommand),
    TFX_MAPFUNC(SEL_COMMAND, FXComboBox::ID_TEXT, FXComboBox::onTextCommand),
};
TFX_IMPLEMENT(FXComboBox, FXPacker, FXComboBoxMap, TFX_COUNT(FXComboBoxMap))

FXComboBox::FXComboBox(FXComposite* p, FXint cols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h)
    : FXPacker(p, opts, x, y, w, h, 0, 0, 0, 0, 0, 0)
{
    m_target = tgt;
    m_message = sel;
    // The field, the button and the list all have the box as target, with ids that FXComboBoxMap
    // sorts out. The outside target hears only what the box passes on through notify.
    m_field = new FXTextField(this, cols, this, ID_TEXT, 0);
    if (opts & COMBOBOX_STATIC) m_field->setEditable(false);
    // The arrow stands in a box as high as the field (14 pixels in the smallest boxes):
    // a one-pixel frame and the small face keep it whole.
    m_button = new FXButton(this, "v", nullptr, this, ID_BUTTON, FRAME_RAISED, 0, 0, 0, 0, 2, 2, 0, 0);
    if (m_app) m_button->setFont(m_app->getSmallFont());
    m_pane = new FXPopup(this, FRAME_LINE);
    m_list = new FXList(m_pane, this, ID_LIST, LIST_BROWSESELECT);
}

FXComboBox::~FXComboBox()
{
    // The pane is a shell of its own, not a child.
    if (m_pane) {
        // Has to come before the delete, because ~FXPopup calls back into an owner that is a combo
        // box, and this one is already being destroyed.
        m_pane->forgetOwner();
        delete m_pane;
    }
}

void FXComboBox::layout()
{
    const FXint b = getBorderWidth();
    const FXint bw = m_button->getDefaultWidth();
    // The button keeps its default width and the field takes the rest: width 120, border 2 and a
    // button of 16 give a field of 100 at x 2 and the button at 102.
    m_field->position(b, b, std::max(0, m_width - 2 * b - bw), std::max(0, m_height - 2 * b));
    m_button->position(m_width - b - bw, b, bw, std::max(0, m_height - 2 * b));
    m_flags &= ~FLAG_DIRTY;
}

FXint FXComboBox::getDefaultWidth()
{
    return m_field->getDefaultWidth() + m_button->getDefaultWidth() + 2 * getBorderWidth();
}

FXint FXComboBox::getDefaultHeight()
{
    return std::max(m_field->getDefaultHeight(), m_button->getDefaultHeight()) + 2 * getBorderWidth();
}

FXint FXComboBox::appendItem(const std::string& text, void* data)
{
    const FXint i = m_list->appendItem(text, nullptr, data);
    // The first item becomes current at once, replacing whatever text the field held.
    if (getNumItems() == 1) setCurrentItem(0);
    return i;
}

void FXComboBox::clearItems()
{
    m_list->clearItems();
    m_field->setText("");
}

FXint FXComboBox::getNumItems() const { return m_list->getNumItems(); }
FXint FXComboBox::getCurrentItem() const { return m_list->getCurrentItem(); }

void FXComboBox::setCurrentItem(FXint index, bool notifyTarget)
{
    if (index < 0 || index >= getNumItems()) return;
    m_list->setCurrentItem(index);
    // The old selection is dropped before the new row is selected, so that one row remains. The
    // field is set before notify, since its text is what the target receives.
    m_list->killSelection();
    m_list->selectItem(index);
    m_field->setText(m_list->getItemText(index));
    if (notifyTarget) notify(SEL_COMMAND, const_cast<char*>(m_field->getText().c_str()));
}

std::string FXComboBox::getText() const { return m_field->getText(); }
// Changes the field alone; the list keeps its current row, so getCurrentItem may name a row with
// other text.
void FXComboBox::setText(const std::string& text) { m_field->setText(text); }
void* FXComboBox::getItemData(FXint index) const { return m_list->getItemData(index); }
bool FXComboBox::isPaneShown() const { return m_pane->shown(); }

long FXComboBox::onButtonPress(FXObject*, FXSelector sel, void*)
{
    // The button sends both messages for one click; handling the second would close the pane just
    // opened.
    if (FXSELTYPE(sel) == SEL_COMMAND) return 1; // the press already did it
    if (m_pane->shown()) {
        m_pane->popdown();
        return 1;
    }
    const FXint rowH = m_list->getItemHeight();
    // Room for at least one row and at most m_numVisible: with rows of 18 and a limit of 8, three
    // items give 56 and an empty list gives 20.
    const FXint h = rowH * std::min(m_numVisible, std::max(1, getNumItems())) + 2;
    m_pane->popup(this, getRootX(), getRootY() + m_height, m_width, h);
    // Follows popup, because the list gets its size when the pane is laid out; a current item of
    // -1 is ignored.
    m_list->makeItemVisible(getCurrentItem());
    return 1;
}

long FXComboBox::onListCommand(FXObject*, FXSelector, void* ptr)
{
    const auto index = static_cast<FXint>(reinterpret_cast<std::intptr_t>(ptr));
    // Closing comes first, so the target is told of the choice with the pane already down.
    m_pane->popdown();
    setCurrentItem(index, true);
    return 1;
}

long FXComboBox::onTextCommand(FXObject*, FXSelector, void* ptr) { return notify(SEL_COMMAND, ptr); }
