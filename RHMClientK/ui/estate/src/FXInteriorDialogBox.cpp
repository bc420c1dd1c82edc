/*
 * Lets the player try textures and variants on an interior object and pay for them on closing.
 * SetRoom hands over the object and records its starting look; each pick is applied to the object
 * at once and noted beside that record. onCmdClose compares the two and, if they differ, fills the
 * confirmation box and runs it modally. That box asks the service and reports back through Bought,
 * PurchaseFailed, Refused or Cancelled, which keep the new look or put the old one back. The
 * texture list borrows its icons from m_pool and the variant list from the object, so rows must be
 * cleared before those icons go.
 */
#include "estate/FXInteriorDialogBox.h"

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// The close button and the window's own close event share one handler, so neither way out skips
// the confirmation.
static const FXMapEntry FXInteriorDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXInteriorDialogBox::ID_PART, FXInteriorDialogBox::onCmdPart),
    TFX_MAPFUNC(SEL_CLICKED, FXInteriorDialogBox::ID_TEXTURES, FXInteriorDialogBox::onTexturePicked),
    TFX_MAPFUNC(SEL_CLICKED, FXInteriorDialogBox::ID_VARIANTS, FXInteriorDialogBox::onVariantPicked),
    TFX_MAPFUNC(SEL_COMMAND, FXInteriorDialogBox::ID_TABS, FXInteriorDialogBox::onCmdTab),
    TFX_MAPFUNC(SEL_COMMAND, FXInteriorDialogBox::ID_CLOSE_BOX, FXInteriorDialogBox::onCmdClose),
    TFX_MAPFUNC(SEL_CLOSE, 0, FXInteriorDialogBox::onCmdClose),
};
TFX_IMPLEMENT(FXInteriorDialogBox, FXDialogBox, FXInteriorDialogBoxMap, TFX_COUNT(FXInteriorDialogBoxMap))

static const FXMapEntry FXInteriorConfirmDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXInteriorConfirmDialogBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXInteriorConfirmDialogBox::ID_YES, FXInteriorConfirmDialogBox::onCmdYes),
    TFX_MAPFUNC(SEL_COMMAND, FXInteriorConfirmDialogBox::ID_NO, FXInteriorConfirmDialogBox::onCmdNo),
};
TFX_IMPLEMENT(FXInteriorConfirmDialogBox, FXDialogBox, FXInteriorConfirmDialogBoxMap,
              TFX_COUNT(FXInteriorConfirmDialogBoxMap))

namespace {

constexpr int kRefusedText = 644;
constexpr FXColor kGreenDark = 0xff2a4a32, kGreen = 0xff6db690, kGreenLight = 0xff88d6b1, kBlack = 0xff010101;

} // namespace

// Keeps a plain pointer to the owner, which must outlive any click here. The list, name and total
// start empty; onCmdClose fills them before each showing.
FXInteriorConfirmDialogBox::FXInteriorConfirmDialogBox(FXApp* app, FXInteriorDialogBox& owner)
    : FXDialogBox(app, "Confirm", DECOR_NONE, 0, 0, 254, 242), m_owner(&owner)
{
    kInterfaceSkin.Picture(this, "confirm1", 0, 0, 254, 12);
    kInterfaceSkin.Picture(this, "confirm2", 0, 12, 10, 220);
    kInterfaceSkin.Picture(this, "confirm3", 243, 12, 11, 220);
    kInterfaceSkin.Picture(this, "confirm4", 0, 232, 254, 10);
    kInterfaceSkin.Button(this, this, ID_YES, "confirm_yes", 72, 207, 40, 17, kSilentButton);
    kInterfaceSkin.Button(this, this, ID_NO, "confirm_no", 131, 207, 61, 17, kSilentButton);
    m_name = new FXText(this, nullptr, 0, TEXT_READONLY | LAYOUT_EXPLICIT, 14, 78, 80, 69);
    m_name->setTextColor(kGreenDark);
    m_name->setBackColor(kGreen);
    // The list starts at x = 95, so a first column of 92 ends at 187, where onPaint draws the
    // vertical divider.
    static const FXint columns[] = {92, 44};
    m_changes = new FXTableList(this, columns, 2, 18, this, 0, LAYOUT_EXPLICIT, 95, 76, 146, 73, 0);
    m_changes->setTextColour(kGreenDark);
    m_changes->setLineColour(kBlack);
    m_changes->setSelBackColour(kGreenLight);
    m_total = new FXLabel(this, "", nullptr, JUSTIFY_RIGHT | LAYOUT_EXPLICIT, 188, 149, 52, 17);
    m_total->setBackColor(kGreenLight);
    m_total->setTextColor(kBlack);
}

