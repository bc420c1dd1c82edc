/*
 * Describes the portable items, money, flowers, fish and deal sessions as member tables for the
 * shared replication code. Five item classes have the same fields in a common base, so a template
 * makes their tables and varies the index slot, the hooks and the client's right to write. The
 * other classes list their rows by hand. Constructors choose the table, and through it the class
 * id, the index and the hooks; those of objects with a lastUpdatedTime also start it at the
 * current time.
 */
#include "replica/Items.h"

#include <array>

#include "replica/EOClient.h"
#include "replica/MemberNames.h"

namespace in_stage_client {

namespace {

using I = CItemRecord;
using ID = CItemRecord_Data;

// The five item records differ only in which members the client may write, in the
// index that files them and in their hooks.
template <class C, int kSlot, bool kClothing>
constexpr std::array<MemberSpec, 11> ItemMembers()
{
    // For Clothing this opens type, position, az, price, birth and ownerUser to the client; in the
    // other four classes the same six rows are read-only. The container is writable in all five,
    // while lastUpdatedTime, DBCode, existIn and durability are read-only in all five.
    constexpr Access w = kClothing ? writable : readOnly;
    // The field pointers name the common base, since the fields live there, but the hooks name C,
    // so that a change of durability or owner reaches the hook of the actual class. A twelfth row
    // would need the array size above and the row counts in the five class tables changed
    // together.
    return {{
        Member<&I::m_lastUpdatedTime, &ID::lastUpdatedTime>(&nm::lastUpdatedTime, "COleDateTime"),
        Member<&I::m_DBCode, &ID::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, kSlot),
        Member<&I::m_type, &ID::type>(&nm::type, "DWORD", w),
        Member<&I::m_position, &ID::position_position>(&nm::position_position, "C3DVector", w),
        Member<&I::m_az, &ID::az>(&nm::az, "float", w),
        Member<&I::m_existIn, &ID::existIn>(&nm::existIn, "EXISTIN"),
        Member<&I::m_price, &ID::price>(&nm::price, "int", w),
        Member<&I::m_durability, &ID::durability>(&nm::durability, "float", readOnly,
                                                  &HookThunk<&C::OnChange_durability>),
        Member<&I::m_birth, &ID::birth>(&nm::birth, "COleDateTime", w),
        Member<&I::m_ownerUser, &ID::ownerUser>(&nm::ownerUser, "CString", w, &HookThunk<&C::OnChange_ownerUser>),
        Member<&I::m_container, &ID::container>(&nm::container, "EOOBJECTID", writable),
    }};
}

// Kept as a named constant for the whole run, because the class table below stores a pointer to
// its rows and the objects in turn point at that table. A temporary array would leave both
// dangling.
constexpr auto kClothingMembers = ItemMembers<Clothing, idxClothing, true>();
constexpr auto kSkinCreamMembers = ItemMembers<SkinCream, idxSkinCream, false>();
constexpr auto kTaroCardMembers = ItemMembers<TaroCard, idxTaroCard, false>();
constexpr auto kAvatarLifeMembers = ItemMembers<AvatarLife, idxAvatarLife, false>();
constexpr auto kFoodItemMembers = ItemMembers<FoodItem, idxFoodItem, false>();

// The 11 is the size of the array from ItemMembers, written out by hand. Entry 2 of the run-time
// class list belongs to id 1002.
const ClassTable kClothingTable{1002, "Clothing", kClothingMembers.data(), 11, 1, &g_runtimeClasses[2]};
// This family is not contiguous: Clothing has id 1002 and the other four have 1012 to 1015, so the
// entries here go from 2 to 12 and on.
const ClassTable kSkinCreamTable{1012, "SkinCream", kSkinCreamMembers.data(), 11, 1, &g_runtimeClasses[12]};
const ClassTable kTaroCardTable{1013, "TaroCard", kTaroCardMembers.data(), 11, 1, &g_runtimeClasses[13]};
const ClassTable kAvatarLifeTable{1014, "AvatarLife", kAvatarLifeMembers.data(), 11, 1, &g_runtimeClasses[14]};
const ClassTable kFoodItemTable{1015, "FoodItem", kFoodItemMembers.data(), 11, 1, &g_runtimeClasses[15]};

using MoneyObj = Money;
using MoneyRec = Money_Data;
// The amount is read-only for the client and runs a hook when it changes, whereas position, type
// and container can be written without one. There is no lastUpdatedTime row, which is why the
// constructor sets no time.
constexpr MemberSpec kMoneyMembers[] = {
    Member<&MoneyObj::m_DBCode, &MoneyRec::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxMoney),
    Member<&MoneyObj::m_position, &MoneyRec::position_position>(&nm::position_position, "C3DVector", writable),
    Member<&MoneyObj::m_existIn, &MoneyRec::existIn>(&nm::existIn, "EXISTIN"),
    Member<&MoneyObj::m_amount, &MoneyRec::amount>(&nm::amount, "long", readOnly,
                                                   &HookThunk<&MoneyObj::OnChange_amount>),
    Member<&MoneyObj::m_ownerUser, &MoneyRec::ownerUser>(&nm::ownerUser, "CString", readOnly,
                                                         &HookThunk<&MoneyObj::OnChange_ownerUser>),
    Member<&MoneyObj::m_type, &MoneyRec::type>(&nm::type, "DWORD", writable),
    Member<&MoneyObj::m_container, &MoneyRec::container>(&nm::container, "EOOBJECTID", writable),
};
// Id 1006 takes entry 6; the row count follows the array.
const ClassTable kMoneyTable{1006, "Money", kMoneyMembers, std::size(kMoneyMembers), 0, &g_runtimeClasses[6]};

