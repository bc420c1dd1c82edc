// Characters: the action mapping and switching rules, the tick, drawing with its
// offsets, shadow and label, seats and collision events.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "RecordingObjectView.h"
#include "TemplateTable.h"
#include "objects/FurnitureObject.h"

#include <algorithm>

using namespace chartest;

// MapAction is called on its own, with no action table filled, because the mapping depends only on
// the character's fields. A refused request comes back as the current action, so the refusing rows
// start from an action other than the wanted one: wanting 30 while tired in action 7 gives 7.
TEST(Characters, MapActionAppliesPostureAndEquipmentRulesInOrder)
{
    struct Case {
        const char* what;
        DWORD actionFlags;
        bool water;
        float average;
        LONG posture;
        LONG current;
        LONG wanted;
        LONG mapped;
    };
    // Rows with two conditions pin which rule has the last word. Wanting 1 gives 66 or 67 when
    // only 0x10000 or 0x80000 applies, and with both set 67 must win. Water cancels the 0x80000
    // rule but not the 0x200000 one.
    const Case cases[] = {
        {"plain walk", 0, false, 100, kPostureStanding, 0, 1, 1},
        {"swimming", 0, true, 100, kPostureStanding, 0, 3, 13},
        {"0x1 walks as 6", 0x1, false, 100, kPostureStanding, 0, 1, 6},
        {"0x1000 stands as 63", 0x1000, false, 100, kPostureStanding, 0, 0, 63},
        {"0x10000 runs as 66", 0x10000, false, 100, kPostureStanding, 0, 3, 66},
        {"0x80000 rides 67", 0x80000, false, 100, kPostureStanding, 0, 2, 67},
        {"0x80000 not in water", 0x80000, true, 100, kPostureStanding, 0, 0, 0},
        {"0x10000 then 0x80000", 0x10000 | 0x80000, false, 100, kPostureStanding, 0, 1, 67},
        {"0x100000 still", 0x100000, false, 100, kPostureStanding, 0, 1, 68},
        {"0x100000 moving", 0x100000, false, 100, kPostureStanding, 0, 3, 69},
        {"0x200000 even swimming", 0x200000, true, 100, kPostureStanding, 0, 1, 71},
        {"0x400000", 0x400000, false, 100, kPostureStanding, 0, 2, 74},
        {"0x20000", 0x20000, false, 100, kPostureStanding, 0, 0, 76},
        {"tired stands as 5", 0, false, 40, kPostureStanding, 0, 0, 5},
        {"tired refuses an emote", 0, false, 40, kPostureStanding, 7, 30, 7},
        {"lying: 19 is 21", 0, false, 100, kPostureLying, 11, 19, 21},
        {"lying: other emotes lie", 0, false, 100, kPostureLying, 11, 40, 11},
        {"sitting: emotes sit", 0, false, 100, kPostureSitting, 4, 33, 4},
        {"standing: first of a pair", 0, false, 100, kPostureStanding, 0, 26, 27},
        {"standing: second of a pair", 0, false, 100, kPostureStanding, 0, 27, 27},
        {"standing: unpaired", 0, false, 100, kPostureStanding, 0, 19, 19},
        {"exhausted: no jump", 0, false, 15, kPostureStanding, 2, 10, 2},
        {"tired but not exhausted jumps", 0, false, 40, kPostureStanding, 2, 10, 10},
    };
    for (const Case& c : cases) {
        // A fresh character for each row keeps flags and posture from leaking into the next one.
        auto ch = MakeCharacter(0);
        ch->actionFlags = c.actionFlags;
        if (c.water) ch->flags |= kCharInWater;
        ch->conditionAverage = c.average;
        ch->posture = c.posture;
        ch->currentAction = c.current;
        EXPECT_EQ(ch->MapAction(c.wanted), c.mapped) << c.what;
    }
}

