/*
 * Describes furniture, buildings, warp gates, merchants and fishing rods as tables of members,
 * from which the shared base classes run the replication. A row ties a field of the object to the
 * matching field of its record and adds the member's name, type text, access, change hook and
 * index slot where it has them. The object and its record are constructed with the same table, so
 * they cannot disagree about the list. What remains here is the starting time of some objects and
 * the copying out of room codes.
 */
#include "replica/Furniture.h"

#include <cstring>

#include "replica/EOClient.h"
#include "replica/MemberNames.h"

namespace in_stage_client {

namespace {

using F = Furniture;
using FD = Furniture_Data;
// The DBCode row spells out readOnly and a null hook because the index slot comes after them in
// the argument list; it is the one row here that files the object in an index. The quoted type is
// text written by hand and is not derived from the field, so a field that changes type needs its
// text changed too. Rows may combine access and hook freely: type2 and appearance are both
// writable and hooked, while price is writable without a hook.
constexpr MemberSpec kFurnitureMembers[] = {
    Member<&F::m_lastUpdatedTime, &FD::lastUpdatedTime>(&nm::lastUpdatedTime, "COleDateTime"),
    Member<&F::m_DBCode, &FD::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxFurniture),
    Member<&F::m_ownerUser, &FD::ownerUser>(&nm::ownerUser, "CString", readOnly, &HookThunk<&F::OnChange_ownerUser>),
    Member<&F::m_type, &FD::type>(&nm::type, "DWORD"),
    Member<&F::m_type2, &FD::type2>(&nm::type2, "DWORD", writable, &HookThunk<&F::OnSwitchChanged>),
    Member<&F::m_position, &FD::position_position>(&nm::position_position, "C3DVector", readOnly,
                                                   &HookThunk<&F::OnPositionChanged>),
    Member<&F::m_az, &FD::az>(&nm::az, "float", readOnly, &HookThunk<&F::OnAngleChanged>),
    Member<&F::m_existIn, &FD::existIn>(&nm::existIn, "EXISTIN", readOnly, &HookThunk<&F::OnExistInChanged>),
    Member<&F::m_placedUpon, &FD::placedUpon>(&nm::placedUpon, "EOOBJECTID", writable),
    Member<&F::m_contained, &FD::contained>(&nm::contained, "EOOBJECTIDSET"),
    Member<&F::m_container, &FD::container>(&nm::container, "EOOBJECTID"),
    Member<&F::m_price, &FD::price>(&nm::price, "int", writable),
    Member<&F::m_durability, &FD::durability>(&nm::durability, "float", readOnly, &HookThunk<&F::OnChange_durability>),
    Member<&F::m_birth, &FD::birth>(&nm::birth, "COleDateTime"),
    Member<&F::m_appearance, &FD::appearance>(&nm::appearance, "CAppearance", writable, &HookThunk<&F::OnPartsChanged>),
    Member<&F::m_flowerTypeInVase, &FD::flowerTypeInVase>(&nm::flowerTypeInVase, "long", readOnly,
                                                          &HookThunk<&F::OnFieldChanged3>),
    Member<&F::m_noofFlowersInVase, &FD::noofFlowersInVase>(&nm::noofFlowersInVase, "int", readOnly,
                                                            &HookThunk<&F::OnFieldChanged2>),
    Member<&F::m_flowerDeathTimeInVase, &FD::flowerDeathTimeInVase>(&nm::flowerDeathTimeInVase, "COleDateTime",
                                                                    readOnly, &HookThunk<&F::OnFieldChanged1>),
    Member<&F::m_URLLink, &FD::URLLink>(&nm::URLLink, "CString", writable),
    Member<&F::m_warpTo, &FD::warpTo>(&nm::warpTo, "CBuildingRoomCode", writable),
    Member<&F::m_moneyAmount, &FD::moneyAmount>(&nm::moneyAmount, "int"),
};
// The last entry must be this class's place in the run-time class list, which is its id less 1000:
// 1003 takes entry 3. The number of rows is taken from the array, so a new row needs no change
// here.
const ClassTable kFurnitureTable{1003, "Furniture",         kFurnitureMembers, std::size(kFurnitureMembers),
                                 1,    &g_runtimeClasses[3]};
// Stops the build when a row is added or dropped without this number being changed with it.
static_assert(std::size(kFurnitureMembers) == 21);

using B = Building;
using BD = Building_Data;
// The local data row names a field of the object alone, since the record has no counterpart for
// it. No row gives an index slot, so a building is not found through FindObjectsByMember, even by
// its name: the name index belongs to another class's member. Here az carries the type text
// D3DVALUE where the other tables say float.
constexpr MemberSpec kBuildingMembers[] = {
    LocalData<&B::m_localData>(&nm::localData, "CBuildingLocalData"),
    Member<&B::m_name, &BD::name>(&nm::name, "CString", writable),
    Member<&B::m_type, &BD::type>(&nm::type, "int", writable),
    Member<&B::m_position, &BD::position_position>(&nm::position_position, "C3DVector", writable),
    Member<&B::m_az, &BD::az>(&nm::az, "D3DVALUE", writable),
    Member<&B::m_existIn, &BD::existIn>(&nm::existIn, "EXISTIN"),
};
// Id 1004 takes entry 4 of the run-time class list.
const ClassTable kBuildingTable{1004, "Building",          kBuildingMembers, std::size(kBuildingMembers),
                                1,    &g_runtimeClasses[4]};

using W = WarpGate;
using WD = WarpGate_Data;
// The client may write the position, the destination and the container, but the owner comes from
// the server and its change runs a hook. The gate is filed by DBCode under its own slot, apart
// from furniture, although both have a warpTo member of the same type.
constexpr MemberSpec kWarpGateMembers[] = {
    Member<&W::m_DBCode, &WD::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxWarpGate),
    Member<&W::m_position, &WD::position_position>(&nm::position_position, "C3DVector", writable),
    Member<&W::m_existIn, &WD::existIn>(&nm::existIn, "EXISTIN"),
    Member<&W::m_ownerUser, &WD::ownerUser>(&nm::ownerUser, "CString", readOnly, &HookThunk<&W::OnChange_ownerUser>),
    Member<&W::m_warpTo, &WD::warpTo>(&nm::warpTo, "CBuildingRoomCode", writable),
    Member<&W::m_container, &WD::container>(&nm::container, "EOOBJECTID", writable),
};
const ClassTable kWarpGateTable{1008, "WarpGate",          kWarpGateMembers, std::size(kWarpGateMembers),
                                0,    &g_runtimeClasses[8]};

