// The member names of the replicated classes. Each name is one variable holding a
// pointer to its text; registering the classes with the engine makes every
// variable of one text hold one canonical pointer, and from then on members are
// compared by that pointer, never by text.
#pragma once

namespace in_stage_client {

// clang-format off
#define RHM_REPLICA_MEMBER_NAMES(X)                                                     \
    X(cameraFrom) X(cameraTo) X(position) X(position_position) X(position_velocity)     \
    X(m_lastPositionScopeUpdated) X(az) X(vaz) X(actionIndex) X(avatarSex) X(skinType)  \
    X(wearingItemTypes) X(havings) X(name) X(nickName) X(pubInform) X(privData)          \
    X(AvatarStatusFlags) X(inventory) X(wearingItemCodes) X(ownerUserName)              \
    X(noofAffordableFlower0s) X(noofAffordableFlower1s) X(noofAffordableFlower2s)       \
    X(noofAffordableFlower3s) X(likePoint) X(beautyPoint) X(cutePoint) X(funPoint)      \
    X(loverPoint) X(friendPoint) X(level) X(sociality) X(rank) X(nextExpRatio) X(role)  \
    X(AvatarMate) X(NewlywedHouse) X(noofAffordableskills) X(DBCode) X(type) X(existIn) \
    X(price) X(durability) X(birth) X(ownerUser) X(lastUpdatedTime) X(container)        \
    X(type2) X(placedUpon) X(contained) X(appearance) X(flowerTypeInVase)               \
    X(noofFlowersInVase) X(flowerDeathTimeInVase) X(URLLink) X(warpTo) X(moneyAmount)   \
    X(localData) X(sales) X(freshSales) X(amount) X(bSeed) X(odtGrowingTime)            \
    X(odtHarvestingTime) X(eWhere) X(GrowingRate) X(eFlowerState) X(length)             \
    X(FishingRandomRatio) X(ssmDealer1) X(dealer1) X(itemList1) X(eoUser1ExtraMoney)    \
    X(confirmed1) X(ssmDealer2) X(dealer2) X(itemList2) X(eoUser2ExtraMoney)            \
    X(confirmed2)
// clang-format on

// The name variables, one per name (nm::az holds the pointer that stands for "az").
namespace nm {
#define RHM_DECLARE_NAME(n) extern const char* n;
RHM_REPLICA_MEMBER_NAMES(RHM_DECLARE_NAME)
#undef RHM_DECLARE_NAME
} // namespace nm

inline constexpr int kMemberNameCount = 80;

// The table handed to the engine's registration: the address of every name
// variable, in the order above.
extern const char** const g_memberNameTable[kMemberNameCount];

} // namespace in_stage_client
