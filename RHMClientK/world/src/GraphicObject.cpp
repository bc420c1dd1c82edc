// The graphic-object tree: links, cloning, release, drawing, picking, bounds and
// searching of the node classes.
#include "world/GraphicObject.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/PathResolver.h"
#include "world/RenderView.h"

namespace {

// Scales the full texture width to a half extent, so a texture 64 wide gives a box from about
// -15.24 to 15.24 in x and y.
constexpr float kImageBoxScale = 0.2380952f;

// Grows the box just enough to hold p and never shrinks it. The first point only counts properly
// if the box starts inverted, as ClearBox leaves it.
void Widen(BoxBounds& bounds, const Vec3& p)
{
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
}

// All eight corners are taken after the transform: once m rotates the box, lo and hi alone no
// longer mark its extremes.
void WidenByBox(BoxBounds& bounds, const Vec3& lo, const Vec3& hi, const Matrix4x4& m)
{
    OrientedBox box;
    BoxToOrientedBox(BoxBounds{lo, hi}, m, box);
    Vec3 corners[8];
    BoxCorners(box, corners);
    for (const Vec3& c : corners) {
        Widen(bounds, c);
    }
}

Matrix4x4 Times(const Matrix4x4& a, const Matrix4x4& b) // a x b
{
    // MatrixMultiply4 takes the operands in reverse. Swapping them here would turn every parent x
    // local product in this file around.
    Matrix4x4 out;
    MatrixMultiply4(out, b, a);
    return out;
}

} // namespace

// ---- base ----

CYGraphicObject::CYGraphicObject(const char* text)
{
    // A null text gives an empty name, and a text longer than the field is cut but still
    // terminated.
    std::snprintf(name, sizeof name, "%s", text != nullptr ? text : "");
}

// A node owns its child and its sibling chain, so deleting one node deletes everything behind and
// below it. The recursion depth follows the child levels only.
CYGraphicObject::~CYGraphicObject()
{
    delete child;
    // A long sibling chain is deleted in a loop, not by recursion through next.
    CYGraphicObject* sibling = next;
    next = nullptr;
    while (sibling != nullptr) {
        CYGraphicObject* following = sibling->next;
        // Cut off before the delete, or the sibling's own destructor would free the rest of the
        // chain that this loop still holds.
        sibling->next = nullptr;
        delete sibling;
        sibling = following;
    }
}

// Empties the subtree and the sibling chain but leaves this node itself alive for its owner. The
// released nodes have already cleared their links, so the deletes below find nothing left to free
// twice.
void CYGraphicObject::Release()
{
    if (child != nullptr) child->Release();
    if (next != nullptr) next->Release();
    tag = nullptr;
    delete child;
    delete next;
    child = nullptr;
    next = nullptr;
}

void CYGraphicObject::Render(CRenderView&) {}

// Passes on to the siblings only; a class whose children must move overrides this, as CYNode does.
void CYGraphicObject::Animate(const Matrix4x4& parent)
{
    if (next != nullptr) next->Animate(parent);
}
bool CYGraphicObject::Pick(NodeTrace&) { return false; }
void CYGraphicObject::CountNodes(int&) {}

void CYGraphicObject::RenderPassA(const Matrix4x4& m, int a, int b)
{
    if (child != nullptr) child->RenderPassA(m, a, b);
    if (next != nullptr) next->RenderPassA(m, a, b);
}

void CYGraphicObject::RenderPassB(const Matrix4x4& m, int a, int b)
{
    if (child != nullptr) child->RenderPassB(m, a, b);
    if (next != nullptr) next->RenderPassB(m, a, b);
}

// Gathers the children and siblings into this node's own box and leaves the caller's bounds
// untouched. The box starts from its present value, so without a ClearBox before it can only grow.
void CYGraphicObject::UpdateBounds(const Matrix4x4& m, BoxBounds&)
{
    BoxBounds own{boundsMin, boundsMax};
    if (child != nullptr) child->UpdateBounds(m, own);
    if (next != nullptr) next->UpdateBounds(m, own);
    boundsMin = own.min;
    boundsMax = own.max;
}

// Depth first, children before siblings. A non-null found doubles as the stop signal, so the
// caller must pass it in as null for the search to run.
void CYGraphicObject::FindByName(const char* text, const Matrix4x4*& found)
{
    if (found == nullptr && child != nullptr) child->FindByName(text, found);
    if (found == nullptr && next != nullptr) next->FindByName(text, found);
}