using FlowerObj = Flower;
using FlowerRec = Flower_Data;
// Most of the growing state can be written by the client: the seed flag, both times, the place,
// the rate and the result. Identity, owner, existIn and the update time cannot. The owner's is the
// one hook, so code that must notice growth has to look at the members itself. The record field
// and name of GrowingRate begin with a capital while the object's field does not; the row joins
// the two spellings.
constexpr MemberSpec kFlowerMembers[] = {
    Member<&FlowerObj::m_lastUpdatedTime, &FlowerRec::lastUpdatedTime>(&nm::lastUpdatedTime, "COleDateTime"),
    Member<&FlowerObj::m_DBCode, &FlowerRec::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxFlower),
    Member<&FlowerObj::m_ownerUser, &FlowerRec::ownerUser>(&nm::ownerUser, "CString", readOnly,
                                                           &HookThunk<&FlowerObj::OnChange_ownerUser>),
    Member<&FlowerObj::m_type, &FlowerRec::type>(&nm::type, "DWORD", writable),
    Member<&FlowerObj::m_bSeed, &FlowerRec::bSeed>(&nm::bSeed, "BOOL", writable),
    Member<&FlowerObj::m_position, &FlowerRec::position_position>(&nm::position_position, "C3DVector", writable),
    Member<&FlowerObj::m_existIn, &FlowerRec::existIn>(&nm::existIn, "EXISTIN"),
    Member<&FlowerObj::m_odtGrowingTime, &FlowerRec::odtGrowingTime>(&nm::odtGrowingTime, "COleDateTime", writable),
    Member<&FlowerObj::m_odtHarvestingTime, &FlowerRec::odtHarvestingTime>(&nm::odtHarvestingTime, "COleDateTime",
                                                                           writable),
    Member<&FlowerObj::m_eWhere, &FlowerRec::eWhere>(&nm::eWhere, "EXISTFLOWERIN", writable),
    Member<&FlowerObj::m_growingRate, &FlowerRec::GrowingRate>(&nm::GrowingRate, "float", writable),
    Member<&FlowerObj::m_eFlowerState, &FlowerRec::eFlowerState>(&nm::eFlowerState, "GROWINGRESULT", writable),
    Member<&FlowerObj::m_container, &FlowerRec::container>(&nm::container, "EOOBJECTID", writable),
};
const ClassTable kFlowerTable{1007, "Flower", kFlowerMembers, std::size(kFlowerMembers), 1, &g_runtimeClasses[7]};

using H = Fish;
using HD = Fish_Data;
// No row asks for writable, so the client only receives a fish's state. Hooks run for owner,
// position, angle, existIn and durability, the same five as for a fishing rod. Length and
// FishingRandomRatio have none, so a change of either goes by without a call.
constexpr MemberSpec kFishMembers[] = {
    Member<&H::m_lastUpdatedTime, &HD::lastUpdatedTime>(&nm::lastUpdatedTime, "COleDateTime"),
    Member<&H::m_DBCode, &HD::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxFish),
    Member<&H::m_ownerUser, &HD::ownerUser>(&nm::ownerUser, "CString", readOnly, &HookThunk<&H::OnChange_ownerUser>),
    Member<&H::m_type, &HD::type>(&nm::type, "DWORD"),
    Member<&H::m_position, &HD::position_position>(&nm::position_position, "C3DVector", readOnly,
                                                   &HookThunk<&H::OnChange_position_position>),
    Member<&H::m_az, &HD::az>(&nm::az, "float", readOnly, &HookThunk<&H::OnChange_az>),
    Member<&H::m_existIn, &HD::existIn>(&nm::existIn, "EXISTIN", readOnly, &HookThunk<&H::OnChange_existIn>),
    Member<&H::m_container, &HD::container>(&nm::container, "EOOBJECTID"),
    Member<&H::m_price, &HD::price>(&nm::price, "int"),
    Member<&H::m_durability, &HD::durability>(&nm::durability, "float", readOnly, &HookThunk<&H::OnChange_durability>),
    Member<&H::m_birth, &HD::birth>(&nm::birth, "COleDateTime"),
    Member<&H::m_length, &HD::length>(&nm::length, "float"),
    Member<&H::m_fishingRandomRatio, &HD::FishingRandomRatio>(&nm::FishingRandomRatio, "long"),
};
// Id 1010 takes entry 10 of the run-time class list.
const ClassTable kFishTable{1010, "Fish", kFishMembers, std::size(kFishMembers), 1, &g_runtimeClasses[10]};