FXInteriorConfirmDialogBox::~FXInteriorConfirmDialogBox() = default;

// A failed call, a zero total and a nonzero total are three different outcomes; a nonzero total
// counts as bought. Order() has to be read before the owner is told, because Bought and
// PurchaseFailed release the object it is built from.
long FXInteriorConfirmDialogBox::onCmdYes(FXObject*, FXSelector, void*)
{
    int total = 0;
    IEstateServices& services = EstateServices();
    if (!services.GetInteriorTotalPrice(m_owner->Order(), total)) {
        ShowErrorBox("GetInteriorTotalPrice rpc error");
        m_owner->PurchaseFailed();
    } else if (total != 0) {
        m_owner->Bought();
    } else {
        m_owner->Refused();
    }
    // Ends the modal loop that onCmdClose is waiting in.
    getApp()->stopModal(this);
    hide();
    return 1;
}

// The owner restores the old look before the modal loop ends. onCmdClose does not read the value
// passed to stopModal.
long FXInteriorConfirmDialogBox::onCmdNo(FXObject*, FXSelector, void*)
{
    m_owner->Cancelled();
    getApp()->stopModal(this, 1);
    hide();
    return 1;
}

// Paints the ground and the table grid by hand. The fill from (10, 12), sized 233 by 220, exactly
// meets the four border pictures placed in the constructor.
long FXInteriorConfirmDialogBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kGreen);
    dc.fillRectangle(10, 12, 233, 220);
    dc.setForeground(kBlack);
    dc.drawText(48, 21, GetUiString(639));
    dc.drawText(53, 37, GetUiString(640));
    dc.setForeground(0xff49854f);
    dc.fillRectangle(13, 61, 227, 15);
    dc.setForeground(kGreenLight);
    dc.fillRectangle(13, 149, 227, 17);
    dc.setForeground(kGreenDark);
    // Together with the shorter lines below, these split the space from 76 to 148 into four rows
    // of 18: 76, 94, 112, 130, 148.
    for (FXint y : {60, 76, 148, 166}) dc.drawLine(12, y, 240, y);
    for (FXint y : {94, 112, 130}) dc.drawLine(95, y, 232, y);
    dc.drawLine(12, 60, 12, 166);
    dc.drawLine(240, 60, 240, 166);
    dc.drawLine(95, 60, 95, 148);
    dc.drawLine(187, 60, 187, 166);
    dc.setForeground(kGreenLight);
    dc.drawText(42, 63, GetUiString(641));
    dc.drawText(130, 63, GetUiString(468));
    dc.drawText(203, 63, GetUiString(442));
    dc.setForeground(kBlack);
    dc.drawText(72, 152, GetUiString(642));
    dc.drawText(60, 180, GetUiString(643));
    return 1;
}