// ChangeAction returns the action that is current after the call, so a result different from the
// request means the request was stored or ignored. A stored request waits in nextAction until
// Update finds the current state finished.
TEST(Characters, OneShotActionsFinishBeforeTheNextUnlessImmediate)
{
    ActionTableScope table;
    table.FillAll();
    auto ch = MakeCharacter(0);
    Frame(1.0f);
    EXPECT_EQ(ch->ChangeAction(12, false), 12); // standing (looping) may be left at once
    EXPECT_FLOAT_EQ(ch->actionStartTime, 1.0f);
    // The finished mark belongs to the state in the table cell for this body and action, not to
    // the character, which is why the test reads and sets it through g_actionTable.
    EXPECT_EQ(g_actionTable[0][12]->finished, 0);

    EXPECT_EQ(ch->ChangeAction(1, false), 12); // only stored
    EXPECT_EQ(ch->nextAction, 1);
    // Update with an unfinished state must leave both the action and the stored request alone. The
    // same call after finished is set makes the switch.
    ch->Update();
    EXPECT_EQ(ch->currentAction, 12);
    g_actionTable[0][12]->finished = 1; // the animation reached its end
    ch->Update();
    EXPECT_EQ(ch->currentAction, 1);

    ch->ChangeAction(12, false);
    // The second argument skips the wait: 3 replaces the current action without any finished mark
    // being set first.
    EXPECT_EQ(ch->ChangeAction(3, true), 3);  // immediate
    EXPECT_EQ(ch->ChangeAction(79, true), 3); // outside the table: ignored
    EXPECT_EQ(ch->ChangeAction(-1, true), 3);

    // An action without a state keeps the pose and may be left at once.
    delete g_actionTable[0][50];
    // The cell must be cleared after the delete, or ChangeAction and the scope's final
    // FreeAnimationList would meet a dangling pointer.
    g_actionTable[0][50] = nullptr;
    EXPECT_EQ(ch->ChangeAction(50, false), 50);
    EXPECT_EQ(ch->ChangeAction(0, false), 0);
}

// One character runs through all the rows, so each row also checks what the previous action left
// behind. Action 1 comes last on purpose: it keeps the lying posture and the furniture flag but
// clears the status 3 set by 8.
TEST(Characters, ActionsSetPostureAndStatus)
{
    struct Case {
        LONG action;
        LONG posture;
        bool onFurniture;
        LONG status;
    };
    const Case cases[] = {
        {0, kPostureStanding, false, 0}, {5, kPostureStanding, false, 1}, {4, kPostureSitting, true, 0},
        {9, kPostureSitting, true, 0},   {11, kPostureLying, true, 0},    {6, kPostureLying, true, 2},
        {8, kPostureLying, true, 3},     {1, kPostureLying, true, 0},
    };
    ActionTableScope table;
    table.FillAll();
    auto ch = MakeCharacter(0);
    // Applied in order: 6, 8 and 1 keep the lying posture of 11.
    for (const Case& c : cases) {
        ch->ApplyAction(c.action, true);
        EXPECT_EQ(ch->currentAction, c.action);
        EXPECT_EQ(ch->posture, c.posture) << c.action;
        EXPECT_EQ((ch->flags & kCharOnFurniture) != 0, c.onFurniture) << c.action;
        EXPECT_EQ(ch->statusCode, c.status) << c.action;
    }
    // SetActionStatus is called directly here, without changing the action. The last pair shows
    // that an action with no status of its own resets the value: 41 leaves 8, then 42 brings it
    // back to 0.
    const std::pair<LONG, LONG> statuses[] = {{15, 9}, {16, 9}, {30, 5}, {33, 6}, {34, 7}, {37, 10}, {41, 8}, {42, 0}};
    for (const auto& [action, status] : statuses) {
        ch->SetActionStatus(action);
        EXPECT_EQ(ch->statusCode, status) << action;
    }
}

TEST(Characters, ApplyActionSkipsTheMappingAndReentersAJump)
{
    ActionTableScope table;
    table.FillAll();
    auto ch = MakeCharacter(0);
    ch->conditionAverage = 10; // tired and exhausted: the mapping would refuse
    ch->ApplyAction(10, true);
    EXPECT_EQ(ch->currentAction, 10);
    // The cast holds only because FillAll creates a CYJumpActionState for action 10. With another
    // class in that cell, reading enterTime would be undefined behaviour.
    auto* jump = static_cast<CYJumpActionState*>(ch->CurrentState());
    // The clock moves to 5 so that the second entry can be told from the first. If ApplyAction
    // ignored a request for the action already current, enterTime would keep its old value.
    Frame(5.0f);
    ch->ApplyAction(10, true);
    EXPECT_FLOAT_EQ(jump->enterTime, 5.0f);
}

