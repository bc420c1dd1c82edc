/*
 * Carries what the replicated objects say about the local player, a trade partner and the
 * merchants over to the player's interface and the characters in the scene. ApplyInventory
 * rebuilds the clothes and the item box, then does nothing more until g_inventoryApplied is
 * cleared; UpdateItemSlots reports later changes in the dress slots. UpdateDealBox finds the
 * player's own trade, hands the partner's ids to UpdatePartnerItems and puts the money in the row
 * after them. UpdateMerchants creates, turns and deletes the characters kept in
 * g_merchantCharacters. The interface is reached through PlayerServicesUi, which expects a pointer
 * set beforehand with SetPlayerServicesUi.
 */
#include "objects/LocalServices.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/NPCharacter.h"
#include "objects/ObjectReplicas.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceEntry.h"
#include "objects/PlaceScene.h"
#include "objects/SmallItemKinds.h"
#include "platform/Seam.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "replica/Players.h"
#include "world/GraphicObject.h"

using namespace in_stage_client;

// Instance id last seen in each dress slot, 0 for an empty slot. UpdateItemSlots compares the
// character with it to find what changed since the previous pass.
std::array<DWORD, 12> g_wornItemTable{};
// While this is false, the next UpdateItemSlots only copies the slots into the table and reports
// nothing; clearing it therefore takes a new baseline.
bool g_wornItemTableFilled = false;
// Set when a merchant's turn reaches its limit and cleared once the merchant is within 0.2 radians
// of its goal, so a turn that has begun goes on although the remaining angle shrinks.
bool g_merchantTurning = false;

