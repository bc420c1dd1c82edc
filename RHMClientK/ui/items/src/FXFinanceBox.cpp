// The finance box and the balance book: their widgets and page handlers.
#include "items/FXFinanceBox.h"

#include <string>

#include "app/Strings.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"

static const FXMapEntry FXFinanceBoxMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXFinanceBox::ID_MONEY_FIRST, FXFinanceBox::ID_MONEY_LAST, FXFinanceBox::onCmdMoney),
    TFX_MAPFUNC(SEL_COMMAND, FXFinanceBox::ID_CLOSE_BOX, FXFinanceBox::onCmdClose),
};
TFX_IMPLEMENT(FXFinanceBox, FXDialogBox, FXFinanceBoxMap, TFX_COUNT(FXFinanceBoxMap))

static const FXMapEntry FXBalanceBookMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXBalanceBook::onPaint),
    TFX_MAPFUNCS(SEL_COMMAND, FXBalanceBook::ID_DROP_FIRST, FXBalanceBook::ID_DROP_LAST, FXBalanceBook::onCmdDropList),
    TFX_MAPFUNC(SEL_COMMAND, FXBalanceBook::ID_PAGE_A, FXBalanceBook::onCmdPageA),
    TFX_MAPFUNC(SEL_COMMAND, FXBalanceBook::ID_PAGE_B, FXBalanceBook::onCmdPageB),
    TFX_MAPFUNC(SEL_COMMAND, FXBalanceBook::ID_OPEN_FIRST, FXBalanceBook::onCmdOpenFirst),
    TFX_MAPFUNC(SEL_COMMAND, FXBalanceBook::ID_OPEN_OTHER, FXBalanceBook::onCmdOpenOther),
};
TFX_IMPLEMENT(FXBalanceBook, FXDialogBox, FXBalanceBookMap, TFX_COUNT(FXBalanceBookMap))

namespace {

constexpr FXColor kPanelGreen = 0xff6db690;
constexpr FXColor kConnector = 0xff395236;
constexpr FXColor kDropBorder = 0xff2d4b32;

// A caption at a fixed place without padding, so the rectangle given is all the room the text has.
// The parent owns the label, as with any child widget here.
FXLabel* Text(FXComposite* p, const std::string& text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, text, nullptr, LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0);
    l->setBackColor(0);
    return l;
}

// The book's table lists: a slider in the book's colours over an empty range.
FXTableList* Table(FXComposite* p, FXObject* tgt, FXuint id, const FXint* columns, int count, FXint x, FXint y, FXint w,
                   FXint h)
{
    auto* t = new FXTableList(p, columns, count, 18, tgt, id, LAYOUT_EXPLICIT, x, y, w, h, TABLE_FULL_SELECTION);
    t->getSlider()->setBorderColor(kDropBorder);
    t->getSlider()->setBackColor(kPanelGreen);
    t->getSlider()->setRange(0, 0);
    return t;
}

} // namespace

FXFinanceBox::FXFinanceBox(FXApp* app)
    : FXDialogBox(app, "", 0x2ea0000, 0, 0, kWidth, kHeight, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
                  nullptr)
{
    // Everything below is placed in this frame's coordinates, which begin 24 pixels under the
    // dialog's top edge.
    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 24, kWidth, kHeight - 24, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    kInterfaceSkin.Picture(frame, "financebox21", 0, 0, 12, 127);
    kInterfaceSkin.Picture(frame, "financebox26", 143, 0, 10, 127);
    auto* panel = new FXPacker(frame, LAYOUT_EXPLICIT, 12, 0, 132, 103, 0, 0, 0, 0, 0, 0);
    panel->setBackColor(kPanelGreen);
    Text(panel, GetUiString(461), 3, 2, 124, 14);
    struct Money {
        const char* picture;
        FXint x, y;
    };
    static const Money kMoney[4] = {
        {"financebox22", 0, 41}, {"financebox23", 68, 41}, {"financebox24", 0, 83}, {"financebox25", 68, 83}};
    // Button i sends ID_MONEY_FIRST + i, so the order of kMoney decides which command a picture
    // stands for. The table has four entries, and m_money must not be longer.
    for (size_t i = 0; i < m_money.size(); ++i)
        m_money[i] = kInterfaceSkin.Button(panel, this, static_cast<FXuint>(ID_MONEY_FIRST) + static_cast<FXuint>(i),
                                           kMoney[i].picture, kMoney[i].x, kMoney[i].y, 61, 17, kSilentButton);
    Text(panel, GetUiString(462), 37, 23, 54, 14);
    Text(panel, GetUiString(463), 38, 66, 54, 14);
    // The lines that join the captions to their buttons.
    struct Line {
        FXint x, y, w, h;
    };
    // The first four are horizontal strokes beside the captions, the last four drop from them to
    // the buttons: the one at y 34 is 7 high and ends at 41, where the upper buttons begin.
    static const Line kLines[8] = {{24, 33, 12, 1}, {92, 33, 12, 1}, {24, 75, 12, 1}, {92, 75, 12, 1},
                                   {24, 34, 1, 7},  {103, 34, 1, 7}, {24, 76, 1, 7},  {103, 76, 1, 7}};
    for (const Line& l : kLines) {
        auto* f = new FXFrame(panel, LAYOUT_EXPLICIT | FRAME_NONE, l.x, l.y, l.w, l.h, 0, 0, 0, 0);
        f->setBackColor(kConnector);
    }
    kInterfaceSkin.Picture(frame, "financebox3", 12, 103, 131, 5);
    // The bottom strip is cut into three pieces that must meet: 12 + 51 = 63, 63 + 28 = 91 and 91
    // + 52 = 143, where the right edge picture starts.
    kInterfaceSkin.Picture(frame, "financebox41", 12, 108, 51, 14);
    kInterfaceSkin.Button(frame, this, ID_CLOSE_BOX, "financebox42", 63, 108, 28, 14, kSilentButton);
    kInterfaceSkin.Picture(frame, "financebox43", 91, 108, 52, 14);
    kInterfaceSkin.Picture(frame, "financebox5", 12, 122, 131, 5);
}