void CYGraphicObject::FindByNameEx(int a, const Matrix4x4*& found, int b, int c, int d)
{
    if (found == nullptr && child != nullptr) child->FindByNameEx(a, found, b, c, d);
    if (found == nullptr && next != nullptr) next->FindByNameEx(a, found, b, c, d);
}

// The node passes into this object's ownership, along with any siblings already linked behind it.
void CYGraphicObject::AddChild(CYGraphicObject* node)
{
    if (node == nullptr) return;
    if (child == nullptr) {
        child = node;
    } else {
        child->AppendSibling(node);
    }
}

// Returns nullptr when the node becomes the direct next, and the node itself only when it went
// behind a longer chain. A null result therefore does not mean that nothing was linked.
CYGraphicObject* CYGraphicObject::AppendSibling(CYGraphicObject* node)
{
    if (node == nullptr) return nullptr;
    if (next == nullptr) {
        next = node;
        return nullptr;
    }
    CYGraphicObject* last = next;
    while (last->next != nullptr) last = last->next;
    last->next = node;
    return node;
}

// An inverted box: the first point widened in becomes both minimum and maximum. For x = 2,
// min(1e8, 2) and max(-1e8, 2) both give 2.
void CYGraphicObject::ClearBox()
{
    boundsMin = {1e8f, 1e8f, 1e8f};
    boundsMax = {-1e8f, -1e8f, -1e8f};
}

void CYGraphicObject::CopyBaseInto(CYGraphicObject& copy) const
{
    std::memcpy(copy.name, name, sizeof name);
    // The pointer is copied, not the text, because FindNodeByTag recognises a clone's nodes by the
    // same address.
    copy.tag = tag;
    copy.visible = visible;
    copy.boundsMin = boundsMin;
    copy.boundsMax = boundsMax;
}

// Clone and this method call each other, so cloning one node also copies its whole subtree and all
// siblings after it. Call it on a fresh copy, or the clones are added behind links that are
// already there.
void CYGraphicObject::CloneLinksInto(CYGraphicObject& copy) const
{
    if (child != nullptr) copy.AddChild(child->Clone());
    if (next != nullptr) copy.AppendSibling(next->Clone());
}

// ---- CYNode ----

void CYNode::SetRotationZ(float a) { transform.rotation = {std::cos(a / 2), 0, 0, std::sin(a / 2)}; }

// Takes the matrix apart into position (last column), rotation and scale. Without keepScale the
// scale found in the matrix is dropped and set to 1, replacing the scale the node had.
void CYNode::SetFromMatrix(const Matrix4x4& m, bool keepScale)
{
    transform.position = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    Matrix4x4 copy = m;
    Vec3 scale;
    MatrixToQuaternion(transform.rotation, scale, copy);
    transform.scale = keepScale ? scale : Vec3{1, 1, 1};
}

void CYNode::GetLocalMatrix(Matrix4x4& out, bool withOffsetScale) const
{
    QuaternionToMatrix4(out, transform.rotation);
    const float s[3] = {transform.scale.x, transform.scale.y, transform.scale.z};
    for (int r = 0; r < 3; ++r) {
        // Each column is multiplied by one factor, so the scale acts along the node's own axes,
        // before the rotation.
        for (int c = 0; c < 3; ++c) out.at(r, c) *= s[c];
    }
    // offsetScale stretches only the position, not the node's size: position x = 10 with
    // offsetScale x = 2 puts the node at 20.
    const Vec3 o = withOffsetScale ? offsetScale : Vec3{1, 1, 1};
    out.at(0, 3) = transform.position.x * o.x;
    out.at(1, 3) = transform.position.y * o.y;
    out.at(2, 3) = transform.position.z * o.z;
    out.at(3, 0) = out.at(3, 1) = out.at(3, 2) = 0;
    out.at(3, 3) = 1;
}

// Copies the node's values without its links. worldMatrix comes along, so the clone keeps the
// source's last placement until it is next rendered, animated or measured.
void CYNode::CopyNodeInto(CYNode& copy) const
{
    CopyBaseInto(copy);
    copy.boneIndex = boneIndex;
    copy.worldMatrix = worldMatrix;
    copy.transform = transform;
}

CYGraphicObject* CYNode::Clone() const
{
    auto* copy = new CYNode();
    CopyNodeInto(*copy);
    CloneLinksInto(*copy);
    return copy;
}

