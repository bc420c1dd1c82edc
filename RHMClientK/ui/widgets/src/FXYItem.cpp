// Item rows: the big-icon cell with its marks and the detail row.
#include <algorithm>
#include <cstring>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "widgets/FXYItemList.h"
#include "widgets/ItemListHooks.h"
#include "widgets/UDNDManager.h"

namespace {
constexpr FXColor kSelectionOutline = 0xffb3aba1;
constexpr FXColor kBlack = 0xff000000;
// This is 2 to the power 32, which a double holds exactly, so the == test in drawDetails needs no
// tolerance.
constexpr double kUnlimitedLife = 4294967296.0;

FXint IconWidth(const FXIcon* i) { return i ? std::max(0, i->getWidth()) : 0; }

// Labels hold the name, a tab, then the tip text. Without a tab, find gives npos and the whole
// label comes back.
std::string BeforeTab(const std::string& s) { return s.substr(0, s.find('\t')); }

// The item template's icon pair.
FXIcon* TemplateIcon(const CYItemObject* item, std::size_t n)
{
    if (!item) return nullptr;
    const auto& icons = item->AttachInfo().icons;
    return n < icons.size() ? icons[n] : nullptr;
}

// Cuts a name to at most n bytes without splitting a two-byte character.
std::string CutName(const std::string& s, std::size_t n)
{
    // The scan has to start at the front: a byte's role depends on the ones before it, so stepping
    // back from n could land inside a pair. With n = 5 and three two-byte characters, i goes 0, 2,
    // 4, then 4 + 2 exceeds 5 and four bytes are returned. A high byte at the very end counts as
    // one.
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t step = (static_cast<unsigned char>(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    return s.substr(0, i);
}

// The level line's prefix: the dress's body, or "both" for items of either body.
std::string LevelPrefix(const CYItemObject* item)
{
    if (!item) return {};
    const LONG id = item->id;
    const LONG sex = item->AttachInfo().gender;
    if (item->IsKindOf(CLASS_DRESS)) {
        // These two id ranges fix the prefix whatever gender the template holds, so they must be
        // tested before the gender fallback.
        if (id >= 0x602E9 && id <= 0x602EC) return GetUiString(156);
        if (id >= 0x602C9 && id <= 0x602CC) return GetUiString(155);
        // Any nonzero gender, 2 included, gives 155 here, so a dress never reaches the string 153
        // case below.
        return GetUiString(sex != 0 ? 155 : 156);
    }
    if (!item->IsKindOf(CLASS_TAROCARD) && sex == 2) return GetUiString(153);
    return {};
}
} // namespace

ItemListMarks& GetItemListMarks()
{
    static ItemListMarks marks;
    return marks;
}

TFX_IMPLEMENT(FXYItem, FXIconItem, nullptr, 0)

FXYItem::FXYItem(const std::string& label, FXIcon* bigIcon, FXIcon* miniIcon, void* data)
    : FXIconItem(label, bigIcon, miniIcon, data)
{
}

// The copy gets the same icon and data pointers as the source. The flag m_showsItem is not part of
// the state word, so it is copied separately.
FXYItem::FXYItem(const FXYItem& other) : FXIconItem(other.m_label, other.m_bigIcon, other.m_miniIcon, other.m_data)
{
    setState(other.getState());
    m_showsItem = other.m_showsItem;
}

FXYItem* FXYItem::ForItem(const std::string& label, FXIcon* bigIcon, FXIcon* miniIcon, CYItemObject* item)
{
    auto* row = new FXYItem(label, bigIcon, miniIcon, item);
    // The data pointer is untyped, so this flag records that it really is an item. A null item
    // leaves the row unflagged.
    row->m_showsItem = item != nullptr;
    return row;
}

CYItemObject* FXYItem::ItemOf(const FXIconItem* row)
{
    // The cast yields null for a null row or one of another class, so callers may pass any row.
    const auto* own = dynamic_cast<const FXYItem*>(row);
    return own ? own->getItemObject() : nullptr;
}

FXuint FXYItem::getState() const
{
    FXuint s = m_marks;
    if (m_selected) s |= ITEM_SELECTED;
    if (!m_enabled) s |= ITEM_DISABLED;
    if (m_draggable) s |= ITEM_DRAGGABLE;
    return s;
}

// Replaces the whole state instead of adding to it: bits missing from the argument are cleared,
// and unknown bits are dropped. To add one mark, combine it with getState() first. ITEM_DISABLED
// is stored inverted, so setState(0) gives an enabled, unselected row.
void FXYItem::setState(FXuint state)
{
    m_selected = (state & ITEM_SELECTED) != 0;
    m_enabled = (state & ITEM_DISABLED) == 0;
    m_draggable = (state & ITEM_DRAGGABLE) != 0;
    m_marks = state & (ITEM_MARK_NEW | ITEM_MARK_DURABILITY | ITEM_MARK_LIMIT | ITEM_MARK_SALE);
}

std::string FXYItem::getTipText() const
{
    const std::size_t tab = m_label.find('\t');
    return tab == std::string::npos ? std::string() : m_label.substr(tab + 1);
}

FXint FXYItem::getWidth(const FXIconList* list) const
{
    const auto* y = static_cast<const FXYItemList*>(list);
    const FXint spacing = y->getYItemSpacing();
    // A spacing of -1 selects the default of 4, so a 32-pixel icon gives 36, the same cell width
    // drawBigIconCell works out.
    return IconWidth(m_bigIcon) + (spacing == -1 ? 4 : spacing);
}

FXint FXYItem::getHeight(const FXIconList* list) const
{
    const auto* y = static_cast<const FXYItemList*>(list);
    FXint h = m_bigIcon ? m_bigIcon->getHeight() : 0;
    if (y->getListStyle() & YLIST_TALL_ROWS) h += 6;
    // A 32-pixel icon gives 36 in mode 2, 32 in mode 3 and 34 otherwise, each 6 more with tall
    // rows.
    switch (y->getRowMode()) {
    case 2: return h + 4;
    case 3: return h;
    default: return h + 2;
    }
}

void FXYItem::draw(const FXIconList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const
{
    const auto* l = static_cast<const FXYItemList*>(list);
    const FXuint style = l->getListStyle();
    // Big icons win if both style bits are set; with neither, the row is drawn as details.
    if (style & YLIST_BIG_ICONS) drawBigIconCell(l, dc, x, y);
    else if (style & YLIST_MINI_ICONS) FXIconItem::draw(list, dc, x, y, w, h);
    else drawDetails(l, dc, x, y);
}

void FXYItem::drawBigIconCell(const FXYItemList* list, FXDCWindow& dc, FXint x, FXint y) const
{
    // Without a big icon the marks and the label below are skipped too, as their positions derive
    // from its size.
    if (!m_bigIcon) return;
    const ItemListMarks& marks = GetItemListMarks();
    const FXint w = m_bigIcon->getWidth(), h = m_bigIcon->getHeight();
    const FXint cw = w < 0 ? 4 : w + 4;
    const FXint g = (cw - w) / 2;
    const FXuint style = list->getListStyle();
    dc.setBackground(list->getBackColor());
    if (m_selected) {
        FXIcon* frame = (style & YLIST_OWN_SELECTION_ICON) ? list->getSelectionIcon() : marks.select;
        // The frame goes on after the icon so that it lies on top, 2 pixels left of and above the
        // icon's corner. Other icon widths fall through to the branches below.
        if (marks.select && w == 32) {
            dc.drawIcon(m_bigIcon, x + g, y + 1);
            if (frame) dc.drawIcon(frame, x + g - 2, y - 1);
        } else if (list->getRowMode() == 1) {
            if (m_miniIcon) dc.drawIcon(m_miniIcon, x + g, y + 1);
        } else {
            dc.setForeground(kSelectionOutline);
            dc.drawRectangle(x - 1, y - 1, cw + 2, h + 4);
            dc.drawIconShaded(m_bigIcon, x + g, y + 1);
            dc.setForeground(list->getSelTextColor());
        }
    } else {
        const FXIcon* icon = m_bigIcon;
        if ((style & YLIST_TEXT_BELOW) && !list->isEnabled()) {
            // A disabled list shows the template's second icon, and keeps the row's own when there
            // is none.
            if (FXIcon* second = TemplateIcon(getItemObject(), 1)) icon = second;
        }
        dc.drawIcon(icon, x + g, y + 1);
    }
    const CYItemObject* item = getItemObject();
    if ((m_marks & ITEM_MARK_DURABILITY) && item && (item->flags & kItemFlagExpiring) && marks.poorDurability)
        dc.drawIcon(marks.poorDurability, x + g - 1, y + 2 + marks.poorDurability->getHeight());
    // All three marks share the bottom right corner, so array order decides which ends on top:
    // sale over limit over new. For a 32-pixel icon, a 12-pixel mark lands at x + 22, y + 20.
    const struct {
        FXuint bit;
        FXIcon* icon;
    } corner[] = {{ITEM_MARK_NEW, marks.newMark}, {ITEM_MARK_LIMIT, marks.limit}, {ITEM_MARK_SALE, marks.sale}};
    for (const auto& c : corner)
        if ((m_marks & c.bit) && c.icon)
            dc.drawIcon(c.icon, x + g + w - c.icon->getWidth(), y + h - c.icon->getHeight());
    if ((style & YLIST_TEXT_BELOW) && !m_label.empty() && list->getFont()) {
        dc.setFont(list->getFont());
        dc.setForeground(list->getTextColor());
        dc.drawText(x, y + h + 9, BeforeTab(m_label));
    }
    dc.setForeground(list->getSelTextColor());
}

void FXYItem::drawDetails(const FXYItemList* list, FXDCWindow& dc, FXint x, FXint y) const
{
    drawBigIconCell(list, dc, x, y);
    FXFont* font = list->getFont();
    if (!font) return;
    const FXint rw = getWidth(list);
    // Column step for the second line. A detail width of 250 gives 120, which puts the life text
    // 70 pixels after the level and the price 80 after that.
    const FXint col = (list->detailWidth() >> 1) - 5;
    x += rw + 6;
    y += 3;
    dc.setFont(font);
    // The cell drawing may have changed the font and colour, so both are set again before the
    // text.
    dc.setForeground(kBlack);
    dc.drawTextEffect(x, y, CutName(BeforeTab(m_label), kDetailNameBytes), 0);
    const CYItemObject* item = getItemObject();
    if (!item) return;
    const FXint y2 = y + font->getFontHeight() + 6;
    dc.drawText(x, y2, LevelPrefix(item) + FormatUiText(" %d Lv", {item->requiredLevel}));
    x += col - 50;
    const double life = item->durability;
    dc.drawText(x, y2, life == kUnlimitedLife ? std::string(GetUiString(319)) : FormatUiString(318, {life}));
    x += col - 40;
    dc.drawText(x, y2, FormatUiString(43, {item->GetTemplatePrice()}));
}
