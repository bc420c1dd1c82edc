// The durability gauge drawn over items after the 3D frame, and the debug lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Recorder.h"
#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"

namespace {

// Screen position = the point's x and y; graphics stay where they are.
class FlatView : public RecordingObjectView {
public:
    // With an identity matrix the item's local box is already in world coordinates, so the numbers
    // in localBox are the screen pixels the tests expect.
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject&) const override { return Matrix4x4::Identity(); }
    // Depth is ignored and every point counts as visible, so an overlay that is not drawn was held
    // back by the item itself.
    bool Project(const Vec3& p, int& x, int& y) const override
    {
        x = static_cast<int>(p.x);
        y = static_cast<int>(p.y);
        return true;
    }
};

// A clone of the template with `left` days remaining; the template lives `life` days.
std::unique_ptr<CYItemObject> Clone(CYItemObject* t, float life, float left, LONG id = 0)
{
    std::unique_ptr<CYItemObject> owned(t);
    // The template's durability is its whole lifetime. The clone is made after this is set, then
    // gets its own days left.
    t->durability = life;
    t->id = id;
    std::unique_ptr<CYItemObject> c(t->Clone());
    c->durability = left;
    c->localBox = {{100, 50, 0}, {160, 80, 10}}; // the screen rectangle 100,50 .. 160,80
    // The clone reads its template's lifetime: keep the template alive with it.
    static std::vector<std::unique_ptr<CYItemObject>> templates;
    // The list is static, so the templates last until the program ends, well beyond the clones
    // handed out.
    templates.push_back(std::move(owned));
    return c;
}

} // namespace

// The frame is 27 pixels wide and centred on the box: (60 - 27) / 2 is 16, so it starts at 116.
// Inside are 25 pixels, filled by the share of life left and rounded down: 10 of 20 days fill 12,
// from 117 to 128. Colour goes by days and kind instead, which is why a dress with 10 of 30 days
// is green while furniture with 10 of 20 is yellow.
TEST(ItemOverlay, GaugeColourAndLengthByKindAndDaysLeft)
{
    rec::InstallRecordingTable();
    struct Case {
        const char* what;
        // A factory rather than a finished item, because Clone takes ownership of what it is given
        // and several rows share the furniture one.
        std::function<CYItemObject*()> make;
        float life, left;
        LONG id;
        std::vector<std::string> drawn;
    };
    const auto furniture = [] { return new CYFurnitureItemObject("sofa", 0, 0); };
    const Case cases[] = {
        {"furniture, 10 of 20 days: yellow, half",
         furniture,
         20,
         10,
         0,
         {"fore(FF00E6FA)", "rect(116,50,27,3)", "line(117,51,128,51)"}},
        {"furniture, 14 days: green",
         furniture,
         20,
         14,
         0,
         {"fore(FF00FA00)", "rect(116,50,27,3)", "line(117,51,133,51)"}},
        {"furniture, 6 days: red", furniture, 20, 6, 0, {"fore(FF0000FA)", "rect(116,50,27,3)", "line(117,51,123,51)"}},
        {"dress, 10 of 30 days: green",
         [] { return new CYDressItemObject("shirt", 3, 0, 0, nullptr); },
         30,
         10,
         0,
         {"fore(FF00FA00)", "rect(116,50,27,3)", "line(117,51,124,51)"}},
        {"food, 1 of 4 days: red",
         [] { return new CYFoodItemObject(0, "cake", -1, nullptr); },
         4,
         1,
         0,
         {"fore(FF0000FA)", "rect(116,50,27,3)", "line(117,51,122,51)"}},
        {"a lifetime of 0 days: a full bar",
         furniture,
         0,
         3,
         0,
         {"fore(FF0000FA)", "rect(116,50,27,3)", "line(117,51,141,51)"}},
        {"money shows no gauge", [] { return new CYMoneyItemObject(); }, 20, 1, 0, {}},
        {"storage interface furniture draws nothing",
         [] {
             auto* f = new CYInterfaceFurnitureItemObject("box", 0, 0);
             f->SetInterfaceKind(6);
             return f;
         },
         20,
         1,
         0,
         {}},
        {"the three excluded furniture ids draw nothing", furniture, 20, 1, 786665, {}},
    };
    for (const Case& c : cases) {
        auto item = Clone(c.make(), c.life, c.left, c.id);
        FlatView view;
        // Emptied after the clone is made, so the log holds only what DrawOverlay draws.
        rec::Clear();
        item->DrawOverlay(view);
        EXPECT_EQ(rec::Log(), c.drawn) << c.what;
    }
}

// Money has no gauge, so the debug lines are all that is drawn: the name at the box's corner and,
// 20 pixels lower, the flags in decimal, where 0x90 reads 144.
TEST(ItemOverlay, DebugLevelAddsNameAndFlags)
{
    rec::InstallRecordingTable();
    auto item = Clone(new CYMoneyItemObject(), 20, 1);
    item->SetDisplayName("Mina");
    item->flags = 0x90;
    GetGameContext()->debugLevel = 1;
    FlatView view;
    rec::Clear();
    item->DrawOverlay(view);
    // The debug level is shared by the whole process; left at 1, it would add these lines to later
    // overlay tests.
    GetGameContext()->debugLevel = 0;
    EXPECT_EQ(rec::Log(), (std::vector<std::string>{"fore(FFFFFFFF)", "text(100,50,Mina)", "text(100,70,144)"}));
}
