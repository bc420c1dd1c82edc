/*
 * Shows rows of text in fixed-width columns, with a slider for those that do not fit, and keeps at
 * most one row selected. The table owns its row objects: it deletes them on removal, replacement,
 * clearing and destruction. Changes to the rows end in recalc(), which sets the slider's range,
 * and the slider reports back through onSliderChanged, which moves m_topRow. Painting walks the
 * visible rows and lets each one draw itself from the table's options, colours and widths. With
 * TABLE_FIXED there is no slider, and setCurrentItem chooses the first row instead.
 */
#include "widgets/FXTableList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

TFX_IMPLEMENT(FXTableItem, FXObject, nullptr, 0)

static const FXMapEntry FXTableListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTableList::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTableList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXTableList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_CHANGED, FXTableList::ID_SLIDER, FXTableList::onSliderChanged),
    TFX_MAPFUNC(SEL_COMMAND, FXTableList::ID_SLIDER, FXTableList::onSliderChanged),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXTableList::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXTableList::onKeyRelease),
};
TFX_IMPLEMENT(FXTableList, FXComposite, FXTableListMap, TFX_COUNT(FXTableListMap))

namespace {

// The table's slider: a 14-pixel head, in grey or green.
class FXTableSlider : public FXSlider {
public:
    // The slider reports to tgt under ID_SLIDER, which the table's message map routes to
    // onSliderChanged.
    FXTableSlider(FXComposite* p, FXObject* tgt, bool grey)
        : FXSlider(p, tgt, FXTableList::ID_SLIDER, SLIDER_VERTICAL | LAYOUT_EXPLICIT, 0, 0, grey ? 10 : 9, 1)
    {
        m_headColor = grey ? 0xffaaa4a0 : 0xffbdeac0;
        m_slotColor = grey ? 0xffc6c1be : 0xffa6d7ab;
        m_backColor = 0;
    }
    FXint headSize() const override { return 14; }
};

} // namespace

// --- rows ---

FXTableItem::FXTableItem(int columnCount, const char* texts, int dataCount, const std::uint32_t* data)
{
    // A negative count is taken as zero here and for the data below, so a bad count makes an empty
    // row rather than a huge allocation.
    m_texts.resize(static_cast<std::size_t>(std::max(columnCount, 0)));
    if (texts)
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            // texts is one block of columnCount fields, each kTextField bytes long, so column 2
            // starts at 2 * kTextField. At most kTextField - 1 bytes are read from a field, which
            // cuts one that has no terminator.
            const char* field = texts + i * kTextField;
            m_texts[i].assign(field, strnlen(field, kTextField - 1));
        }
    m_data.assign(static_cast<std::size_t>(std::max(dataCount, 0)), 0);
    // The caller's array must hold at least dataCount words. With a null pointer the words stay
    // zero.
    if (data) std::copy(data, data + m_data.size(), m_data.begin());
}

// Makes a row of one column by handing a one-element list to the constructor below.
FXTableItem::FXTableItem(const std::string& text, int dataCount, const std::uint32_t* data)
    : FXTableItem(std::vector<std::string>{text}, dataCount, data)
{
}

FXTableItem::FXTableItem(const std::vector<std::string>& texts, int dataCount, const std::uint32_t* data)
    : m_texts(texts)
{
    m_data.assign(static_cast<std::size_t>(std::max(dataCount, 0)), 0);
    if (data) std::copy(data, data + m_data.size(), m_data.begin());
}

const std::string& FXTableItem::getText(int column) const
{
    // A static string, because the method returns a reference and a bad column still needs
    // something that outlives the call.
    static const std::string empty;
    return (column >= 0 && column < getColumnCount()) ? m_texts[static_cast<std::size_t>(column)] : empty;
}

void FXTableItem::setText(int column, int length, const char* text)
{
    // A row never grows here: a column outside the count set at construction is ignored.
    if (column < 0 || column >= getColumnCount()) return;
    std::string& t = m_texts[static_cast<std::size_t>(column)];
    // Null empties the cell, a negative length takes the text up to its terminator, and any other
    // length is an upper limit that an earlier terminator can shorten: length 3 with "abcdef"
    // stores "abc", with "ab" it stores "ab".
    if (!text) t.clear();
    else if (length < 0) t = text;
    else t.assign(text, strnlen(text, static_cast<std::size_t>(length)));
}

std::uint32_t FXTableItem::getData(int index) const
{
    // A missing word reads as 0, so draw() can ask for word 3 of a row that carries fewer.
    return (index >= 0 && index < getDataCount()) ? m_data[static_cast<std::size_t>(index)] : 0;
}

