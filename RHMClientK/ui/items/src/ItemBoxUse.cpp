// Using items from the inventory: the detail labels of a selected row or wear place,
// the double-click on a row (offer, combine, repair, wear, fish, read, eat) and the
// wear and take-off rules that keep the wear places, the avatar's twelve dress slots
// and the lists consistent.
#include <cstdio>
#include <cstring>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "items/ItemRules.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

namespace {

constexpr int kSelectSound = 19;
constexpr int kWearSound = 46;
constexpr int kDressSetSound = 244;

const CYDressItemObject* AsDress(const CYItemObject* item)
{
    // The class test comes before the cast, since only a dress has the slot and flag fields; null
    // passes through as null.
    return item && item->IsKindOf(CLASS_DRESS) ? static_cast<const CYDressItemObject*>(item) : nullptr;
}

LONG PartOf(const CYItemObject* item)
{
    const CYDressItemObject* d = AsDress(item);
    // An empty place or a rod gives -1, so the comparisons with part numbers in ChangeWorn fail
    // for them without a separate null test.
    return d ? d->slot : -1;
}

LONG FlagsOf(const CYItemObject* item)
{
    const CYDressItemObject* d = AsDress(item);
    // With 0 no flag test can succeed for something that is not a dress.
    return d ? d->dressFlags : 0;
}

} // namespace

void FXItemBox::ShowMessage(int text) { ShowMessage(std::string(GetUiString(text))); }

void FXItemBox::showDetails(const CYItemObject* item, bool withLength)
{
    if (withLength && item->IsKindOf(CLASS_FISH)) {
        char text[128];
        // The length is padded to four characters with one decimal, so 7.26 prints as " 7.3cm". A
        // long name is cut to fit the buffer.
        std::snprintf(text, sizeof text, "%s (%4.1fcm)", item->name.c_str(),
                      static_cast<double>(static_cast<const CYFishItemObject*>(item)->fishSize));
        m_nameLabel->setText(text);
    } else {
        m_nameLabel->setText(item->name.c_str());
    }
    m_durabilityLabel->setText(DurabilityText(item));
    m_levelLabel->setText(std::to_string(static_cast<DWORD>(item->requiredLevel)));
}

void FXItemBox::markWearPlace(int place)
{
    // All places are unchecked first, so at most one stays marked. An item without a wear place
    // arrives as -1 and leaves none marked.
    for (FXButtonExEnableDND* b : m_wearButtons) b->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_UNCHECK), nullptr);
    if (place >= 0 && place < kWearPlaces)
        m_wearButtons[static_cast<size_t>(place)]->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_CHECK), nullptr);
}

long FXItemBox::onCmdSelectItem(FXObject*, FXSelector, void*)
{
    FXYItemList* l = currentList();
    const FXint row = l->getCurrentItem();
    auto* it = dynamic_cast<FXYItem*>(l->getItem(row));
    if (!it || !it->getItemObject()) return 1;
    CYItemObject* item = it->getItemObject();
    showDetails(item, true);
    // Even rows show the first banner and odd rows the second; onDblClickBanner reads the choice
    // back from the icon.
    m_bannerButton->setIcon(m_banner[static_cast<size_t>(row % 2)]);
    m_game->PlayUiSound(kSelectSound);
    markWearPlace(KindOfItem(item));
    return 1;
}

long FXItemBox::onCmdWearPlace(FXObject*, FXSelector sel, void*)
{
    const int place = static_cast<int>(FXSELID(sel)) - ID_WEAR_FIRST;
    // The handlers are routed one id past the last place; that id names no place.
    if (place < 0 || place >= kWearPlaces) return 1;
    // An empty place keeps the former labels and banner, but is still marked and still plays the
    // sound.
    if (CYItemObject* item = m_worn[static_cast<size_t>(place)]) {
        showDetails(item, false);
        m_bannerButton->setIcon(m_banner[0]);
    }
    m_game->PlayUiSound(kSelectSound);
    markWearPlace(place);
    return 1;
}

long FXItemBox::onDblClickWearPlace(FXObject*, FXSelector sel, void*)
{
    const int place = static_cast<int>(FXSELID(sel)) - ID_WEAR_FIRST;
    if (place < 0 || place >= kWearPlaces) return 1;
    if (CYItemObject* item = m_worn[static_cast<size_t>(place)]) DropItem(item, false, false);
    return 1;
}