// Places the node under the renderer's current matrix, hands its matrix to the bone slot and draws
// the children. An invisible node hides its whole subtree but not its siblings.
void CYNode::Render(CRenderView& rv)
{
    if (visible) {
        const Matrix4x4 saved = rv.worldMatrix;
        Matrix4x4 local;
        GetLocalMatrix(local, true);
        worldMatrix = Times(saved, local);
        // Set before drawScale is multiplied in, so drawScale affects this node's bone matrix but
        // is not part of the matrix set for the children.
        rv.SetMatrix(0, worldMatrix);
        Matrix4x4 scale = Matrix4x4::Identity();
        scale.at(0, 0) = drawScale.x, scale.at(1, 1) = drawScale.y, scale.at(2, 2) = drawScale.z;
        worldMatrix = Times(worldMatrix, scale);
        rv.SetBoneMatrix(boneIndex, worldMatrix);
        if (child != nullptr) child->Render(rv);
        // The siblings hang on the same parent, so its matrix must be back before next is drawn.
        rv.SetMatrix(0, saved);
    }
    if (next != nullptr) next->Render(rv);
}

void CYNode::Animate(const Matrix4x4& parent)
{
    if (visible) {
        // The matrices Render computes, so that picking sees where the node would be.
        Matrix4x4 local;
        GetLocalMatrix(local, true);
        const Matrix4x4 placed = Times(parent, local);
        Matrix4x4 scale = Matrix4x4::Identity();
        scale.at(0, 0) = drawScale.x, scale.at(1, 1) = drawScale.y, scale.at(2, 2) = drawScale.z;
        worldMatrix = Times(placed, scale);
        // Children get the placement without drawScale and siblings get the untouched parent, just
        // as in Render.
        if (child != nullptr) child->Animate(placed);
    }
    if (next != nullptr) next->Animate(parent);
}

// Tests the node's box, then children and siblings. A box overlap ends the search at the first hit
// with true; segment and sweep queries go on through the tree and leave the closest hit in q. It
// relies on worldMatrix, so Render, Animate or UpdateBounds must have run since the node last
// moved.
bool CYNode::Pick(NodeTrace& q)
{
    if (!visible) {
        // A hidden node takes its children out of the search too, but its siblings are still
        // asked.
        return next != nullptr && next->Pick(q);
    }
    if (HasBox()) {
        OrientedBox box;
        BoxToOrientedBox(BoxBounds{boundsMin, boundsMax}, worldMatrix, box);
        // Stands for no hit; an entry fraction replaces it only after the overlap test has passed.
        float a = 1e38f;
        Vec3 axis;
        switch (q.queryType) {
        case NodeTrace::segment:
        case NodeTrace::segmentAlt:
            if (SegmentOrientedBoxOverlap(q.start, q.end, box)) a = SegmentBoxEntryFraction(q.start, q.end, box);
            break;
        case NodeTrace::boxOverlap:
            if (OrientedBoxOverlap(q.box, box)) {
                q.hitNode = this;
                q.nearest = 0;
                return true;
            }
            break;
        case NodeTrace::sweptBox:
            // The box at the end of the sweep must overlap first; only then is the fraction along
            // the way from startBox worked out, with the axis of contact.
            if (OrientedBoxOverlap(q.box, box)) a = BoxSweepFraction(q.startBox, q.box, box, &axis);
            break;
        default: break;
        }
        // Strictly smaller, so of two hits at the same fraction the one found first stays. With
        // nearest at 0.5, a hit at 0.3 replaces it and another at 0.5 does not.
        if (a < q.nearest) {
            q.nearest = a;
            q.hitNode = this;
            q.hitNormal = axis;
        }
    }
    q.nodeMatrix = worldMatrix;
    if (child != nullptr && child->Pick(q)) return true;
    // Nodes below have written their own matrices here, so it is set again before the siblings are
    // asked.
    q.nodeMatrix = worldMatrix;
    return next != nullptr && next->Pick(q);
}

// Counts this node, its subtree and its siblings. Meshes and images only pass the counter along
// their sibling chain and do not count themselves.
void CYNode::CountNodes(int& counter)
{
    ++counter;
    if (child != nullptr) child->CountNodes(counter);
    if (next != nullptr) next->CountNodes(counter);
}