void FXTableItem::setData(int index, std::uint32_t word)
{
    if (index >= 0 && index < getDataCount()) m_data[static_cast<std::size_t>(index)] = word;
}

// Returns the text unchanged if it is narrower than the column less 4 pixels, else a cut copy
// ending in "..". The cut is counted in bytes from the font's average width, not measured. offset
// is the part of the column already taken on the left.
std::string FXTableList::FitText(const std::string& text, FXint textWidth, FXint w, FXint fw, FXint offset)
{
    const FXint width = w - offset;
    if (textWidth < width - 4) return text;
    // A font without a width still cuts (never divides by zero).
    const FXint charWidth = fw > 0 ? fw : 1;
    // With w = 100, offset = 0 and fw = 6 this gives (200 - 8) / 6 - 2 = 30 bytes. The lower bound
    // of 0 matters for narrow columns, as n is later converted to an unsigned type.
    const FXint n = std::max<FXint>((2 * width - 8) / charWidth - 2, 0);
    std::size_t keep = 0;
    while (keep < text.size()) {
        // A byte of 0x80 or more counts as the lead of a two-byte character, and both bytes are
        // kept or dropped together. With n = 3 and two such characters only the first is kept.
        const std::size_t step = (static_cast<unsigned char>(text[keep]) >= 0x80 && keep + 1 < text.size()) ? 2 : 1;
        if (keep + step > static_cast<std::size_t>(n)) break;
        keep += step;
    }
    return text.substr(0, keep) + "..";
}

// Paints one row at (x, y) in one of three styles: the numbered row of TABLE_FIXED, the room rows
// with icons and centred text, or plain columns. The selection is drawn first so that the text
// lands on top of it.
void FXTableItem::draw(FXTableList* table, FXint x, FXint y)
{
    FXDCWindow dc(table);
    const FXuint opts = table->getTableOptions();
    const FXint rowH = table->getRowHeight();
    const FXint total = table->getContentWidth();
    const bool fixed = (opts & TABLE_FIXED) != 0;
    const bool rooms = (opts & (TABLE_ROOMS | TABLE_ROOMS_TWO_LINE)) != 0;
    const auto& widths = table->getColumnWidths();
    FXFont* font = table->getFont();
    dc.setFont(font);
    const FXint fw = font ? font->getTextAverageWidth() : 1;
    auto width = [&](const std::string& t) { return font ? font->getTextWidth(t) : 0; };

    if (isSelected()) {
        if (fixed) {
            dc.setForeground(table->getLineColour());
            dc.drawRoundRectangle(x, y, total, rowH - 1, 3);
        } else if (!rooms) {
            // Without TABLE_FULL_SELECTION the fill is one pixel smaller each way.
            const FXint less = (opts & TABLE_FULL_SELECTION) ? 0 : 1;
            dc.setForeground(table->getSelBackColour());
            dc.fillRectangle(x + 1, y + 1, total - less, rowH - less);
            if ((opts & TABLE_SELECTION_MARKER) && table->getMarkerIcon())
                dc.drawIcon(table->getMarkerIcon(), x - 1, y + 3);
            dc.setForeground(table->getLineColour());
            FXint c = 0;
            // The fill has covered the column dividers, so they are drawn again. The last column
            // gets none: widths 50, 80 and 30 give lines at 50 and 130.
            for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
                c += widths[i];
                dc.drawLine(x + c, y, x + c, y + rowH - 1);
            }
        }
    }
    dc.setForeground(table->getTextColour());
    if (fixed) {
        char number[16];
        // Row numbers are shown from 1. The row does not know its own index, so it reads the one
        // onPaint stored just before calling draw().
        std::snprintf(number, sizeof number, "%3d", table->getDrawingRow() + 1);
        dc.setForeground(getData(3) != 0 ? 0xff6a9f60 : 0xff223423);
        dc.drawText(x + 5, y + 4, number);
        const FXint w = widths.empty() ? 0 : widths[0];
        // The number takes the first 40 pixels of the column, so the name starts at 5 + 40 and
        // FitText is told about the same 40.
        dc.drawText(x + 45, y + 4, FXTableList::FitText(getText(0), width(getText(0)), w, fw, 40));
        return;
    }
    FXint c = 0;
    // Stops at the shorter of the two counts, so widths is never read past its end.
    for (int col = 0; col < getColumnCount() && col < static_cast<int>(widths.size()); ++col) {
        const FXint w = widths[static_cast<std::size_t>(col)];
        const std::string text = FXTableList::FitText(getText(col), width(getText(col)), w, fw);
        if (!rooms) {
            dc.drawText(x + c + 5, y + 3, text);
        } else {
            const bool twoLine = (opts & TABLE_ROOMS_TWO_LINE) != 0;
            // Set afresh for each column, because columns 0 and 2 change the colour below.
            dc.setForeground(isSelected() ? table->getSelBackColour() : table->getTextColour());
            const auto centred = [&](const std::string& t) { return x + c + (w - width(t)) / 2; };
            if (col == 1) {
                // Column 1 holds an icon's index as text. Text that is not a number gives 0 and so
                // the first icon; an index outside the list gives null and nothing is drawn.
                const int value = std::atoi(getText(1).c_str());
                FXIcon* icon = twoLine ? table->roomIcon(value) : table->stateIcon(value);
                if (icon) dc.drawIcon(icon, x + c + 6, y + (twoLine ? 4 : 3));
            } else if (col == 0) {
                dc.setForeground(0xffffffff);
                dc.drawText(centred(text), y + (twoLine ? 12 : 4), text);
            } else if (col == 2 && twoLine) {
                // The two lines are split from the whole cell text, not from the fitted copy,
                // whose cut could have removed the line break. Without a break the whole text is
                // the first line and the second is empty.
                const std::string& whole = getText(2);
                const std::size_t br = whole.find('\n');
                const std::string first = whole.substr(0, br);
                const std::string second = br == std::string::npos ? std::string() : whole.substr(br + 1);
                dc.drawTextEffect(centred(first), y + 9, first, 700);
                dc.setForeground(table->getTextColour());
                dc.drawText(centred(second), y + 29, second);
            } else {
                dc.drawText(centred(text), y + (twoLine ? 12 : 4), text);
            }
        }
        c += w;
    }
}

