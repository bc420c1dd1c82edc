// A player object that carries items: it records what it is given and offered, takes
// or refuses as a test sets it, and holds ammunition by name in indices 1 to 31.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "creatures/PickupItems.h"
#include "objects/BaseObject.h"

// Plays the player in pickup tests: items and ammunition are offered to it, each offer is recorded
// first, and the refuse flags then decide whether it is taken. Accepted items are owned by
// `items`, and ammunition is held in two parallel arrays, where a name and its count share an
// index and 0 means no ammunition.
class RecordingItemCarrier : public KindOf<CYObject, CLASS_PLAYER>, public IItemCarrier {
public:
    explicit RecordingItemCarrier(const char* objectName = "carrier") : KindOf(objectName) { entity->health = 100; }
    bool IsPlayerObject() const override { return true; }

    std::unique_ptr<CBasePlayerItem> AcceptItem(std::unique_ptr<CBasePlayerItem> item) override
    {
        ++offered;
        // A refused item goes back to the caller, who owns it again; null tells the caller it was
        // taken.
        if (refuseItems) return item;
        items.push_back(std::move(item));
        return nullptr;
    }
    LONG GiveAmmo(LONG amount, const char* ammoName, LONG max) override
    {
        gifts.push_back({ammoName ? ammoName : "", amount, max});
        if (refuseAmmo || !ammoName || !*ammoName) return -1;
        LONG index = 0;
        for (LONG i = 1; i < kAmmoEntries && index == 0; ++i)
            if (ammoNames[static_cast<size_t>(i)] == ammoName) index = i;
        // Only a name not found above claims the first empty entry, so one kind never takes two
        // indices.
        for (LONG i = 1; i < kAmmoEntries && index == 0; ++i)
            if (ammoNames[static_cast<size_t>(i)].empty()) ammoNames[static_cast<size_t>(i)] = ammoName, index = i;
        if (index == 0) return -1;
        LONG& held = ammo[static_cast<size_t>(index)];
        if (held >= max) return -1;
        // Tops up to the limit: holding 20 of at most 30, a gift of 50 leaves 30, and the next
        // gift returns -1.
        held = std::min(held + amount, max);
        return index;
    }
    // Hands out a reference so callers can spend rounds in place; the index is not range checked.
    LONG& AmmoCount(LONG index) override { return ammo[static_cast<size_t>(index)]; }
    DWORD Buttons() const override { return buttons; }
    DWORD& WeaponBits() override { return weaponBits; }
    void SetWeaponModels(const char* view, const char* weapon, const char* prefix) override
    {
        models.push_back(std::string(view) + "|" + weapon + "|" + prefix);
    }
    // The index the name was given, 0 for none.
    LONG IndexOf(const std::string& ammoName) const
    {
        for (LONG i = 1; i < kAmmoEntries; ++i)
            if (ammoNames[static_cast<size_t>(i)] == ammoName) return i;
        return 0;
    }

    struct Gift {
        std::string name;
        LONG amount, max;
    };
    bool refuseItems = false, refuseAmmo = false;
    int offered = 0;
    std::vector<std::unique_ptr<CBasePlayerItem>> items;
    std::vector<Gift> gifts;
    std::vector<std::string> models;
    std::array<std::string, kAmmoEntries> ammoNames;
    std::array<LONG, kAmmoEntries> ammo{};
    DWORD buttons = 0, weaponBits = 0;
};