namespace {

// Borrowed, never deleted here: the owner must keep the object alive for as long as these
// functions are called.
IPlayerServicesUi* g_ui = nullptr;

constexpr LONG kMoneyItem = 0x160000;
// Turn limits in radians per unit of drawTime; a character whose body is 1 takes the second, the
// others the first.
constexpr float kMaxTurn[2] = {2.3726f, 2.268f};

// Gives null when the id has no replica at the moment; callers skip such an item instead of
// stopping the whole list.
CEOClientObject* FindReplica(DWORD id)
{
    CEOClientObject* o = nullptr;
    if (ObjectReplicas().GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) return nullptr;
    return o;
}

// The item box shows durability cut down, the deal box shows it rounded: 41.7 gives 41 here and 42
// from Rounded. Both turn a negative value into -1, the same figure that is passed for money,
// which has no durability.
LONG Whole(float durability) { return durability < 0 ? -1 : static_cast<LONG>(durability); }
LONG Rounded(float durability) { return durability < 0 ? -1 : static_cast<LONG>(durability + 0.5f); }

bool SameCode(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An item of type 0 is dropped here, so the callers need no check of their own.
void AddToLists(LONG type, LONG count, DWORD id, LONG durability, float extra)
{
    if (type != 0) PlayerServicesUi().ItemChanged(type, count, id, durability, extra);
}

// A worn or listed piece of clothing; the hair is never listed.
void ApplyClothing(Clothing& item, DWORD id, const UUID_VECTOR2& wornCodes, CYLocalCharacter& local, int& hair)
{
    // The template decides the slot, the slot picks the code to compare, and only a matching code
    // makes the piece worn. A piece that is not worn, or is worn but does not fit the body, goes
    // on to the list below.
    const LONG type = static_cast<LONG>(item.GetType());
    CYItemObject* t = FindItemTemplate(type);
    if (!t || !t->IsKindOf(CLASS_DRESS)) {
        ShowErrorBox("no dress...result = %d", static_cast<int>(type));
        return;
    }
    const auto* dress = static_cast<CYDressItemObject*>(t);
    const LONG slot = dress->slot;
    // Must come before the slot is used as an index into wornCodes and the character's dresses.
    if (slot < 0 || slot >= kDressSlotCount) {
        ShowErrorBox("no Dress type....%d\n", static_cast<int>(slot));
        return;
    }
    // Codes past the end of a short list are no worn item.
    const bool worn = static_cast<size_t>(slot) < wornCodes.size() &&
                      SameCode(item.GetDBCode(), wornCodes[static_cast<size_t>(slot)]);
    if (worn && dress->FitsBody(local)) {
        // The slot is changed first, because the id and durability below belong on the object that
        // DressAt finds there afterwards. Setting them earlier would mark the previous piece.
        local.RemoveDress(slot, type);
        if (CYDressItemObject* on = local.DressAt(slot)) {
            on->eoInstanceId = id;
            on->SetDurability(item.GetDurability());
        }
        // A type without a wear icon gives -1; the piece is still worn and still kept out of the
        // list.
        const int icon = PlayerServicesUi().WearSlotOf(type);
        if (icon != -1) PlayerServicesUi().ShowWornIcon(icon, type, id, Whole(item.GetDurability()));
        return;
    }
    // Reached only when FitsBody refused the piece. It is reported but not lost: unless it is in
    // slot 1, it is listed like an unworn one.
    if (worn) ShowErrorBox("character type is different....%d\n", static_cast<int>(type));
    if (slot == 1) {
        ++hair;
        return;
    }
    AddToLists(type, 1, id, Whole(item.GetDurability()), 0);
}

} // namespace

IPlayerServicesUi& PlayerServicesUi()
{
    return platform::InstalledSeam(g_ui, "the player's services (SetPlayerServicesUi)");
}
void SetPlayerServicesUi(IPlayerServicesUi* ui) { g_ui = ui; }

void ApplyInventory(PlayerPrivData& priv, CYLocalCharacter& local)
{
    // The flag is set at the end, so calls after a finished pass return at once. Whoever wants the
    // inventory read again has to clear it first.
    if (g_inventoryApplied) return;
    // A drag out of the item box has to end before ClearItemBox removes the items it refers to.
    if (PlayerServicesUi().PointerItemInItemBox()) PlayerServicesUi().CancelDrag();
    local.skinType = 0;
    // Every slot is reset first, so clothing that is no longer among the worn codes does not stay
    // on the character.
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) local.RemoveDress(slot, 0);
    PlayerServicesUi().ClearItemBox();
    const UUID_VECTOR2 wornCodes = priv.GetWearingItemCodes();
    LONG skin = 0;
    int hair = 0;
    // One pass sorts the items by their class. Clothing and a held rod may end up on the
    // character, a skin cream only sets the skin, and the rest goes to the lists.
    for (EOOBJECTID objectId : priv.m_inventory.value) {
        const DWORD id = ObjectIdValue(objectId);
        CEOClientObject* o = FindReplica(id);
        if (!o) continue;
        if (auto* clothing = dynamic_cast<Clothing*>(o)) {
            ApplyClothing(*clothing, id, wornCodes, local, hair);
        } else if (auto* money = dynamic_cast<Money*>(o)) {
            AddToLists(kMoneyItem, money->GetAmount(), id, -1, 0);
        } else if (auto* cream = dynamic_cast<SkinCream*>(o)) {
            // Gender 2 fits either body. If several creams fit, the last in the inventory decides;
            // if none does, skin stays 0. A cream is not listed.
            const CYItemObject* t = FindItemTemplate(static_cast<LONG>(cream->GetType()));
            if (t && t->IsKindOf(CLASS_SKINCREAM) &&
                (t->AttachInfo().gender == 2 || t->AttachInfo().gender == local.body))
                skin = static_cast<const CYSkinCreamItemObject*>(t)->skinType;
        } else if (auto* fish = dynamic_cast<Fish*>(o)) {
            AddToLists(static_cast<LONG>(fish->m_type.value), 1, id, Whole(fish->m_durability.value),
                       fish->m_length.value);
        } else if (auto* rod = dynamic_cast<FishingRod*>(o)) {
            const LONG type = static_cast<LONG>(rod->m_type.value);
            // The rod in the character's hand is recognised by its instance id. It gets the new
            // durability and its icon, and is kept out of the list so that it does not show twice.
            if (local.IsHoldingFishRod() && local.heldItem->eoInstanceId == id) {
                local.heldItem->SetDurability(rod->m_durability.value);
                const int icon = PlayerServicesUi().WearSlotOf(type);
                if (icon != -1) PlayerServicesUi().ShowWornIcon(icon, type, id, Whole(rod->m_durability.value));
            } else {
                AddToLists(type, 1, id, Whole(rod->m_durability.value), 0);
            }
        } else if (auto* furniture = dynamic_cast<Furniture*>(o)) {
            AddToLists(static_cast<LONG>(furniture->m_type.value), 1, id, Whole(furniture->m_durability.value), 0);
        } else if (dynamic_cast<TaroCard*>(o) || dynamic_cast<FoodItem*>(o)) {
            // The cast needs no check, since one of the two dynamic casts above has already
            // settled the class.
            const auto* record = static_cast<CItemRecord*>(o);
            AddToLists(static_cast<LONG>(record->GetType()), 1, id, Whole(record->GetDurability()), 0);
        }
    }
    // Waits until the loop is over, because a later cream may still replace the skin found so far.
    SetCharacterSkinType(skin, &local);
    g_inventoryApplied = true;
    PlayerServicesUi().UpdateItemCount();
}

