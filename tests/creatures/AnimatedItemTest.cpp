/*
 * Checks animated items against a small studio model: loading, sequence choice, cycle rates,
 * controllers, body parts, events, drawing and bounds. The fixture puts the model files in place,
 * seeds the generator and sets the clock before a test builds its item, since the constructor
 * loads the model and stamps its times from that clock. The tests write into the item's entity
 * record, call the item or a free model query, and read the results back from the record. Sequence
 * positions appear both as frames and as steps of a 256-step cycle, so several expected numbers
 * convert between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CritterModel.h"
#include "FrameTimes.h"
#include "RecordingCreatureWorld.h"
#include "RecordingNotices.h"
#include "RecordingObjectView.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "objects/ModelQueries.h"
#include "world/GraphicObject.h"
#include "world/StudioModel.h"

namespace {

// Records the events the item hands out.
class EventLog : public CBaseMonster {
public:
    using CBaseMonster::CBaseMonster;
    // Joins number and options into one string, such as "1004:flap", so a case can compare both,
    // and their order, with a single vector comparison.
    void OnAnimationEvent(const ModelEvent& e) override { events.push_back(std::to_string(e.event) + ":" + e.options); }
    std::vector<std::string> events;
};

class AnimatedItem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before an item is constructed, because the constructor already reads
        // critter.mdl.
        install = critter::Install();
        // A fixed seed makes the weighted picks below come out the same on each run.
        SeedRandom(7);
        SetFrameTimes(0, 10);
    }
    // Runs after the test body, so items local to a test are destroyed while the game context
    // still exists.
    void TearDown() override { DeleteGameContext(); }
    std::unique_ptr<TempInstall> install;
    RecordingNotices notices;
};

} // namespace

TEST_F(AnimatedItem, ConstructionLoadsTheModelAndStartsSequenceZero)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    ASSERT_NE(item.GetModel(), nullptr);
    EXPECT_FALSE(item.GetModel()->Empty());
    // The model reads its animation state through a pointer to the owner's entity record. A clone
    // therefore needs the pointer set to its own record, which is checked further down; otherwise
    // it would animate with the original's state.
    EXPECT_EQ(item.GetModel()->state, item.entity);
    EXPECT_EQ(item.entity->sequence, 0);
    EXPECT_FLOAT_EQ(item.entity->animTime, 10);
    EXPECT_FLOAT_EQ(item.lastEventTime, 10);
    // The rate counts cycle steps a second, not frames: 11 frames have 10 gaps, so 10 frames a
    // second give 10 * 256 / 10 = 256 steps, one full cycle a second.
    EXPECT_FLOAT_EQ(item.sequenceFrameRate, 10 * 256.0f / 10); // 11 frames at 10 a second
    // The sequence's movement of 50 units is spread over the same 10 gaps: 50 * 10 / 10 = 50 units
    // a second.
    EXPECT_FLOAT_EQ(item.groundSpeed, 50 * 10 / 10.0f);
    EXPECT_EQ(item.sequenceLoops, 1);
    EXPECT_FLOAT_EQ(item.drawScale, 1.0f);
    EXPECT_LT(item.localBox.min.x, item.localBox.max.x); // measured from the model

    item.drawScale = 2.5f;
    std::unique_ptr<CYItemObject> copy(item.Clone());
    auto& clone = static_cast<CYAnimatingItemObject&>(*copy);
    EXPECT_EQ(clone.GetModel()->state, clone.entity);
    EXPECT_FLOAT_EQ(clone.drawScale, 2.5f);
}

TEST_F(AnimatedItem, SequencesByActivityAndName)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    const CCModel* model = item.GetModel();
    EXPECT_EQ(ModelHeaviestSequenceForActivity(model, 1), 1);  // perch outweighs hover
    EXPECT_EQ(ModelHeaviestSequenceForActivity(model, 7), -1); // weight 0 is never heaviest
    EXPECT_EQ(ModelHeaviestSequenceForActivity(model, 40), -1);
    EXPECT_EQ(ModelPickSequenceForActivity(model, 7), 4); // a lone weight 0 is taken
    EXPECT_EQ(ModelPickSequenceForActivity(model, 3), 2);
    EXPECT_EQ(ModelPickSequenceForActivity(model, 40), -1);
    // Without a model the pick is 0, whereas a model that lacks the activity gives -1, so callers
    // cannot treat the two failures alike.
    EXPECT_EQ(ModelPickSequenceForActivity(nullptr, 3), 0);
    // Over many picks both idle sequences turn up, the heavier one more often.
    int picks[2] = {};
    // The result indexes the two-element array directly, which works because the sequences of
    // activity 1 are 0 and 1.
    for (int i = 0; i < 4000; ++i) ++picks[ModelPickSequenceForActivity(model, 1)];
    EXPECT_GT(picks[0], 400);
    // With 4000 picks in total, this and the line above hold when sequence 0 comes up between 401
    // and 1333 times, a wide margin around an uneven split.
    EXPECT_GT(picks[1], 2 * picks[0]);
    // The name is found in capitals too, so the lookup ignores case.
    EXPECT_EQ(ModelFindSequence(model, "WALK"), 2);
    EXPECT_EQ(ModelFindSequence(model, "run"), -1);
    EXPECT_EQ(ModelFindSequence(model, nullptr), -1);
}

TEST_F(AnimatedItem, RatesFlagsAndBoxesCheckTheSequenceIndex)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    const CCModel* model = item.GetModel();
    struct Case {
        LONG sequence;
        float rate, speed;
        LONG flags;
    };
    // Sequence 2 has 4 frame gaps at 8 frames a second, so its rate is 8 * 256 / 4 = 512 steps a
    // second. Indexes 7 and -1 lie outside the model and must give zeros.
    const Case cases[] = {
        {0, 256, 50, 1}, {1, 256, 0, 0}, {2, 8 * 256 / 4.0f, 0, 1}, {7, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CYEntityRecord r;
        r.sequence = c.sequence;
        // Starting at -1 shows that the query writes zeros for a bad index and does not merely
        // leave its outputs alone.
        float rate = -1, speed = -1;
        ModelSequenceRates(model, r, rate, speed);
        EXPECT_FLOAT_EQ(rate, c.rate) << c.sequence;
        EXPECT_FLOAT_EQ(speed, c.speed) << c.sequence;
        EXPECT_EQ(ModelSequenceFlags(model, r), c.flags) << c.sequence;
    }
    Vec3 lo, hi;
    EXPECT_TRUE(ModelSequenceBox(model, 3, lo, hi));
    EXPECT_FLOAT_EQ(hi.x, 4);
    EXPECT_FALSE(ModelSequenceBox(model, 9, lo, hi));
    Vec3 eye;
    ModelEyePosition(model, eye);
    EXPECT_FLOAT_EQ(eye.z, 6);
    EXPECT_EQ(ModelPrepareSequenceSounds(model, "hover"), 4);
}

TEST_F(AnimatedItem, ControllersAndBlendsMapIntoTheirRanges)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    struct Case {
        bool blend;
        int index;
        float value, result;
        int setting;
    };
    // A setting is the value's place in its range scaled to 255 and cut to a whole number. 370
    // wraps to 10, and 10 * 255 / 360 = 7.08 is stored as 7; 5 in the range 0 to 10 gives 127.5,
    // stored as 127. For the range 30 to -30 the value 30 becomes -30, the far end, hence 255.
    const Case cases[] = {
        {false, 0, 370, 10 * 255 / 255.0f, 7},       // a full turn wraps above 360
        {false, 0, -10, 350 * 255 / 255.0f, 247},    // and below 0
        {false, 1, 5, 10 * 127 / 255.0f, 127},       // a slide
        {false, 1, 20, 10, 255},                     // clamped
        {false, 2, 30, 30 - 60 * 255 / 255.0f, 255}, // a reversed range takes the negated value
        {false, 3, 4, 4, -1},                        // no controller with that index
        {true, 0, 45, 90 * 127 / 255.0f, 127},
        {true, 1, 45, 45, -1}, // blend type 0
    };
    for (const Case& c : cases) {
        // Blends belong to a sequence, and sequence 5 is the one whose blend 0 runs from 0 to 90.
        item.entity->sequence = c.blend ? 5 : 0;
        // No case expects 99, so a matching byte must have been written by the call under test.
        item.entity->controller[0] = item.entity->controller[1] = item.entity->controller[2] = 99;
        item.entity->blending[0] = item.entity->blending[1] = 99;
        const float got = c.blend ? item.SetBlendValue(c.index, c.value) : item.SetControllerValue(c.index, c.value);
        const std::string label =
            std::to_string(c.index) + (c.blend ? " blend " : " controller ") + std::to_string(c.value);
        // With no controller or blend to set, the value comes back unchanged and there is no
        // stored byte to compare.
        if (c.setting < 0) {
            EXPECT_FLOAT_EQ(got, c.value) << label;
            continue;
        }
        const BYTE stored = c.blend ? item.entity->blending[c.index] : item.entity->controller[c.index];
        EXPECT_EQ(stored, c.setting) << label;
        const float start = c.blend ? 0.0f : (c.index == 2 ? 30.0f : 0.0f);
        const float end = c.blend ? 90.0f : (c.index == 0 ? 360.0f : c.index == 1 ? 10.0f : -30.0f);
        // The call returns what the stored byte stands for, not what was asked for: 370 degrees is
        // stored as 7 and comes back as 360 * 7 / 255 = 9.88.
        EXPECT_NEAR(got, start + (end - start) * c.setting / 255.0f, 1e-3f) << label;
    }
    // The last pass of the loop left controller 0 at 99, so the 0 below comes from the reset.
    item.ResetControllers();
    EXPECT_EQ(item.entity->controller[0], 0);
}

TEST_F(AnimatedItem, BodyPartsAndTransitions)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    item.SetBodyPartModel(1, 2);
    item.SetBodyPartModel(0, 1);
    // One number holds the choices for both parts. Part 0 has two models, so part 1 counts in
    // steps of 2: choice 2 for part 1 and choice 1 for part 0 give 2 * 2 + 1 = 5. Setting one part
    // must leave the other's share intact.
    EXPECT_EQ(item.entity->body, 2 * 2 + 1);
    EXPECT_EQ(item.GetBodyPartModel(0), 1);
    EXPECT_EQ(item.GetBodyPartModel(1), 2);
    item.SetBodyPartModel(1, 3); // beyond the part's models
    item.SetBodyPartModel(2, 0); // a part index equal to the count
    // Both calls above are out of range and must be ignored; the body stays 5.
    EXPECT_EQ(item.entity->body, 5);
    EXPECT_EQ(item.GetBodyPartModel(2), 0);

    struct Case {
        int current, goal, direction, expected, directionAfter;
    };
    // Between different nodes the answer is the linking sequence to play next, not the goal. A
    // goal that has no node or is outside the model comes back as it is, and the direction is then
    // left untouched.
    const Case cases[] = {
        {0, 3, 0, 2, 1},   // node 1 to 2 runs through "walk"
        {3, 0, 0, 6, 1},   // node 2 to 1 through "back"
        {0, 2, 0, 2, 1},   // same node: the goal itself
        {0, 1, 0, 1, 0},   // a goal without a node
        {0, 40, 0, 40, 0}, // a goal outside the model
    };
    for (const Case& c : cases) {
        // The query writes through this pointer, so each case passes a copy of its direction.
        int direction = c.direction;
        EXPECT_EQ(ModelFindTransition(item.GetModel(), c.current, c.goal, &direction), c.expected)
            << c.current << "->" << c.goal;
        EXPECT_EQ(direction, c.directionAfter) << c.current << "->" << c.goal;
    }
}

TEST_F(AnimatedItem, EventsOfTheNextTenthOfASecond)
{
    EventLog item("critter", "critter.mdl");
    // Sequence 0: 11 frames, 256 cycle steps a second; a tenth of a second spans 25.6
    // steps, 1 frame. Frames are read on the 256-step cycle.
    struct Case {
        float frame;
        std::vector<std::string> events;
        LONG finished;
    };
    // Frames convert at 25.6 steps each, so the first window runs from 38.4 to 64 steps. The last
    // starts at 250.88 and ends at 276.48, which is 20.48 steps past the cycle's end, or frame 0.8
    // after the wrap.
    const std::vector<Case> cases = {
        {1.5f, {"1004:flap"}, 0}, // frames 1.5 to 2.5
        {3.0f, {}, 0},            // 5001 is beyond the client's events
        {8.5f, {"1004:late"}, 0},
        {9.8f, {"1004:start"}, 1}, // 9.8 to 10.8 ends the cycle and wraps to frames 0 to 0.8
    };
    for (const Case& c : cases) {
        item.events.clear();
        item.entity->frame = c.frame;
        // The previous case left this time a tenth of a second ahead of animTime. Putting it back
        // makes the window start at the case's own frame.
        item.lastEventTime = item.entity->animTime;
        item.RunAnimationEvents(0);
        EXPECT_EQ(item.events, c.events) << c.frame;
        EXPECT_EQ(item.sequenceFinished, c.finished) << c.frame;
        EXPECT_FLOAT_EQ(item.lastEventTime, item.entity->animTime + 0.1f);
    }
    // The wrapped part of a looping sequence: a span past the end reaches frame 0 onwards.
    CYEntityRecord r;
    r.sequence = 0;
    ModelEvent e;
    // The last argument is the event index to begin at, and a result of 0 means that nothing was
    // found. The span ends at 332.8, which wraps to 76.8 steps, or frame 3, so "flap" is reached
    // only through the wrapped part.
    EXPECT_EQ(ModelNextEvent(item.GetModel(), r, &e, 250, 256 + 3 * 25.6f, 1), 2);
    EXPECT_STREQ(e.options, "flap");
    EXPECT_EQ(ModelNextEvent(item.GetModel(), r, nullptr, 0, 256, 0), 0);
    EXPECT_EQ(ModelNextEvent(item.GetModel(), r, &e, 0, 256, 5), 0); // beyond the event count
}

TEST_F(AnimatedItem, DrawingMovesOnlyInViewWithTheStepCapped)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    RecordingObjectView view;
    item.entity->velocity = {10, 0, -20};
    item.entity->avelocity = {0, 0, 90};
    item.drawScale = 2;

    view.visibleFromX = 1e30f; // nothing in view
    SetFrameTimes(10, 10.05f);
    item.DrawSelf(view);
    EXPECT_FLOAT_EQ(item.entity->origin.x, 0);
    // Not drawn, but the wings beat on: hover's 10 frames a second for 0.05 s.
    EXPECT_EQ(view.calls, std::vector<std::string>{"advance TarvoModel"});
    EXPECT_NEAR(item.entity->frame, 0.5f, 1e-5f);
    view.calls.clear();

    view.visibleFromX = -1e30f;
    struct Case {
        float dt, x;
    };
    // The positions add up over both draws: 10 * 0.05 = 0.5, then 10 * 0.1 = 1 more for the capped
    // step.
    const Case cases[] = {{0.05f, 0.5f}, {0.5f, 1.5f}}; // the half-second frame moves 0.1 s only
    for (const Case& c : cases) {
        SetFrameTimes(10, 10 + c.dt);
        item.DrawSelf(view);
        EXPECT_NEAR(item.entity->origin.x, c.x, 1e-4f) << c.dt;
    }
    // The turn is capped like the movement: 90 degrees a second over 0.05 + 0.1 s is 13.5.
    EXPECT_NEAR(item.entity->angles.z, 13.5f, 1e-3f);
    // The factor is slightly below pi / 180. It gives 0.23550 where pi / 180 would give 0.23562, a
    // gap far wider than the tolerance, so an exact conversion in the item would fail here.
    EXPECT_NEAR(item.azimuth, 13.5f * 0.017444445f, 1e-6f);
    auto* node = static_cast<CYNode*>(item.graphic);
    // The node must follow the entity: -20 * 0.15 s = -3.
    EXPECT_NEAR(node->transform.position.z, -3, 1e-4f);
    EXPECT_FLOAT_EQ(node->transform.scale.y, 2);
    float qx, qy, qz, qw;
    EulerToQuaternion(qx, qy, qz, qw, 13.5f * 0.017444445f, 0, 0);
    EXPECT_NEAR(node->transform.rotation.w, qw, 1e-6f);
    EXPECT_NEAR(node->transform.rotation.z, qz, 1e-6f);
}

TEST_F(AnimatedItem, SequenceBoundsTurnWithTheYaw)
{
    CYAnimatingItemObject item("critter", "critter.mdl");
    item.entity->angles.z = 90;
    item.FitBoundsToSequence();
    // A quarter turn swaps the horizontal extents: the 2 now along x comes from the box's y side,
    // and the 4 along y from its x side. The z range is not affected by yaw.
    EXPECT_NEAR(item.entity->mins.x, -2, 1e-3f);
    EXPECT_NEAR(item.entity->maxs.y, 4, 1e-3f);
    EXPECT_FLOAT_EQ(item.entity->mins.z, 0);
    EXPECT_FLOAT_EQ(item.entity->maxs.z, 1);
    item.entity->sequenceEnded = 1;
    // Reading hands the flag over: it is copied to sequenceFinished and cleared in the record, so
    // one ending is not reported twice.
    item.ReadSequenceEnded(0);
    EXPECT_EQ(item.sequenceFinished, 1);
    EXPECT_EQ(item.entity->sequenceEnded, 0);
}
