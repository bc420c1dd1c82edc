#include "StorageTrace.h"

#include <cstdio>
#include <string>

#include "app/Collision.h"
#include "app/GameContext.h"
#include "estate/FXInteriorDialogBox.h"
#include "items/FXBeautyBox.h"
#include "items/FXItemBox.h"
#include "items/FXMenuBox.h"
#include "items/FXStorageBox.h"
#include "objects/EntityRecord.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceEntry.h"
#include "platform/ByteText.h"
#include "platform/Trace.h"
#include "scene/World.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXYItemList.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

// Prints the text when it differs from what this key printed last.
void TellStorageLine(std::string& last, const std::string& text)
{
    if (text == last) return;
    last = text;
    if (!text.empty()) platform::Trace("qvld: %s\n", text.c_str());
}

std::string StoragePoint(FXint x, FXint y) { return std::to_string(x) + "," + std::to_string(y); }
std::string Middle(const FXWindow* w)
{
    return StoragePoint(w->getRootX() + w->getWidth() / 2, w->getRootY() + w->getHeight() / 2);
}

// Every window up to the top is shown and the window has a size.
bool StorageDrawn(const FXWindow* w)
{
    for (const FXWindow* p = w; p && p->getParent(); p = p->getParent())
        if (!p->shown()) return false;
    return w && w->getWidth() > 0;
}

// The middle of a list's row on the screen.
std::string RowPoint(const FXYItemList* list, FXint row)
{
    const FXRectangle r = list->itemRect(row);
    return StoragePoint(list->getRootX() + list->getXPosition() + r.x + r.w / 2,
                        list->getRootY() + list->getYPosition() + r.y + r.h / 2);
}

// Each row of a list that shows in its window, by name and where its middle is.
std::string ShownRows(const FXYItemList* list)
{
    std::string rows;
    // The viewport is asked of the list itself (the toolkit has no const form).
    const FXint top = list->getRootY(), bottom = top + const_cast<FXYItemList*>(list)->getViewportHeight();
    for (FXint i = 0; i < list->getNumItems(); ++i) {
        const FXRectangle r = list->itemRect(i);
        const FXint y = list->getRootY() + list->getYPosition() + r.y + r.h / 2;
        if (y < top || y >= bottom) continue;
        const CYItemObject* item = FXYItem::ItemOf(list->getItem(i));
        rows += (rows.empty() ? "" : ", ") + std::string(item ? item->name.c_str() : "?") + " at " + RowPoint(list, i);
    }
    return rows;
}

// The names of a list's rows, blank-separated.
std::string RowNames(const FXYItemList* list)
{
    std::string names;
    for (FXint i = 0; i < list->getNumItems(); ++i) {
        const CYItemObject* item = FXYItem::ItemOf(list->getItem(i));
        names += (names.empty() ? "" : " ") + std::string(item ? item->name.c_str() : "?");
    }
    return names;
}

// Where each storage furniture of the world (wardrobe, chest), each seat, each other
// furniture (by its name: a shop's sign among them) and each portal (a door, a bus stop, by its name) can be picked on the
// screen: the middle of its box's top, which shows first from the usual camera above,
// or, for furniture taller than the view reaches (a wardrobe near the camera), the
// middle of its box.
std::string FurnitureLines()
{
    const CYWorld* world = LoadedWorld();
    if (!world) return std::string();
    std::string out;
    const auto visit = [&](auto&& self, CYBaseObject* o) -> void {
        for (; o; o = o->nextSibling) {
            const auto* f =
                o->IsKindOf(CLASS_INTERFACE_FURNITURE) ? static_cast<CYInterfaceFurnitureItemObject*>(o) : nullptr;
            int x = -1, y = -1;
            if (f && (f->interfaceKind == 1 || f->interfaceKind == 9) && PickablePoint(o, x, y))
                out += std::string(out.empty() ? "" : "\nqvld: ") + "the " + platform::AsciiLowered(o->name.c_str()) +
                       " at " + StoragePoint(x, y);
            else if (o->IsKindOf(CLASS_CHAIR) && PickablePoint(o, x, y))
                out += std::string(out.empty() ? "" : "\nqvld: ") + "the seat " + o->name.c_str() + " at " +
                       StoragePoint(x, y);
            else if (o->IsKindOf(CLASS_FURNITURE) && (!f || (f->interfaceKind != 1 && f->interfaceKind != 9)) &&
                     PickablePoint(o, x, y))
                out += std::string(out.empty() ? "" : "\nqvld: ") + "the furniture " + o->name.c_str() + " at " +
                       StoragePoint(x, y);
            else if (o->IsKindOf(CLASS_PORTAL) && PickablePoint(o, x, y))
                out += std::string(out.empty() ? "" : "\nqvld: ") + "the portal \"" +
                       static_cast<const CYPortalItemObject*>(o)->portalName + "\" at " + StoragePoint(x, y);
            self(self, o->firstChild);
        }
    };
    visit(visit, world->firstChild);
    return out;
}