FXInteriorDialogBox::FXInteriorDialogBox(FXApp* app, Links links)
    : FXDialogBox(app, "Interior", DECOR_NONE, 0, 0, 200, 86), m_links(std::move(links))
{
    // The box's own scheme for the widgets it builds: base, shadow, border, back,
    // selection back, text and highlight. Windows built after it keep the defaults
    // they had (another dialog's list colours would leave its part names dark on dark).
    static constexpr FXColor kInteriorColours[] = {0xff075ea7, 0xff075ea7, 0xff2792d2, 0xff000949,
                                                   0xff004093, 0xff0a8dff, 0xff2dedff};
    const FXScopedColorSettings scheme(app, kInteriorColours);
    auto* packer = new FXMapPacker(this, kInterfaceSkin.Gif("ds_change"), LAYOUT_EXPLICIT, 0, 0, 200, 86);
    auto* close =
        new FXButtonEx(packer, "", kInterfaceSkin.Gif("ds_x"), this, ID_CLOSE_BOX, LAYOUT_EXPLICIT, 177, 3, 12, 12);
    close->setPressedIcon(kInterfaceSkin.Gif("ds_x_on"));
    m_parts = new FXComboBox(packer, 16, this, ID_PART, LAYOUT_EXPLICIT, 67, 13, 100, 18);
    m_parts->setNumVisible(5);
    auto* frame = new FXVerticalFrame(packer, LAYOUT_EXPLICIT, 3, 5, 185, 85, 0, 0, 0, 0, 0, 0);
    m_tabs = new FXTabBook(frame, this, ID_TABS, 528320 | LAYOUT_EXPLICIT, 0, 0, 185, 85);
    m_tabs->setBackColor(0xff075ea7);
    // Added first, so the variant page is tab 0 and the texture page tab 1. fill and onCmdTab use
    // those numbers directly.
    auto* variantTab = new FXTabItem(m_tabs, "", kInterfaceSkin.Gif("interior_type"), LAYOUT_EXPLICIT, 2, 0, 31, 26);
    auto* variantPage = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
    m_variants = new FXYItemList(variantPage, this, ID_VARIANTS, 17075200 | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0);
    auto* textureTab =
        new FXTabItem(m_tabs, "", kInterfaceSkin.Gif("interior_texture"), LAYOUT_EXPLICIT, 33, 0, 31, 26);
    auto* texturePage = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
    m_textures = new FXYItemList(texturePage, this, ID_TEXTURES, 17075200 | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0);
    // Starts with nothing selected; the pick handlers ignore a negative row.
    for (FXYItemList* l : {m_variants, m_textures}) l->setCurrentItem(-1);
    m_variantTab = variantTab;
    m_textureTab = textureTab;
    // The close corner and the part selector sit over the tab book's header row: they
    // stay above the frame, which would otherwise take their clicks.
    close->raise();
    m_parts->raise();
    // Fixed number of slots, reused for each part; onCmdPart never fills more than this.
    m_pool.resize(kIconPool);
    m_confirm = new FXInteriorConfirmDialogBox(app, *this);
}

FXInteriorDialogBox::~FXInteriorDialogBox()
{
    // The rows' icons are the pool's and the object's.
    m_textures->clearItems();
    m_variants->clearItems();
    // The confirmation is a window of the application's own, which goes with it.
}

// The background callback is optional, and without it nothing is redrawn from here.
void FXInteriorDialogBox::invalidate()
{
    if (m_links.invalidateBackground) m_links.invalidateBackground();
}

// Takes ownership of the object. The call is ignored while the confirmation is open, so the order
// on display cannot change underneath it. A nonzero reset records the current look as the starting
// point and drops earlier picks; with zero, the earlier record and picks stay in force.
void FXInteriorDialogBox::SetRoom(std::unique_ptr<IInteriorObject> object, int reset)
{
    if (m_confirm->shown() || !object) return;
    if (reset) {
        m_initial.clear();
        for (int p = 0; p < object->PartCount(); ++p) m_initial.push_back(object->TextureInUse(p));
        // A value of -1 means that nothing was picked for that part. Both vectors get the same
        // length, which Changes and Order rely on when they index them together.
        m_chosen.assign(m_initial.size(), -1);
        m_chosenVariant = -1;
        m_initialVariant = object->IsWallSet() ? object->VariantInUse() : -1;
    }
    // Must be worked out before the move, which replaces the old object and empties the parameter.
    const bool newObject = !m_object || m_object->Identity() != object->Identity();
    m_object = std::move(object);
    fill(newObject);
}

