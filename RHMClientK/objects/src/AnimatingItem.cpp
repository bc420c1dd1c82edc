// Animated model items: the studio model under the "TarvoModel" node, driven by the
// item's entity record.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "objects/ModelQueries.h"
#include "world/GraphicObject.h"
#include "world/StudioModel.h"

namespace {

// Looks at direct children only and returns the first studio model, or null when there is no
// graphic or no such child.
CCModel* ModelUnder(CYGraphicObject* graphic)
{
    for (CYGraphicObject* n = graphic != nullptr ? graphic->child : nullptr; n != nullptr; n = n->next) {
        if (n->IsKindOf(kGraphicStudioModel)) return static_cast<CCModel*>(n);
    }
    return nullptr;
}

// Degrees to radians as the creature code has always converted them.
constexpr float kRadiansPerDegree = 0.017444445f;
constexpr float kLongestStep = 0.1f;

} // namespace

// The model is loaded first because the bounds, rates and controllers below are worked out from
// it. The sequence number is set before RestartSequence, which looks up the rates of the record's
// current sequence.
CYAnimatingItemObject::CYAnimatingItemObject(const char* objectName, const char* model,
                                             const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord), modelName(model ? model : "")
{
    LoadModel(modelName.c_str());
    UpdateBounds(nullptr);
    const Matrix4x4 identity = Matrix4x4::Identity();
    UpdateBounds(&identity);
    entity->sequence = 0;
    RestartSequence();
    ResetControllers();
    SelectModelSequence(0);
    drawScale = 1.0f;
}

// A copy keeps the model name and scale of its source but starts again at sequence 0 with its
// controllers at zero.
CYAnimatingItemObject::CYAnimatingItemObject(const CYAnimatingItemObject& source)
    : KindOf(source), modelName(source.modelName)
{
    // The model must read this object's own record; otherwise the copy would be animated by
    // another record.
    if (CCModel* model = GetModel()) model->state = entity;
    UpdateBounds(nullptr);
    const Matrix4x4 identity = Matrix4x4::Identity();
    UpdateBounds(&identity);
    entity->sequence = 0;
    RestartSequence();
    ResetControllers();
    SelectModelSequence(0);
    drawScale = source.drawScale;
}

// Builds a node with the studio model as its child, makes it the object's graphic and ties the
// model to the entity record. That link lets changes to the record, such as a new sequence, reach
// the drawn model. A null name is taken as an empty one.
void CYAnimatingItemObject::LoadModel(const char* model)
{
    const char* text = model != nullptr ? model : "";
    auto* node = new CYNode("TarvoModel");
    auto* studio = new CCModel(text);
    char path[CCModel::kPathBytes];
    std::snprintf(path, sizeof path, "CModels\\%s", text);
    studio->Load(path);
    node->AddChild(studio);
    SetGraphic(node);
    studio->state = entity;
}

CCModel* CYAnimatingItemObject::GetModel() const { return ModelUnder(graphic); }

// Moves the record by its velocities, copies the result to the node and then draws. The movement
// happens only while the box is visible; out of view this method leaves origin and angles as they
// are.
bool CYAnimatingItemObject::DrawSelf(IObjectView& view)
{
    OrientedBox box;
    GetWorldBoundingBox(view, box);
    if (!view.IsBoxVisible(box)) {
        // Out of view the model is not drawn (it would all be clipped away), but its
        // frame moves on as drawing would move it, so the wings beat on unseen and are
        // in the same phase when the camera comes back. False, as the object's own
        // drawing answers.
        DrawSelectionBlink(view);
        if (graphic) view.AdvanceGraphic(*graphic);
        return false;
    }
    const CYGameContext* c = GetGameContext();
    // A long frame must not throw a moving model far.
    const float dt = std::min(c->drawTime - c->prevDrawTime, kLongestStep);
    CYEntityRecord& r = *entity;
    // With the step capped at 0.1 seconds, a velocity of 50 moves the model at most 5 units in one
    // frame.
    r.origin = {r.origin.x + r.velocity.x * dt, r.origin.y + r.velocity.y * dt, r.origin.z + r.velocity.z * dt};
    r.angles = {r.angles.x + r.avelocity.x * dt, r.angles.y + r.avelocity.y * dt, r.angles.z + r.avelocity.z * dt};
    if (graphic && graphic->IsKindOf(kGraphicNode)) {
        auto* node = static_cast<CYNode*>(graphic);
        node->SetPosition(r.origin.x, r.origin.y, r.origin.z);
        float qx = 0, qy = 0, qz = 0, qw = 1;
        // The quaternion comes back as x, y, z, w, while SetRotation below takes w first.
        EulerToQuaternion(qx, qy, qz, qw, r.angles.z * kRadiansPerDegree, r.angles.y * kRadiansPerDegree,
                          r.angles.x * kRadiansPerDegree);
        node->SetRotation(qw, qx, qy, qz);
        node->SetScale(drawScale, drawScale, drawScale);
    }
    // The record's angles are in degrees and azimuth is in radians; it is refreshed here so that
    // it agrees with the node's rotation.
    azimuth = r.angles.z * kRadiansPerDegree;
    return CYItemObject::DrawSelf(view);
}

void CYAnimatingItemObject::SelectModelSequence(int index)
{
    if (CCModel* model = GetModel()) model->SetSequence(index);
}

// Reads the rates and flags of the sequence in the record, so entity->sequence must be set before
// the call. Setting animTime and lastEventTime to the same moment makes the next event search
// begin at the current frame.
void CYAnimatingItemObject::RestartSequence()
{
    const float now = GetGameContext()->drawTime;
    ModelSequenceRates(GetModel(), *entity, sequenceFrameRate, groundSpeed);
    // Bit 0 of the sequence flags marks a looping sequence.
    sequenceLoops = ModelSequenceFlags(GetModel(), *entity) & 1;
    entity->animTime = now;
    entity->frameRate = 1.0f;
    sequenceFinished = 0;
    lastEventTime = now;
}