void CYNode::RenderPassA(const Matrix4x4& m, int a, int b)
{
    Matrix4x4 local;
    GetLocalMatrix(local);
    // The local matrix with its position moved to the last row.
    std::swap(local.at(0, 3), local.at(3, 0));
    // The last row held zeros, so each swap also clears the matching entry of the last column.
    std::swap(local.at(1, 3), local.at(3, 1));
    std::swap(local.at(2, 3), local.at(3, 2));
    // The local matrix stands on the left here, the reverse of UpdateBounds, to suit the position
    // in the last row. Siblings get m unchanged.
    if (child != nullptr) child->RenderPassA(Times(local, m), a, b);
    if (next != nullptr) next->RenderPassA(m, a, b);
}

// The same walk and the same matrix layout as RenderPassA; a change to one belongs in the other.
void CYNode::RenderPassB(const Matrix4x4& m, int a, int b)
{
    Matrix4x4 local;
    GetLocalMatrix(local);
    std::swap(local.at(0, 3), local.at(3, 0));
    std::swap(local.at(1, 3), local.at(3, 1));
    std::swap(local.at(2, 3), local.at(3, 2));
    if (child != nullptr) child->RenderPassB(Times(local, m), a, b);
    if (next != nullptr) next->RenderPassB(m, a, b);
}

// Widens the caller's bounds by the boxes of the whole subtree, in the space that m leads to,
// hidden nodes included. It overwrites worldMatrix without drawScale, which Render and Animate do
// multiply in.
void CYNode::UpdateBounds(const Matrix4x4& m, BoxBounds& bounds)
{
    Matrix4x4 local;
    GetLocalMatrix(local);
    worldMatrix = Times(m, local);
    if (HasBox()) WidenByBox(bounds, boundsMin, boundsMax, worldMatrix);
    if (child != nullptr) child->UpdateBounds(worldMatrix, bounds);
    if (next != nullptr) next->UpdateBounds(m, bounds);
}

void CYNode::FindByName(const char* text, const Matrix4x4*& found)
{
    if (text != nullptr && platform::EqualsNoCase(name, text)) {
        // The result is the local matrix, not the world one, and lives in the node: the pointer
        // holds only as long as the node does, and a later match rewrites what it points to.
        GetLocalMatrix(m_foundMatrix);
        found = &m_foundMatrix;
    }
    // After a match found is set, so the base search returns without going further.
    CYGraphicObject::FindByName(text, found);
}

// ---- CYModelNode ----

CYNode* FindNodeByTag(CYGraphicObject* root, const char* tag)
{
    for (CYGraphicObject* n = root; n != nullptr; n = n->next) {
        // Addresses are compared, not text, so a null tag matches the first untagged node of these
        // kinds. The kind test is what makes the cast to CYNode valid.
        if (n->tag == tag && (n->IsKindOf(kGraphicNode) || n->IsKindOf(kGraphicModelNode))) {
            return static_cast<CYNode*>(n);
        }
        if (CYNode* inChild = FindNodeByTag(n->child, tag)) return inChild;
    }
    return nullptr;
}

CYGraphicObject* CYModelNode::Clone() const
{
    auto* copy = new CYModelNode();
    CopyNodeInto(*copy);
    CloneLinksInto(*copy);
    // The clone's bones are the nodes of its own tree that were cloned from the
    // source's bones: found by the tag every clone keeps.
    copy->boneCount = boneCount;
    // Same length as the source, so bone indexes stay the same. A bone that was null, or is not
    // found below the clone, stays null.
    copy->bones.assign(bones.size(), nullptr);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] != nullptr) {
            // A model can be its own bone. That case is handled apart because the search starts at
            // the child and would never meet the model itself.
            copy->bones[i] = bones[i] == this ? copy : FindNodeByTag(copy->child, bones[i]->tag);
        }
    }
    return copy;
}

// ---- CYSMDMesh ----

CYGraphicObject* CYSMDMesh::Clone() const
{
    auto* copy = new CYSMDMesh();
    CopyBaseInto(*copy);
    copy->texture = texture;
    // The vertices, normals and elements are held through pointers, so the clone and the source
    // draw from the same arrays.
    copy->vertices = vertices;
    copy->normals = normals;
    copy->elements = elements;
    CloneLinksInto(*copy);
    return copy;
}

void CYSMDMesh::Render(CRenderView& rv)
{
    if (visible) {
        rv.BindTexture(texture);
        // The three arrays are read without a null test: they must be set before a visible mesh is
        // rendered.
        rv.DrawSMDMesh(static_cast<int>(vertices->size()), vertices->data(), static_cast<int>(normals->size()),
                       normals->data(), static_cast<int>(elements->size()), elements->data());
    }
    if (next != nullptr) next->Render(rv);
}

