// The server's changes of a replicated item reach the client's item object: a new
// durability its SetDurability (gauges, expiry marks and resale values follow), a new
// owner its shown owner name, a new amount of the user's own money the gold of the
// inventory box. The item is looked for among the inventory box's items first, then,
// by kind, in the world or on the user's own avatar. A new inventory of the user's
// private data has it applied again in the next game pass. The furniture's place,
// angle, switch and parts are the world's scene objects': the stage reacts to those.
#pragma once

#include "replica/Hooks.h"

class CItemChangeHooks : public in_stage_client::IReplicaHooks {
public:
    // The other players' camera, action and position are read where they are used.
    void PlayerCast_OnChange_cameraFrom(in_stage_client::PlayerCast&) override {}
    void PlayerCast_OnChange_cameraTo(in_stage_client::PlayerCast&) override {}
    void PlayerCast_OnChange_actionIndex(in_stage_client::PlayerCast&) override {}
    void PlayerCast_OnChange_position(in_stage_client::PlayerCast&) override {}
    void PlayerPrivData_ResetFlag(in_stage_client::PlayerPrivData& data) override;

    void Furniture_OnChange_durability(in_stage_client::Furniture& f) override;
    void Furniture_OnChange_ownerUser(in_stage_client::Furniture& f) override;
    // Where a furniture is, and what a vase holds, change nothing shown here.
    void Furniture_OnExistInChanged(in_stage_client::Furniture&) override {}
    void Furniture_OnFieldChanged1(in_stage_client::Furniture&) override {}
    void Furniture_OnFieldChanged2(in_stage_client::Furniture&) override {}
    void Furniture_OnFieldChanged3(in_stage_client::Furniture&) override {}
    void Clothing_OnChange_durability(in_stage_client::Clothing& c) override;
    void Clothing_OnChange_ownerUser(in_stage_client::Clothing& c) override;
    void FishingRod_OnChange_durability(in_stage_client::FishingRod& r) override;
    // A rod's owner, place, angle and whereabouts change nothing shown here.
    void FishingRod_OnChange_ownerUser(in_stage_client::FishingRod&) override {}
    void FishingRod_OnChange_position_position(in_stage_client::FishingRod&) override {}
    void FishingRod_OnChange_az(in_stage_client::FishingRod&) override {}
    void FishingRod_OnChange_existIn(in_stage_client::FishingRod&) override {}
    void TaroCard_OnChange_durability(in_stage_client::TaroCard& t) override;
    void TaroCard_OnChange_ownerUser(in_stage_client::TaroCard& t) override;
    void Fish_OnChange_durability(in_stage_client::Fish& f) override;
    // Nor do a fish's owner, place, angle and whereabouts.
    void Fish_OnChange_ownerUser(in_stage_client::Fish&) override {}
    void Fish_OnChange_position_position(in_stage_client::Fish&) override {}
    void Fish_OnChange_az(in_stage_client::Fish&) override {}
    void Fish_OnChange_existIn(in_stage_client::Fish&) override {}
    void Money_OnChange_amount(in_stage_client::Money& m) override;
    // Nothing shows these owners or the durability of creams, lives and food.
    void Money_OnChange_ownerUser(in_stage_client::Money&) override {}
    void SkinCream_OnChange_durability(in_stage_client::SkinCream&) override {}
    void SkinCream_OnChange_ownerUser(in_stage_client::SkinCream&) override {}
    void AvatarLife_OnChange_durability(in_stage_client::AvatarLife&) override {}
    void AvatarLife_OnChange_ownerUser(in_stage_client::AvatarLife&) override {}
    void FoodItem_OnChange_durability(in_stage_client::FoodItem&) override {}
    void FoodItem_OnChange_ownerUser(in_stage_client::FoodItem&) override {}
    void Flower_OnChange_ownerUser(in_stage_client::Flower&) override {}
    void WarpGate_OnChange_ownerUser(in_stage_client::WarpGate&) override {}
    void Merchant_OnChange_ownerUser(in_stage_client::Merchant&) override {}
};