using M = Merchant;
using MD = Merchant_Data;
// No row asks for writable, so a merchant's state is the server's to change. Its name is not filed
// in the name index; DBCode is the key that finds it. The owner is the one member with a hook, so
// a change of sales or freshSales calls nothing by itself.
constexpr MemberSpec kMerchantMembers[] = {
    LocalData<&M::m_localData>(&nm::localData, "CMerchantLocalData"),
    Member<&M::m_az, &MD::az>(&nm::az, "float"),
    Member<&M::m_actionIndex, &MD::actionIndex>(&nm::actionIndex, "int"),
    Member<&M::m_DBCode, &MD::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxMerchant),
    Member<&M::m_ownerUser, &MD::ownerUser>(&nm::ownerUser, "CString", readOnly, &HookThunk<&M::OnChange_ownerUser>),
    Member<&M::m_type, &MD::type>(&nm::type, "DWORD"),
    Member<&M::m_sales, &MD::sales>(&nm::sales, "EOOBJECTIDSET"),
    Member<&M::m_freshSales, &MD::freshSales>(&nm::freshSales, "CFreshSales"),
    Member<&M::m_name, &MD::name>(&nm::name, "CString"),
    Member<&M::m_position, &MD::position_position>(&nm::position_position, "C3DVector"),
    Member<&M::m_existIn, &MD::existIn>(&nm::existIn, "EXISTIN"),
    Member<&M::m_URLLink, &MD::URLLink>(&nm::URLLink, "CString"),
};
const ClassTable kMerchantTable{1005, "Merchant",          kMerchantMembers, std::size(kMerchantMembers),
                                1,    &g_runtimeClasses[5]};