FXFinanceBox::~FXFinanceBox() = default;

// Passes the button's command to the base close handler, so pressing it has the same effect as
// closing the dialog window.
long FXFinanceBox::onCmdClose(FXObject* sender, FXSelector sel, void* data)
{
    return FXDialogBox::onClose(sender, sel, data);
}

FXBalanceBook::FXBalanceBook(FXApp* app)
    : FXDialogBox(app, "", 0xfe0000, 0, 0, kWidth, kHeight, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
                  nullptr)
{
    auto* frame = new FXPacker(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, 266, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    m_pages[0] = kInterfaceSkin.Button(frame, this, ID_PAGE_A, "balancebox11", 15, 3, 81, 13, kSilentButton);
    // The disabled page button marks the current page, so the book starts on page A. modeB() reads
    // the page from this state.
    m_pages[0]->disable();
    m_pages[1] = kInterfaceSkin.Button(frame, this, ID_PAGE_B, "balancebox12", 120, 3, 81, 13, kSilentButton);
    kInterfaceSkin.Picture(frame, "balancebox_left", 0, 0, 10, 266);
    kInterfaceSkin.Picture(frame, "balancebox_right", 231, 0, 10, 266);
    kInterfaceSkin.Picture(frame, "balancebox_bottom", 10, 254, 221, 12);
    // The widths add up to the table's own: 4 * 44 + 45 = 221.
    static const FXint kColumns[5] = {44, 44, 44, 44, 45};
    m_table = Table(frame, this, ID_TABLE, kColumns, 5, 10, 53, 221, 181);
    m_table->setHeaderHeight(18);
    m_pictures = {kInterfaceSkin.Gif("balancebox_plus"), kInterfaceSkin.Gif("balancebox_minus"),
                  kInterfaceSkin.Gif("balancebox_combobtn")};
    m_selectors[0] = Text(frame, "", 27, 20, 46, 14);
    new FXButtonEx(frame, "", m_pictures[2], this, ID_OPEN_FIRST, LAYOUT_EXPLICIT, 72, 20, 9, 14);
    m_selectors[1] = Text(frame, "", 103, 20, 34, 14);
    new FXButtonEx(frame, "", m_pictures[2], this, ID_OPEN_OTHER, LAYOUT_EXPLICIT, 136, 20, 9, 14);
    // Stands exactly where selector 1 does, so the two must not be visible there together. It is
    // used on page B, where selector 1 moves to the left.
    m_selectors[2] = Text(frame, "", 103, 20, 34, 14);
    m_selectors[2]->hide();
    static const FXint kDropX[3] = {27, 103, 103};
    static const FXint kDropW[3] = {54, 42, 42};
    // Drop i, its list and selector i share one index; onCmdDropList depends on that.
    for (size_t i = 0; i < m_drops.size(); ++i) {
        auto* drop = new FXPacker(frame, LAYOUT_EXPLICIT | FRAME_LINE, kDropX[i], 33, kDropW[i], 62, 0, 0, 0, 0, 0, 0);
        drop->setBorderColor(kDropBorder);
        drop->setBackColor(kPanelGreen);
        // A drop 54 wide gets a column of 44 in a table of 52, which leaves 8 pixels beside the
        // column.
        const FXint column[1] = {kDropW[i] - 10};
        m_dropLists[i] = Table(drop, this, static_cast<FXuint>(ID_DROP_FIRST) + static_cast<FXuint>(i), column, 1, 1, 1,
                               kDropW[i] - 2, 60);
        drop->hide();
        m_drops[i] = drop;
    }
    Text(frame, "", 178, 234, 51, 17);
}

FXBalanceBook::~FXBalanceBook() = default;

// There is no separate flag: page B is current while its button is disabled. Enabling or disabling
// that button for another reason would switch the page as far as the other methods can tell.
bool FXBalanceBook::modeB() const { return !m_pages[1]->isEnabled(); }

long FXBalanceBook::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The base class paints first; the captions and lines drawn after it would otherwise be
    // covered by its background.
    FXDialogBox::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(0xff000000);
    // The two page captions over the page buttons, in the title area.
    const int first = modeB() ? 186 : 185;
    // The two captions are neighbouring strings: 185 and 186 on page A, 186 and 187 on page B.
    dc.drawText(15, 20, GetUiString(first));
    dc.drawText(120, 20, GetUiString(first + 1));
    // The table's rows, ruled.
    dc.setForeground(kDropBorder);
    // The end value is exclusive. The lines run from x 10 to 230, the width of the table, which
    // starts at 10 and is 221 wide.
    for (FXint y = kFirstRowLine; y < kRowLinesEnd; y += kRowPitch) dc.drawLine(10, y, 230, y);
    // The column captions just above the table.
    dc.setForeground(0xff000000);
    const int captions[5] = {468, 469, 470, 463, 471};
    // Follows the 44 pixel column pitch, 2 pixels in from each column's left edge: the last
    // caption starts at 12 + 176 = 188.
    for (int i = 0; i < 5; ++i) dc.drawText(12 + 44 * i, kFirstRowLine - 5, GetUiString(captions[i]));
    return 1;
}