// The test covers three jobs of Update in turn: keeping the position inside the outdoor limits,
// moving by the elapsed game time, and turning low conditions into a status.
TEST(Characters, TickMovesClampsOutdoorsAndShowsConditions)
{
    RecordingScene scene;
    struct Case {
        LONG world;
        Vec3 start;
        Vec3 end;
    };
    // In world 0, x is held between 80 and 8100 and y between -8100 and -80. World 10001 has no
    // such limits, so a y of 9000 stays.
    const Case cases[] = {
        {0, {50, -50, 0}, {80, -80, 0}},
        {0, {9000, -9000, 0}, {8100, -8100, 0}},
        {10001, {50, 9000, 0}, {50, 9000, 0}},
    };
    for (const Case& c : cases) {
        scene.world = c.world;
        auto ch = MakeCharacter(0);
        ch->position = c.start;
        // Two ticks at the same time make the previous and current game time equal. No time has
        // passed, so only the clamping can change the position.
        Tick(1.0f);
        Tick(1.0f);
        ch->Update();
        EXPECT_FLOAT_EQ(ch->position.x, c.end.x) << c.world;
        EXPECT_FLOAT_EQ(ch->position.y, c.end.y) << c.world;
    }
    scene.world = 10001;
    auto ch = MakeCharacter(0);
    ch->azimuth = 0;
    ch->speed = 100;
    ch->turnRate = 1;
    ch->verticalSpeed = 10;
    Tick(2.0f);
    // The step is 0.5 s but is cut to 0.13 s: 100 * 0.13 = 13 in x, 10 * 0.13 = 1.3 in z and 1 *
    // 0.13 in heading. The full 13 in x also shows that the move uses the heading from before the
    // turn.
    Tick(2.5f); // a long step counts 0.13 s
    ch->Update();
    EXPECT_FLOAT_EQ(ch->position.x, 13.0f);
    EXPECT_FLOAT_EQ(ch->position.z, 1.3f);
    EXPECT_FLOAT_EQ(ch->azimuth, 0.13f);

    struct Condition {
        LONG values[3];
        LONG status;
        LONG tired;
    };
    // The first low value picks the status, so three low values still give 11. Tiredness follows
    // the average instead: 40, 100, 100 averages 80 and is not tired, while 40, 40, 40 is.
    const Condition conditions[] = {{{100, 100, 100}, 0, 0},
                                    {{40, 100, 100}, 11, 0},
                                    {{100, 40, 100}, 12, 0},
                                    {{100, 100, 40}, 13, 0},
                                    {{40, 40, 40}, 11, 1}};
    for (const Condition& c : conditions) {
        // The status has to be cleared for each row, because Update leaves a status that is
        // already set, as the check with 5 below shows.
        ch->statusCode = 0;
        std::copy(c.values, c.values + 3, ch->condition);
        ch->Update();
        EXPECT_EQ(ch->statusCode, c.status);
        EXPECT_EQ(ch->tired, c.tired);
    }
    ch->statusCode = 5; // set by the action: the conditions leave it
    ch->Update();
    EXPECT_EQ(ch->statusCode, 5);
    // This test has no ActionTableScope to reset the clock, and Tick copies the current time into
    // the previous one, so it takes two calls to bring both back to 0 for later tests.
    Tick(0);
    Tick(0);
}

namespace {

// A ride item for slot 10: its second list starts with -4.
CYDressItemObject* RideItem()
{
    ItemAttachRecord a;
    a.gender = 2;
    a.secondIds = std::vector<LONG>{-4, 0};
    auto* board = new CYDressItemObject("board", 10, 0, 1, &a);
    // The part name must match a mesh that Body() builds, so that the ride has a node to work on
    // in the test character.
    board->SetPartName(0, "m_arm");
    board->SetPartTexture(0, 0, 77);
    return board;
}

// Draws one frame and returns the height that Draw wrote into the root node. It is also what
// updates handAttachMode and the entity, so callers must check those after it.
float DrawnZ(CYCharacter& c)
{
    RecordingObjectView view;
    c.Draw(view);
    return static_cast<CYNode*>(c.graphic)->transform.position.z;
}

} // namespace

