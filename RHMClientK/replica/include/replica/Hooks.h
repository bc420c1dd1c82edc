// The reactions of other subsystems to replicated member changes. The update
// reader calls a class's change hook after it has stored the member; each hook
// forwards to the installed IReplicaHooks. The program's hooks say what each one
// does (many do nothing in this client).
#pragma once

namespace in_stage_client {

class PlayerCast;
class PlayerPrivData;
class Clothing;
class SkinCream;
class TaroCard;
class AvatarLife;
class FoodItem;
class Money;
class Flower;
class Fish;
class Furniture;
class WarpGate;
class Merchant;
class FishingRod;

// Every change hook of the replicated classes: (class, hook).
// clang-format off
#define RHM_REPLICA_HOOKS(X)                                                                          \
    X(PlayerCast, OnChange_cameraFrom) X(PlayerCast, OnChange_cameraTo)                               \
    X(PlayerCast, OnChange_actionIndex) X(PlayerCast, OnChange_position)                              \
    X(PlayerPrivData, ResetFlag)                                                                      \
    X(Clothing, OnChange_durability) X(Clothing, OnChange_ownerUser)                                  \
    X(SkinCream, OnChange_durability) X(SkinCream, OnChange_ownerUser)                                \
    X(TaroCard, OnChange_durability) X(TaroCard, OnChange_ownerUser)                                  \
    X(AvatarLife, OnChange_durability) X(AvatarLife, OnChange_ownerUser)                              \
    X(FoodItem, OnChange_durability) X(FoodItem, OnChange_ownerUser)                                  \
    X(Money, OnChange_amount) X(Money, OnChange_ownerUser)                                            \
    X(Flower, OnChange_ownerUser)                                                                     \
    X(Fish, OnChange_ownerUser) X(Fish, OnChange_position_position) X(Fish, OnChange_az)              \
    X(Fish, OnChange_existIn) X(Fish, OnChange_durability)                                            \
    X(Furniture, OnChange_ownerUser) X(Furniture, OnSwitchChanged) X(Furniture, OnPositionChanged)    \
    X(Furniture, OnAngleChanged) X(Furniture, OnExistInChanged) X(Furniture, OnChange_durability)     \
    X(Furniture, OnPartsChanged) X(Furniture, OnFieldChanged3) X(Furniture, OnFieldChanged2)          \
    X(Furniture, OnFieldChanged1)                                                                     \
    X(WarpGate, OnChange_ownerUser) X(Merchant, OnChange_ownerUser)                                   \
    X(FishingRod, OnChange_ownerUser) X(FishingRod, OnChange_position_position)                       \
    X(FishingRod, OnChange_az) X(FishingRod, OnChange_existIn) X(FishingRod, OnChange_durability)
// clang-format on

class IReplicaHooks {
public:
    virtual ~IReplicaHooks() = default;
#define RHM_HOOK_SLOT(C, H) virtual void C##_##H(C& object) = 0;
    RHM_REPLICA_HOOKS(RHM_HOOK_SLOT)
#undef RHM_HOOK_SLOT
};

// The installed hooks; asked for before the program installed its own, it stops the
// program naming the seam (platform/Seam.h).
IReplicaHooks& GetReplicaHooks();
// Installs hooks (null: none). The caller keeps them alive while they are installed.
void SetReplicaHooks(IReplicaHooks* hooks);

} // namespace in_stage_client