long FXItemBox::onDblClickItem(FXObject*, FXSelector, void*)
{
    FXYItemList* l = currentList();
    const FXint row = l->getCurrentItem();
    auto* it = dynamic_cast<FXYItem*>(l->getItem(row));
    if (!it || !it->getItemObject()) return 1;
    CYItemObject* item = it->getItemObject();
    const bool bound = IsBoundItem(item);

    // The modes are tested in the order trade, union, repair, and each returns. The item is worn
    // or used only when none of them is active.
    if (trading) {
        if (bound) {
            notice(34);
        } else if (!m_game->TradeLocked()) {
            // The row goes before the item is handed over, so that the list and the trade do not
            // both hold it. Union and repair below follow the same order.
            l->GetHolder()->RemoveItemAt(row);
            m_game->OfferToTrade(item);
            UpdateCount();
        }
        return 1;
    }
    if (unionOpen) {
        if (bound) {
            notice(1042);
        } else if (item->IsKindOf(CLASS_FISHROD) && static_cast<int>(item->durability * 10.0f) == 0) {
            notice(1070);
        } else if (m_game->UnionItemCount() < 6) {
            // Six items fit: with five in the box this one is added, with six it stays in its list
            // and notice 1029 appears.
            l->GetHolder()->RemoveItemAt(row);
            m_game->AddToUnion(item);
            UpdateCount();
        } else {
            notice(1029);
        }
        return 1;
    }
    if (repairOpen) {
        if (bound) {
            notice(1041);
        } else {
            l->GetHolder()->RemoveItemAt(row);
            m_game->AddToRepair(item);
            UpdateCount();
        }
        return 1;
    }
    if (item->IsKindOf(CLASS_DRESS)) {
        wearDress(item);
    } else if (item->IsKindOf(CLASS_FISHROD)) {
        TakeFishingRod(item, true, true);
    } else if (item->IsKindOf(CLASS_TAROCARD)) {
        m_game->ShowTarotDeck();
    } else if (item->IsKindOf(CLASS_FOOD)) {
        // Only kinds 14 and 16 react to the double-click; other food does nothing.
        const LONG kind = static_cast<CYFoodItemObject*>(item)->foodKind;
        if (kind == 14) AskUseTonic();
        else if (kind == 16) AskUseFood();
    }
    return 1;
}

void FXItemBox::wearDress(CYItemObject* item)
{
    if (KindOfItem(item) == -1) return;
    // A worn piece marked -1 blocks putting on anything else, another piece marked -1 included,
    // until it is taken off.
    for (int slot = 0; slot < kDressSlots; ++slot)
        if (DressMark(m_game->WornDress(slot)) == -1) {
            ShowMessage(1028);
            return;
        }
    // A dress marked -1 is worn alone, so each occupied slot is emptied first and its item returns
    // to the list.
    if (DressMark(item) == -1)
        for (int slot = 0; slot < kDressSlots; ++slot)
            if (CYItemObject* worn = m_game->WornDress(slot)) DropItem(worn, false, false);
    const std::string partner = m_game->PartnerName();
    if (item->AttachInfo().gender != m_game->AvatarSex()) {
        ShowMessage(37);
    } else if (m_game->AvatarLevel() < static_cast<DWORD>(item->requiredLevel)) {
        ShowMessage(1006);
    } else if (DressMark(item) == -2 && partner.size() < 2) {
        // A dress marked -2 needs a partner; a name of zero or one byte counts as having none.
        ShowMessage(1005);
    } else {
        // The row is removed only after every check has passed, so a refused dress stays where it
        // was.
        currentList()->GetHolder()->RemoveItem(item);
        ChangeWorn(item, true, false);
    }
}

bool FXItemBox::DropItem(CYItemObject* item, bool removeFromList, bool wear)
{
    const int place = KindOfItem(item);
    if (place == -1) return false;
    // Place 5 is the rod's and has rules of its own. Its false does not mean that nothing
    // happened: taking the rod off hides the fishing box and still returns false.
    if (place == 5) return TakeFishingRod(item, removeFromList, wear);
    if (removeFromList) RemoveFromList(item);
    ChangeWorn(item, wear, false);
    return true;
}

void FXItemBox::putBack(int slot)
{
    // The dress leaves the avatar's slot and goes to list 0, whichever list is shown; an empty
    // slot changes nothing. The wear place still points to the item, so the caller has to empty or
    // refill it.
    CYItemObject* item = m_game->DetachDress(slot);
    if (item) m_lists[0]->GetHolder()->AppendItem(item);
}