TEST(Characters, DrawHeightFollowsFloorWaterAndRides)
{
    RecordingScene scene;
    scene.ground = 95;
    struct Case {
        const char* what;
        bool water;
        DWORD actionFlags;
        LONG action;
        bool ride;
        float floor;
        float z;
        LONG handMode;
    };
    // On dry ground the body is drawn 0.5 above position.z, at 100.5, and a raised floor of 150
    // replaces that height. Skating adds 25 and flying adds 70, over water as well as on land;
    // diving lies 70 below the wading height of 10.5. The hand mode is 0 only in the rows where
    // the character is on the ride, and a jump with the board counts as carrying it.
    const Case cases[] = {
        {"dry ground", false, 0, 0, false, 0, 100.5f, 2},
        {"on a raised floor", false, 0, 0, false, 150, 150, 2},
        {"wading", true, 0, 0, false, 0, 10.5f, 2},
        {"diving (0x40000 swimming)", true, 0x40000, 13, false, 0, -59.5f, 2},
        {"skating on land", false, 0x80000, 67, true, 0, 125.5f, 0},
        {"board in hand while jumping", false, 0x80000, 10, true, 0, 100.5f, 2},
        {"flying over water", true, 0x400000, 73, true, 0, 170.5f, 0},
        {"flying on land", false, 0x400000, 73, true, 0, 170.5f, 0},
    };
    for (const Case& c : cases) {
        ActionTableScope table;
        // The character stands at x = 500, so water starting at 0 covers it and water starting at
        // 1e9 is out of reach.
        scene.waterFromX = c.water ? 0 : 1e9f;
        auto ch = MakeCharacter(0);
        ch->position = {500, -500, 100};
        ch->floorHeight = c.floor;
        ch->actionFlags = c.actionFlags;
        // Both fields are set together so that no change of action is pending while the character
        // is drawn.
        ch->currentAction = ch->nextAction = c.action;
        if (c.ride) {
            TemplateTable none({});
            ASSERT_TRUE(RideItem()->AttachTo({ch.get(), {}}));
        }
        EXPECT_FLOAT_EQ(DrawnZ(*ch), c.z) << c.what;
        EXPECT_EQ(ch->handAttachMode, c.handMode) << c.what;
        EXPECT_FLOAT_EQ(ch->entity->origin.z, c.z) << c.what;
    }
}

TEST(Characters, DrawPredictsBetweenTicksAndTurns)
{
    ActionTableScope table;
    auto ch = MakeCharacter(0);
    ch->position = {500, -500, 0};
    ch->azimuth = 0;
    ch->speed = 100;
    ch->turnRate = 2;
    GetGameContext()->gameTime = 3.0f;
    GetGameContext()->drawTime = 3.05f;
    RecordingObjectView view;
    ch->Draw(view);
    const CYNode& root = *static_cast<CYNode*>(ch->graphic);
    EXPECT_FLOAT_EQ(root.transform.position.x, 505.0f);
    EXPECT_NEAR(ch->entity->angles.y, 0.1f * 57.32484f, 1e-4);
    EXPECT_FLOAT_EQ(ch->azimuth, 0); // the tick's heading is kept
    ch->graphic->visible = 0;
    // The first draw left its calls in the view, so they are cleared before checking that a hidden
    // character adds none.
    view.calls.clear();
    ch->Draw(view);
    EXPECT_TRUE(view.calls.empty()); // hidden: nothing drawn
}

namespace {

// Keeps only the height of each ground shadow, so the list tells both how many shadows were drawn
// and where.
class ShadowView : public RecordingObjectView {
public:
    void DrawGroundShadow(const BoxBounds&, const Matrix4x4&, float z) override { shadows.push_back(z); }
    std::vector<float> shadows;
};

} // namespace