constexpr const char* kNoBox = "no storage box is shown";
constexpr const char* kNoPreview = "no dragged item is drawn";
constexpr const char* kNoInterior = "no interior box is shown";
constexpr const char* kNoShop = "no shop window is shown";
constexpr const char* kNoHairShop = "no hair shop is shown";
std::string g_furniture, g_storageBox, g_inventory, g_inventoryRows, g_interior, g_preview, g_shop, g_hair;
PickedLines g_furnitureDue;

// The bytes of what a pick meets or looks through: the camera's matrices and viewport,
// each solid thing of the world (its box, its node's matrix) and each
// character (where it stands and faces, what it does, its box).
class PickGround {
public:
    std::vector<unsigned char> Take()
    {
        m_bytes.clear();
        Add(g_loadedWorld);
        if (const CRenderView* rv = g_renderView) {
            Add(rv->viewMatrix);
            Add(rv->projectionMatrix);
            Add(rv->viewportWidth);
            Add(rv->viewportHeight);
        }
        if (const CYWorld* world = LoadedWorld()) Things(world->firstChild);
        if (const CYLocalCharacter* c = g_localCharacter) Character(*c);
        for (const auto& [owner, c] : g_playerCharacters) {
            Add(owner);
            if (!c) continue;
            Character(*c);
            Add(c->idealPosition);
            Add(c->reportedVelocity);
        }
        return m_bytes;
    }

private:
    template <typename T>
    void Add(const T& value)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
    }
    void Add(const Vec3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const BoxBounds& b)
    {
        Add(b.min);
        Add(b.max);
    }
    void Node(const CYGraphicObject* graphic)
    {
        Add(graphic);
        if (const auto* node = dynamic_cast<const CYNode*>(graphic)) Add(node->worldMatrix);
        if (graphic) Add(graphic->visible);
    }
    // What a pick can meet, as the world's trace test takes it: a solid thing with a
    // graphic (a flock's members and a particle system's are not).
    void Things(const CYBaseObject* o)
    {
        for (; o; o = o->nextSibling) {
            if (o->graphic && o->entity && o->entity->solid != 0) {
                Add(o);
                Add(o->worldBox);
                Add(o->flags);
                Node(o->graphic);
            }
            Things(o->firstChild);
        }
    }
    void Character(const CYCharacter& c)
    {
        Add(&c);
        Add(c.position);
        Add(c.azimuth);
        Add(c.currentAction);
        Add(c.worldBox);
        Node(c.graphic);
    }
    std::vector<unsigned char> m_bytes;
};

} // namespace

const FXWindow* SenderOf(const FXWindow* under, const FXObject* target, FXSelector id)
{
    if (!under) return nullptr;
    if (under->getTarget() == target && under->getSelector() == id) return under;
    for (const FXWindow* c = under->getFirst(); c; c = c->getNext())
        if (const FXWindow* found = SenderOf(c, target, id)) return found;
    return nullptr;
}

