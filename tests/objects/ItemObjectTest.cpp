/*
 * Checks the behaviour items share whatever their kind: expiry and resale value, the durability
 * gauge, template lookup and cloning, display names, and attaching to a parent. Most of it rests
 * on the link between a template and its clones. The template's durability is the full lifetime in
 * days and its price the list price, while a clone carries its own days left and resale price and
 * still reads the template for the rest. A template therefore has to outlive its clones, and the
 * tests keep it alive for that long.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "TemplateTable.h"
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"

namespace {

// Fills in the template's fields and hands back the same pointer, so it can wrap an item in one
// expression. Ownership stays with the caller.
template <class T>
T* Template(T* t, LONG id, float lifeDays, LONG price)
{
    t->id = id;
    t->durability = lifeDays;
    t->price = price;
    return t;
}

} // namespace

// SetDurability takes server units and stores days as (units + 0.5) / 144, except that -1 stays -1
// and means no expiry. The resale price is a third of the list price scaled by the share of life
// left, to the nearest whole number: 719 units of a 30-day dress priced 300 give 4.9965 days and
// 16.66, so 17.
TEST(ItemObject, SetDurabilityTable)
{
    struct Case {
        const char* what;
        CYItemObject* item;
        float lifeDays; // the template's
        LONG price;     // the template's
        float units;
        float days;
        LONG resale;
        bool marked;
    };
    // The expiring mark has a limit for each kind, and the rows sit just beside it: under five
    // days for a dress, with 719 units marked and 720 not, while furniture is marked just under
    // seven days, food just under two and a plain item just under three.
    const Case cases[] = {
        {"no expiry", new CYItemObject("i"), 30, 300, -1, -1.0f, 100, false},
        {"nothing left", new CYItemObject("i"), 30, 300, 0, 0.5f / 144, 0, true},
        {"half the life", new CYItemObject("i"), 30, 300, 30 * 72, 15.0035f, 50, false},
        {"beyond the life", new CYItemObject("i"), 30, 99, 30 * 144 + 10, 30.0729f, 33, false},
        {"dress just below five days", new CYDressItemObject("d", 0, 2, 0, nullptr), 30, 300, 719, 4.9965f, 17, true},
        {"dress just above five days", new CYDressItemObject("d", 0, 2, 0, nullptr), 30, 300, 720, 5.0035f, 17, false},
        {"furniture at seven days", new CYFurnitureItemObject("f", -1, 0), 30, 300, 7 * 144 - 1, 6.9965f, 23, true},
        {"food at two days", new CYFoodItemObject(0, "f", -1, nullptr), 30, 300, 2 * 144 - 1, 1.9965f, 7, true},
        {"plain item at three days", new CYItemObject("i"), 30, 300, 3 * 144 - 1, 2.9965f, 10, true},
        {"plain item at four days", new CYItemObject("i"), 30, 300, 4 * 144, 4.0035f, 13, false},
        // A lifetime of 0 days keeps the full value rather than dividing by zero.
        {"zero lifetime", new CYItemObject("i"), 0, 300, 50, 50.5f / 144, 100, true},
        {"unlimited template", new CYItemObject("i"), -1, 90, 500, 500.5f / 144, 30, false},
    };
    for (const Case& c : cases) {
        // The template is declared before its clone and so destroyed after it, since the clone
        // goes back to it for the list price. Each item in the table is owned from here on and
        // used once.
        std::unique_ptr<CYItemObject> tmpl(Template(c.item, MakeItemId(c.item->GetTypeCode(), 1), c.lifeDays, c.price));
        std::unique_ptr<CYItemObject> item(tmpl->Clone());
        item->SetDurability(c.units);
        EXPECT_NEAR(item->durability, c.days, 1e-3f) << c.what;
        EXPECT_EQ(item->price, c.resale) << c.what;
        EXPECT_EQ((item->flags & kItemFlagExpiring) != 0, c.marked) << c.what;
        EXPECT_EQ(item->GetTemplatePrice(), c.price) << c.what; // the template keeps its list price
    }
}

// The colour follows the days left and the kind of item, while the ratio is days left over the
// template's lifetime. Furniture with a 28-day life is green at 14 days, yellow at 10 and red at
// 6. A lifetime of 0 or -1 gives a full bar instead of a division, and a plain item has no gauge.
TEST(ItemObject, DurabilityGauge)
{
    struct Case {
        CYItemObject* item;
        float lifeDays;
        float daysLeft;
        bool shown;
        DWORD colour;
        float ratio;
    };
    const Case cases[] = {
        {new CYFurnitureItemObject("f", -1, 0), 28, 14, true, 0xFF00FA00u, 0.5f},
        {new CYFurnitureItemObject("f", -1, 0), 28, 10, true, 0xFF00E6FAu, 10.0f / 28},
        {new CYFurnitureItemObject("f", -1, 0), 28, 6, true, 0xFF0000FAu, 6.0f / 28},
        {new CYDressItemObject("d", 0, 2, 0, nullptr), 20, 5, true, 0xFF00E6FAu, 0.25f},
        {new CYFoodItemObject(0, "f", -1, nullptr), 8, 1, true, 0xFF0000FAu, 0.125f},
        {new CYFoodItemObject(0, "f", -1, nullptr), 0, 1, true, 0xFF0000FAu, 1.0f}, // zero lifetime: full bar
        {new CYFurnitureItemObject("f", -1, 0), -1, 20, true, 0xFF00FA00u, 1.0f},   // no lifetime
        {new CYItemObject("i"), 28, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CYItemObject> tmpl(Template(c.item, MakeItemId(c.item->GetTypeCode(), 1), c.lifeDays, 100));
        std::unique_ptr<CYItemObject> item(tmpl->Clone());
        // Written directly rather than through SetDurability, so the days are exact and carry no
        // half unit.
        item->durability = c.daysLeft;
        DurabilityGauge g;
        ASSERT_EQ(item->GetDurabilityGauge(g), c.shown) << item->GetTypeCode();
        // An item without a gauge is checked only for the refusal; nothing is expected of the
        // colour or ratio then.
        if (!c.shown) continue;
        EXPECT_EQ(g.colour, c.colour) << item->GetTypeCode() << " " << c.daysLeft;
        EXPECT_FLOAT_EQ(g.ratio, c.ratio) << item->GetTypeCode() << " " << c.daysLeft;
    }
}

// Looks templates up by id, name and index, then clones one. Indexes follow the order given to the
// table, so the dress is 0, the chair 1, and 2 lies past the end.
TEST(ItemObject, TemplateTableLookupsAndClones)
{
    ItemAttachRecord attach;
    std::strcpy(attach.attachName, "hand");
    auto* dress = new CYDressItemObject("Blue Shirt", 2, 1, 1, &attach);
    dress->id = MakeItemId(CLASS_DRESS, 4);
    dress->durability = 30;
    dress->price = 600;
    dress->requiredLevel = 3;
    dress->SetUserText("a shirt");
    dress->SetPartName(0, "Bip01_Spine");
    auto* chair = new CYChairFurnitureItemObject("Chair", 7, 0);
    chair->id = MakeItemId(CLASS_CHAIR, 1);
    TemplateTable table({dress, chair});

    EXPECT_EQ(GetItemTemplate(MakeItemId(CLASS_CHAIR, 1)), chair);
    EXPECT_EQ(FindItemIdByName("blue SHIRT"), dress->id);
    EXPECT_EQ(FindItemIdByName("Red Shirt"), 0);
    EXPECT_EQ(GetTemplateIndexById(chair->id), 1);
    EXPECT_EQ(GetTemplateIdByIndex(0), dress->id);
    EXPECT_EQ(GetTemplateByIndex(2), nullptr);

    try {
        // An id missing from the table throws rather than returning null, and the message gives
        // the id in decimal: 0x60063 is 393315.
        CloneItemById(0x60063);
        FAIL() << "no exception";
    } catch (const CYException& e) {
        EXPECT_STREQ(e.what(), "There is no item whose id is 393315...");
    }

    std::unique_ptr<CYItemObject> clone(CloneItemById(dress->id));
    ASSERT_EQ(clone->GetTypeCode(), CLASS_DRESS);
    auto* copy = static_cast<CYDressItemObject*>(clone.get());
    EXPECT_EQ(copy->parts.size(), 1u);
    EXPECT_STREQ(copy->parts[0].name, "Bip01_Spine");
    EXPECT_EQ(&clone->AttachInfo(), &dress->attach); // shared, not copied
    EXPECT_EQ(clone->UserText(), dress->userText);
    EXPECT_STREQ(clone->AttachInfo().attachName, "hand");
    EXPECT_EQ(clone->id, dress->id);
    EXPECT_EQ(clone->requiredLevel, 3);
    EXPECT_EQ(clone->flags, kItemFlagDefault);
    EXPECT_STREQ(clone->name.c_str(), "Blue Shirt");
    std::unique_ptr<CYItemObject> second(clone->Clone()); // a clone of a clone still shares the template's
    EXPECT_EQ(&second->AttachInfo(), &dress->attach);

    // The filter works on the kind, not the exact class: the chair has a CLASS_CHAIR id and still
    // turns up among the furniture, while the dress is passed over.
    SetTemplateKindFilter(CLASS_FURNITURE);
    std::vector<CYItemObject*> seen;
    // The end is tested before each template is collected, so whatever the walk returns once it is
    // done never enters the list.
    for (CYItemObject* t = FirstTemplateOfKind(); !IsTemplateWalkDone(); t = NextTemplateOfKind()) seen.push_back(t);
    EXPECT_EQ(seen, std::vector<CYItemObject*>{chair});
}

// A display name keeps at most 19 bytes, and a two-byte character that does not fit whole is
// dropped. After 18 single bytes the pair would need byte 20, so 18 remain; after 17 it ends
// exactly at byte 19 and stays.
TEST(ItemObject, DisplayNameKeepsDoubleByteCharactersWhole)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"short", "short"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs"},
        // 18 single bytes, then a two-byte character that would straddle the 19th byte.
        {"abcdefghijklmnopqr\xB0\xA1z", "abcdefghijklmnopqr"},
        {"abcdefghijklmnopq\xB0\xA1z", "abcdefghijklmnopq\xB0\xA1"},
        {"", ""},
    };
    // One item serves all the rows, so the empty name at the end also shows that a longer earlier
    // name is fully replaced.
    CYItemObject item("i");
    for (const Case& c : cases) {
        item.SetDisplayName(c.in.c_str());
        EXPECT_EQ(std::string(item.displayName), c.out) << c.in;
    }
}

TEST(ItemObject, AttachDetachAndHighlight)
{
    CYBaseObject holder("holder");
    auto* item = new CYItemObject("i");
    item->graphic = new CYNode("n");
    // The placement names the parent and the position; attaching has to pass that position on to
    // both the graphic and the entity, which are checked on different axes.
    ItemPlacement place{&holder, {1, 2, 3}};
    EXPECT_TRUE(item->AttachTo(place));
    EXPECT_EQ(item->parent, &holder);
    EXPECT_EQ(holder.firstChild, item);
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(item->graphic)->transform.position.z, 3.0f);
    EXPECT_FLOAT_EQ(item->entity->origin.y, 2.0f);

    // Selected: the grid box shows in the second half of every two seconds.
    item->flags |= kItemFlagSelected;
    item->localBox = {{0, 0, 0}, {1, 1, 1}};
    RecordingObjectView view;
    struct Step {
        float now;
        bool grid;
    };
    // The box is still there at 4.4 and gone at 4.6, so it does not switch on whole seconds of the
    // draw time.
    for (const Step s : {Step{2.5f, false}, Step{3.0f, false}, Step{4.0f, true}, Step{4.4f, true}, Step{4.6f, false}}) {
        GetGameContext()->drawTime = s.now;
        view.calls.clear();
        item->Draw(view);
        EXPECT_EQ(!view.calls.empty() && view.calls[0] == "grid 10 255", s.grid) << s.now;
    }
    // The draw time belongs to the shared game context, so it goes back to 0 for the tests that
    // follow.
    GetGameContext()->drawTime = 0;

    // Detaching clears the link on both sides but does not destroy the item, so the test still
    // owns it and deletes it.
    EXPECT_TRUE(item->Detach());
    EXPECT_EQ(holder.firstChild, nullptr);
    EXPECT_EQ(item->parent, nullptr);
    delete item;
    EXPECT_EQ(CYItemObject("x").GetUseFlags(), 1u);
}