TEST(Characters, ShadowOnlyUnderStandingCharactersThatCastOne)
{
    struct Case {
        const char* what;
        BYTE casts;
        LONG action;
        std::vector<float> shadows;
    };
    const Case cases[] = {
        {"standing", 1, 0, {40.5f}},
        {"no shadow asked", 0, 0, {}},
        {"sitting", 1, 4, {}},
        {"lying", 1, 11, {}},
        {"jumping: at the take-off height", 1, 10, {7}},
    };
    for (const Case& c : cases) {
        ActionTableScope table;
        table.FillAll();
        auto ch = MakeCharacter(0);
        ch->ApplyAction(c.action, true);
        // These fields are set after ApplyAction so that nothing done on entering the action can
        // replace the values of the row.
        ch->castsShadow = c.casts;
        ch->position = {500, -500, 40};
        ch->jumpStartHeight = 7;
        ShadowView view;
        ch->Draw(view);
        EXPECT_EQ(view.shadows, c.shadows) << c.what;
    }
}

TEST(Characters, LabelColoursFollowTheFlags)
{
    struct Case {
        DWORD flags;
        bool selected;
        DWORD colour;
        DWORD outline;
        int style;
    };
    // When several colour flags are set, the order is outlined, pink, orange, blue. These labels
    // are drawn even without kCharShowLabel and use style 916 instead of 900. Being selected does
    // not change blue, but it turns a cyan label back to the plain label colour.
    const Case cases[] = {
        {kCharLabelOutlined | kCharLabelPink, false, 0xFFCCF000u, 0xFF000000u, 916},
        {kCharLabelPink | kCharLabelOrange, false, 0xFFFF50FFu, 0, 916},
        {kCharLabelOrange | kCharLabelBlue, false, 0xFFFFAA00u, 0, 916},
        {kCharLabelBlue, true, 0xFF0000FFu, 0, 916},
        {kCharShowLabel | kCharLabelCyan, true, 0xFF00FF78u, 0, 900},
        {kCharShowLabel | kCharLabelCyan, false, 0xFF00FFFFu, 0, 900},
        {kCharShowLabel, false, 0xFF00FF78u, 0, 900},
    };
    RecordingScene scene;
    for (const Case& c : cases) {
        ActionTableScope table;
        auto ch = MakeCharacter(0);
        ch->SetLabelName("Mina");
        // The flags are assigned rather than added, so kCharOverlayDrawn starts clear and the
        // check at the end proves that Draw set it.
        ch->flags = c.flags;
        // The previous row's character is already destroyed, so the selection is set again on
        // every row. The last row leaves it null for the checks that follow.
        scene.selected = c.selected ? ch.get() : nullptr;
        scene.label.clear();
        RecordingObjectView view;
        ch->Draw(view);
        EXPECT_EQ(scene.label, "Mina") << std::hex << c.flags;
        EXPECT_EQ(scene.labelColour, c.colour) << std::hex << c.flags;
        EXPECT_EQ(scene.labelOutline, c.outline) << std::hex << c.flags;
        EXPECT_EQ(scene.labelStyle, c.style) << std::hex << c.flags;
        EXPECT_TRUE(ch->flags & kCharOverlayDrawn);
    }
    // No label flag: no overlay.
    auto ch = MakeCharacter(0);
    scene.label.clear();
    RecordingObjectView view;
    ch->Draw(view);
    EXPECT_EQ(scene.label, "");
    EXPECT_FALSE(ch->flags & kCharOverlayDrawn);

    // Behind what is drawn already: marked as drawn, nothing shown.
    struct HiddenView : RecordingObjectView {
        bool IsBoxOccludedFront(const OrientedBox&) const override { return true; }
    } hidden;
    ch->flags = kCharShowLabel;
    ch->SetLabelName("Mina");
    ch->Draw(hidden);
    EXPECT_EQ(scene.label, "");
    EXPECT_TRUE(ch->flags & kCharOverlayDrawn);

    // Status icons: one per set bit, 17 pixels apart, only with the label flag.
    scene.drawn.clear();
    ch->flags = 0;
    // Bits 0, 2 and 14 are set. The x position advances for each icon shown, not for each bit,
    // giving 100, 117 and 134, and the icons sit 20 pixels above the given y.
    ch->statusIcons = 0x5 | 0x4000;
    ch->DrawStatusIcons(100, 50);
    EXPECT_TRUE(scene.drawn.empty());
    ch->flags |= kCharShowLabel;
    ch->DrawStatusIcons(100, 50);
    EXPECT_EQ(scene.drawn, (std::vector<std::string>{"icon 0 100,30", "icon 2 117,30", "icon 14 134,30"}));
}

