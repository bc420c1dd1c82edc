// Studio models: loading, clones and release, the animation controls over the owner's
// state, bounds, picking, tree searches, the model-data view and the texture sink.
#include "world/StudioModel.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "StudioRead.h"
#include "platform/AppFolders.h"
#include "platform/PathResolver.h"
#include "world/RenderView.h"
#include "world/StudioModelLayout.h"

using namespace studio;
using namespace studio_read;

// ---- texture sink and file reading ----

int RenderViewStudioTextures::ImageTexture(const char* name)
{
    // Without a render view no image is made; the -1 is a negative id, and drawing treats a
    // negative id as "no texture".
    if (m_rv == nullptr) return -1;
    const int found = m_rv->FindTexture(name);
    if (found >= 0) return found;
    // An image already known by this name is reused above, before the folder prefix applies. The
    // scope object lasts until the return, so the prefix covers just the AddTextureAuto call.
    TexturePrefixScope scope("CModels\\Textures\\");
    return m_rv->AddTextureAuto(name, name, 0, 0);
}

void RenderViewStudioTextures::Upload(int id, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    // GL reads width x height x 3 bytes from the pointer with no length of its own, so a shorter
    // buffer is dropped: 64 x 64 needs 12288 bytes.
    if (rgb.size() < std::size_t(width) * std::size_t(height) * 3) return;
    flTexImage2D(GL_TEXTURE_2D, id, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// Default opener for the one-argument Load. It fails both when the path does not resolve and when
// the resolved file cannot be read, and the caller cannot tell which.
bool ReadStudioInstallFile(const std::string& path, std::string& bytes)
{
    const auto resolved = platform::ResolveInstallFile(path);
    return resolved && platform::ReadWholeFile(*resolved, bytes);
}

// ---- model data ----

namespace {

// Turns a list index into a byte position, or -1 when the index is outside the count or the record
// does not fit in the file. The sum is made in 64 bits so a large offset cannot wrap. With a list
// at 1000, records of 100 bytes and index 3, the result is 1300.
std::int64_t RecordAt(const std::string& f, int countOffset, int listOffset, int size, int index)
{
    const std::int32_t count = I32(f, countOffset);
    const std::int32_t offset = I32(f, listOffset);
    if (index < 0 || index >= count) return -1;
    const std::int64_t at = std::int64_t(offset) + std::int64_t(index) * size;
    return Has(f, at, size) ? at : -1;
}

Vec3 ReadVec(const std::string& f, std::int64_t at) { return {F32(f, at), F32(f, at + 4), F32(f, at + 8)}; }

} // namespace

// A negative count in the file reads as 0, so callers can loop on the result directly.
int StudioModelData::SequenceCount() const { return Valid() ? std::max(0, I32(*m_model, kHeaderSequenceCount)) : 0; }

// On failure out keeps its old contents. On success it is reset first, so no field survives from
// an earlier sequence.
bool StudioModelData::Sequence(int index, StudioSequenceInfo& out) const
{
    if (!Valid()) return false;
    const std::string& f = *m_model;
    const std::int64_t s = RecordAt(f, kHeaderSequenceCount, kHeaderSequenceOffset, kSequenceSize, index);
    if (s < 0) return false;
    out = StudioSequenceInfo{};
    Text(f, s + kSequenceName, 32, out.name);
    out.fps = F32(f, s + kSequenceFps);
    out.flags = I32(f, s + kSequenceFlags);
    out.activity = I32(f, s + kSequenceActivity);
    out.activityWeight = I32(f, s + kSequenceActivityWeight);
    out.eventCount = I32(f, s + kSequenceEventCount);
    out.frameCount = I32(f, s + kSequenceFrameCount);
    out.motionType = I32(f, s + kSequenceMotionType);
    out.motionBone = I32(f, s + kSequenceMotionBone);
    out.movement = ReadVec(f, s + kSequenceMovement);
    out.boxMin = ReadVec(f, s + kSequenceBoxMin);
    out.boxMax = ReadVec(f, s + kSequenceBoxMax);
    out.blendCount = I32(f, s + kSequenceBlendCount);
    // Each blend property is a pair of consecutive 4-byte values, one per blend axis; SetBlending
    // and the pose use the same two indices.
    for (int i = 0; i < 2; ++i) {
        out.blendType[i] = I32(f, s + kSequenceBlendType + 4 * i);
        out.blendStart[i] = F32(f, s + kSequenceBlendStart + 4 * i);
        out.blendEnd[i] = F32(f, s + kSequenceBlendEnd + 4 * i);
    }
    out.group = I32(f, s + kSequenceGroup);
    out.entryNode = I32(f, s + kSequenceEntryNode);
    out.exitNode = I32(f, s + kSequenceExitNode);
    out.nodeFlags = I32(f, s + kSequenceNodeFlags);
    return true;
}

// Events hang off their sequence: both the count and the list offset come from the sequence
// record, not from the header, so the sequence must be located first.
bool StudioModelData::Event(int sequence, int index, StudioEventInfo& out) const
{
    if (!Valid()) return false;
    const std::string& f = *m_model;
    const std::int64_t s = RecordAt(f, kHeaderSequenceCount, kHeaderSequenceOffset, kSequenceSize, sequence);
    if (s < 0) return false;
    if (index < 0 || index >= I32(f, s + kSequenceEventCount)) return false;
    const std::int64_t e = std::int64_t(I32(f, s + kSequenceEventOffset)) + std::int64_t(index) * kEventSize;
    // RecordAt covers header lists only, so the event record needs its own size check.
    if (!Has(f, e, kEventSize)) return false;
    out.frame = I32(f, e + kEventFrame);
    out.event = I32(f, e + kEventEvent);
    out.type = I32(f, e + kEventType);
    Text(f, e + kEventOptions, 64, out.options);
    return true;
}

int StudioModelData::ControllerCount() const
{
    return Valid() ? std::max(0, I32(*m_model, kHeaderControllerCount)) : 0;
}

// The argument is the position in the list, while out.index is the number stored in the record.
// The two may differ, which is why FindController searches by the latter.
bool StudioModelData::Controller(int index, StudioControllerInfo& out) const
{
    if (!Valid()) return false;
    const std::string& f = *m_model;
    const std::int64_t c = RecordAt(f, kHeaderControllerCount, kHeaderControllerOffset, kControllerSize, index);
    if (c < 0) return false;
    out.bone = I32(f, c + kControllerBone);
    out.type = I32(f, c + kControllerType);
    out.start = F32(f, c + kControllerStart);
    out.end = F32(f, c + kControllerEnd);
    out.index = I32(f, c + kControllerIndex);
    return true;
}

int StudioModelData::BodyPartCount() const { return Valid() ? std::max(0, I32(*m_model, kHeaderBodyPartCount)) : 0; }

bool StudioModelData::BodyPart(int index, StudioBodyPartInfo& out) const
{
    if (!Valid()) return false;
    const std::string& f = *m_model;
    const std::int64_t b = RecordAt(f, kHeaderBodyPartCount, kHeaderBodyPartOffset, kBodyPartSize, index);
    if (b < 0) return false;
    out.modelCount = I32(f, b + kBodyPartModelCount);
    out.base = I32(f, b + kBodyPartBase);
    // Both fields are used as divisors when a body value is split, so a part with a zero or
    // negative one is refused, although out has already been filled.
    return out.modelCount > 0 && out.base > 0;
}

int StudioModelData::BoneCount() const { return Valid() ? std::max(0, I32(*m_model, kHeaderBoneCount)) : 0; }

// The skin table is read from the file passed in, because the textures may be in another file than
// the model.
int StudioModelData::SkinFamilyCount(const std::string& textureFile) const
{
    return std::max(0, I32(textureFile, kHeaderSkinFamilyCount));
}

int StudioModelData::TransitionNodeCount() const
{
    if (!Valid()) return 0;
    const std::int32_t n = I32(*m_model, kHeaderTransitionCount);
    // The table is n x n single bytes. A count outside 1..255, or a table that does not fit in the
    // file, is reported as no nodes, which makes Transition answer 0 for every pair.
    if (n <= 0 || n > 255) return 0;
    return Has(*m_model, I32(*m_model, kHeaderTransitionOffset), std::int64_t(n) * n) ? n : 0;
}

int StudioModelData::Transition(int from, int to) const
{
    const int n = TransitionNodeCount();
    if (from < 0 || to < 0 || from >= n || to >= n) return 0;
    // Rows are the starting node and columns the target: with 3 nodes, from 1 to 2 is byte 1 * 3 +
    // 2 = 5 of the table.
    return U8(*m_model, std::int64_t(I32(*m_model, kHeaderTransitionOffset)) + std::int64_t(from) * n + to);
}

Vec3 StudioModelData::EyePosition() const { return Valid() ? ReadVec(*m_model, kHeaderEyePosition) : Vec3{}; }

// ---- loading, clones, release ----

bool CCModel::Load(const char* text)
{
    RenderViewStudioTextures sink(g_renderView);
    return Load(text, ReadStudioInstallFile, sink);
}

bool CCModel::Load(const char* text, const StudioFileOpener& open, IStudioTextureSink& sink)
{
    // The name is cut to the size of path, and a null name becomes an empty one. The cut copy is
    // what gets loaded.
    std::snprintf(path, sizeof path, "%s", text != nullptr ? text : "");
    // Loading fills a fresh object instead of the current one, so clones that share the old files
    // keep them unchanged.
    auto loaded = std::make_shared<StudioModelFiles>();
    const bool ok = LoadStudioModelFiles(path, open, sink, *loaded);
    // The files become const once published. A failed load also drops whatever this model held
    // before.
    files = ok ? std::shared_ptr<const StudioModelFiles>(std::move(loaded)) : nullptr;
    mouth = 0;
    return ok;
}

// The clone shares the file data and points at the same owner state, so advancing either copy
// moves the same frame. The mouth is per model and starts closed at 0, as after a load. The caller
// receives a newly allocated object.
CYGraphicObject* CCModel::Clone() const
{
    auto* copy = new CCModel();
    CopyBaseInto(*copy);
    copy->files = files;
    std::memcpy(copy->path, path, sizeof path);
    copy->state = state;
    copy->mouth = 0;
    copy->bodyModel = bodyModel;
    std::copy(std::begin(adjust), std::end(adjust), copy->adjust);
    CloneLinksInto(*copy);
    return copy;
}

void CCModel::Release()
{
    // Only this model's share is dropped, and before the base release, after which no member is
    // touched.
    files.reset(); // the images go with their last user
    CYGraphicObject::Release();
}

// ---- animation controls ----

int CCModel::CurrentSequence() const
{
    if (state == nullptr) return 0;
    const int n = Data().SequenceCount();
    // An owner's sequence number out of range is read as 0 but not corrected in the state. With no
    // sequences the result is still 0, and Data().Sequence then refuses it.
    return state->sequence >= 0 && state->sequence < n ? state->sequence : 0;
}

void CCModel::Advance(float dt)
{
    if (state == nullptr || Empty()) return;
    StudioSequenceInfo s;
    if (!Data().Sequence(CurrentSequence(), s)) return;
    // A long stall moves the animation by a tenth of a second at most: at 30 fps and rate 1, a gap
    // of 0.5 s advances 3 frames, not 15.
    dt = std::clamp(dt, 0.0f, 0.1f);
    // The owner's frame rate scales the sequence's own: the creatures slow or speed
    // their wings with it, and a corpse at rate 0 lies still.
    const float rate = std::isfinite(state->frameRate) ? std::max(state->frameRate, 0.0f) : 0.0f;
    float frame = state->frame + s.fps * rate * dt;
    if (s.frameCount > 1) {
        // Playback wraps over frameCount - 1 intervals. With 11 frames, last is 10; a frame of
        // 12.5 sets sequenceEnded and becomes 2.5. The flag is raised here but not cleared.
        const float last = static_cast<float>(s.frameCount - 1);
        if (frame > last) state->sequenceEnded = 1;
        frame -= last * std::trunc(frame / last);
    } else {
        // A sequence of one frame has no interval to wrap over; the division above would be by
        // zero.
        frame = 0;
    }
    // A NaN or infinity is replaced by 0, since otherwise it would carry into every later step.
    state->frame = std::isfinite(frame) ? frame : 0.0f;
}

int CCModel::SetSequence(int n)
{
    const int count = Data().SequenceCount();
    if (n > count) n = 0;
    else if (n < 0) n = count - 1;
    if (state != nullptr) {
        state->sequence = n;
        // The old frame may lie beyond the end of the new sequence, so playback restarts.
        state->frame = 0;
    }
    return n;
}

namespace {

// The controller rule shared by the bone controllers and the blends: rotations are
// brought into the controller's range, then the setting is the share of the range in
// steps (255 for a controller, 64 for the mouth).
int ControlSetting(LONG type, float start, float end, float value, int steps)
{
    // The bits 0x38 mark rotations; other types skip the angle folding and are scaled as they are.
    if ((type & 0x38) != 0) {
        if (end < start) value = -value;
        // A range of more than 359 degrees takes any angle, folded by whole turns: 725 becomes 5
        // and -30 becomes 330.
        if (end > start + 359.0f) {
            if (value > 360.0f) value -= std::trunc(value / 360.0f) * 360.0f;
            else if (value < 0.0f) value += (std::trunc(value / -360.0f) + 1.0f) * 360.0f;
        } else {
            // A narrower range moves the angle by one turn towards its middle: for -30..30, 350
            // becomes -10. Only one turn is applied, so angles several turns away are then cut to
            // an end of the range.
            const float mid = (start + end) / 2.0f;
            if (value > mid + 180.0f) value -= 360.0f;
            if (value < mid - 180.0f) value += 360.0f;
        }
    }
    // An empty range would divide by zero below, and a value that is not finite has no share.
    if (end == start || !std::isfinite(value)) return 0;
    const float share = (value - start) * static_cast<float>(steps) / (end - start);
    // Written as a negation so that a NaN share, for instance from a bad range in the file, also
    // gives 0.
    if (!(share > 0.0f)) return 0;
    // The upper limit is tested before the cast so a huge share never reaches the int conversion.
    // Fractions are dropped, not rounded. For -30..30 in 255 steps, -10 gives 20 * 255 / 60 = 85.
    return share >= static_cast<float>(steps) ? steps : static_cast<int>(share);
}

// The first record with the wanted number wins. When none matches, out may hold the last record
// read, so it is meaningful only on true.
bool FindController(const StudioModelData& data, int index, StudioControllerInfo& out)
{
    for (int j = 0; j < data.ControllerCount(); ++j) {
        if (data.Controller(j, out) && out.index == index) return true;
    }
    return false;
}

// A body value packs one choice per part, each scaled by the part's base. With base 2 and 3
// models, body 5 gives 5 / 2 = 2, then 2 % 3 = 2. Negative remainders are lifted into range: body
// -4 gives -2, then 1. The part must have passed BodyPart.
int BodyValueModel(LONG body, const StudioBodyPartInfo& part)
{
    int m = (body / part.base) % part.modelCount;
    return m < 0 ? m + part.modelCount : m;
}

} // namespace

// Returns the value the stored byte stands for, which can differ from the request through clamping
// and the 255 steps. An unknown controller gives the request back unchanged. The result is worked
// out even when there is no state to store it in.
float CCModel::SetController(int index, float value)
{
    StudioControllerInfo c;
    if (index < 0 || index >= 4 || !FindController(Data(), index, c)) return value;
    const int setting = ControlSetting(c.type, c.start, c.end, value, 255);
    if (state != nullptr) state->controller[index] = static_cast<BYTE>(setting);
    return c.start + (c.end - c.start) * static_cast<float>(setting) / 255.0f;
}

// The mouth lives in the model instead of the owner's state, so this works without a state. The 64
// steps match the divisor in ComputeControllerValues.
float CCModel::SetMouth(float value)
{
    StudioControllerInfo c;
    if (!FindController(Data(), kControllerMouth, c)) return value;
    const int setting = ControlSetting(c.type, c.start, c.end, value, 64);
    mouth = static_cast<BYTE>(setting);
    return c.start + (c.end - c.start) * static_cast<float>(setting) / 64.0f;
}

// The range belongs to the current sequence, so the stored byte stands for another value once the
// sequence changes. Blend type 0 means the axis is unused, and the request is returned as it came.
float CCModel::SetBlending(int index, float value)
{
    StudioSequenceInfo s;
    if (index < 0 || index >= 2 || !Data().Sequence(CurrentSequence(), s) || s.blendType[index] == 0) return value;
    const float start = s.blendStart[index], end = s.blendEnd[index];
    const int setting = ControlSetting(s.blendType[index], start, end, value, 255);
    if (state != nullptr) state->blending[index] = static_cast<BYTE>(setting);
    return start + (end - start) * static_cast<float>(setting) / 255.0f;
}

int CCModel::SetSkin(int n)
{
    if (state == nullptr || Empty()) return 0;
    // An unknown skin number is ignored, and the return value tells the caller which skin remains.
    if (n >= 0 && n < Data().SkinFamilyCount(files->TextureFile())) state->skin = n;
    return state->skin;
}

int CCModel::GetSkin() const { return state != nullptr ? state->skin : 0; }

// Returns -1 for a part that cannot be read, and the current choice when value is out of range or
// the new body would not fit.
int CCModel::SetBodyGroup(int group, int value)
{
    StudioBodyPartInfo part;
    if (group < 0 || group >= Data().BodyPartCount() || !Data().BodyPart(group, part)) return -1;
    const LONG body = state != nullptr ? state->body : 0;
    const int current = BodyValueModel(body, part);
    if (value < 0 || value >= part.modelCount) return current;
    // Moves only this part's share of the packed body: body 5, base 2, from choice 2 to 0 gives 5
    // + 2 * (0 - 2) = 1, and the remainder below the base stays 1. Done in 64 bits so the range
    // test below sees the true sum.
    const std::int64_t bodyValue = std::int64_t(body) + std::int64_t(part.base) * (value - current);
    if (bodyValue < std::numeric_limits<LONG>::min() || bodyValue > std::numeric_limits<LONG>::max()) return current;
    if (state != nullptr) state->body = static_cast<LONG>(bodyValue);
    return value;
}

// A missing part gives 0 here, where SetBodyGroup gives -1.
int CCModel::GetBodyGroup(int group) const
{
    StudioBodyPartInfo part;
    if (group < 0 || !Data().BodyPart(group, part)) return 0;
    return BodyValueModel(state != nullptr ? state->body : 0, part);
}

bool CCModel::GetSequenceBox(Vec3& minimum, Vec3& maximum) const
{
    StudioSequenceInfo s;
    if (!Data().Sequence(CurrentSequence(), s)) return false;
    minimum = s.boxMin;
    maximum = s.boxMax;
    return true;
}

// ---- bounds and picking ----

void CCModel::UpdateBounds(const Matrix4x4& m, BoxBounds& bounds)
{
    Vec3 lo, hi;
    if (GetSequenceBox(lo, hi)) {
        // The untransformed box is kept in the members because Pick tests against it, so picking
        // follows the sequence that was current at the last bounds update.
        boundsMin = lo;
        boundsMax = hi;
        OrientedBox box;
        BoxToOrientedBox(BoxBounds{lo, hi}, m, box);
        Vec3 corners[8];
        BoxCorners(box, corners);
        // After a rotation any of the eight corners can be an extreme, so all of them widen the
        // caller's bounds.
        for (const Vec3& c : corners) AddPointToBounds(c, bounds.min, bounds.max);
    }
    // Children and siblings get the same matrix: the model adds no transform of its own.
    if (child != nullptr) child->UpdateBounds(m, bounds);
    if (next != nullptr) next->UpdateBounds(m, bounds);
}

bool CCModel::Pick(NodeTrace& q)
{
    // Hiding a model hides its children from picking too, but its siblings are still tried.
    if (!visible) return next != nullptr && next->Pick(q);
    if (HasBox() && (q.queryType == NodeTrace::segment || q.queryType == NodeTrace::segmentAlt)) {
        OrientedBox box;
        BoxToOrientedBox(BoxBounds{boundsMin, boundsMax}, q.nodeMatrix, box);
        if (SegmentOrientedBoxOverlap(q.start, q.end, box)) {
            // Recorded only when nearer than what was hit before, as every other node
            // does: a farther model must not hide a nearer hit.
            const float f = SegmentBoxEntryFraction(q.start, q.end, box);
            if (f < q.nearest) {
                q.nearest = f;
                q.hitNode = this;
                Vec3 d;
                Vec3Subtract(q.end, q.start, d);
                // The entry fraction runs along the segment: 0.25 on a segment from x = 0 to x =
                // 40 puts the hit at x = 10.
                VectorScaleAdd(q.start, f, d, q.hitPoint);
            }
        }
    }
    // A hit on this model is only recorded in q and does not end the walk, so a nearer node
    // further on can still replace it.
    if (child != nullptr && child->Pick(q)) return true;
    return next != nullptr && next->Pick(q);
}

// ---- tree searches ----

namespace {

// The link (a parent's child or a sibling's next) that points at a node satisfying
// match, searched child first then next sibling.
template <class Match>
CYGraphicObject** FindLink(CYGraphicObject*& link, Match match)
{
    // Works with the address of each link, not the node, so that Unlink can rewrite the pointer
    // that leads to the match. A null link ends at once with nullptr.
    for (CYGraphicObject** at = &link; *at != nullptr; at = &(*at)->next) {
        if (match(*at)) return at;
        if (CYGraphicObject** inChild = FindLink((*at)->child, match)) return inChild;
    }
    return nullptr;
}

// Takes the node and its children out of the tree and hands them to the caller; nothing is freed
// here.
CYGraphicObject* Unlink(CYGraphicObject** link)
{
    if (link == nullptr) return nullptr;
    CYGraphicObject* node = *link;
    *link = node->next;
    // Without this the detached node would still lead to its former siblings, which remain in the
    // tree.
    node->next = nullptr;
    return node;
}

} // namespace

CYGraphicObject* CCModel::FindNodeByName(CYGraphicObject* root, const char* text)
{
    if (text == nullptr) return nullptr;
    // The walk starts at the link to root, so root itself and its siblings can match as well.
    CYGraphicObject** at = FindLink(root, [&](CYGraphicObject* n) { return platform::EqualsNoCase(n->name, text); });
    return at != nullptr ? *at : nullptr;
}

CYGraphicObject* CCModel::FindNodeByTag(CYGraphicObject* root, const char* tag)
{
    // Tags are compared with ==, not with the case-blind comparison used for names.
    CYGraphicObject** at = FindLink(root, [&](CYGraphicObject* n) { return n->tag == tag; });
    return at != nullptr ? *at : nullptr;
}

CYGraphicObject* CCModel::FindParentByName(CYGraphicObject* root, const char* text)
{
    if (text == nullptr) return nullptr;
    CYGraphicObject** at = FindLink(root, [&](CYGraphicObject* n) {
        // Only direct children are looked at, so the result is the immediate parent. A match at
        // root's own level has no parent here and is not found.
        for (CYGraphicObject* c = n->child; c != nullptr; c = c->next)
            if (platform::EqualsNoCase(c->name, text)) return true;
        return false;
    });
    return at != nullptr ? *at : nullptr;
}

CYGraphicObject* CCModel::DetachNodeByName(CYGraphicObject* root, const char* text)
{
    if (root == nullptr || text == nullptr) return nullptr;
    // Starting from root->child keeps root and its siblings out of reach, so the link being
    // rewritten is always one inside the tree, never the local copy of root.
    return Unlink(FindLink(root->child, [&](CYGraphicObject* n) { return platform::EqualsNoCase(n->name, text); }));
}

CYGraphicObject* CCModel::DetachNode(CYGraphicObject* root, CYGraphicObject* node)
{
    if (root == nullptr || node == nullptr) return nullptr;
    // Matches by identity, so a node that is not below root gives nullptr and leaves the tree as
    // it was.
    return Unlink(FindLink(root->child, [&](CYGraphicObject* n) { return n == node; }));
}
