#include <cstdint>
#include <string>

#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTabBook.h"
#include "ui/ItemEditGrammar.h"
#include "ui/WorldEditBoxes.h"
#include "widgets/FXYItemList.h"
#include "world/WorldFiles.h"

// ---- the portal list test box ----

static const FXMapEntry FXPortalListTestMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXPortalListTest::ID_OK, FXPortalListTest::onCmdOk),
    TFX_MAPFUNC(SEL_COMMAND, FXPortalListTest::ID_DISMISS, FXPortalListTest::onCmdDismiss),
};
TFX_IMPLEMENT(FXPortalListTest, FXDialogBox, FXPortalListTestMap, TFX_COUNT(FXPortalListTestMap))

namespace {

// The title line's height, from the box's top edge.
constexpr FXint kTitleBand = 20;

void OkCancelRow(FXComposite* parent, FXObject* target, FXuint ok, FXuint cancel)
{
    auto* row = new FXHorizontalFrame(parent, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4);
    new FXButton(row, "OK", nullptr, target, ok);
    if (cancel) new FXButton(row, "Cancel", nullptr, target, cancel);
}

} // namespace

FXVerticalFrame* WorldEditBody(FXDialogBox* box)
{
    const FXint pad = box->getPadLeft();
    return new FXVerticalFrame(box, LAYOUT_EXPLICIT, pad, kTitleBand, box->getWidth() - 2 * pad,
                               box->getHeight() - kTitleBand - pad, 0, 0, 0, 0, 2, 2);
}

FXPortalListTest::FXPortalListTest(FXApp* app, bool notify)
    : FXDialogBox(app, kWorldEditTitle, DECOR_TITLE | DECOR_BORDER, 0, 0, kWidth, kHeight), m_notify(notify)
{
    OkCancelRow(this, this, ID_OK, ID_DISMISS);
}

long FXPortalListTest::onCmdOk(FXObject*, FXSelector, void*)
{
    hide();
    if (m_notify) PostAppWindowMessage(WM_FRONT_DONE);
    return 1;
}

long FXPortalListTest::onCmdDismiss(FXObject*, FXSelector, void*)
{
    hide();
    if (m_notify) PostAppWindowMessage(WM_FRONT_QUIT);
    return 1;
}

// ---- the world editor ----

static const FXMapEntry FXWorldEditBoxMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXWorldEditBox::ID_REFRESH_FIRST, FXWorldEditBox::ID_REFRESH_LAST,
                 FXWorldEditBox::onCmdRefresh),
    TFX_MAPFUNCS(SEL_COMMAND, FXWorldEditBox::ID_WORLD_FIRST, FXWorldEditBox::ID_WORLD_FIRST + kMaxWorlds - 1,
                 FXWorldEditBox::onCmdWorld),
    TFX_MAPFUNC(SEL_CHANGED, FXWorldEditBox::ID_LM, FXWorldEditBox::onCmdLm),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldEditBox::ID_LM, FXWorldEditBox::onCmdLm),
    TFX_MAPFUNC(SEL_CHANGED, FXWorldEditBox::ID_LP, FXWorldEditBox::onCmdLp),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldEditBox::ID_LP, FXWorldEditBox::onCmdLp),
};
TFX_IMPLEMENT(FXWorldEditBox, FXDialogBox, FXWorldEditBoxMap, TFX_COUNT(FXWorldEditBoxMap))

namespace {

constexpr const char* kItemTabNames[FXWorldEditBox::kItemTabs] = {"Dress",   "Furniture", "Food",   "Other",
                                                                  "Spare 1", "Spare 2",   "Spare 3"};
// The lighting value's range on the LP slider.
constexpr FXint kLightMax = 255;

// Which templates item tab n lists: dress, furniture, food, or an item of none of
// the three; the last three tabs list nothing.
bool ListedOn(int tab, const CYItemObject& t)
{
    const bool dress = t.IsKindOf(CLASS_DRESS), furniture = t.IsKindOf(CLASS_FURNITURE), food = t.IsKindOf(CLASS_FOOD);
    switch (tab) {
    case 0: return dress;
    case 1: return furniture;
    case 2: return food;
    case 3: return !dress && !furniture && !food;
    default: return false;
    }
}

} // namespace

FXWorldEditBox::FXWorldEditBox(FXApp* app, IWorldEditHost& host)
    : FXDialogBox(app, kWorldEditBoxTitle, DECOR_TITLE | DECOR_BORDER, 0, 0, kWidth, kHeight), m_host(&host)
{
    m_tabs = new FXTabBook(WorldEditBody(this), nullptr, 0, TABBOOK_LEFTTABS | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    new FXTabItem(m_tabs, "Room");
    auto* rooms = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2, 0, 1);
    const WorldList& worlds = host.Worlds();
    const LONG count = worlds.worldCount < 0 ? 0 : worlds.worldCount > kMaxWorlds ? kMaxWorlds : worlds.worldCount;
    for (LONG i = 0; i < count; ++i) {
        new FXButton(rooms, worlds.worldNames[i], nullptr, this, static_cast<FXSelector>(ID_WORLD_FIRST + i),
                     BUTTON_NORMAL | LAYOUT_FILL_X);
        m_worldNumbers.push_back(worlds.worldIds[i]);
    }
    m_worldButtons = static_cast<int>(count);

    new FXTabItem(m_tabs, "Light");
    auto* light = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    new FXLabel(light, "LM");
    m_lm = new FXSlider(light, this, ID_LM, SLIDER_HORIZONTAL | LAYOUT_FILL_X);
    m_lm->setRange(0, kLightMax);
    new FXLabel(light, "LP");
    m_lp = new FXSlider(light, this, ID_LP, SLIDER_HORIZONTAL | LAYOUT_FILL_X);
    m_lp->setRange(0, kLightMax);

    for (int n = 0; n < kItemTabs; ++n) {
        new FXTabItem(m_tabs, kItemTabNames[n]);
        auto* page = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y);
        new FXButton(page, "Refresh", nullptr, this, static_cast<FXSelector>(ID_REFRESH_FIRST + n));
        m_lists[n] = new FXYItemList(page, this, 0, ICONLIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0);
    }
}