TEST(Characters, BodySizeHandBoneAndSeats)
{
    auto ch = MakeCharacter(0);
    struct Size {
        LONG size;
        bool full;
        float side, up;
    };
    // All sizes are applied to the same character, so the expected values also show that
    // SetBodySize replaces the scale instead of multiplying it.
    for (const Size& s : {Size{3, true, 0.18f, 0.18f}, Size{5, true, 0.21f, 0.18f}, Size{1, false, 0.13f, 0.16f}}) {
        ch->SetBodySize(s.size, s.full);
        const Vec3& scale = static_cast<CYNode*>(ch->graphic)->transform.scale;
        EXPECT_NEAR(scale.x, s.side, 1e-5);
        EXPECT_NEAR(scale.y, s.side, 1e-5);
        EXPECT_NEAR(scale.z, s.up, 1e-5);
        EXPECT_EQ(ch->bodySize, s.size);
    }
    EXPECT_EQ(ch->handBone, ch->FindGraphicNode("Bip01_R_Finger0"));
    ch->SetHandBone(false);
    EXPECT_EQ(ch->handBone, ch->FindGraphicNode("Bip01_Head"));

    CYChairFurnitureItemObject chair("chair", 0, 0);
    CYFurnitureItemObject lamp("lamp", 0, 0);
    ch->castsShadow = 1;
    ch->speed = 50;
    // Sitting down stops the character and turns its shadow off. The shadow comes back when the
    // chair is left, even if that happens by moving straight on to other furniture.
    ch->OccupyFurniture(&chair);
    EXPECT_EQ(ch->seat, &chair);
    EXPECT_TRUE(chair.flags & 0x2);
    EXPECT_EQ(ch->castsShadow, 0);
    EXPECT_EQ(ch->speed, 0);
    ch->OccupyFurniture(&lamp); // leaves the chair first
    EXPECT_FALSE(chair.flags & 0x2);
    EXPECT_EQ(ch->castsShadow, 1);
    EXPECT_TRUE(lamp.flags & 0x2);
    // Cleared by hand so that a wrong restore would show: leaving the lamp must not switch the
    // shadow on.
    ch->castsShadow = 0;
    ch->LeaveFurniture();
    EXPECT_EQ(ch->castsShadow, 0); // not a chair or bed
    EXPECT_EQ(ch->seat, nullptr);
}

namespace {

// Counts the calls instead of acting on them. It needs a node of its own because the test places
// the target through that node's transform.
class Target : public CYItemObject {
public:
    Target() : CYItemObject("target") { graphic = new CYNode("t"); }
    LONG Interact(LONG, LONG, LONG, LONG) override
    {
        ++used;
        return 0;
    }
    void Notify(LONG) override { ++notified; }
    int used = 0, notified = 0;
};

} // namespace