// --- the table ---

FXTableList::FXTableList(FXComposite* parent, const FXint* columnWidths, int columnCount, FXint rowHeight,
                         FXObject* target, FXSelector messageId, FXuint layoutOptions, FXint x, FXint y, FXint w,
                         FXint h, FXuint tableOptions)
    : FXComposite(parent, layoutOptions, x, y, w, h), m_rowHeight(rowHeight > 0 ? rowHeight : 1),
      m_tableOptions(tableOptions)
{
    // The row height was raised to at least 1 above, because onLeftBtnPress divides by it.
    m_target = target;
    m_message = messageId;
    if (columnWidths && columnCount > 0) m_columnWidths.assign(columnWidths, columnWidths + columnCount);
    for (FXint cw : m_columnWidths) m_totalWidth += cw;
    if (m_app) {
        m_selBackColour = m_app->getSelbackColor();
        m_lineColour = m_app->getShadowColor();
        m_textColour = m_app->getForeColor();
        m_font = m_app->getNormalFont();
    }
    const bool grey = (tableOptions & TABLE_GREY_RULED) != 0;
    m_ruleLight = grey ? 0xffdddbd9 : 0xff6b906e;
    m_ruleDark = grey ? 0xff807773 : 0xff6b906e;
    // While the slider is being built m_slider is not yet assigned, which is why recalc() and
    // layout() test it for null.
    m_slider = new FXTableSlider(this, this, grey);
    m_slider->setRange(0, 0);
    m_backColor = 0;
}

FXTableList::~FXTableList()
{
    // The rows are not child windows, so the table has to delete them itself; create() and
    // detach() pass their calls on to them for the same reason.
    for (FXTableItem* row : m_rows) delete row;
    m_rows.clear();
}

void FXTableList::create()
{
    FXComposite::create();
    for (FXTableItem* row : m_rows) row->onCreate();
}

void FXTableList::detach()
{
    FXComposite::detach();
    for (FXTableItem* row : m_rows) row->onDetach();
}

// Warns and then throws, so it never returns. The callers count on that and use the index or row
// right after their check.
void FXTableList::fail(const char* what) const
{
    std::string message = std::string(getClassName()) + "::" + what + "\n";
    fxwarning("%s", message.c_str());
    throw FXTableListError(message);
}

// Runs before the table is touched. If it throws, the row has not been taken over and still
// belongs to the caller.
void FXTableList::checkRow(const FXTableItem* row, const char* nullMessage) const
{
    if (!row) fail(nullMessage);
    if (row->getColumnCount() != static_cast<int>(m_columnWidths.size())) fail("insertItem: m_ElementNum error.");
}