FXWorldEditBox::~FXWorldEditBox()
{
    // The rows point at the clones: the rows go first.
    for (FXYItemList* list : m_lists)
        if (list) list->clearItems();
}

FXYItemList* FXWorldEditBox::ItemList(int n) const { return n >= 0 && n < kItemTabs ? m_lists[n] : nullptr; }

long FXWorldEditBox::onCmdWorld(FXObject*, FXSelector sel, void*)
{
    const int entry = static_cast<int>(FXSELID(sel)) - ID_WORLD_FIRST;
    if (entry >= 0 && entry < m_worldButtons) m_host->ChangeWorld(m_worldNumbers[static_cast<size_t>(entry)]);
    return 1;
}

// The LM slider changes nothing.
long FXWorldEditBox::onCmdLm(FXObject*, FXSelector, void*) { return 1; }

long FXWorldEditBox::onCmdLp(FXObject*, FXSelector, void*)
{
    m_host->SetLighting(m_lp->getValue());
    return 1;
}

long FXWorldEditBox::onCmdRefresh(FXObject*, FXSelector sel, void*)
{
    Refill(static_cast<int>(FXSELID(sel)) - ID_REFRESH_FIRST);
    return 1;
}

void FXWorldEditBox::Refill(int tab)
{
    if (tab < 0 || tab >= kItemTabs) return;
    FXYItemList* list = m_lists[tab];
    auto& clones = m_clones[tab];
    list->clearItems();
    clones.clear();
    const LONG count = g_itemTemplates.templates ? g_itemTemplates.templateCount : 0;
    for (LONG i = 0; i < count; ++i) {
        const CYItemObject* t = GetTemplateByIndex(i);
        if (!t || !ListedOn(tab, *t)) continue;
        CYItemObject* clone = CloneItemObject(*t);
        if (!clone) continue;
        clones.emplace_back(clone);
        const std::string name = clone->name.c_str();
        const auto& icons = clone->AttachInfo().icons;
        FXIcon* icon = icons.empty() ? nullptr : icons.front();
        list->appendItem(FXYItem::ForItem(name + "\t" + name, icon, icon, clone));
    }
    list->recalcItemSizes();
    list->recalc();
}

// ---- the tree editor ----

static const FXMapEntry FXTreeEditBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXTreeEditBox::ID_OK, FXTreeEditBox::onCmdOk),
};
TFX_IMPLEMENT(FXTreeEditBox, FXDialogBox, FXTreeEditBoxMap, TFX_COUNT(FXTreeEditBoxMap))

FXTreeEditBox::FXTreeEditBox(FXApp* app)
    : FXDialogBox(app, kWorldEditTitle, DECOR_TITLE | DECOR_BORDER, 0, 0, kWidth, kHeight)
{
    OkCancelRow(this, this, ID_OK, 0);
}

// The tree editor's OK does nothing.
long FXTreeEditBox::onCmdOk(FXObject*, FXSelector, void*) { return 1; }

// ---- the openers ----

namespace {

FXItemEditBox* g_itemEditBox = nullptr;
FXWorldEditBox* g_worldEditBox = nullptr;
FXTreeEditBox* g_treeEditBox = nullptr;

template <class Box>
Box* ShowOnce(Box*& kept, Box* (*build)(FXApp*, IWorldEditHost*), FXApp* app, IWorldEditHost* host)
{
    if (!kept) kept = build(app, host);
    if (!kept->isCreated()) kept->create();
    kept->show();
    return kept;
}

} // namespace

FXItemEditBox* OpenItemEditBox(FXApp* app, IWorldEditHost& host)
{
    return ShowOnce<FXItemEditBox>(
        g_itemEditBox,
        [](FXApp* a, IWorldEditHost* h) {
            LoadItemGrammar();
            return new FXItemEditBox(a, *h);
        },
        app, &host);
}

FXWorldEditBox* OpenWorldEditBox(FXApp* app, IWorldEditHost& host)
{
    return ShowOnce<FXWorldEditBox>(
        g_worldEditBox, [](FXApp* a, IWorldEditHost* h) { return new FXWorldEditBox(a, *h); }, app, &host);
}

FXTreeEditBox* OpenTreeEditBox(FXApp* app)
{
    return ShowOnce<FXTreeEditBox>(
        g_treeEditBox,
        [](FXApp* a, IWorldEditHost*) {
            LoadItemGrammar();
            return new FXTreeEditBox(a);
        },
        app, nullptr);
}

void CloseWorldEditBoxes()
{
    delete g_itemEditBox;
    delete g_worldEditBox;
    delete g_treeEditBox;
    g_itemEditBox = nullptr;
    g_worldEditBox = nullptr;
    g_treeEditBox = nullptr;
}
