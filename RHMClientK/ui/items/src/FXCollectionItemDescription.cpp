// The two item detail panels: fixed rows of caption and value labels.
#include "items/FXCollectionItemDescription.h"

#include <string>

#include "app/Strings.h"
#include "items/ItemRules.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXWoodLike.h"
#include "world/InterfaceIcons.h"

// Builds two panels that show the details of one item. The first stacks two fixed rows through the
// Row and Cell helpers; the second nests frames for a name line, a health bar and a line of state
// pictures. Both make their widgets once, in the constructor. SetItem then copies the item's
// values into them without keeping the pointer, so it has to be called again when the item
// changes.
TFX_IMPLEMENT(FXCollectionItemDescription, FXPacker, nullptr, 0)
TFX_IMPLEMENT(FXDealCollectionItemDescription, FXPacker, nullptr, 0)

const FXDealCollectionItemDescription::StatePicture FXDealCollectionItemDescription::kStatePictures[4] = {
    {"FOOD", 1}, {"WATER", 2}, {"CONDITION", 3}, {"HEALTH", 0}};

namespace {

// Hilite and shadow draw the raised edges, caption lies behind rows and caption cells, value
// behind the value cells, and text colours the letters of both.
struct PanelColours {
    FXColor hilite, shadow, caption, value, text;
};

FXPacker* Row(FXComposite* p, FXint y, const PanelColours& c)
{
    auto* row = new FXPacker(p, LAYOUT_EXPLICIT | FRAME_RAISED, 0, y, FXCollectionItemDescription::kWidth,
                             FXCollectionItemDescription::kRowHeight, 4, 4, 4, 4, 0, 0);
    row->setHiliteColor(c.hilite);
    row->setShadowColor(c.shadow);
    row->setBackColor(c.caption);
    return row;
}

// Cells are placed by hand: x and w are pixels within the row, and the top of 1 keeps a cell clear
// of the row's raised edge. The caller's back colour is what sets a caption apart from a value.
FXLabel* Cell(FXComposite* p, const std::string& text, FXint x, FXint w, FXColor back, const PanelColours& c,
              FXuint justify = JUSTIFY_NORMAL)
{
    auto* l = new FXLabel(p, text, nullptr, LAYOUT_EXPLICIT | justify, x, 1, w, 15, 0, 0, 0, 0);
    l->setHiliteColor(c.hilite);
    l->setShadowColor(c.shadow);
    l->setBackColor(back);
    l->setTextColor(c.text);
    return l;
}

} // namespace

FXCollectionItemDescription::FXCollectionItemDescription(FXComposite* p, FXint x, FXint y, FXint w, FXint h,
                                                         FXColor hilite, FXColor shadow, FXColor caption, FXColor value,
                                                         FXColor text)
    : FXPacker(p, LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0, 0, 0)
{
    const PanelColours c{hilite, shadow, caption, value, text};
    setBackColor(caption);
    FXPacker* first = Row(this, 0, c);
    // The cells tile both rows up to pixel 184: here 41 + 143, below 41 + 40 = 81, a separator of
    // 1, 82 + 41 = 123 and 123 + 61 = 184. Widening one means moving its neighbours.
    Cell(first, GetUiString(1011), 1, 40, caption, c);
    m_name = Cell(first, " ", 41, 143, value, c, JUSTIFY_LEFT);
    FXPacker* second = Row(this, kRowHeight, c);
    Cell(second, GetUiString(715), 1, 40, caption, c);
    m_durability = Cell(second, "", 41, 40, value, c);
    auto* separator = new FXFrame(second, LAYOUT_EXPLICIT | FRAME_NONE, 81, 1, 1, 15, 0, 0, 0, 0);
    separator->setBackColor(shadow);
    Cell(second, GetUiString(991), 82, 41, caption, c);
    m_level = Cell(second, "  G", 123, 61, value, c);
    // A spare label and bar the panel carries hidden.
    m_spare = new FXLabel(this, "  ", nullptr, LAYOUT_EXPLICIT, 116, kRowHeight, 69, 17, 0, 0, 0, 0);
    m_spare->hide();
    m_bar = new FXParameterFrame(this, 116, kRowHeight, 17, 0xff134c25, 0xff79f9fe, 0xff27663e, 10);
    m_bar->hide();
}

int FXCollectionItemDescription::SetItem(const CYItemObject* item)
{
    // A null item blanks the three value cells, leaves the captions and returns 0; 1 means that an
    // item is shown.
    if (!item) {
        for (FXLabel* l : {m_name, m_durability, m_level}) l->setText("");
        return 0;
    }
    m_name->setText(item->name.c_str());
    m_durability->setText(DurabilityText(item));
    m_level->setText(std::to_string(item->requiredLevel));
    update();
    return 1;
}

FXDealCollectionItemDescription::FXDealCollectionItemDescription(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w,
                                                                 FXint h, FXint pl, FXint pr, FXint pt, FXint pb,
                                                                 FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs)
{
    // Each panel loads its own: interface icons go with the scene that made them, so a
    // copy kept across panels could outlive them.
    for (size_t i = 0; i < 4; ++i) m_pictures[i] = LoadInterfaceIcon(kStatePictures[i].name, true);
    // Indices 0 to 3 follow kStatePictures, 4 and 5 are the two stars. The loading comes before
    // the labels below, which are handed pictures 0 and 4.
    m_pictures[4] = LoadInterfaceIcon("ystar", true);
    m_pictures[5] = LoadInterfaceIcon("gstar", true);
    auto* column = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 3, 1, 0, 1);
    auto* names = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_name = new FXLabel(names, "Not Selected", nullptr, LAYOUT_FIX_WIDTH | JUSTIFY_LEFT, 0, 0, 115, 0);
    m_price = new FXLabel(names, "p...", nullptr, JUSTIFY_LEFT);
    auto* health = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0);
    m_healthCaption = new FXLabel(health, "Health : ");
    m_health = new FXProgressBar(health, nullptr, 0, 0x1620 | LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X, 0, 0, 0, 7);
    m_health->setBarColor(0xff1cfec4);
    for (FXLabel* l : {m_name, m_price, m_healthCaption}) l->setTextColor(kTextColour);
    auto* states = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_state = new FXLabel(states, "", m_pictures[0]);
    for (FXLabel*& star : m_stars) star = new FXLabel(states, "", m_pictures[4]);
}

void FXDealCollectionItemDescription::SetItem(const CYItemObject* item)
{
    // Unlike in the other panel, a null item changes nothing here: the last item's texts and bar
    // remain.
    if (!item) return;
    m_name->setText(item->name.c_str());
    // Progress is a whole number, so 37.9 shows as 37. The range is tested before the cast because
    // converting a float that does not fit the unsigned type is undefined; NaN fails the first
    // test and gives 0.
    const float d = item->durability;
    // A durability of none (-1) or beyond the bar's range shows as an empty or full bar.
    m_health->setProgress(d > 0.0f ? (d < 4294967295.0f ? static_cast<FXuint>(d) : 0xffffffffu) : 0u);
    m_price->setText("p" + std::to_string(item->GetTemplateValue()));
}

FXIcon* FXDealCollectionItemDescription::picture(int i) const
{
    return i >= 0 && i < kPictures ? m_pictures[static_cast<size_t>(i)] : nullptr;
}
