#include <gtest/gtest.h>

#include <memory>

#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "world/GraphicObject.h"

namespace {

// A stand-in for a character: kind 1, a body with a face node.
class Wearer : public KindOf<CYAnimatedBaseObject, CLASS_PLAYER> {
public:
    Wearer() : KindOf("wearer")
    {
        graphic = new CYNode("Body");
        face = new CYSMDMesh("Face");
        graphic->AddChild(new CYSMDMesh("Hair"));
        graphic->AddChild(face);
    }
    CYSMDMesh* face = nullptr;
};

// Three rows of two frames: row r shows 10r + 1, then 10r + 2.
std::unique_ptr<CYBodyExpressionItemObject> Expression(const char* node)
{
    CYBodyExpressionItemObject t("face", node, 3, 2, nullptr);
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 2; ++f) t.SetTableValue(r, f, 10 * r + f + 1);
    t.SetTiming(0, 0.5f);
    t.SetTiming(1, 0.25f);
    return std::unique_ptr<CYBodyExpressionItemObject>(static_cast<CYBodyExpressionItemObject*>(t.Clone()));
}

void Pass(CYBaseObject& o, float now)
{
    GetGameContext()->drawTime = now;
    o.Think(now);
}

} // namespace

TEST(BodyExpression, StepsRowsSwitchesAndResetsOnDetach)
{
    Wearer w;
    auto e = Expression("FACE");
    GetGameContext()->drawTime = 1.0f;
    ASSERT_TRUE(e->AttachTo({&w, {}}));
    EXPECT_FALSE(e->AttachTo({&w, {}})); // attached already

    struct Step {
        float now;
        LONG setBefore; // -1: leave the node alone
        LONG shown;
    };
    const Step steps[] = {
        {1.01f, -1, 1},  {1.2f, -1, 1}, // waits 0.5 s on frame 0
        {1.52f, -1, 2},  {1.8f, -1, 1}, // wraps after frame 1
        {2.4f, 21, 21},                 // the node set to row 2's first frame: row 2 from frame 0
        {2.95f, -1, 22},
    };
    for (const Step& s : steps) {
        if (s.setBefore >= 0) w.face->texture = s.setBefore;
        Pass(*e, s.now);
        EXPECT_EQ(w.face->texture, s.shown) << s.now;
    }
    EXPECT_EQ(e->currentRow, 2);

    ASSERT_TRUE(e->Detach());
    EXPECT_EQ(w.face->texture, 21); // the row's first frame
    w.face->texture = 5;
    Pass(*e, 100.0f);
    EXPECT_EQ(w.face->texture, 5); // no more steps
    GetGameContext()->drawTime = 0;
}

TEST(BodyExpression, MissingNodeRefusesAndMoneyClones)
{
    Wearer w;
    auto e = Expression("Tail");
    EXPECT_FALSE(e->AttachTo({&w, {}}));
    EXPECT_EQ(w.firstChild, nullptr);

    CYMoneyItemObject money;
    money.amount = 250;
    std::unique_ptr<CYItemObject> copy(money.Clone());
    ASSERT_EQ(copy->GetTypeCode(), CLASS_MONEY);
    EXPECT_EQ(static_cast<CYMoneyItemObject*>(copy.get())->amount, 250);
    EXPECT_STREQ(copy->name.c_str(), "Money");
}