void FXTableList::appendItem(FXTableItem* row)
{
    checkRow(row, "appendItem: item is NULL.");
    m_rows.push_back(row);
    recalc();
}

void FXTableList::insertItem(int index, FXTableItem* row)
{
    checkRow(row, "insertItem: item is NULL.");
    // index may equal rowCount(), which appends.
    if (index < 0 || index > rowCount()) fail("insertItem: index out of range.");
    m_rows.insert(m_rows.begin() + index, row);
    // Keeps the selection on the same row: with row 2 selected, an insert at 2 or before makes it
    // row 3. The value -1 stays as it is, since index is never negative.
    if (m_selected >= index) ++m_selected;
    recalc();
}

void FXTableList::replaceItem(int index, FXTableItem* row)
{
    checkRow(row, "replaceItem: item is NULL.");
    if (index < 0 || index >= rowCount()) fail("replaceItem: index out of range.");
    FXTableItem*& slot = m_rows[static_cast<std::size_t>(index)];
    // Replacing a row by itself must stop here, or the delete below would destroy the row being
    // put in.
    if (slot == row) return;
    // The new row takes over the state, selection bit included, so m_selected stays true for this
    // index.
    row->setState(slot->getState());
    delete slot;
    slot = row;
    recalc();
}

void FXTableList::removeItem(int index)
{
    if (index < 0 || index >= rowCount()) fail("removeItem: index out of range.");
    delete m_rows[static_cast<std::size_t>(index)];
    m_rows.erase(m_rows.begin() + index);
    // Removing the selected row leaves nothing selected; a selection further down moves up by one
    // with its row.
    if (m_selected == index) m_selected = -1;
    else if (m_selected > index) --m_selected;
    // Scrolls back if the table now ends too early: 10 rows, 4 visible and top row 6 become 9
    // rows, so the top row becomes 5. The inner max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    m_topRow = std::clamp(m_topRow, 0, std::max(rowCount() - visibleRows(), 0));
    recalc();
}

void FXTableList::clearItems()
{
    for (FXTableItem* row : m_rows) delete row;
    m_rows.clear();
    m_selected = -1;
    m_topRow = 0;
    recalc();
}

// The table keeps ownership, so the pointer lasts only until the row is removed, replaced or
// cleared.
FXTableItem* FXTableList::retrieveItem(int index) const
{
    if (index < 0 || index >= rowCount()) fail("retrieveItem: index out of range.");
    return m_rows[static_cast<std::size_t>(index)];
}

FXTableItem* FXTableList::getCurrentItem() const
{
    return (m_selected >= 0 && m_selected < rowCount()) ? m_rows[static_cast<std::size_t>(m_selected)] : nullptr;
}

// Returns 1 only if the selection changed. A bad index warns and changes nothing, unlike the
// methods that throw; onLeftBtnPress relies on this when it passes -1.
int FXTableList::selectItem(int index)
{
    if (index < 0 || index >= rowCount()) {
        fxwarning("%s::selectItem: index out of range.\n", getClassName());
        return 0;
    }
    if (m_rows[static_cast<std::size_t>(index)]->isSelected()) return 0;
    // Clears the bit on all the rows first, so no second row can stay marked. The other state bits
    // are kept.
    for (FXTableItem* row : m_rows) row->setState(row->getState() & ~0x1);
    m_rows[static_cast<std::size_t>(index)]->setState(m_rows[static_cast<std::size_t>(index)]->getState() | 0x1);
    m_selected = index;
    update();
    return 1;
}

// Returns 0 without a warning for a bad index or a row that is not selected.
int FXTableList::deselectItem(int index)
{
    if (index < 0 || index >= rowCount() || !m_rows[static_cast<std::size_t>(index)]->isSelected()) return 0;
    for (FXTableItem* row : m_rows) row->setState(row->getState() & ~0x1);
    m_selected = -1;
    update();
    return 1;
}

bool FXTableList::isItemSelected(int index) const
{
    if (index < 0 || index >= rowCount()) fail("isItemSelected: index out of range.");
    return m_rows[static_cast<std::size_t>(index)]->isSelected();
}

// Sets the first row shown in a TABLE_FIXED table, and leaves the selection alone. In other
// tables, or with a bad index, it does nothing.
void FXTableList::setCurrentItem(int index)
{
    if ((m_tableOptions & TABLE_FIXED) && index >= 0 && index < rowCount()) {
        m_firstShown = index;
        update();
    }
}

