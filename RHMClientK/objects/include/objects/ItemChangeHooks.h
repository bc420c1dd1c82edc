// The server's changes of a replicated item reach the client's item object: a new
// durability its SetDurability (gauges, expiry marks and resale values follow), a new
// owner its shown owner name, a new amount of the user's own money the gold of the
// inventory box. The item is looked for among the inventory box's items first, then,
// by kind, in the world or on the user's own avatar.
#pragma once

#include "replica/Hooks.h"

class CItemChangeHooks : public InStage_Client::IReplicaHooks {
public:
    void Furniture_OnChange_durability(InStage_Client::Furniture& f) override;
    void Furniture_OnChange_ownerUser(InStage_Client::Furniture& f) override;
    void Clothing_OnChange_durability(InStage_Client::Clothing& c) override;
    void Clothing_OnChange_ownerUser(InStage_Client::Clothing& c) override;
    void FishingRod_OnChange_durability(InStage_Client::FishingRod& r) override;
    void TaroCard_OnChange_durability(InStage_Client::TaroCard& t) override;
    void TaroCard_OnChange_ownerUser(InStage_Client::TaroCard& t) override;
    void Fish_OnChange_durability(InStage_Client::Fish& f) override;
    void Money_OnChange_amount(InStage_Client::Money& m) override;
};
