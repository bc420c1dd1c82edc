/*
 * Answers questions about a studio model's sequences, events, controllers, blends and body parts,
 * and writes chosen settings into an entity record. Nothing is kept between calls: the model data
 * is looked up each time through DataOf, and the state lives in the CYEntityRecord that the caller
 * passes. Functions that take a record without a sequence number work on record.sequence, so that
 * has to be set first. Where a lookup fails, the callers get a plain fallback such as -1, 0 or
 * their own value back.
 */
#include "objects/ModelQueries.h"

#include <cmath>
#include <cstring>

#include "app/GameRandom.h"
#include "platform/ByteText.h"
#include "world/StudioModel.h"

namespace {

// A null model is read as a default StudioModelData, so most functions below need no null check of
// their own.
StudioModelData DataOf(const CCModel* model) { return model ? model->Data() : StudioModelData{}; }

bool CurrentSequence(const CCModel* model, const CYEntityRecord& record, StudioSequenceInfo& out)
{
    return model && DataOf(model).Sequence(record.sequence, out);
}

// Mask of the controller and blend types whose values are angles and must be wrapped before they
// are scaled.
constexpr LONG kRotationTypes = 0x38;

} // namespace

// Makes a weighted random choice in a single pass, without first adding up the weights. A null
// model gives 0, a model without a match gives -1.
int ModelPickSequenceForActivity(const CCModel* model, LONG activity)
{
    if (!model) return 0;
    const StudioModelData data = DataOf(model);
    int chosen = -1;
    // 64 bits wide, so adding many large weights does not overflow.
    std::int64_t sum = 0;
    StudioSequenceInfo s;
    for (int i = 0; i < data.SequenceCount(); ++i) {
        if (!data.Sequence(i, s) || s.activity != activity) continue;
        const LONG weight = s.activityWeight;
        sum += weight;
        // Matches of weight 0 replace one another while the sum is 0, so the last of them stays
        // until one with a positive weight turns up.
        if (sum <= 0) {
            if (chosen < 0 || sum == 0) chosen = i;
            continue;
        }
        // The first match counts while the running sum is still 0; afterwards each
        // takes its share of the total so far.
        const DWORD high = sum > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<DWORD>(sum - 1);
        // With weights 1 and 3 the first match is taken outright; at the second the sum is 4, and
        // a draw from 0 to 3 that is below 3 replaces it.
        if (chosen < 0 || static_cast<std::int64_t>(RandomInt(0, high)) < weight) chosen = i;
    }
    return chosen;
}

int ModelHeaviestSequenceForActivity(const CCModel* model, LONG activity)
{
    const StudioModelData data = DataOf(model);
    int best = -1;
    LONG bestWeight = 0;
    StudioSequenceInfo s;
    for (int i = 0; i < data.SequenceCount(); ++i) {
        if (!data.Sequence(i, s) || s.activity != activity) continue;
        // Strictly greater, starting from 0: a match of weight 0 is never returned, and among
        // equals the first stays. Weights 2, 5, 5 give the second match.
        if (s.activityWeight > bestWeight) {
            bestWeight = s.activityWeight;
            best = i;
        }
    }
    return best;
}

int ModelFindSequence(const CCModel* model, const char* name)
{
    if (!name) return -1;
    const StudioModelData data = DataOf(model);
    StudioSequenceInfo s;
    for (int i = 0; i < data.SequenceCount(); ++i)
        if (data.Sequence(i, s) && platform::EqualsNoCase(s.name, name)) return i;
    return -1;
}

// The frame rate counts in 256ths of the whole sequence. With 61 frames at 30 fps and a movement
// of 120 units, the span is 60, the frame rate 128 and the ground speed 60, so one run takes two
// seconds.
void ModelSequenceRates(const CCModel* model, const CYEntityRecord& record, float& frameRate, float& groundSpeed)
{
    StudioSequenceInfo s;
    if (!CurrentSequence(model, record, s)) {
        frameRate = 0;
        groundSpeed = 0;
        return;
    }
    if (s.frameCount > 1) {
        const float span = static_cast<float>(s.frameCount - 1);
        frameRate = s.fps * 256.0f / span;
        const float length = Vec3Length(s.movement);
        groundSpeed = length * s.fps / span;
    } else {
        // A single frame has a span of 0, so fixed values stand in for the division.
        frameRate = 256.0f;
        groundSpeed = 0;
    }
}