void FXItemBox::ChangeWorn(CYItemObject* item, bool wear, bool viaServer)
{
    if (!item) return;
    // This path only sends the request, where 0 means success. Lists, wear places and avatar are
    // not changed here.
    if (viaServer) {
        DWORD result = 0;
        if (!m_game->MoveItemIntoInventory(item->eoInstanceId, result) || result != 0)
            ShowErrorBox("wearing::MoveItemIntoInventory rpc error");
        return;
    }
    // From here three records are kept in step: the avatar's slots, the wear places and list 0.
    // Pieces that cannot be worn together go back first, then the item is attached or taken off,
    // then the display is refreshed.
    const LONG part = PartOf(item);
    const LONG flags = FlagsOf(item);
    const int place = KindOfItem(item);
    if (part >= 2 && part <= 5) m_game->ClearSpecialDressFlag(part);
    auto occupantPart = [this](int p) { return PartOf(m_worn[static_cast<size_t>(p)]); };
    if (part == 4 && occupantPart(6) == 11) {
        putBack(11);
        emptyWearPlace(6);
    }
    // Part 11 excludes whatever is in places 6 and 7, and with kFullSuit also place 4. If all
    // three are filled, all three items return to list 0.
    if (part == 11) {
        for (int p : {6, 7})
            if (m_worn[static_cast<size_t>(p)]) {
                putBack(occupantPart(p));
                emptyWearPlace(p);
            }
        if ((flags & CYDressItemObject::kFullSuit) && m_worn[4]) {
            putBack(occupantPart(4));
            emptyWearPlace(4);
        }
    }
    if (part == 6 && occupantPart(6) == 11 && (FlagsOf(m_worn[6]) & CYDressItemObject::kFullSuit)) {
        putBack(11);
        emptyWearPlace(6);
    }
    // When wearing, this frees the place for the new item; when taking off, it is what returns the
    // item itself to the list. m_worn is updated just below by SetWornItem or emptyWearPlace.
    if (place >= 0 && m_worn[static_cast<size_t>(place)]) putBack(occupantPart(place));
    if (wear) {
        m_game->AttachDress(item);
        SetWornItem(place, item);
    } else {
        emptyWearPlace(place);
        m_game->ShowDefaultDress(static_cast<int>(part));
        // Taking a piece off can uncover another slot. Part 5 with kHidesHair shows slot 1 again,
        // otherwise kCoversSlot6 shows slot 6; the dress worn there appears, or the default one if
        // the slot is empty.
        const int shownAgain = (part == 5 && (flags & CYDressItemObject::kHidesHair)) ? 1
                               : (flags & CYDressItemObject::kCoversSlot6)            ? 6
                                                                                      : -1;
        if (shownAgain != -1) {
            if (CYItemObject* d = m_game->WornDress(shownAgain)) m_game->ShowDressOnAvatar(d);
            else m_game->ShowDefaultDress(shownAgain);
        }
    }
    // The rows have shifted, so the first one is selected and its handler called by hand, which
    // brings labels, banner and wear mark into line with it.
    if (m_lists[0]->getNumItems() > 0) {
        m_lists[0]->setCurrentItem(0);
        m_lists[0]->selectItem(0);
        onCmdSelectItem(m_lists[0], FXSEL(SEL_COMMAND, ID_LIST), nullptr);
    }
    UpdateCount();
    m_game->SyncWornItems();
    m_game->PlaySoundScaled(kWearSound, 1.0f);
    // A set number of 0 means no complete set; a number without a template stays silent as well.
    if (const LONG set = m_game->CompletedDressSet(); set != 0 && FindItemTemplate(set))
        m_game->PlaySoundScaled(kDressSetSound, 1.0f);
}

bool FXItemBox::TakeFishingRod(CYItemObject* item, bool fromList, bool take)
{
    if (!item || !item->IsKindOf(CLASS_FISHROD)) return false;
    // Durability is cut to whole tenths: 0.09 becomes 0 and counts as used up, 0.25 becomes 2 and
    // passes.
    if (static_cast<int>(item->durability * 10.0f) == 0) {
        ShowMessage(1070);
        return false;
    }
    if (!take) {
        m_game->HideFishingBox();
        return false;
    }
    // On terrain without rods at least three worn pieces marked -3 are needed, unless a mounted
    // action is running: two give refusal 40, three pass.
    int mountedDress = 0;
    for (int slot = 0; slot < kDressSlots; ++slot)
        if (DressMark(m_game->WornDress(slot)) == -3) ++mountedDress;
    // Only the first reason that applies is shown, in the order waiting, terrain, level, rod
    // already held.
    int refusal = 0;
    if (m_game->Waiting()) refusal = 39;
    else if (m_game->OnRodlessTerrain() && mountedDress < 3 && !m_game->InMountedAction()) refusal = 40;
    else if (m_game->AvatarLevel() < static_cast<DWORD>(item->requiredLevel)) refusal = 41;
    else if (m_game->HoldingFishRod()) refusal = 42;
    if (refusal) {
        ShowMessage(refusal);
        return false;
    }
    // Reached only when nothing refused, so a rod that is turned down keeps its row.
    if (fromList) currentList()->GetHolder()->RemoveItem(item);
    m_game->PlaySoundScaled(kWearSound, 1.0f);
    m_game->StartFishing(item);
    SetWornItem(5, item);
    return true;
}