bool PickablePoint(CYBaseObject* o, int& x, int& y, const CYBaseObject* held)
{
    OrientedBox box;
    if (!o || !g_renderView) return false;
    IViewScene& scene = ViewScene();
    if (!scene.WorldBox(o, box)) return false;
    // An object measured only where it stands (a portal) goes by its box in the world.
    if (!(o->localBox.min.x <= o->localBox.max.x) && o->worldBox.min.x <= o->worldBox.max.x) {
        const BoxBounds& w = o->worldBox;
        box = OrientedBox{w.min, {w.max.x - w.min.x, 0, 0}, {0, w.max.y - w.min.y, 0}, {0, 0, w.max.z - w.min.z}};
    }
    // The top's middle first; a small object (a vase) whose mesh does not reach its
    // box's top is found at its middle; then, for what stands behind somebody or is
    // open in its middle (a sofa, an arch), the top's quarters, just under the top and
    // the middle's ends. Each is (along edge A, along edge B, up edge C).
    static constexpr float kTries[][3] = {{0.5f, 0.5f, 1.0f},  {0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.95f},
                                          {0.25f, 0.5f, 1.0f}, {0.75f, 0.5f, 1.0f}, {0.5f, 0.25f, 1.0f},
                                          {0.5f, 0.75f, 1.0f}, {0.1f, 0.5f, 0.5f},  {0.9f, 0.5f, 0.5f}};
    for (const auto& t : kTries) {
        const Vec3 at{box.origin.x + box.edgeA.x * t[0] + box.edgeB.x * t[1] + box.edgeC.x * t[2],
                      box.origin.y + box.edgeA.y * t[0] + box.edgeB.y * t[1] + box.edgeC.y * t[2],
                      box.origin.z + box.edgeA.z * t[0] + box.edgeB.z * t[1] + box.edgeC.z * t[2]};
        if (g_renderView->Project(at, x, y) && x >= 0 && y >= 0 && x < 800 && y < 600 &&
            (scene.Pick(x, y, 4).object == o || (held && scene.Pick(x, y, 4).object == held)))
            return true;
    }
    return false;
}

bool PickedLines::Due()
{
    // A pass that finds its frame changed draws it again after hashing it, and asks here.
    if (m_frame == FramesDrawn()) return false;
    m_frame = FramesDrawn();
    std::vector<unsigned char> ground = PickGround().Take();
    if (ground == m_ground && !m_ground.empty()) return false;
    m_ground = std::move(ground);
    return true;
}