// With newObject true, the variant list and tab layout are rebuilt as well. After a variant pick
// it is false, so the list that was just clicked keeps its rows and selection while the parts are
// reloaded.
void FXInteriorDialogBox::fill(bool newObject)
{
    IInteriorObject& o = *m_object;
    if (newObject) {
        m_variants->clearItems();
        // Starts from the layout without a variant tab: the texture tab moves to the left edge and
        // the part selector sits beside it. The branch below changes this only when a wall set has
        // more than one variant, since a single one offers no choice.
        m_variantTab->hide();
        m_textureTab->move(2, 0);
        m_tabs->setCurrent(1);
        m_parts->show();
        m_parts->move(35, 13);
        if (o.IsWallSet()) {
            for (int v = 0; v < o.VariantCount(); ++v)
                m_variants->appendItem(new FXYItem(o.VariantName(v), o.VariantIcon(v), nullptr, nullptr));
            m_variants->setCurrentItem(o.VariantInUse());
            if (o.VariantCount() > 1) {
                m_variantTab->show();
                m_textureTab->move(33, 0);
                m_tabs->setCurrent(0);
                m_parts->hide();
                m_parts->move(67, 13);
            }
        }
        recalc();
    }
    m_parts->clearItems();
    for (int p = 0; p < o.PartCount(); ++p) m_parts->appendItem(o.PartName(p).substr(0, 99));
    if (o.PartCount() > 0) m_parts->setCurrentItem(0);
    // Keeps at least one visible line even when the object has no parts.
    m_parts->setNumVisible(std::max(1, o.PartCount()));
    // Runs onCmdPart through the normal message path, so the textures of the first part are loaded
    // without a click.
    handle(m_parts, FXSEL(SEL_COMMAND, ID_PART), nullptr);
}

// Rows point at icons owned by m_pool, so the list is cleared before any slot is replaced;
// otherwise rows would point at destroyed icons. With no object or no valid part, the list simply
// stays empty.
long FXInteriorDialogBox::onCmdPart(FXObject*, FXSelector, void*)
{
    m_textures->clearItems();
    if (!m_object) return 1;
    const int part = m_parts->getCurrentItem();
    if (part < 0 || part >= m_object->PartCount()) return 1;
    // Textures beyond the pool size are not offered.
    const int count = std::min(m_object->TextureCount(part), kIconPool);
    for (int t = 0; t < count; ++t) {
        m_pool[static_cast<size_t>(t)] =
            std::make_unique<FXIcon>(getApp(), static_cast<FXint>(m_object->TextureImage(part, t)), 32, 32);
        m_textures->appendItem(new FXYItem("", m_pool[static_cast<size_t>(t)].get(), nullptr, nullptr));
    }
    return 1;
}

// The pick shows on the object at once and is remembered per part. Going back to the starting
// texture is recorded too, and Changes then leaves that part out.
long FXInteriorDialogBox::onTexturePicked(FXObject*, FXSelector, void*)
{
    if (m_confirm->shown() || !m_object) return 1;
    const int part = m_parts->getCurrentItem(), texture = m_textures->getCurrentItem();
    if (part < 0 || texture < 0 || part >= static_cast<int>(m_chosen.size())) return 1;
    m_object->ApplyTexture(part, texture);
    m_chosen[static_cast<size_t>(part)] = texture;
    invalidate();
    return 1;
}

long FXInteriorDialogBox::onVariantPicked(FXObject*, FXSelector, void*)
{
    if (m_confirm->shown() || !m_object) return 1;
    const int variant = m_variants->getCurrentItem();
    if (variant < 0) return 1;
    m_object->PreviewVariant(variant);
    // Comes after the preview, so that parts and textures are read from the object with the new
    // variant in place.
    fill(false);
    m_chosenVariant = variant;
    invalidate();
    return 1;
}

// The part selector is useful only on the texture page. If that page has no textures, the box
// switches back to tab 0.
long FXInteriorDialogBox::onCmdTab(FXObject*, FXSelector, void*)
{
    if (m_tabs->getCurrent() == 1) {
        if (m_textures->getNumItems() > 0) m_parts->show();
        else m_tabs->setCurrent(0);
    } else {
        m_parts->hide();
    }
    return 1;
}

// Lists what differs from the starting look, with prices. A changed variant is charged alone, and
// texture picks are then left out. Otherwise, with starting textures {3, 5, 2} and picks {-1, 7,
// 2}, only part 1 gives a row: part 0 was not touched and part 2 is back where it began. Without
// an object the result is empty and total is 0.
std::vector<FXInteriorDialogBox::Change> FXInteriorDialogBox::Changes(int& total) const
{
    std::vector<Change> rows;
    total = 0;
    if (!m_object) return rows;
    if (m_chosenVariant >= 0 && m_chosenVariant != m_initialVariant) {
        const int price = m_object->VariantPrice(m_chosenVariant);
        rows.push_back({m_object->VariantName(m_chosenVariant), price});
        total = price;
        return rows;
    }
    for (size_t p = 0; p < m_chosen.size(); ++p) {
        const int chosen = m_chosen[p];
        if (chosen < 0 || chosen == m_initial[p]) continue;
        const int price = m_object->TexturePrice(static_cast<int>(p), chosen);
        rows.push_back({m_object->PartName(static_cast<int>(p)), price});
        total += price;
    }
    return rows;
}

