// The union and repair boxes: their widgets, moving items in and out, the repair
// quote, the confirmation and the server's answer.
#include "items/FXUnionBox.h"

#include <algorithm>
#include <array>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXCollectionItemDescription.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// Runs two dialogs, union and repair, from one base class in which m_repair picks colours, texts
// and the request to send. Items are put in with AddItem() and belong to the box's list until they
// are handed back to the inventory. The go button asks for confirmation, for a repair after
// Quote() has worked out the price. The answer reaches OnAnswer() through ConfirmAnswer(), which
// sends the object ids and reports the outcome. Closing, declining and success all end in hide(),
// which returns the remaining rows; a refused request leaves the box open with its items.
static const FXMapEntry FXItemWorkBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXItemWorkBox::ID_GO, FXItemWorkBox::onCmdGo),
    TFX_MAPFUNC(SEL_COMMAND, FXItemWorkBox::ID_BANNER, FXItemWorkBox::onDblClickBanner),
    TFX_MAPFUNC(SEL_COMMAND, FXItemWorkBox::ID_CLOSE, FXItemWorkBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXItemWorkBox::ID_LIST, FXItemWorkBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXItemWorkBox::ID_LIST, FXItemWorkBox::onDblClickRow),
    TFX_MAPFUNC(SEL_COMMAND, FXItemWorkBox::ID_WEB, FXItemWorkBox::onCmdWeb),
};
// The two derived boxes have no map of their own (null, count 0), so their messages are handled by
// the base class's entries.
TFX_IMPLEMENT(FXItemWorkBox, FXSkinDialog, FXItemWorkBoxMap, TFX_COUNT(FXItemWorkBoxMap))
TFX_IMPLEMENT(FXUnionBox, FXItemWorkBox, nullptr, 0)
TFX_IMPLEMENT(FXRepairBox, FXItemWorkBox, nullptr, 0)

namespace {

// The one result that counts as success for both requests; OnAnswer() treats any other as a
// refusal.
constexpr DWORD kDone = 1;
constexpr int kUnionShowSound = 38;
constexpr int kUnionSound = 247;
constexpr int kUnionNothingSound = 248;

// The colours of the two boxes: body, inner panel base and hilite, caption base, the
// detail panel's five (hilite, shadow, caption, value, text).
struct Look {
    FXColor body, panel, panelHilite, caption;
    // These are numbers for GetUiString(), not texts, so they are looked up when the box is built
    // or shown.
    int title, captionText, message, opened;
    int drag;
    std::array<FXColor, 5> details;
};
// The values are matched to the fields by position. Moving or adding a field in Look means
// changing both tables, and as most fields are plain integers the compiler would not notice a
// mix-up.
constexpr Look kUnionLook{
    0xff226b3b, 0xff529e6e, 0xff73db9c, 0xff3d6e4e, 1017,
    1018,       1020,       1019,       40,         {0xff73db9c, 0xff226b3b, 0xff529e6e, 0xff71b48c, 0xff001320}};
constexpr Look kRepairLook{
    0xff004395, 0xff4da1df, 0xffa8dffb, 0xff0564b4, 1021,
    1022,       1024,       1023,       41,         {0xffa8dffb, 0xff004d9d, 0xff4da1df, 0xff3e86bc, 0xff001320}};

// Refusal texts of the server's results.
int ResultText(bool repair, int result)
{
    // The same result can mean different texts: 20 gives 1029 for a union and 1035 for a repair. 0
    // stands for no text, and OnAnswer() then leaves the title as it is.
    if (!repair) return result == 18 ? 1042 : result == 20 ? 1029 : result == 36 ? 1030 : 0;
    return result == 19 ? 25 : result == 20 ? 1035 : result == 36 ? 1036 : 0;
}

int ConfirmAnswer(FXObject* target, int answer, FXTarvoMessageBox*)
{
    // The cast is valid because onCmdGo() passes its own box as the target.
    static_cast<FXItemWorkBox*>(target)->OnAnswer(answer);
    return 1;
}

} // namespace