// Hands the record's end mark on once: the first call after an end sets sequenceFinished and
// clears the mark, and the next call resets it to 0 unless another end has come. The argument is
// returned unchanged.
float CYAnimatingItemObject::ReadSequenceEnded(float x)
{
    if (entity->sequenceEnded) {
        sequenceFinished = 1;
        entity->sequenceEnded = 0;
    } else {
        sequenceFinished = 0;
    }
    return x;
}

int CYAnimatingItemObject::PickSequenceForActivity(LONG activity) const
{
    return ModelPickSequenceForActivity(GetModel(), activity);
}
int CYAnimatingItemObject::HeaviestSequenceForActivity(LONG activity) const
{
    return ModelHeaviestSequenceForActivity(GetModel(), activity);
}
int CYAnimatingItemObject::FindSequenceByName(const char* sequenceName) const
{
    return ModelFindSequence(GetModel(), sequenceName);
}
LONG CYAnimatingItemObject::SequenceFlagBits() const { return ModelSequenceFlags(GetModel(), *entity); }
float CYAnimatingItemObject::SetControllerValue(int index, float value)
{
    return ModelSetController(GetModel(), *entity, index, value);
}
void CYAnimatingItemObject::ResetControllers()
{
    for (int i = 0; i < 4; ++i) SetControllerValue(i, 0.0f);
}
float CYAnimatingItemObject::SetBlendValue(int index, float value)
{
    return ModelSetBlend(GetModel(), *entity, index, value);
}
// The helper gets the address of the local copy of direction, so a change it makes there does not
// reach the caller.
int CYAnimatingItemObject::FindTransitionSequence(int goal, int direction)
{
    return ModelFindTransition(GetModel(), entity->sequence, goal, &direction);
}
void CYAnimatingItemObject::SetBodyPartModel(int part, int model)
{
    ModelSetBodyPart(GetModel(), *entity, part, model);
}
int CYAnimatingItemObject::GetBodyPartModel(int part) const { return ModelGetBodyPart(GetModel(), *entity, part); }
bool CYAnimatingItemObject::GetSequenceBox(int sequence, Vec3& mins, Vec3& maxs) const
{
    return ModelSequenceBox(GetModel(), sequence, mins, maxs);
}

// Turns the sequence's box by the yaw and stores the upright box around it. A box from -10 to 10
// in x and -20 to 20 in y, turned by 90 degrees, becomes -20 to 20 and -10 to 10, with the size 40
// x 20 x 1.
void CYAnimatingItemObject::FitBoundsToSequence()
{
    Vec3 lo, hi;
    // Without a box for the sequence the old bounds stay in place.
    if (!GetSequenceBox(entity->sequence, lo, hi)) return;
    const float yaw = entity->angles.z * 3.14159265f / 180.0f;
    const float cs = std::cos(yaw), sn = std::sin(yaw);
    // The x and y seeds are far outside so that the corners replace them; the height is fixed at 0
    // to 1 and not taken from the model.
    Vec3 mins{9999, 9999, 0}, maxs{-9999, -9999, 1};
    const float xs[2] = {lo.x, hi.x}, ys[2] = {lo.y, hi.y};
    for (float x : xs)
        for (float y : ys) {
            // All four corners are needed, because after a turn any of them can be the outermost.
            const float tx = x * cs - y * sn, ty = x * sn + y * cs;
            mins.x = std::min(mins.x, tx);
            mins.y = std::min(mins.y, ty);
            maxs.x = std::max(maxs.x, tx);
            maxs.y = std::max(maxs.y, ty);
        }
    entity->mins = mins;
    entity->maxs = maxs;
    entity->size = {maxs.x - mins.x, maxs.y - mins.y, maxs.z - mins.z};
}

// Reports the events that fall between the last check and 0.1 seconds past the record's time. The
// window is fixed, so the argument is not used.
void CYAnimatingItemObject::RunAnimationEvents(float)
{
    CYEntityRecord& r = *entity;
    // The model advances the record's frame in frames of the sequence; events are
    // placed on the 256-step cycle, so the frame is read on that scale here.
    float cycleFrame = r.frame;
    StudioSequenceInfo s;
    // Frame 10 of a 21-frame sequence becomes 10 x 256 / 20 = 128. With no model, no such sequence
    // or a single frame, the raw frame is used, which also avoids dividing by zero.
    if (CCModel* model = GetModel(); model && model->Data().Sequence(r.sequence, s) && s.frameCount > 1)
        cycleFrame = r.frame * 256.0f / static_cast<float>(s.frameCount - 1);
    const float start = (lastEventTime - r.animTime) * r.frameRate * sequenceFrameRate + cycleFrame;
    const float end = r.frameRate * sequenceFrameRate * 0.1f + cycleFrame;
    // Remembers where this window ends, so that a call with animTime 0.1 seconds later starts
    // there and neither repeats nor misses events.
    lastEventTime = r.animTime + 0.1f;
    sequenceFinished = 0;
    // The sequence ends past 256 when played forwards and at 0 or below when played backwards: at
    // frame 240 and 256 steps a second the window reaches 265.6.
    if (end >= 256.0f || end <= 0.0f) sequenceFinished = 1;
    ModelEvent event;
    // The returned index is where the search resumes, and 0 means no further event.
    for (int index = 0; (index = ModelNextEvent(GetModel(), r, &event, start, end, index)) != 0;)
        OnAnimationEvent(event);
}