// Uses the same tests as Changes, and the two must be kept in step so that the player confirms
// what is sent. A variant goes out as the object id, the variant and -1; a texture goes out as the
// purchase id, the part and the texture. With the picks above that is one entry, for part 1 and
// texture 7.
std::vector<InteriorChange> FXInteriorDialogBox::Order() const
{
    std::vector<InteriorChange> order;
    if (!m_object) return order;
    if (m_chosenVariant >= 0 && m_chosenVariant != m_initialVariant) {
        order.push_back({m_object->ObjectId(), m_chosenVariant, -1});
        return order;
    }
    for (size_t p = 0; p < m_chosen.size(); ++p)
        if (m_chosen[p] >= 0 && m_chosen[p] != m_initial[p])
            order.push_back({m_object->PurchaseId(), static_cast<LONG>(p), m_chosen[p]});
    return order;
}

// Restores the variant first and then lays the starting textures over it. Negative entries mean
// there is nothing to restore.
void FXInteriorDialogBox::Revert()
{
    if (!m_object) return;
    if (m_initialVariant >= 0) m_object->PreviewVariant(m_initialVariant);
    for (size_t p = 0; p < m_initial.size(); ++p)
        if (m_initial[p] >= 0) m_object->ApplyTexture(static_cast<int>(p), m_initial[p]);
    invalidate();
}

// Variant rows use the object's icons, so both lists are emptied before the object is destroyed.
// Handlers that run afterwards find m_object null and return.
void FXInteriorDialogBox::forget()
{
    m_textures->clearItems();
    m_variants->clearItems();
    m_object.reset();
}

// The previewed look is already on the object and only has to be copied to its siblings, which
// must happen before forget releases it.
void FXInteriorDialogBox::Bought()
{
    hide();
    if (m_object) m_object->ApplyToSiblings();
    forget();
}

// Does not hide the box itself; onCmdClose does that once the modal loop has ended.
void FXInteriorDialogBox::PurchaseFailed()
{
    Revert();
    forget();
}

void FXInteriorDialogBox::Refused()
{
    Revert();
    ShowMessageBox(nullptr, "", GetUiString(kRefusedText), nullptr, MBOX_OK, 0, 0, 1, 0, 1, nullptr, 0);
}

// The old look must be back before forget, as Revert does nothing without an object.
void FXInteriorDialogBox::Cancelled()
{
    hide();
    Revert();
    forget();
}

// Does nothing while the confirmation is open, so a second close cannot start another one. With no
// changes the box just hides.
long FXInteriorDialogBox::onCmdClose(FXObject*, FXSelector, void*)
{
    if (m_confirm->shown()) return 1;
    const LONG world = m_links.worldNumber ? m_links.worldNumber() : 0;
    // Integer division leaves the class of the world number: 23456 / 10000 gives 2. Without the
    // callback the number is 0, and so is the class.
    if (world / 10000 == kFreeWorldClass) {
        // Rooms of this class keep what was chosen, free.
        if (m_object) m_object->ApplyToSiblings();
        hide();
        return 1;
    }
    int total = 0;
    const std::vector<Change> rows = Changes(total);
    if (!rows.empty() && m_object) {
        // The confirmation box is reused, so rows from an earlier closing have to go first.
        m_confirm->changeList()->clearItems();
        for (const Change& c : rows)
            m_confirm->changeList()->appendItem(new FXTableItem({c.name, FormatUiText("%d", {c.price})}));
        m_confirm->nameText()->setText(m_object->Name());
        m_confirm->totalLabel()->setText(FormatUiText("%d", {total}));
        m_confirm->show();
        // Returns only after yes or no has been handled. By then the owner callbacks may have
        // released m_object, so code added after this must not assume it is still there.
        getApp()->runModalFor(m_confirm);
    }
    hide();
    return 1;
}