FXItemWorkBox::FXItemWorkBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game, bool repair)
    : FXSkinDialog(app, GetUiString(repair ? kRepairLook.title : kUnionLook.title), FXDialogSkin{}, 0, 0, 0, kWidth,
                   kHeight, 16, 7, 150, 17),
      m_inventory(&inventory), m_game(&game), m_repair(repair)
{
    const Look& look = repair ? kRepairLook : kUnionLook;
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->SetDefaultString(GetUiString(look.title));
    m_titleLabel->setJustify(JUSTIFY_LEFT);

    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 24, kWidth, kHeight - 24, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* body = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, 116, 0, 0, 0, 0, 0, 0);
    body->setBackColor(look.body);
    const FXColor wood[] = {look.body, look.panel, look.panelHilite, look.body};
    new FXWoodLike(body, 0, 0, 4, 116, wood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(body, 201, 0, 4, 116, wood, FXWoodLike::RIGHT_EDGE);
    auto* panel = new FXVerticalFrame(body, LAYOUT_EXPLICIT, 6, 1, 193, 112, 0, 0, 0, 0, 0, 0);
    panel->setBackColor(look.panel);
    auto* captionFrame = new FXHorizontalFrame(panel, LAYOUT_EXPLICIT, 2, 2, 189, 17, 0, 0, 0, 0, 0, 0);
    captionFrame->setBackColor(look.caption);
    m_caption = new FXLabel(captionFrame, GetUiString(334), nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, 1, 1, 187, 15);
    m_caption->setBackColor(0);
    m_list = new FXYItemList(panel, this, ID_LIST, 0x11068c00 | LAYOUT_EXPLICIT, 5, 22, 183, 48, 5, 1, 32, 32);
    m_list->setOwnerDialog(this);
    m_list->GetHolder()->SetDragKind(look.drag);
    const auto& d = look.details;
    m_details = new FXCollectionItemDescription(panel, 4, 73, 185, 34, d[0], d[1], d[2], d[3], d[4]);

    m_bannerImages = {kInterfaceSkin.Gif("itembox_ad2"), kInterfaceSkin.Gif("itembox_ad1")};
    // The repair box's bar has no web button.
    const SkinFootLook foot{"unionboxunder1", "dealboxunder3", 7, look.body, {}, false};
    // Both bars share these pieces, which must abut: 116 + 26 = 142, 142 + 5 = 147, 147 + 49 = 196
    // and 196 + 9 = 205. Whatever stands before them has to fill exactly the first 116 pixels.
    const SkinBarPiece go{"dealboxunder22", 116, 26, ID_GO}, gap{"dealboxunder23", 142, 5},
        close{"dealboxunder24", 147, 49, ID_CLOSE}, end{"dealboxunder25", 196, 9};
    if (repair) {
        m_banner =
            kInterfaceSkin.DialogFoot(outer, this, 116, kWidth, foot, {{"dealboxunder21", 0, 116}, go, gap, close, end},
                                      m_bannerImages[0], ID_BANNER);
    } else {
        // The left part is split here to make room for the web button: 62 + 49 = 111 and 111 + 5 =
        // 116, where the go button starts.
        m_banner = kInterfaceSkin.DialogFoot(outer, this, 116, kWidth, foot,
                                             {{"unionboxunder21", 0, 62},
                                              {"complexbutn", 62, 49, ID_WEB, 0, &m_webButton},
                                              {"dealboxunder23", 111, 5},
                                              go,
                                              gap,
                                              close,
                                              end},
                                             m_bannerImages[0], ID_BANNER);
        // m_webButton is filled in by the foot of this branch alone, so code for the repair box
        // must not touch it. The button starts out disabled.
        m_webButton->disable();
    }
}

void FXItemWorkBox::AddItem(CYItemObject* item, int index)
{
    // A null item is ignored; a negative index appends, any other inserts at that position.
    if (!item) return;
    if (index < 0) m_list->GetHolder()->AppendItem(item);
    else m_list->GetHolder()->InsertItem(index, item);
}