void UpdateItemSlots(CYLocalCharacter& local)
{
    // The first pass has nothing to compare with, so it stores the present slots and leaves
    // without calling the interface.
    if (!g_wornItemTableFilled) {
        for (LONG slot = 0; slot < kDressSlotCount; ++slot) {
            const CYDressItemObject* d = local.DressAt(slot);
            g_wornItemTable[static_cast<size_t>(slot)] = d ? d->eoInstanceId : 0;
        }
        g_wornItemTableFilled = true;
        return;
    }
    // Each change is reported once. With 0 known for slot 3 and a piece of id 70 put on,
    // SetWearingItem(70, 3) is called and 70 stored; the next pass is silent, and taking the piece
    // off calls ClearWearingItem(3) and stores 0.
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) {
        DWORD& known = g_wornItemTable[static_cast<size_t>(slot)];
        const CYDressItemObject* d = local.DressAt(slot);
        if (d && d->eoInstanceId != known) {
            PlayerServicesUi().SetWearingItem(d->eoInstanceId, slot);
            known = d->eoInstanceId;
        } else if (!d && known != 0) {
            PlayerServicesUi().ClearWearingItem(slot);
            known = 0;
        }
        // Both bounds are exclusive, so template ids 394118 to 394147 count, in slots 2 to 5. This
        // runs in every comparing pass, not only when the slot has changed.
        if (d && d->id > 394117 && d->id < 394148 && slot >= 2 && slot <= 5)
            PlayerServicesUi().SetUniformFlag(static_cast<int>(slot));
    }
}

// The partner's items (object id and template) already found to have no template;
// each is reported once.
static std::set<std::pair<DWORD, LONG>> g_unknownPartnerItems;

// Returns the number of rows filled, which is also the first free row; UpdateDealBox puts the
// partner's money there. Rows are packed, so a skipped id leaves no gap.
int UpdatePartnerItems(const std::vector<DWORD>& ids)
{
    if (!PlayerServicesUi().ItemBoxReady()) {
        ShowErrorBox("error y_update_dealbox");
        return 0;
    }
    int index = 0;
    bool changed = false;
    for (DWORD id : ids) {
        CEOClientObject* o = FindReplica(id);
        if (!o) continue;
        LONG type = 0, price = 0, durability = 0;
        float extra = 1.0f;
        if (auto* clothing = dynamic_cast<Clothing*>(o)) {
            // A partner's clothing counts only while it is with its owner; in any other place it
            // is passed over and takes no row.
            if (clothing->GetExistIn() != EXISTIN_OWNER) continue;
            type = static_cast<LONG>(clothing->GetType());
            price = clothing->GetPrice();
            durability = Rounded(clothing->GetDurability());
        } else if (auto* food = dynamic_cast<FoodItem*>(o)) {
            type = static_cast<LONG>(food->GetType());
            price = food->GetPrice();
            durability = Rounded(food->GetDurability());
        } else if (auto* furniture = dynamic_cast<Furniture*>(o)) {
            type = static_cast<LONG>(furniture->m_type.value);
            price = furniture->m_price.value;
            durability = Rounded(furniture->m_durability.value);
        } else if (auto* rod = dynamic_cast<FishingRod*>(o)) {
            type = static_cast<LONG>(rod->m_type.value);
            price = rod->m_price.value;
            durability = Rounded(rod->m_durability.value);
        } else if (auto* fish = dynamic_cast<Fish*>(o)) {
            type = static_cast<LONG>(fish->m_type.value);
            price = fish->m_price.value;
            durability = Rounded(fish->m_durability.value);
            // A fish passes its length as the extra value; the other items keep 1.
            extra = fish->m_length.value;
        } else {
            continue;
        }
        if (type == 0) continue;
        // An item whose template this installation lacks is left out and not counted,
        // so the rows after it keep their places and are not built again every pass.
        // The template is looked up only for a row that is not shown yet.
        if (g_unknownPartnerItems.count({id, type})) continue;
        // Only a row that differs is set again, so an unchanged trade causes no interface work
        // beyond this question.
        if (!PlayerServicesUi().DealItemShown(index, id, type, 1)) {
            if (!FindItemTemplate(type)) {
                g_unknownPartnerItems.insert({id, type});
                char line[96];
                std::snprintf(line, sizeof line, "a partner's item of template %d that no template has: not shown\n",
                              static_cast<int>(type));
                PlaceScene().Trace(line);
                continue;
            }
            PlayerServicesUi().SetPartnerItem(index, type, extra, id, price, durability);
            changed = true;
        }
        ++index;
    }
    if (index == 0) PlayerServicesUi().ClearPartnerSide();
    // Trimming is needed when a row was set or an id was skipped. With four ids and one replica
    // missing, index is 3, so the list is cut to 3 rows. An unchanged complete list is left alone,
    // which also spares the money row that UpdateDealBox places behind it.
    if (changed || ids.size() != static_cast<size_t>(index)) PlayerServicesUi().TrimPartnerList(index);
    return index;
}