using R = FishingRod;
using RD = FishingRod_Data;
// The type is the one member the client may write. Owner, position, angle, existIn and durability
// run a hook named after the member, whereas Furniture uses names of its own for some of these.
constexpr MemberSpec kFishingRodMembers[] = {
    Member<&R::m_lastUpdatedTime, &RD::lastUpdatedTime>(&nm::lastUpdatedTime, "COleDateTime"),
    Member<&R::m_DBCode, &RD::DBCode>(&nm::DBCode, "UUID", readOnly, nullptr, idxFishingRod),
    Member<&R::m_ownerUser, &RD::ownerUser>(&nm::ownerUser, "CString", readOnly, &HookThunk<&R::OnChange_ownerUser>),
    Member<&R::m_type, &RD::type>(&nm::type, "DWORD", writable),
    Member<&R::m_position, &RD::position_position>(&nm::position_position, "C3DVector", readOnly,
                                                   &HookThunk<&R::OnChange_position_position>),
    Member<&R::m_az, &RD::az>(&nm::az, "float", readOnly, &HookThunk<&R::OnChange_az>),
    Member<&R::m_existIn, &RD::existIn>(&nm::existIn, "EXISTIN", readOnly, &HookThunk<&R::OnChange_existIn>),
    Member<&R::m_container, &RD::container>(&nm::container, "EOOBJECTID"),
    Member<&R::m_price, &RD::price>(&nm::price, "int"),
    Member<&R::m_durability, &RD::durability>(&nm::durability, "float", readOnly, &HookThunk<&R::OnChange_durability>),
    Member<&R::m_birth, &RD::birth>(&nm::birth, "COleDateTime"),
    Member<&R::m_URLLink, &RD::URLLink>(&nm::URLLink, "CString"),
};
const ClassTable kFishingRodTable{1009, "FishingRod",        kFishingRodMembers, std::size(kFishingRodMembers),
                                  1,    &g_runtimeClasses[9]};

// Copies the closing zero as well, so a code of 4 characters writes 5 bytes. The caller's buffer
// must hold 11 bytes to take the longest code of 10 characters, and it may not be null; its size
// is not checked.
char* CopyRoomCode(const CBuildingRoomCode& code, char* buffer)
{
    std::memcpy(buffer, code.c_str(), static_cast<size_t>(code.GetLength()) + 1);
    return buffer;
}

} // namespace

// The time is put straight into the value and not through SetPlain, which would also mark the
// member as changed. It is the local clock's time at construction. The birth date is not set here.
Furniture::Furniture() : CReplicatedObject(kFurnitureTable)
{
    m_lastUpdatedTime.value = COleDateTime::GetCurrentTime();
}
Furniture_Data::Furniture_Data() : CReplicatedData(kFurnitureTable) {}
// Returns the buffer it was given, filled, so the call can stand inside an expression; the buffer
// needs room for 11 bytes.
char* Furniture::GetWarpTo(char* buffer) const { return CopyRoomCode(m_warpTo.value, buffer); }

Building::Building() : CReplicatedObject(kBuildingTable) {}
Building_Data::Building_Data() : CReplicatedData(kBuildingTable) {}

WarpGate::WarpGate() : CReplicatedObject(kWarpGateTable) {}
WarpGate_Data::WarpGate_Data() : CReplicatedData(kWarpGateTable) {}
// Has the same need for an 11-byte buffer as Furniture's getter, since both go through
// CopyRoomCode.
char* WarpGate::GetWarpTo(char* buffer) const { return CopyRoomCode(m_warpTo.value, buffer); }

Merchant::Merchant() : CReplicatedObject(kMerchantTable) {}
Merchant_Data::Merchant_Data() : CReplicatedData(kMerchantTable) {}

// Starts with the local time as its last update, as Furniture does, and likewise leaves the birth
// date at its initial value.
FishingRod::FishingRod() : CReplicatedObject(kFishingRodTable)
{
    m_lastUpdatedTime.value = COleDateTime::GetCurrentTime();
}
FishingRod_Data::FishingRod_Data() : CReplicatedData(kFishingRodTable) {}

} // namespace in_stage_client