void FXItemWorkBox::SetMessage(const char* text, bool animate, bool centred, bool bold)
{
    fxSetMessage(m_titleLabel, text ? text : "", animate, centred, bold);
}

void FXItemWorkBox::ClearList() { m_list->GetHolder()->DeleteAllItems(); }

int FXItemWorkBox::ItemCount() const { return m_list->getNumItems(); }

void FXItemWorkBox::show()
{
    const Look& look = m_repair ? kRepairLook : kUnionLook;
    FXSkinDialog::show();
    // The inventory is opened along with the box, because rows that are taken out go back there.
    if (!m_inventory->shown()) m_inventory->show();
    m_caption->setText(FormatUiTextOrValues(GetUiString(look.captionText), {m_game->AvatarName()}));
    m_details->SetItem(nullptr);
    SetMessage(GetUiString(look.message), false, true, true);
    m_game->PlayUiSound(kUnionShowSound);
    m_game->SetLabelColorFromMainWindow(m_banner);
}

void FXItemWorkBox::hide()
{
    // Every row goes back to the inventory, the last one first.
    for (FXint row = m_list->getNumItems() - 1; row >= 0; --row) {
        // The item is read before its row is removed, as the row object may not be used
        // afterwards. Going from the end keeps the indices of the rows still to come unchanged.
        auto* it = static_cast<FXYItem*>(m_list->getItem(row));
        CYItemObject* item = it ? it->getItemObject() : nullptr;
        m_list->GetHolder()->RemoveItemAt(row);
        m_inventory->AddItem(item, -1);
    }
    // This must stay after the loop: items still listed here would be cleared away instead of
    // reaching the inventory.
    ClearList();
    FXSkinDialog::hide();
    if (m_repair) m_inventory->OnRepairBoxClosed();
    else m_inventory->OnUnionBoxClosed();
    g_inventoryApplied = false;
}