TEST(Characters, CollisionEventsUseTheTargetOnArrival)
{
    struct Case {
        const char* what;
        DWORD flags;
        bool bumpTarget;
        Vec3 targetAt;
        int used;
        int notified;
    };
    // The character stays where it was created, so only the target's distance varies: 30 is close
    // enough to use it, 900 is not. Bumping into the target counts as arriving even at 900, and
    // only a bump notifies it.
    const Case cases[] = {
        {"bumped into the target", kCharBumped | kCharWalkToUse, true, {900, 0, 0}, 1, 1},
        {"bumped into something else", kCharBumped | kCharWalkToUse, false, {900, 0, 0}, 0, 0},
        {"arrived near it", kCharWalkToUse, false, {30, 0, 0}, 1, 0},
        {"still on the way", kCharWalkToUse, false, {900, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        auto ch = MakeCharacter(0);
        Target target, other;
        static_cast<CYNode*>(target.graphic)->transform.position = c.targetAt;
        ch->flags = c.flags | kCharWalkToTarget;
        ch->interactTarget = &target;
        if (c.flags & kCharBumped) ch->bumpedObject = c.bumpTarget ? static_cast<CYBaseObject*>(&target) : &other;
        ch->HandleCollisionEvents();
        EXPECT_EQ(target.used, c.used) << c.what;
        EXPECT_EQ(target.notified, c.notified) << c.what;
        EXPECT_EQ(ch->bumpedObject, nullptr) << c.what;
        // A bump ends the walk even when it was against something else: the target is dropped
        // without being used. It is kept only while the character is still on its way.
        const bool arrivedOrBumped = c.used > 0 || (c.flags & kCharBumped);
        EXPECT_EQ(ch->interactTarget == nullptr, arrivedOrBumped) << c.what;
    }
}

TEST(Characters, HeldItemFollowsTheHandBone)
{
    ActionTableScope table;
    auto ch = MakeCharacter(0);
    CYNode* hand = AsNode(ch->handBone);
    ASSERT_NE(hand, nullptr);
    // The bone's matrix is filled in by hand, with the translation in the last column, so the held
    // item is expected at exactly 5, 6, 7.
    hand->worldMatrix = Matrix4x4::Identity();
    hand->worldMatrix.at(0, 3) = 5;
    hand->worldMatrix.at(1, 3) = 6;
    hand->worldMatrix.at(2, 3) = 7;
    ch->heldItem = new CYItemObject("rod");
    ch->heldItem->graphic = new CYNode("rod node");
    ch->heldItem->localBox = {{0, 0, 0}, {1, 1, 1}};
    RecordingObjectView view;
    ch->Draw(view);
    const Vec3& at = AsNode(ch->heldItem->graphic)->transform.position;
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 6);
    EXPECT_FLOAT_EQ(at.z, 7);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "render rod node"), view.calls.end());
    EXPECT_FLOAT_EQ(ch->handMatrix.at(0, 3), 0); // back to identity after the frame
    // The name "rod" is not enough to count as a fishing rod; the held object here is a plain
    // CYItemObject.
    EXPECT_FALSE(ch->IsHoldingFishRod());

    ch->SetHandBone(false); // on the head
    EXPECT_EQ(ch->handBone, ch->FindGraphicNode("Bip01_Head"));
}

TEST(Characters, DebugLinesShowMotionAndTheSelectedCharactersActions)
{
    RecordingScene scene;
    ActionTableScope table;
    auto ch = MakeCharacter(0);
    ch->position = {1, 2, 3};
    ch->slideVelocity = {3, 4, 0};
    ch->speed = 7;
    ch->azimuth = 0.5f;
    ch->flags = kCharShowLabel;
    RecordingObjectView view;
    CYGameContext* ctx = GetGameContext();
    ctx->gameTime = ctx->drawTime = 4.0f; // between ticks there is nothing to show
    ctx->debugLevel = 1;
    ch->Draw(view);
    EXPECT_TRUE(scene.debug.empty());

    // The position is set again so that the printed numbers do not depend on what the first draw
    // did.
    ch->position = {1, 2, 3};
    ctx->drawTime = 4.0f;
    ctx->gameTime = 3.99f; // drawn 0.01 s after the tick
    scene.selected = ch.get();
    ch->Draw(view);
    // ActionTableScope resets the clocks but not debugLevel. It is put back before the ASSERT,
    // which leaves the test on failure and would otherwise keep debug output on for later tests.
    ctx->debugLevel = 0;
    ASSERT_EQ(scene.debug.size(), 5u);
    // The printed position is the tick's own 1, 2, 3, without the 0.01 s of movement that Draw
    // predicts.
    EXPECT_EQ(scene.debug[0], "10,320 FFFFFFFF pos : 1.0000 2.0000 3.0000 Ideal: 0.0000 0.0000 0.0000");
    // The magnitude is the length of the slide velocity: the square root of 3 * 3 + 4 * 4 is 5.
    EXPECT_EQ(scene.debug[1], "10,340 FFFFFFFF m_Sli : 3.0000 4.0000 0.0000 Magni:5.0000  Spe: 7.0000");
    // Only the start of this line and the next is compared, which fixes their place and colour but
    // leaves the values after them open.
    EXPECT_EQ(scene.debug[2].substr(0, 16), "10,400 FF0000FF ");
    EXPECT_EQ(scene.debug[3].substr(0, 22), "10,440 FF0000FF m_Sli ");
    EXPECT_EQ(scene.debug[4], "10,460 FF0000FF Az: 0.5000 IAz: 1.5708 SAz: 0.0000 IX : 0 AX:0 ");
}