LONG ModelSequenceFlags(const CCModel* model, const CYEntityRecord& record)
{
    StudioSequenceInfo s;
    return CurrentSequence(model, record, s) ? s.flags : 0;
}

// Finds one event per call. The return value is the index after it, to be passed as from in the
// next call; 0 means that there are no more. Start and end use the scale of 256 to a sequence.
int ModelNextEvent(const CCModel* model, const CYEntityRecord& record, ModelEvent* out, float start, float end,
                   int from)
{
    StudioSequenceInfo s;
    if (!out || !CurrentSequence(model, record, s) || s.eventCount <= 0 || from < 0 || from > s.eventCount) return 0;
    const StudioModelData data = DataOf(model);
    const float n = static_cast<float>(s.frameCount);
    float a = 0, b = 1;
    if (s.frameCount >= 2) {
        // With 31 frames, 64 to 128 becomes frames 7.5 to 15, so events at 8 to 14 match. The end
        // is exclusive, so an event on the border of two spans fires in one of them.
        a = (n - 1) * start / 256.0f;
        b = (n - 1) * end / 256.0f;
    }
    const bool loops = (s.flags & 1) != 0;
    StudioEventInfo e;
    for (int i = from; i < s.eventCount; ++i) {
        if (!data.Event(record.sequence, i, e)) break; // the list ends where the file does
        if (e.event >= 5000) continue;
        const float f = static_cast<float>(e.frame);
        const bool inSpan = f >= a && f < b;
        // A looping sequence may run past its end. With 31 frames and an end of 264, b is 30.94,
        // so frames below 0.94 match as well and the event at frame 0 is not missed.
        const bool wrapped = loops && b >= n - 1 && f < b - n + 1;
        if (inSpan || wrapped) {
            out->event = e.event;
            std::memcpy(out->options, e.options, sizeof out->options);
            return i + 1;
        }
    }
    return 0;
}

namespace {

// The setting (0 to 255) a value takes between start and end; a zero span sets 0.
BYTE Setting(float value, float start, float end)
{
    if (end == start) return 0;
    const float v = (value - start) * 255.0f / (end - start);
    // Written as a negation so that a NaN also ends here and never reaches the integer cast.
    if (!(v > 0)) return 0;
    if (v > 255) return 255;
    return static_cast<BYTE>(static_cast<int>(v));
}

} // namespace

// Returns the value the record really holds after rounding to one of 256 steps, which can differ
// slightly from the one asked for. If the model has no such controller or the index is outside 0
// to 3, the value comes back as it was and nothing is written.
float ModelSetController(const CCModel* model, CYEntityRecord& record, int index, float value)
{
    const StudioModelData data = DataOf(model);
    StudioControllerInfo c;
    int found = -1;
    // The controller is found by its own index field, not its place in the list. Leaving the loop
    // at once keeps c filled with the match.
    for (int i = 0; i < data.ControllerCount(); ++i)
        if (data.Controller(i, c) && c.index == index) {
            found = i;
            break;
        }
    if (found < 0 || index < 0 || index > 3) return value;
    if (c.type & kRotationTypes) {
        if (c.end < c.start) value = -value;
        // A range of about a full turn wraps the value into one turn: 370 becomes 10 and -30
        // becomes 330.
        if (c.end > c.start + 359.0f) {
            if (value > 360) value -= std::floor(value / 360.0f) * 360.0f;
            if (value < 0) value += std::ceil(-value / 360.0f) * 360.0f;
        } else {
            // A narrower range takes the turn nearest its middle. For -45 to 45, 350 becomes -10,
            // the setting is 99 and the returned value about -10.06.
            const float mid = (c.start + c.end) * 0.5f;
            if (value > mid + 180) value -= 360;
            if (value < mid - 180) value += 360;
        }
    }
    const BYTE setting = Setting(value, c.start, c.end);
    record.controller[index] = setting;
    return c.start + (c.end - c.start) * setting / 255.0f;
}

// Works like ModelSetController, but the range comes from the current sequence, so the setting has
// to be made again after a change of sequence. A blend of type 0 is left untouched.
float ModelSetBlend(const CCModel* model, CYEntityRecord& record, int index, float value)
{
    StudioSequenceInfo s;
    if (!CurrentSequence(model, record, s) || index < 0 || index > 1) return value;
    const LONG type = s.blendType[index];
    if (type == 0) return value;
    const float start = s.blendStart[index], end = s.blendEnd[index];
    if (type & kRotationTypes) {
        if (end < start) value = -value;
        const float mid = (start + end) * 0.5f;
        if (value > mid + 180) value -= 360;
        if (value < mid - 180) value += 360;
    }
    const BYTE setting = Setting(value, start, end);
    record.blending[index] = setting;
    return start + (end - start) * setting / 255.0f;
}