std::vector<DWORD> FXItemWorkBox::ObjectIds() const
{
    // Collects from the last row to the first and drops repeated ids, so rows with 7, 9, 9 give 9,
    // 7. Every row must hold an item, since the pointers are used without a test.
    std::vector<DWORD> ids;
    for (FXint row = m_list->getNumItems() - 1; row >= 0; --row) {
        const DWORD id = static_cast<FXYItem*>(m_list->getItem(row))->getItemObject()->eoInstanceId;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

void FXItemWorkBox::notice(const std::string& text)
{
    ShowMessageBox(this, GetUiString(35), text, nullptr, MBOX_OK, 0, 0, 0, 0, 1, nullptr, 0);
}

long FXItemWorkBox::onCmdGo(FXObject*, FXSelector, void*)
{
    std::string text = GetUiString(1038);
    if (m_repair) {
        int refusal = 0;
        // m_repair must be true only for a real FXRepairBox, as the cast rests on it. An empty
        // list gives cost 0 with no refusal, which is caught here and answered with text 1033
        // instead of a question about a free repair.
        const std::int64_t cost = static_cast<FXRepairBox*>(this)->Quote(refusal);
        if (refusal != 0 || cost <= 0) {
            notice(GetUiString(refusal != 0 ? refusal : 1033));
            return 1;
        }
        text = FormatUiTextOrValues(GetUiString(1027), {cost});
    }
    ShowMessageBox(this, GetUiString(35), text, &ConfirmAnswer, MBOX_NEW_YES_NO, 0, 0, 0, 1, 0, nullptr, 0);
    return 1;
}

std::int64_t FXRepairBox::Quote(int& refusal) const
{
    refusal = 0;
    // Each row costs its price less the share of life still left. With price 1001, life 20 and
    // durability 5 the share is 1001 * 0.25 = 250.25, cut to 250, so the row costs 751. A single
    // unsuitable row refuses the whole quote: refusal gets the text number and -1 is returned.
    std::int64_t cost = 0;
    for (FXint row = m_list->getNumItems() - 1; row >= 0; --row) {
        const CYItemObject* item = static_cast<FXYItem*>(m_list->getItem(row))->getItemObject();
        // The durability must satisfy 0 <= d < life. An item at full life, say 30 of 30, is
        // therefore refused as well, since nothing is left to repair, and so is the special value
        // -1.
        const float d = item->durability;
        const float life = static_cast<float>(static_cast<DWORD>(item->GetTemplateLifeDays()));
        const LONG price = item->GetTemplatePrice();
        if (price == 0 || item->IsKindOf(CLASS_FISH)) {
            refusal = 1033;
            return -1;
        }
        // A life of 0 days cannot be repaired (it would divide by zero).
        if (d == -1.0f || !(d < life) || life <= 0.0f || d < 0.0f) {
            refusal = 1034;
            return -1;
        }
        cost += static_cast<std::int64_t>(price) - static_cast<std::int64_t>(static_cast<float>(price) * (d / life));
    }
    return cost;
}

void FXItemWorkBox::OnAnswer(int answer)
{
    // Any answer but the first closes the box, which also gives the items back.
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) {
        hide();
        return;
    }
    // The ids are taken while the rows are still there; hide() empties the list.
    const std::vector<DWORD> ids = ObjectIds();
    int result = 0;
    DWORD newItem = 0;
    const bool sent = m_repair ? m_game->RepairItems(ids, result) : m_game->UnionItems(ids, newItem, result);
    // A request that could not be sent and one that was refused both keep the box open with its
    // rows. Only a refusal can change the title, and only if ResultText() knows the result.
    if (!sent || result != static_cast<int>(kDone)) {
        if (const int text = sent ? ResultText(m_repair, result) : 0) SetMessage(GetUiString(text), true, false, false);
        return;
    }
    if (m_repair) {
        notice(GetUiString(1037));
    } else if (newItem != 0) {
        m_game->PlaySoundScaled(kUnionSound, 1.0f);
        // newItem is looked up as a template number, not as an object id. If there is no such
        // template, the notice appears with an empty name.
        const CYItemObject* t = FindItemTemplate(static_cast<LONG>(newItem));
        notice(FormatUiTextOrValues(GetUiString(1031), {t ? t->name.str() : std::string()}));
    } else {
        m_game->PlaySoundScaled(kUnionNothingSound, 1.0f);
        notice(GetUiString(1032));
    }
    hide();
}

long FXItemWorkBox::onCmdClose(FXObject*, FXSelector, void*)
{
    // Goes through hide() so that the rows return to the inventory.
    hide();
    return 1;
}

long FXItemWorkBox::onCmdSelect(FXObject*, FXSelector, void*)
{
    // The panel changes only if the current row holds a list item, while the banner is updated for
    // the row number in either case.
    if (auto* it = dynamic_cast<FXYItem*>(m_list->getItem(m_list->getCurrentItem())))
        m_details->SetItem(it->getItemObject());
    fxShowBannerOfRow(m_banner, m_bannerImages[0], m_bannerImages[1], m_list->getCurrentItem());
    return 1;
}

long FXItemWorkBox::onDblClickRow(FXObject*, FXSelector, void*)
{
    auto* it = dynamic_cast<FXYItem*>(m_list->getItem(m_list->getCurrentItem()));
    if (!it || !it->getItemObject()) return 1;
    // The item pointer is fetched before the row is removed, and the item leaves this list before
    // the inventory receives it, as in hide().
    CYItemObject* item = it->getItemObject();
    m_list->GetHolder()->RemoveItem(item);
    m_inventory->AddItem(item, -1);
    return 1;
}

long FXItemWorkBox::onCmdWeb(FXObject*, FXSelector, void*)
{
    // Without an avatar the click does nothing.
    if (m_game->HasAvatar()) m_game->LaunchWebPanel({"304", m_game->UserId()});
    return 1;
}