// Shows the other side of the trade: if self is the first dealer, the second dealer's items and
// money are read, and the reverse.
void UpdateDealBox(DWORD self)
{
    // Only the client's own manager keeps the deal sessions.
    auto* client = dynamic_cast<CEOClient*>(&ObjectReplicas());
    if (!client) return;
    CEOClientIterBase it(client->GetColl(CEOClient::collDeals));
    while (it.Next()) {
        auto* deal = dynamic_cast<DealSession*>(it.GetObjectA());
        if (!deal) continue;
        const bool first = static_cast<DWORD>(deal->m_ssmDealer1.value) == self;
        const bool second = static_cast<DWORD>(deal->m_ssmDealer2.value) == self;
        if (!first && !second) continue;
        std::vector<DWORD> list;
        for (EOOBJECTID id : (first ? deal->m_itemList2 : deal->m_itemList1).value) list.push_back(ObjectIdValue(id));
        const int n = UpdatePartnerItems(list);
        // An id of 0 means that the partner has added no money.
        const DWORD moneyId = ObjectIdValue((first ? deal->m_eoUser2ExtraMoney : deal->m_eoUser1ExtraMoney).value);
        if (moneyId != 0 && PlayerServicesUi().ItemBoxReady())
            if (auto* money = dynamic_cast<Money*>(FindReplica(moneyId))) {
                const LONG amount = money->GetAmount();
                // The amount is part of the comparison, so a partner who changes the sum gets the
                // row set again although the money id is the same.
                if (!PlayerServicesUi().DealItemShown(n, moneyId, kMoneyItem, amount)) {
                    PlayerServicesUi().SetPartnerItem(n, kMoneyItem, static_cast<float>(amount), moneyId, 0, -1);
                    // The row count is now one more than the items, so the cut has to leave the
                    // money row in place.
                    PlayerServicesUi().TrimPartnerList(n + 1);
                }
            }
        return; // the first own trade only
    }
}

// Sends all four counts each time, without comparing them with what is shown.
void UpdateFlowerCounts(const PlayerPrivData& priv)
{
    const LONG counts[4] = {priv.m_noofAffordableFlower0s.value, priv.m_noofAffordableFlower1s.value,
                            priv.m_noofAffordableFlower2s.value, priv.m_noofAffordableFlower3s.value};
    for (int i = 0; i < 4; ++i) PlayerServicesUi().SetFlower(i, counts[i]);
}

void UpdateSkillCounts(const PlayerPrivData& priv)
{
    const LONG_VECTOR& skills = priv.m_noofAffordableskills.value;
    // A short list reads as none for the missing skills.
    for (size_t i = 0; i < 12; ++i) PlayerServicesUi().SetSkill(static_cast<int>(i), i < skills.size() ? skills[i] : 0);
}

void RefreshOpenStorageBoxes() { PlayerServicesUi().RefreshOpenStorageBoxes(); }

// ---- merchants ----