FXIcon* FXTableList::stateIcon(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_stateIcons.size())) ? m_stateIcons[static_cast<std::size_t>(i)] : nullptr;
}

FXIcon* FXTableList::roomIcon(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_roomIcons.size())) ? m_roomIcons[static_cast<std::size_t>(i)] : nullptr;
}

// Brings the slider into line with the number of rows. Its range is the count of rows that do not
// fit: 10 rows with 4 visible give 0 to 6.
void FXTableList::recalc()
{
    FXComposite::recalc();
    if (!m_slider) return; // the slider itself is being built
    if (m_tableOptions & TABLE_FIXED) {
        m_slider->hide();
        return;
    }
    if (m_rows.empty()) {
        m_slider->setRange(0, 0);
        return;
    }
    const int visible = visibleRows();
    if (visible < rowCount()) {
        m_slider->enable();
        m_slider->setRange(0, rowCount() - visible);
    } else {
        m_slider->disable();
    }
}

void FXTableList::placeSlider()
{
    const int visible = visibleRows();
    // The slider stands at the right edge over the full height. onPaint leaves its width free when
    // it draws the rules.
    m_slider->position(m_width - m_slider->getWidth(), 0, m_slider->getWidth(), m_height);
    if (visible < rowCount()) {
        m_slider->enable();
        m_slider->setRange(0, rowCount() - visible);
    } else {
        m_slider->disable();
    }
}

void FXTableList::layout()
{
    if (!m_slider) return;
    if (m_tableOptions & TABLE_FIXED) m_slider->hide();
    else placeSlider();
    m_flags &= ~FLAG_DIRTY;
    update();
}

long FXTableList::onSliderChanged(FXObject*, FXSelector, void* ptr)
{
    const int p = static_cast<int>(reinterpret_cast<std::intptr_t>(ptr));
    // The position arrives in the pointer itself. With 10 rows and 4 visible, 9 is cut to 6; with
    // 3 rows the limit is -1, and the outer max lifts it to 0.
    m_topRow = std::max(std::min(p, rowCount() - visibleRows()), 0);
    update();
    return 1;
}

long FXTableList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    const int visible = visibleRows();
    const FXint sw = (m_tableOptions & TABLE_FIXED) ? 0 : m_slider->getWidth();
    if (m_tableOptions & TABLE_GREY_RULED) {
        dc.setForeground(m_ruleLight);
        dc.drawLine(1, 1, 1, m_height - 2);
        // Each row has a light line at its top and a dark one at its bottom. They are drawn before
        // the rows, so the selection fill covers them.
        for (int r = 0; r < visible; ++r) dc.drawLine(1, r * m_rowHeight + 1, m_width - sw - 4, r * m_rowHeight + 1);
        dc.setForeground(m_ruleDark);
        dc.drawLine(m_width - sw - 4, 1, m_width - sw - 4, m_height - 2);
        for (int r = 1; r <= visible; ++r) dc.drawLine(1, r * m_rowHeight, m_width - sw - 4, r * m_rowHeight);
    }
    const int first = firstRowShown();
    for (int i = first; i < first + visible && i < rowCount(); ++i) {
        // Must be set before draw(), which takes the printed row number from it.
        m_drawingRow = i;
        m_rows[static_cast<std::size_t>(i)]->draw(this, 0, (i - first) * m_rowHeight);
    }
    return 1;
}

long FXTableList::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    grab();
    setFocus();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const int first = firstRowShown();
    // Adding the first shown row turns a window position into a row index: y = 45 with rows of 20
    // and first = 3 gives 2 + 3 = 5.
    int row = ev ? ev->win_y / m_rowHeight + first : -1;
    // A press below the last row becomes -1. selectItem then only warns, so the earlier selection
    // stays.
    if (row < first || row > rowCount() - 1) row = -1;
    if (row != m_selected) selectItem(row);
    m_pressed = true;
    return 1;
}

long FXTableList::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    ungrab();
    m_pressed = false;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const FXuint type = (!ev || ev->click_count <= 1) ? SEL_COMMAND : SEL_DOUBLECLICKED;
    // The selected index travels in the pointer itself and is -1 when nothing is selected, so a
    // listener must not take it for an address.
    notify(type, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_selected)));
    return 1;
}

long FXTableList::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    // The listener's answer is not used; the key counts as handled as long as the table is
    // enabled.
    notify(SEL_KEYPRESS, ptr);
    return 1;
}

long FXTableList::onKeyRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    notify(SEL_KEYRELEASE, ptr);
    return 1;
}