using S = DealSession;
using SD = DealSession_Data;
// Two halves of five rows, one for each side of the deal: machine, dealer, items, extra money and
// confirmation. A row added to one half needs its twin in the other. All ten are writable and none
// has a hook or an index slot, so a session is not found through FindObjectsByMember and a
// confirmation that arrives calls nothing here.
constexpr MemberSpec kDealSessionMembers[] = {
    Member<&S::m_ssmDealer1, &SD::ssmDealer1>(&nm::ssmDealer1, "SSMACHINEID", writable),
    Member<&S::m_dealer1, &SD::dealer1>(&nm::dealer1, "EOOBJECTID", writable),
    Member<&S::m_itemList1, &SD::itemList1>(&nm::itemList1, "EOOBJECTIDSET", writable),
    Member<&S::m_eoUser1ExtraMoney, &SD::eoUser1ExtraMoney>(&nm::eoUser1ExtraMoney, "EOOBJECTID", writable),
    Member<&S::m_confirmed1, &SD::confirmed1>(&nm::confirmed1, "bool", writable),
    Member<&S::m_ssmDealer2, &SD::ssmDealer2>(&nm::ssmDealer2, "SSMACHINEID", writable),
    Member<&S::m_dealer2, &SD::dealer2>(&nm::dealer2, "EOOBJECTID", writable),
    Member<&S::m_itemList2, &SD::itemList2>(&nm::itemList2, "EOOBJECTIDSET", writable),
    Member<&S::m_eoUser2ExtraMoney, &SD::eoUser2ExtraMoney>(&nm::eoUser2ExtraMoney, "EOOBJECTID", writable),
    Member<&S::m_confirmed2, &SD::confirmed2>(&nm::confirmed2, "bool", writable),
};
const ClassTable kDealSessionTable{1011, "DealSession",        kDealSessionMembers, std::size(kDealSessionMembers),
                                   0,    &g_runtimeClasses[11]};

} // namespace

// The clock is read once so that both dates are equal; two readings could fall on either side of a
// tick. The birth member is replaced as a whole by a newly built one, while the update time has
// just its value set.
CItemRecord::CItemRecord(const ClassTable& table) : CReplicatedObject(table)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_lastUpdatedTime.value = now;
    m_birth = PlainMember<COleDateTime>(now);
}

// The table is what makes this a Clothing: with another class's table the object would report the
// wrong class, be filed in the wrong index and run hooks meant for a different type. The object
// and its record must name the same one.
Clothing::Clothing() : CItemRecord(kClothingTable) {}
Clothing_Data::Clothing_Data() : CItemRecord_Data(kClothingTable) {}
SkinCream::SkinCream() : CItemRecord(kSkinCreamTable) {}
SkinCream_Data::SkinCream_Data() : CItemRecord_Data(kSkinCreamTable) {}
TaroCard::TaroCard() : CItemRecord(kTaroCardTable) {}
TaroCard_Data::TaroCard_Data() : CItemRecord_Data(kTaroCardTable) {}
AvatarLife::AvatarLife() : CItemRecord(kAvatarLifeTable) {}
AvatarLife_Data::AvatarLife_Data() : CItemRecord_Data(kAvatarLifeTable) {}
FoodItem::FoodItem() : CItemRecord(kFoodItemTable) {}
FoodItem_Data::FoodItem_Data() : CItemRecord_Data(kFoodItemTable) {}

Money::Money() : CReplicatedObject(kMoneyTable) {}
Money_Data::Money_Data() : CReplicatedData(kMoneyTable) {}

// Starts the update time at the local clock. The growing and harvesting times are not touched
// here.
Flower::Flower() : CReplicatedObject(kFlowerTable) { m_lastUpdatedTime.value = COleDateTime::GetCurrentTime(); }
Flower_Data::Flower_Data() : CReplicatedData(kFlowerTable) {}

// Sets the update time alone. Unlike the item records, a fish does not get a birth date at
// construction; that member keeps its initial value.
Fish::Fish() : CReplicatedObject(kFishTable) { m_lastUpdatedTime.value = COleDateTime::GetCurrentTime(); }
Fish_Data::Fish_Data() : CReplicatedData(kFishTable) {}

// Has no date members, so nothing is set beyond the table.
DealSession::DealSession() : CReplicatedObject(kDealSessionTable) {}
DealSession_Data::DealSession_Data() : CReplicatedData(kDealSessionTable) {}

} // namespace in_stage_client