CYNPCharacter* CreateMerchantCharacter(const Merchant& merchant, DWORD objectId)
{
    const C3DVector c = merchant.m_position.value;
    const Vec3 p{c.x, c.y, c.z};
    int sx = 0, sy = 0;
    // A position of exactly zero is taken as not received yet, and a merchant that does not
    // project onto the screen is not built.
    if ((p.x == 0 && p.y == 0 && p.z == 0) || !PlaceScene().ProjectToScreen(p, sx, sy)) return nullptr;
    const DWORD type = merchant.m_type.value;
    char line[64];
    std::snprintf(line, sizeof line, "----------\nmerchant type %u\n----------\n", static_cast<unsigned>(type));
    PlaceScene().Trace(line);
    // Type 100 takes the first avatar model and gets no opening speech; every other type shares
    // the second model.
    const bool fishing = type == 100;
    CYCharacter* base = g_baseAvatarModels[fishing ? 0 : 1];
    if (!base) return nullptr;
    auto* npc = new CYNPCharacter(*base, true);
    npc->npcKind = fishing ? 100 : -1;
    if (!fishing) npc->ScheduleSpeech(1);
    if (CYNode* root = AsNode(npc->graphic)) root->SetScale(g_avatarScale[0], g_avatarScale[1], g_avatarScale[2]);
    npc->SetEOInstanceID(objectId);
    g_merchantCharacters[objectId] = npc;
    npc->castsShadow = 1;
    npc->SetBodySize(3, fishing);
    // All slots are emptied before slots 6 and 2 are filled, so nothing the base model wears is
    // carried over. The two templates depend on the body.
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) npc->RemoveDress(slot, 0);
    if (npc->body == 1) {
        npc->RemoveDress(6, 0x60065);
        npc->RemoveDress(2, 0x600d4);
    } else {
        npc->RemoveDress(6, 0x60137);
        npc->RemoveDress(2, 0x6016f);
    }
    // Both positions are set together, so the new character does not start with a movement from
    // its model's old place.
    npc->position = npc->previousPosition = p;
    npc->azimuth = merchant.m_az.value;
    npc->SetText(merchant.GetURLLink().c_str());
    return npc;
}

// Sets the facing goal and a turn rate, and marks the merchant as still present for
// UpdateMerchants. Azimuth itself changes here only by normalising or by the final snap.
void TurnMerchantTowardPlayer(CYNPCharacter& npc, const Merchant& merchant)
{
    const CYGameContext& ctx = *GetGameContext();
    const float dt = ctx.drawTime - ctx.prevGameTime;
    const C3DVector c = merchant.m_position.value;
    npc.position = npc.idealPosition = {c.x, c.y, c.z + 5};
    // Without a local character the merchant looks at its own position; both differences are then
    // 0 and the goal azimuth is 0.
    const Vec3 l = g_localCharacter ? g_localCharacter->position : npc.position;
    npc.idealAzimuth = NormalizeRadians(std::atan2(l.y - c.y, l.x - c.x));
    npc.azimuth = NormalizeRadians(npc.azimuth);
    const float limit = kMaxTurn[npc.body == 1 ? 1 : 0];
    // A zero frame gives no turn rather than a division by zero.
    float turn = dt > 0 ? NormalizeRadians(npc.idealAzimuth - npc.azimuth) / dt : 0;
    // With 1 radian left and a frame of 0.05 the wanted rate is 20, which is cut to 2.268 for body
    // 1 and starts a turn. With 0.3 left and a frame of 1 the rate is 0.3, under the limit, so on
    // its own it starts nothing.
    if (std::fabs(turn) > limit) {
        turn = turn > 0 ? limit : -limit;
        g_merchantTurning = true;
    }
    if (std::fabs(npc.azimuth - npc.idealAzimuth) >= 0.2f) {
        if (!g_merchantTurning) turn = 0;
    } else {
        // Close enough: the azimuth is set to the goal exactly, so the character does not swing
        // around it.
        npc.azimuth = npc.idealAzimuth;
        g_merchantTurning = false;
        turn = 0;
    }
    npc.turnRate = turn;
    // This mark keeps the character through the sweep at the end of UpdateMerchants.
    if (npc.graphic) npc.graphic->visible = 1;
}

// Works by mark and sweep on the visible flag: it is cleared on all characters, set again for each
// merchant still replicated, and whatever stays at 0 is deleted.
void UpdateMerchants(ReplicatedPlayers& players)
{
    const float now = GetGameContext()->drawTime;
    for (auto& [id, npc] : g_merchantCharacters) {
        CYBaseObject::ThinkTree(npc, now);
        npc->Update();
        // Cleared after Update, so a value set during the update cannot pass for the mark.
        if (npc->graphic) npc->graphic->visible = 0;
    }
    for (auto& [id, merchant] : players.merchants) {
        CYNPCharacter* npc = nullptr;
        if (auto it = g_merchantCharacters.find(id); it != g_merchantCharacters.end()) npc = it->second;
        else npc = CreateMerchantCharacter(*merchant, id);
        if (npc) TurnMerchantTowardPlayer(*npc, *merchant);
    }
    for (auto it = g_merchantCharacters.begin(); it != g_merchantCharacters.end();) {
        if (!it->second->graphic || !it->second->graphic->visible) {
            // The map holds bare pointers, so the character is deleted before its entry; erase
            // then gives the next entry to go on with.
            delete it->second;
            it = g_merchantCharacters.erase(it);
        } else {
            ++it;
        }
    }
}

void MerchantsSpeak()
{
    for (auto& [id, npc] : g_merchantCharacters) npc->ScheduleSpeech(2);
}
