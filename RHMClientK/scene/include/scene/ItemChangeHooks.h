// The server's changes of a replicated item reach the client's item object: a new
// durability its SetDurability (gauges, expiry marks and resale values follow), a new
// owner its shown owner name, a new amount of the user's own money the gold of the
// inventory box. The item is looked for among the inventory box's items first, then,
// by kind, in the world or on the user's own avatar. A new inventory of the user's
// private data has it applied again in the next game pass. The furniture's place,
// angle, switch and parts are the world's scene objects': the stage reacts to those.
#pragma once

#include "replica/Hooks.h"

class CItemChangeHooks : public InStage_Client::IReplicaHooks {
public:
    // The other players' camera, action and position are read where they are used.
    void PlayerCast_OnChange_cameraFrom(InStage_Client::PlayerCast&) override {}
    void PlayerCast_OnChange_cameraTo(InStage_Client::PlayerCast&) override {}
    void PlayerCast_OnChange_actionIndex(InStage_Client::PlayerCast&) override {}
    void PlayerCast_OnChange_position(InStage_Client::PlayerCast&) override {}
    void PlayerPrivData_ResetFlag(InStage_Client::PlayerPrivData& data) override;

    void Furniture_OnChange_durability(InStage_Client::Furniture& f) override;
    void Furniture_OnChange_ownerUser(InStage_Client::Furniture& f) override;
    // Where a furniture is, and what a vase holds, change nothing shown here.
    void Furniture_OnExistInChanged(InStage_Client::Furniture&) override {}
    void Furniture_OnFieldChanged1(InStage_Client::Furniture&) override {}
    void Furniture_OnFieldChanged2(InStage_Client::Furniture&) override {}
    void Furniture_OnFieldChanged3(InStage_Client::Furniture&) override {}
    void Clothing_OnChange_durability(InStage_Client::Clothing& c) override;
    void Clothing_OnChange_ownerUser(InStage_Client::Clothing& c) override;
    void FishingRod_OnChange_durability(InStage_Client::FishingRod& r) override;
    // A rod's owner, place, angle and whereabouts change nothing shown here.
    void FishingRod_OnChange_ownerUser(InStage_Client::FishingRod&) override {}
    void FishingRod_OnChange_position_position(InStage_Client::FishingRod&) override {}
    void FishingRod_OnChange_az(InStage_Client::FishingRod&) override {}
    void FishingRod_OnChange_existIn(InStage_Client::FishingRod&) override {}
    void TaroCard_OnChange_durability(InStage_Client::TaroCard& t) override;
    void TaroCard_OnChange_ownerUser(InStage_Client::TaroCard& t) override;
    void Fish_OnChange_durability(InStage_Client::Fish& f) override;
    // Nor do a fish's owner, place, angle and whereabouts.
    void Fish_OnChange_ownerUser(InStage_Client::Fish&) override {}
    void Fish_OnChange_position_position(InStage_Client::Fish&) override {}
    void Fish_OnChange_az(InStage_Client::Fish&) override {}
    void Fish_OnChange_existIn(InStage_Client::Fish&) override {}
    void Money_OnChange_amount(InStage_Client::Money& m) override;
    // Nothing shows these owners or the durability of creams, lives and food.
    void Money_OnChange_ownerUser(InStage_Client::Money&) override {}
    void SkinCream_OnChange_durability(InStage_Client::SkinCream&) override {}
    void SkinCream_OnChange_ownerUser(InStage_Client::SkinCream&) override {}
    void AvatarLife_OnChange_durability(InStage_Client::AvatarLife&) override {}
    void AvatarLife_OnChange_ownerUser(InStage_Client::AvatarLife&) override {}
    void FoodItem_OnChange_durability(InStage_Client::FoodItem&) override {}
    void FoodItem_OnChange_ownerUser(InStage_Client::FoodItem&) override {}
    void Flower_OnChange_ownerUser(InStage_Client::Flower&) override {}
    void WarpGate_OnChange_ownerUser(InStage_Client::WarpGate&) override {}
    void Merchant_OnChange_ownerUser(InStage_Client::Merchant&) override {}
};