// ---- CYMesh ----

CYGraphicObject* CYMesh::Clone() const
{
    auto* copy = new CYMesh();
    CopyBaseInto(*copy);
    // The arrays are shared, so SetVertex, SetFace and the rest change source and clone alike.
    copy->arrays = arrays;
    CloneLinksInto(*copy);
    return copy;
}

// Draws nothing itself and does not visit its children; it only keeps the sibling chain going, as
// Pick and CountNodes do.
void CYMesh::Render(CRenderView& rv)
{
    if (next != nullptr) next->Render(rv);
}

bool CYMesh::Pick(NodeTrace& q) { return next != nullptr && next->Pick(q); }

void CYMesh::CountNodes(int& counter)
{
    if (next != nullptr) next->CountNodes(counter);
}

void CYMesh::UpdateBounds(const Matrix4x4& m, BoxBounds& bounds)
{
    // Cleared first so the box follows the children as they are now and can shrink as well as
    // grow.
    ClearBox();
    BoxBounds own{boundsMin, boundsMax};
    if (child != nullptr) child->UpdateBounds(m, own);
    boundsMin = own.min;
    boundsMax = own.max;
    if (next != nullptr) next->UpdateBounds(m, bounds);
    if (HasBox()) {
        // The children were measured with m already applied, so the box goes into the caller's
        // bounds without another transform.
        Widen(bounds, boundsMin);
        Widen(bounds, boundsMax);
    }
}

// Throws the old vertices away and fills with zeros. The count is held to 0..32767: -5 gives none
// and 40000 gives 32767.
void CYMesh::SetVertexCount(int n) { arrays->vertices.assign(static_cast<size_t>(std::clamp(n, 0, 32767)), Vec3{}); }

void CYMesh::SetVertex(int i, const Vec3& v)
{
    if (i >= 0 && static_cast<size_t>(i) < arrays->vertices.size()) arrays->vertices[static_cast<size_t>(i)] = v;
}

// Sizes the three face arrays together, so one face index fits all of them: n = 2 gives 6 corner
// indexes, 2 materials and 6 texture indexes.
void CYMesh::SetFaceCount(int n)
{
    const size_t count = static_cast<size_t>(std::clamp(n, 0, 32767));
    arrays->faces.assign(count * 3, 0);
    arrays->faceMaterials.assign(count, 0);
    arrays->uvFaces.assign(count * 3, 0);
}

void CYMesh::SetFace(int i, int a, int b, int c, int material)
{
    if (i < 0 || static_cast<size_t>(i) >= arrays->faceMaterials.size()) return;
    // Three entries a face: face 2 fills places 6, 7 and 8.
    const size_t at = static_cast<size_t>(i) * 3;
    arrays->faces[at] = static_cast<WORD>(a);
    arrays->faces[at + 1] = static_cast<WORD>(b);
    arrays->faces[at + 2] = static_cast<WORD>(c);
    arrays->faceMaterials[static_cast<size_t>(i)] = static_cast<WORD>(material);
}

void CYMesh::SetTexVertexCount(int n) { arrays->uvs.assign(static_cast<size_t>(std::clamp(n, 0, 32767)) * 2, 0.0f); }

void CYMesh::SetTexVertex(int i, float u, float v)
{
    // The size is always even, so a passing first float means the second fits too. With 6 floats,
    // i = 2 writes places 4 and 5, and i = 3 is ignored.
    if (i < 0 || static_cast<size_t>(i) * 2 >= arrays->uvs.size()) return;
    arrays->uvs[static_cast<size_t>(i) * 2] = u;
    arrays->uvs[static_cast<size_t>(i) * 2 + 1] = v;
}

void CYMesh::SetTexFace(int i, int a, int b, int c)
{
    // uvFaces gets its size from SetFaceCount, which must run first or every call is dropped here.
    if (i < 0 || static_cast<size_t>(i) * 3 >= arrays->uvFaces.size()) return;
    const size_t at = static_cast<size_t>(i) * 3;
    arrays->uvFaces[at] = static_cast<WORD>(a);
    arrays->uvFaces[at + 1] = static_cast<WORD>(b);
    arrays->uvFaces[at + 2] = static_cast<WORD>(c);
}

// ---- CY2DImage ----

