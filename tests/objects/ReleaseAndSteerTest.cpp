// Shut-down of templates and base avatars (ReleaseGraphics), and the steering of a
// character toward its ideal position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CharacterFixture.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "platform/ByteText.h"
#include "world/GraphicObject.h"

using namespace chartest;

namespace {

// Counts how often graphics were released and deleted.
struct GraphicLog {
    int released = 0;
    int deleted = 0;
};

class LoggedGraphic : public CYNode {
public:
    explicit LoggedGraphic(GraphicLog& log) : CYNode("logged"), m_log(log) {}
    ~LoggedGraphic() override { ++m_log.deleted; }
    void Release() override
    {
        ++m_log.released;
        CYNode::Release();
    }

private:
    GraphicLog& m_log;
};

// An object that counts its own deletion.
class LoggedObject : public CYObject {
public:
    LoggedObject(GraphicLog& log, int& objectsDeleted) : CYObject("o"), m_deleted(objectsDeleted)
    {
        SetGraphic(new LoggedGraphic(log));
    }
    ~LoggedObject() override { ++m_deleted; }

private:
    int& m_deleted;
};

} // namespace

TEST(ReleaseGraphics, ReleasesTheGraphicsAndDeletesChildrenAndLaterSiblings)
{
    GraphicLog log;
    int objectsDeleted = 0;
    LoggedObject root(log, objectsDeleted);
    auto* child = new LoggedObject(log, objectsDeleted);
    root.AttachChild(child);
    child->AttachChild(new LoggedObject(log, objectsDeleted)); // grandchild
    root.AttachChild(new LoggedObject(log, objectsDeleted));   // the child's sibling
    CYBaseObject::AppendSibling(&root, new LoggedObject(log, objectsDeleted));

    root.ReleaseGraphics();
    EXPECT_EQ(log.released, 5);
    EXPECT_EQ(log.deleted, 5);
    EXPECT_EQ(objectsDeleted, 4); // everything but the object itself
    EXPECT_EQ(root.graphic, nullptr);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.nextSibling, nullptr);

    root.ReleaseGraphics(); // nothing left: nothing happens
    EXPECT_EQ(log.released, 5);
}

TEST(ReleaseGraphics, TemplatesDropTheRecordsTheirClonesBorrow)
{
    ItemAttachRecord attach;
    platform::CopyText(attach.attachName, sizeof attach.attachName, "hand");
    attach.firstIds = std::vector<LONG>{7, 0};

    CYItemObject item("lamp", &attach);
    item.SetUserText("a lamp");
    std::unique_ptr<CYItemObject> clone(item.Clone());
    ASSERT_STREQ(clone->AttachInfo().attachName, "hand");
    item.ReleaseGraphics();
    EXPECT_STREQ(item.UserText(), "");
    EXPECT_STREQ(item.AttachInfo().attachName, "no attach");
    EXPECT_FALSE(item.AttachInfo().firstIds.has_value());

    CYDressItemObject dress("suit", 11, 0, 3, nullptr);
    dress.ReleaseGraphics();
    EXPECT_TRUE(dress.parts.empty());

    CYFurnitureItemObject sofa("sofa", -1, 2);
    sofa.SetElement(0, "seat", 3, 2);
    sofa.ReleaseGraphics();
    EXPECT_TRUE(sofa.elements.empty());
    EXPECT_EQ(sofa.elementCount, 0);
    EXPECT_FALSE(sofa.ApplyTextureSet(0, 1)); // no element left to change

    CYWallSetFurnitureItemObject wall("wall", -1, 1);
    wall.SetVariantCount(2);
    wall.SetVariant(0, &sofa, 5);
    wall.ReleaseGraphics();
    EXPECT_TRUE(wall.variants.empty());

    CYBodyExpressionItemObject face("smile", "Face", 2, 3, nullptr);
    face.SetTableValue(1, 2, 9);
    face.ReleaseGraphics();
    EXPECT_EQ(face.rows, 0);
    EXPECT_EQ(face.columns, 0);
    EXPECT_TRUE(face.table.empty());
    EXPECT_TRUE(face.timings.empty());
    EXPECT_TRUE(face.secondName.empty());
}

TEST(ReleaseGraphics, ABaseAvatarKeepsItsBalloonsOutOfTheChildren)
{
    RecordingScene scene;
    auto ch = MakeCharacter(0);
    auto* balloon = new CYItemObject("balloon");
    balloon->AttachTo(ItemPlacement{ch.get(), {}});
    ch->chatBalloon = balloon;
    ch->AttachChild(new CYItemObject("expression"));
    ASSERT_NE(ch->handBone, nullptr);

    ch->ReleaseGraphics();
    EXPECT_EQ(ch->chatBalloon, nullptr);
    EXPECT_EQ(ch->firstChild, nullptr);
    EXPECT_EQ(ch->graphic, nullptr);
    EXPECT_EQ(ch->handBone, nullptr);
    ASSERT_TRUE(ch->animator);
    EXPECT_EQ(ch->animator->nodeTree, nullptr);
    ch->animator->FreeAnimations(); // as the shut-down does next
    ch.reset();                     // and deleting it frees nothing twice
}

TEST(Characters, SteeringTowardTheIdealPosition)
{
    struct Case {
        LONG body;
        LONG current;
        LONG next;
        Vec3 offset;      // idealPosition - position
        Vec3 slide;       // expected slide velocity
        LONG actionAfter; // expected current action
    };
    // Body 0 walks at 135 and runs at 248; body 1 runs at 240.
    const Case cases[] = {
        // Walking actions: rescaled to 1.5 x 135 = 202.5 however near or far.
        {0, 1, 1, {100, 0, 0}, {202.5f, 0, 0}, 1},
        {0, 1, 1, {0, -3, 0}, {0, -202.5f, 0}, 1},
        {0, 12, 12, {0, 0, 4}, {0, 0, 202.5f}, 12},
        // Running: 1.2 x the running top speed.
        {0, 3, 3, {0, 10, 0}, {0, 297.6f, 0}, 3},
        {1, 3, 3, {-30, 40, 0}, {-172.8f, 230.4f, 0}, 3},
        // Other actions keep ten times the distance.
        {0, 5, 5, {2, 0, 0}, {20, 0, 0}, 5},
        // Standing: faster than half the walking top speed (67.5) starts running.
        {0, 0, 0, {10, 0, 0}, {202.5f, 0, 0}, 3},
        {0, 0, 0, {6, 0, 0}, {202.5f, 0, 0}, 0},
        // At the ideal position the slide stops.
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}, 0},
    };
    ActionTableScope table;
    table.FillAll();
    for (const Case& c : cases) {
        auto ch = MakeCharacter(c.body);
        ch->ApplyAction(c.current, true);
        ch->nextAction = c.next;
        ch->position = {1000, -2000, 5};
        ch->idealPosition = {1000 + c.offset.x, -2000 + c.offset.y, 5 + c.offset.z};
        ch->SteerTowardIdealPosition();
        const std::string at = "body " + std::to_string(c.body) + " action " + std::to_string(c.current) + " offset " +
                               std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "," +
                               std::to_string(c.offset.z);
        EXPECT_NEAR(ch->slideVelocity.x, c.slide.x, 1e-3) << at;
        EXPECT_NEAR(ch->slideVelocity.y, c.slide.y, 1e-3) << at;
        EXPECT_NEAR(ch->slideVelocity.z, c.slide.z, 1e-3) << at;
        EXPECT_EQ(ch->currentAction, c.actionAfter) << at;
    }
}
