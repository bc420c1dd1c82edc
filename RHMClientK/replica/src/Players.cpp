/*
 * Describes two replicated classes, PlayerCast and PlayerPrivData, as constant tables, and
 * constructs their live objects and data records on those tables. A row ties a live member to its
 * record field, its name, its type text and, where needed, a write permission, a change hook and
 * an index slot. The generic code in the base classes walks these rows to read, write, look up and
 * dump members, so nothing here repeats that work. Row order is part of the message format,
 * because updates name a member by its position.
 */
#include "replica/Players.h"

#include "replica/EOClient.h"
#include "replica/MemberNames.h"

namespace in_stage_client {

namespace {

using P = PlayerCast;
using PD = PlayerCast_Data;

// Keep the row order in step with the peer: an update message carries a position in this table,
// not a name. Rows marked writable are the ones WriteChanges may send. A hook, where given, runs
// after ReadUpdate has stored a received value. The name and privData rows also carry an index
// slot, so an object filed in the client's indexes has to have those entries moved when the values
// change. The quoted type is descriptive text for DescribeMembers; lookups compare the C++ type
// instead.
constexpr MemberSpec kPlayerCastMembers[] = {
    Member<&P::m_lastPositionScopeUpdated, &PD::m_lastPositionScopeUpdated>(&nm::m_lastPositionScopeUpdated, "DWORD"),
    Member<&P::m_az, &PD::az>(&nm::az, "float", writable),
    Member<&P::m_vaz, &PD::vaz>(&nm::vaz, "float", writable),
    Member<&P::m_cameraFrom, &PD::cameraFrom>(&nm::cameraFrom, "C3DVector", writable,
                                              &HookThunk<&P::OnChange_cameraFrom>),
    Member<&P::m_cameraTo, &PD::cameraTo>(&nm::cameraTo, "C3DVector", writable, &HookThunk<&P::OnChange_cameraTo>),
    Member<&P::m_actionIndex, &PD::actionIndex>(&nm::actionIndex, "int", writable,
                                                &HookThunk<&P::OnChange_actionIndex>),
    Member<&P::m_avatarSex, &PD::avatarSex>(&nm::avatarSex, "long"),
    Member<&P::m_skinType, &PD::skinType>(&nm::skinType, "long"),
    Member<&P::m_wearingItemTypes, &PD::wearingItemTypes>(&nm::wearingItemTypes, "LONG_VECTOR"),
    Member<&P::m_havings, &PD::havings>(&nm::havings, "LONG_VECTOR", writable),
    Member<&P::m_name, &PD::name>(&nm::name, "CString", writable, nullptr, idxPlayerName),
    Member<&P::m_nickName, &PD::nickName>(&nm::nickName, "CString"),
    Member<&P::m_pubInform, &PD::pubInform>(&nm::pubInform, "CString"),
    Member<&P::m_privData, &PD::privData>(&nm::privData, "EOOBJECTID", writable, nullptr, idxPlayerPrivData),
    Member<&P::m_avatarStatusFlags, &PD::AvatarStatusFlags>(&nm::AvatarStatusFlags, "DWORD"),
    Member<&P::m_position, &PD::position>(&nm::position, "drvector", writable, &HookThunk<&P::OnChange_position>),
};

// The 1 after the row count is the first row that takes part in indexed updates, which leaves out
// m_lastPositionScopeUpdated. A new row that is not sent in updates has to go before that point,
// and this number has to grow with it.
const ClassTable kPlayerCastTable{1000, "PlayerCast",        kPlayerCastMembers, std::size(kPlayerCastMembers),
                                  1,    &g_runtimeClasses[0]};
// A row dropped or added by mistake would shift the position of the rows after it and make the two
// ends read different members. The count stops the build in that case, but it does not notice two
// rows that were swapped.
static_assert(std::size(kPlayerCastMembers) == 16);

using V = PlayerPrivData;
using VD = PlayerPrivData_Data;

// The inventory row names readOnly explicitly because the hook argument comes after it. That hook,
// ResetFlag, runs each time ReadUpdate has read a new inventory. No row here asks for writable or
// for an index slot.
constexpr MemberSpec kPlayerPrivDataMembers[] = {
    Member<&V::m_inventory, &VD::inventory>(&nm::inventory, "EOOBJECTIDSET", readOnly, &HookThunk<&V::ResetFlag>),
    Member<&V::m_wearingItemCodes, &VD::wearingItemCodes>(&nm::wearingItemCodes, "UUID_VECTOR2"),
    Member<&V::m_ownerUserName, &VD::ownerUserName>(&nm::ownerUserName, "CString"),
    Member<&V::m_noofAffordableFlower0s, &VD::noofAffordableFlower0s>(&nm::noofAffordableFlower0s, "long"),
    Member<&V::m_noofAffordableFlower1s, &VD::noofAffordableFlower1s>(&nm::noofAffordableFlower1s, "long"),
    Member<&V::m_noofAffordableFlower2s, &VD::noofAffordableFlower2s>(&nm::noofAffordableFlower2s, "long"),
    Member<&V::m_noofAffordableFlower3s, &VD::noofAffordableFlower3s>(&nm::noofAffordableFlower3s, "long"),
    Member<&V::m_likePoint, &VD::likePoint>(&nm::likePoint, "long"),
    Member<&V::m_beautyPoint, &VD::beautyPoint>(&nm::beautyPoint, "long"),
    Member<&V::m_cutePoint, &VD::cutePoint>(&nm::cutePoint, "long"),
    Member<&V::m_funPoint, &VD::funPoint>(&nm::funPoint, "long"),
    Member<&V::m_loverPoint, &VD::loverPoint>(&nm::loverPoint, "long"),
    Member<&V::m_friendPoint, &VD::friendPoint>(&nm::friendPoint, "long"),
    Member<&V::m_level, &VD::level>(&nm::level, "long"),
    Member<&V::m_sociality, &VD::sociality>(&nm::sociality, "long"),
    Member<&V::m_rank, &VD::rank>(&nm::rank, "short"),
    Member<&V::m_nextExpRatio, &VD::nextExpRatio>(&nm::nextExpRatio, "float"),
    Member<&V::m_role, &VD::role>(&nm::role, "CString"),
    Member<&V::m_avatarMate, &VD::AvatarMate>(&nm::AvatarMate, "CString"),
    Member<&V::m_newlywedHouse, &VD::NewlywedHouse>(&nm::NewlywedHouse, "CString"),
    Member<&V::m_noofAffordableskills, &VD::noofAffordableskills>(&nm::noofAffordableskills, "LONG_VECTOR"),
};

// The 0 after the row count means that the rows take part in updates from the first one on, so
// inventory has position 0.
const ClassTable kPlayerPrivDataTable{
    1001, "PlayerPrivData", kPlayerPrivDataMembers, std::size(kPlayerPrivDataMembers), 0, &g_runtimeClasses[1]};
static_assert(std::size(kPlayerPrivDataMembers) == 21);

} // namespace

// The live object and its record are built on the same table, so one row finds both the member and
// the matching record field. LoadFromData and the record's assignments depend on this pairing.
PlayerCast::PlayerCast() : CReplicatedObject(kPlayerCastTable) {}
PlayerCast_Data::PlayerCast_Data() : CReplicatedData(kPlayerCastTable) {}
PlayerPrivData::PlayerPrivData() : CReplicatedObject(kPlayerPrivDataTable) {}
PlayerPrivData_Data::PlayerPrivData_Data() : CReplicatedData(kPlayerPrivDataTable) {}

} // namespace in_stage_client