void TellStorage(FXTarvoMainWindow* window)
{
    if (!window) return;
    if (g_furnitureDue.Due()) TellStorageLine(g_furniture, FurnitureLines());

    std::string box;
    for (const FXStorageBox* b : FXStorageBox::OpenBoxes()) {
        if (!StorageDrawn(b) || !StorageDrawn(b->list())) continue;
        const FXYItemList* list = b->list();
        box = "the storage box shows " + std::to_string(list->getNumItems()) + " items (" + RowNames(list) + ")";
        if (list->getNumItems() > 0) box += ", its first row at " + RowPoint(list, 0);
        if (const FXWindow* close = SenderOf(b, b, FXStorageBox::ID_CLOSE); StorageDrawn(close))
            box += ", its close button at " + Middle(close);
        if (const FXWindow* interior = SenderOf(b, b, FXStorageBox::ID_INTERIOR); StorageDrawn(interior))
            box += ", its interior button at " + Middle(interior);
        break;
    }
    // Said once when the last shown box goes, so that a closing can be waited for.
    if (box.empty() && !g_storageBox.empty() && g_storageBox != kNoBox) box = kNoBox;
    TellStorageLine(g_storageBox, box);

    // The furniture's re-dress box, opened from the storage box, and its close corner.
    std::string interior;
    if (const FXInteriorDialogBox* dialog = window->GetInteriorBox(); dialog && StorageDrawn(dialog)) {
        interior = "the interior box is shown";
        if (const FXWindow* close = SenderOf(dialog, dialog, FXInteriorDialogBox::ID_CLOSE_BOX); StorageDrawn(close))
            interior += ", its close corner at " + Middle(close);
    }
    if (interior.empty() && !g_interior.empty() && g_interior != kNoInterior) interior = kNoInterior;
    TellStorageLine(g_interior, interior);

    // The shop window a seller's sign opens: the goods of its shown tab with their
    // prices, and where its buy and close buttons are.
    std::string shop;
    if (const FXMenuBox* menu = window->GetMenuBox(); menu && StorageDrawn(menu)) {
        const FXYItemList* list = menu->list(menu->currentTab());
        std::string goods;
        for (FXint i = 0; StorageDrawn(list) && i < list->getNumItems(); ++i) {
            const CYItemObject* item = FXYItem::ItemOf(list->getItem(i));
            goods += (goods.empty() ? "" : ", ") + std::string(item ? item->name.c_str() : "?") + " " +
                     std::to_string(item ? item->GetTemplateValue() : 0);
        }
        shop = "the shop window shows " + std::to_string(StorageDrawn(list) ? list->getNumItems() : 0) + " goods (" +
               goods + ")";
        if (StorageDrawn(list) && list->getNumItems() > 0) shop += ", its rows shown: " + ShownRows(list);
        if (const FXWindow* buy = SenderOf(menu, menu, FXMenuBox::ID_BUY); StorageDrawn(buy))
            shop += ", its buy button at " + Middle(buy);
        if (const FXWindow* close = SenderOf(menu, menu, FXMenuBox::ID_CLOSE); StorageDrawn(close))
            shop += ", its close button at " + Middle(close);
    }
    if (shop.empty() && !g_shop.empty() && g_shop != kNoShop) shop = kNoShop;
    TellStorageLine(g_shop, shop);

    // The hair shop a styling chair opens: its styles and where its buttons are.
    std::string hair;
    if (const FXBeautyBox* beauty = window->GetBeautyBox(); beauty && StorageDrawn(beauty)) {
        const FXYItemList* list = beauty->list();
        hair = "the hair shop shows " + std::to_string(StorageDrawn(list) ? list->getNumItems() : 0) + " styles";
        if (StorageDrawn(list) && list->getNumItems() > 0) hair += " (" + ShownRows(list) + ")";
        if (const FXWindow* buy = SenderOf(beauty, beauty, FXBeautyBox::ID_BUY); StorageDrawn(buy))
            hair += ", its buy button at " + Middle(buy);
        if (const FXWindow* close = SenderOf(beauty, beauty, FXBeautyBox::ID_CLOSE); StorageDrawn(close))
            hair += ", its close button at " + Middle(close);
    }
    if (hair.empty() && !g_hair.empty() && g_hair != kNoHairShop) hair = kNoHairShop;
    TellStorageLine(g_hair, hair);

    // A copy of what is carried follows the pointer only while a drag is over the view.
    std::string preview = kNoPreview;
    if (window->DragPreviewShown())
        if (const auto* dragged = static_cast<const CYBaseObject*>(window->GetDraggedObject()))
            preview = std::string("the dragged ") + dragged->name.c_str() + " is drawn under the pointer";
    TellStorageLine(g_preview, preview);

    // The page is said once it shows what the inventory holds. Opening the box (or a
    // change of the inventory) has its rows made again at the next game pass, after the
    // box was first drawn with the old ones: a press on a row before then is on a row
    // that goes, and the drag it starts finds no row to carry.
    if (!g_inventoryApplied) return;
    std::string items;
    const FXItemBox* inventory = window->GetItemBox();
    if (inventory && StorageDrawn(inventory)) {
        const FXYItemList* list = inventory->list(inventory->currentListIndex());
        if (StorageDrawn(list)) {
            items =
                "the inventory's page shows " + std::to_string(list->getNumItems()) + " items (" + RowNames(list) + ")";
            if (list->getNumItems() > 0) items += ", its first row at " + RowPoint(list, 0);
            if (const FXWindow* trade = SenderOf(inventory, inventory, FXItemBox::ID_TRADE); StorageDrawn(trade))
                items += ", its trade button at " + StoragePoint(trade->getRootX() + trade->getWidth() / 2,
                                                                 trade->getRootY() + trade->getHeight() / 2);
            // What the avatar wears in which wear place, and where each place is.
            std::string worn, places;
            for (int p = 0; p < FXItemBox::kWearPlaces; ++p) {
                if (const CYItemObject* item = inventory->wornItem(p))
                    worn += (worn.empty() ? "" : " ") + std::to_string(p) + "=" + item->name.c_str();
                const FXWindow* b = inventory->wearButton(p);
                places += (places.empty() ? "" : " ") +
                          StoragePoint(b->getRootX() + b->getWidth() / 2, b->getRootY() + b->getHeight() / 2);
            }
            items += "; worn (" + worn + "); wear places " + places;
        }
    }
    TellStorageLine(g_inventory, items);
    // Where each row of the page shows, and which one is chosen.
    std::string rows;
    if (!items.empty()) {
        const FXYItemList* list = inventory->list(inventory->currentListIndex());
        rows = "the inventory's rows: " + ShownRows(list);
        const FXint current = list->getCurrentItem();
        if (current >= 0 && current < list->getNumItems())
            if (const CYItemObject* item = FXYItem::ItemOf(list->getItem(current)))
                rows += "; the chosen row " + std::string(item->name.c_str());
        if (const FXWindow* sell = SenderOf(inventory, inventory, FXItemBox::ID_SELL); StorageDrawn(sell))
            rows += "; its sell button at " + Middle(sell);
    }
    TellStorageLine(g_inventoryRows, rows);
}