// Copies the first column of the picked row into the selector with the same index. With no current
// row the selector keeps its text, and the drop stays open after a pick.
long FXBalanceBook::onCmdDropList(FXObject*, FXSelector sel, void*)
{
    const auto i = static_cast<size_t>(FXSELID(sel) - ID_DROP_FIRST);
    if (const FXTableItem* row = m_dropLists[i]->getCurrentItem()) m_selectors[i]->setText(row->getText(0));
    return 1;
}

// Run at each page change, because a drop left open would still stand at the old page's position.
void FXBalanceBook::hideDrops()
{
    for (FXPacker* d : m_drops)
        if (d->shown()) d->hide();
}

long FXBalanceBook::onCmdPageA(FXObject*, FXSelector, void*)
{
    // Pressing the current page again must not clear what the user has chosen.
    if (!modeB()) return 1;
    m_pages[1]->enable();
    m_pages[0]->disable();
    hideDrops();
    // Back to the place selector 2 has on page B, which is why selector 2 is hidden in the same
    // step.
    m_selectors[1]->move(103, 20);
    m_selectors[1]->setText("");
    m_selectors[0]->show();
    m_selectors[0]->setText("");
    m_selectors[2]->hide();
    return 1;
}

long FXBalanceBook::onCmdPageB(FXObject*, FXSelector, void*)
{
    if (modeB()) return 1;
    m_pages[1]->disable();
    m_pages[0]->enable();
    hideDrops();
    m_selectors[0]->hide();
    m_selectors[2]->show();
    m_selectors[2]->setText("");
    // Takes over the left place from selector 0. With a width of 34 it ends at 73, the same right
    // edge as the 46 wide selector at 27, so both meet the arrow button at 72.
    m_selectors[1]->move(39, 20);
    m_selectors[1]->setText("");
    return 1;
}

// Opens a closed drop at x, or closes an open one. The position is given on each call because drop
// 1 serves both pages, at 103 on page A and at 39 on page B.
void FXBalanceBook::toggle(int drop, FXint x)
{
    FXPacker* d = m_drops[static_cast<size_t>(drop)];
    if (d->shown()) {
        d->hide();
        return;
    }
    d->move(x, 33);
    d->show();
    // The drop covers y 33 to 95 and the table starts at 53, so it has to be brought in front to
    // be seen in full.
    d->raise();
}

// The left arrow opens drop 0 on page A and drop 1 on page B. Each x lines the drop's right edge
// up with the arrow's: 27 + 54 and 39 + 42 both give 81, as does 72 + 9.
long FXBalanceBook::onCmdOpenFirst(FXObject*, FXSelector, void*)
{
    if (modeB()) toggle(1, 39);
    else toggle(0, 27);
    return 1;
}

// The right arrow opens drop 1 on page A and drop 2 on page B, both at 103: 103 + 42 = 145, the
// right edge of the arrow at 136.
long FXBalanceBook::onCmdOpenOther(FXObject*, FXSelector, void*)
{
    if (modeB()) toggle(2, 103);
    else toggle(1, 103);
    return 1;
}