// Gives the sequence to play next on the way from current to goal, one step through the node
// graph. The goal itself is returned when no step is needed or none is found.
int ModelFindTransition(const CCModel* model, int current, int goal, int* direction)
{
    const StudioModelData data = DataOf(model);
    StudioSequenceInfo cur, target;
    if (!data.Sequence(current, cur) || !data.Sequence(goal, target)) return goal;
    const int dir = direction ? *direction : 0;
    // A sequence played backwards ends at its entry node, so only a positive direction starts from
    // the exit node.
    const LONG from = dir > 0 ? cur.exitNode : cur.entryNode;
    const LONG to = target.entryNode;
    if (from == 0 || to == 0) return goal;
    if (from == to) {
        if (direction) *direction = 1;
        return goal;
    }
    // Nodes count from 1, with 0 for none, while the table counts from 0. The result is the next
    // node on the way, not the last.
    const int t = data.Transition(from - 1, to - 1);
    if (t == 0) return goal;
    StudioSequenceInfo s;
    for (int i = 0; i < data.SequenceCount(); ++i) {
        if (!data.Sequence(i, s)) continue;
        if (s.entryNode == from && s.exitNode == t) {
            if (direction) *direction = 1;
            return i;
        }
        // A sequence with node flags may also serve in reverse: one leading from node 2 to node 1
        // covers the step from 1 to 2 with direction -1.
        if (s.nodeFlags && s.exitNode == from && s.entryNode == t) {
            if (direction) *direction = -1;
            return i;
        }
    }
    return goal;
}

// The body number packs one choice per part, each multiplied by its base. With base 2, 3 models
// and body 5 the present choice is 2; choosing 0 gives 5 + 2 * (0 - 2) = 1, and the other parts
// keep theirs.
void ModelSetBodyPart(const CCModel* model, CYEntityRecord& record, int part, int value)
{
    const StudioModelData data = DataOf(model);
    StudioBodyPartInfo b;
    if (part < 0 || part >= data.BodyPartCount() || !data.BodyPart(part, b)) return;
    if (value < 0 || value >= b.modelCount || b.base <= 0 || b.modelCount <= 0) return;
    const std::int64_t body = record.body;
    const std::int64_t current = (body / b.base) % b.modelCount;
    const std::int64_t next = body + std::int64_t(b.base) * (value - current);
    // Computed in 64 bits, so a result that does not fit leaves the body as it was.
    if (next >= INT32_MIN && next <= INT32_MAX) record.body = static_cast<LONG>(next);
}

int ModelGetBodyPart(const CCModel* model, const CYEntityRecord& record, int part)
{
    const StudioModelData data = DataOf(model);
    StudioBodyPartInfo b;
    if (part < 0 || part >= data.BodyPartCount() || !data.BodyPart(part, b)) return 0;
    if (b.modelCount <= 1 || b.base <= 0) return 0;
    // The reverse of ModelSetBodyPart: body 5 with base 2 and 3 models gives 2.
    return static_cast<int>((record.body / b.base) % b.modelCount);
}

// On false, mins and maxs are left as the caller had them.
bool ModelSequenceBox(const CCModel* model, int sequence, Vec3& mins, Vec3& maxs)
{
    StudioSequenceInfo s;
    if (!model || !DataOf(model).Sequence(sequence, s)) return false;
    mins = s.boxMin;
    maxs = s.boxMax;
    return true;
}

void ModelEyePosition(const CCModel* model, Vec3& out) { out = DataOf(model).EyePosition(); }

int ModelPrepareSequenceSounds(const CCModel* model, const char* name)
{
    const int index = ModelFindSequence(model, name);
    const StudioModelData data = DataOf(model);
    StudioSequenceInfo s;
    // An unknown or null name arrives here as -1 and gives 0.
    if (index < 0 || !data.Sequence(index, s)) return 0;
    StudioEventInfo e;
    for (int i = 0; i < s.eventCount && data.Event(index, i, e); ++i)
        if (e.event < 5000) (void)IsSoundEventId(e.event);
    return s.eventCount;
}