CY2DImage::CY2DImage(const char* text, LONG textureSlot) : CYGraphicObject(text), texture(textureSlot)
{
    // Read once, at construction, so the slot must already hold its texture for the box to fit it.
    texWidth = flTexWidth(textureSlot);
    texHeight = flTexHeight(textureSlot);
    const float half = static_cast<float>(texWidth) * kImageBoxScale;
    // The box stands on z = 0 and rises by half the texture height: 128 high gives a top at 64.
    boundsMin = {-half, -half, 0};
    boundsMax = {half, half, static_cast<float>(texHeight) * 0.5f};
}

CYGraphicObject* CY2DImage::Clone() const
{
    auto* copy = new CY2DImage(name, texture);
    copy->tag = tag;
    copy->visible = visible;
    copy->size = size;
    copy->angle = angle;
    copy->alphaMode = alphaMode;
    // The constructor has just worked out a box from the texture; the source's box replaces it in
    // case it was changed since.
    copy->boundsMin = boundsMin;
    copy->boundsMax = boundsMax;
    copy->viewBox = viewBox;
    copy->viewPosition = viewPosition;
    copy->inViewSpace = inViewSpace;
    CloneLinksInto(*copy);
    return copy;
}

void CY2DImage::Render(CRenderView& rv)
{
    if (visible) {
        const bool grass = texture >= kGrassTextureBase && texture <= kLoadingTextureBase;
        // Outside the grass range the size is cut to 0.6: size 10 is drawn at 10 as grass and at 6
        // otherwise.
        const float scale = grass ? static_cast<float>(size) : static_cast<float>(size) * 0.6f;
        rv.DrawSprite3D(position, scale, texture, 1, angle, alphaMode, inViewSpace != 0, &viewPosition);
    }
    if (next != nullptr) next->Render(rv);
}

// Answers segment queries only, and through q: the result is false even on a hit, so that a closer
// one can still be found. viewBox is filled by UpdateBounds, which must have run before.
bool CY2DImage::Pick(NodeTrace& q)
{
    if (q.queryType != NodeTrace::segment && q.queryType != NodeTrace::segmentAlt) return false;
    if (!SegmentOrientedBoxOverlap(q.start, q.end, viewBox)) return false;
    const float a = SegmentBoxEntryFraction(q.start, q.end, viewBox);
    if (a < q.nearest) {
        q.nearest = a;
        q.hitNode = this;
        // The normal is fixed to straight up, whichever side of the box the segment enters.
        q.hitNormal = {0, 0, 1};
    }
    return false;
}

void CY2DImage::CountNodes(int& counter)
{
    if (next != nullptr) next->CountNodes(counter);
}

void CY2DImage::UpdateBounds(const Matrix4x4& m, BoxBounds& bounds)
{
    Matrix4x4 move = Matrix4x4::Identity();
    move.at(0, 3) = position.x, move.at(1, 3) = position.y, move.at(2, 3) = position.z;
    // The box is kept as well as added to the bounds, because Pick tests against it later.
    BoxToOrientedBox(BoxBounds{boundsMin, boundsMax}, Times(m, move), viewBox);
    Vec3 corners[8];
    BoxCorners(viewBox, corners);
    for (const Vec3& c : corners) Widen(bounds, c);
    if (next != nullptr) next->UpdateBounds(m, bounds);
}

// ---- CYLines ----

CYLines::CYLines(const char* text, const Colour& c, const float* block) : CYGraphicObject(text), colour(c)
{
    if (block == nullptr) return;
    const float count = block[0];
    // Tested before the cast, since converting a float out of int's range is undefined. Zero,
    // negative, NaN and 65536 or more give no points; 2.7 gives 2.
    const int n = count > 0 && count < 65536 ? static_cast<int>(count) : 0;
    points.resize(static_cast<size_t>(n));
    // The triples follow the count: point 0 is at block[1..3] and point 1 at block[4..6], so the
    // block must hold 1 + 3 x n floats.
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = {block[1 + 3 * i], block[2 + 3 * i], block[3 + 3 * i]};
    pointCount = n;
}

void CYLines::Render(CRenderView& rv)
{
    if (visible) {
        // Points go in pairs, each a separate line; of five points the last is left out. Starting
        // at 1 also covers an empty list.
        for (size_t i = 1; i < points.size(); i += 2) {
            rv.DrawLine(points[i - 1], points[i], 0);
        }
    }
}
