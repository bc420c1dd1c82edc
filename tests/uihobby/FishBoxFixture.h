// The fishing panel on the dialog harness: a client logged on to the stand-in server,
// a template table of rods, baits and a fish, the program's fishing host over the
// harness's client driving the panel, and the panel's own host recording the avatar's
// steps, the sounds and the main window's links.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "RecordingFishBoxHost.h"
#include "TemplateTable.h"
#include "gameserver/GameServer.h"
#include "hobby/FXFishBox.h"
#include "hobby/FishBoxHost.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"
#include "widgets/WidgetPictures.h"
#include "world/InterfaceIcons.h"

namespace fishtest {

using Words = std::vector<std::string>;

inline const LONG kFish = MakeItemId(CLASS_FISH, 3);
inline const LONG kStarterRod = MakeItemId(CLASS_FISHROD, 1);
inline const LONG kOwnRod = MakeItemId(CLASS_FISHROD, 2);
// Bait kinds 1..22 have templates, except kind 7.
inline const int kMissingBait = 7;
inline LONG Bait(int kind) { return MakeItemId(CLASS_FISHBAIT, kind); }

inline CYFishRodItemObject* Rod(const char* name, LONG id, LONG level, LONG price, std::vector<LONG> baits)
{
    auto* r = new CYFishRodItemObject(name, -1, -1, nullptr);
    r->id = id;
    r->requiredLevel = level;
    r->price = price;
    r->durability = 30;
    r->baitList = std::move(baits);
    r->baitCount = static_cast<LONG>(r->baitList.size());
    r->rodParams.first = 3; // the pull value
    return r;
}

inline std::vector<LONG> Baits(int count)
{
    std::vector<LONG> b;
    for (int i = 1; i <= count; ++i) b.push_back(Bait(i));
    return b;
}

// Priced rods of levels 3 (3 kinds), 5 (5, then a later one of 4 kinds) and 20 (30
// kinds: more than a starter rod's list holds); a free level-2 rod that never counts.
inline std::vector<CYItemObject*> FishingTemplates()
{
    std::vector<CYItemObject*> t;
    t.push_back(Rod("Starter", kStarterRod, 1, 0, Baits(22)));
    t.push_back(Rod("Own", kOwnRod, 4, 300, {Bait(2), Bait(kMissingBait), Bait(5)}));
    t.push_back(Rod("Free", MakeItemId(CLASS_FISHROD, 3), 2, 0, Baits(2)));
    t.push_back(Rod("Bamboo", MakeItemId(CLASS_FISHROD, 4), 3, 100, Baits(3)));
    t.push_back(Rod("Carbon", MakeItemId(CLASS_FISHROD, 5), 5, 200, Baits(5)));
    t.push_back(Rod("Carbon2", MakeItemId(CLASS_FISHROD, 6), 5, 250, Baits(4)));
    t.push_back(Rod("Master", MakeItemId(CLASS_FISHROD, 7), 20, 900, Baits(30)));
    for (int k = 1; k <= 22; ++k) {
        if (k == kMissingBait) continue;
        auto* b = new CYFishBaitItemObject(("Bait" + std::to_string(k)).c_str());
        b->id = Bait(k);
        b->attach.icons = {LoadInterfaceIcon("worm", true), nullptr};
        t.push_back(b);
    }
    auto* fish = new CYFishItemObject("Carp", 0, nullptr, -1);
    fish->id = kFish;
    fish->price = 4000; // a fish's value is its price x length / 1000
    fish->attach.icons = {LoadInterfaceIcon("carp", true), nullptr};
    t.push_back(fish);
    return t;
}

// On the recording table the panel's pictures are icons of the sample's sizes, each on
// a texture number of its own (2000 on), made once per name.
struct SkinSize {
    const char* name;
    FXint width, height;
};
inline constexpr SkinSize kSkinSizes[] = {
    {"fishbox_bkground", 138, 8}, {"fishbox_range", 138, 8}, {"fishbox_warn", 138, 8}, {"fishbox_timer", 6, 16},
    {"fishbox_hp_b", 20, 6},      {"fishbox_hp", 20, 6},     {"fishbox_fish", 30, 18},
};
inline FXApp*& PictureApp()
{
    static FXApp* app = nullptr;
    return app;
}
inline std::vector<std::pair<std::string, std::unique_ptr<FXIcon>>>& Pictures()
{
    static std::vector<std::pair<std::string, std::unique_ptr<FXIcon>>> pictures;
    return pictures;
}
inline FXIcon* SizedPicture(const char* name, bool gif)
{
    const std::string key = std::string(name) + (gif ? ".gif" : ".jpg");
    for (auto& [n, icon] : Pictures())
        if (n == key) return icon.get();
    FXint w = 10, h = 10;
    for (const SkinSize& s : kSkinSizes)
        if (std::string(s.name) == name) w = s.width, h = s.height;
    const FXint texture = 2000 + static_cast<FXint>(Pictures().size());
    Pictures().emplace_back(key, std::make_unique<FXIcon>(PictureApp(), texture, w, h));
    return Pictures().back().second.get();
}
inline const FXIcon* Picture(const char* name, bool gif = true) { return SizedPicture(name, gif); }

class FishBoxTest : public ::testing::Test {
protected:
    virtual bool Renderer() const { return false; }
    virtual Words ServerLines() const { return {}; }
    void SetUp() override
    {
        dialogtest::HarnessOptions options;
        options.renderer = Renderer();
        const Words lines = ServerLines();
        options.server = [lines](gameserver::Options& o) {
            std::string error;
            for (const std::string& line : lines)
                EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
        };
        h = std::make_unique<dialogtest::DialogHarness>(options);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        if (!Renderer()) {
            PictureApp() = &h->App();
            SetWidgetPictureLoader(SizedPicture);
        }
        table = std::make_unique<TemplateTable>(FishingTemplates());
        steps = std::make_unique<CFishBoxHost>(h->Client());
        host = std::make_unique<RecordingFishBoxHost>(steps.get());
        host->links.historyLine = [this](const std::string& text) { host->Put("chat " + text); };
        host->links.setWaiting = [this](bool on) { host->Put(on ? "waiting" : "not waiting"); };
        host->links.refreshParty = [this] { host->Put("party"); };
        host->links.showLog = [this] { host->Put("show log"); };
        box = new FXFishBox(&h->App(), *host, FXDialogSkin{LoadWidgetPicture("fishbox_head")});
        steps->SetBox(box);
        h->App().create();
    }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures();
        steps->SetBox(nullptr);
        delete box;
        delete rod;
        host.reset();
        steps.reset();
        table.reset();
        SetWidgetPictureLoader(nullptr);
        Pictures().clear();
    }
    // A clone of a rod template in the avatar's hand.
    CYFishRodItemObject* Hold(LONG id)
    {
        delete rod;
        rod = static_cast<CYFishRodItemObject*>(CloneItemById(id));
        host->rod = rod;
        return rod;
    }
    // A fish of the table hooked on the rod, as the pull-out step hangs it.
    CYFishItemObject* Hook(float length, LONG rate)
    {
        auto* fish = static_cast<CYFishItemObject*>(CloneItemById(kFish));
        fish->fishSize = length;
        fish->AttachTo({rod, {}});
        rod->hookedFish = fish;
        rod->replyExtra = rate;
        return fish;
    }
    void Unhook()
    {
        if (CYFishItemObject* fish = rod->hookedFish) {
            fish->Detach();
            delete fish;
        }
        rod->ClearCatch();
    }
    // A fight against a fish of this power and length.
    void Fight(LONG power, float length)
    {
        rod->catchStrength = power;
        rod->catchLength = length;
        rod->fishId = 3;
        box->SetFishing(true);
    }
    // The rows' item ids.
    std::vector<LONG> Rows() const
    {
        std::vector<LONG> ids;
        for (FXint i = 0; i < box->BaitList()->getNumItems(); ++i)
            if (CYItemObject* item = FXYItem::ItemOf(box->BaitList()->getItem(i))) ids.push_back(item->id);
        return ids;
    }
    // One painted frame after dt seconds; what it drew.
    Words Paint(float dt)
    {
        host->dt = dt;
        return h->Drawn(box);
    }
    FXTarvoMessageBox* NewestBox() const
    {
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? nullptr : boxes.front();
    }
    // A press and release of the pull button on the fight page (the press pulls, the
    // release ends the pull); the panel is on the screen for it.
    void Pull()
    {
        ASSERT_TRUE(box->shown()) << "the panel is shown before the fight";
        box->SelectPage(1);
        ASSERT_TRUE(h->Click(box, FXFishBox::ID_PULL)) << "the pull button is covered";
    }
    Words TakeLog()
    {
        Words out;
        out.swap(host->log);
        return out;
    }

    std::unique_ptr<dialogtest::DialogHarness> h;
    std::unique_ptr<TemplateTable> table;
    // The program's host the fishing steps drive the panel through, and the panel's
    // recording host, whose server calls go on to the program's.
    std::unique_ptr<CFishBoxHost> steps;
    std::unique_ptr<RecordingFishBoxHost> host;
    FXFishBox* box = nullptr;
    CYFishRodItemObject* rod = nullptr;
};

} // namespace fishtest
