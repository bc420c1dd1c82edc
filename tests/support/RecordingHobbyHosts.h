// The flower records' and the cook box's host, recording what the boxes ask of it:
// the sounds played, the items added to the inventory (kept here), the stands readied,
// the error boxes and banners shown. Its answers are fixed: a flower only at index 2
// (a "Tulip" with "With love"), templates 7 (the "Soup" dish) and 12 (a stand lamp),
// an inventory holding `count` items, a stand that gets ready when `standOk`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hobby/CookBox.h"
#include "hobby/FlowerRecordBox.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXLabel.h"

class RecordingHobbyHosts : public IFlowerRecordHost, public ICookBoxHost {
public:
    bool FlowerAt(int index, FlowerCardFlower& f) override
    {
        if (index != 2) return false;
        f = {"Tulip", "With love", nullptr};
        return true;
    }
    void PlaySound(LONG id) override { log.push_back("sound " + std::to_string(id)); }
    int InventoryCount() override { return count; }
    void AddToInventory(CYItemObject* item) override
    {
        log.push_back(std::string("add ") + item->name.c_str());
        added.emplace_back(item);
    }
    CYItemObject* CloneTemplate(LONG id) override
    {
        if (id == 12) return new CYStandFurnitureItemObject("Lamp", -1, 0);
        return id == 7 ? new CYItemObject("Soup") : nullptr;
    }
    bool ReadyStand(DWORD objectId) override
    {
        log.push_back("stand " + std::to_string(objectId));
        return standOk;
    }
    void ShowErrorBox(const std::string& text) override { log.push_back("error box " + text); }
    void OpenBanner(FXButton*, const std::vector<FXIcon*>& pictures) override
    {
        log.push_back("banner " + std::to_string(pictures.size()));
    }
    void SetLabelColorFromMainWindow(FXLabel* banner) override { banner->setTextColor(kBannerColor); }
    static constexpr FXColor kBannerColor = 0xFF3366CC;

    std::vector<std::string> log;
    int count = 0;
    bool standOk = true;
    std::vector<std::unique_ptr<CYItemObject>> added;
};
