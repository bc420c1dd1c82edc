// The graphic-object tree: every visible thing of a game object is a tree of nodes
// linked by first child and next sibling. Virtual operations walk the tree to clone,
// release, draw, pick, count, bound and search it.
//
// Ownership: a node owns its child and its next sibling (the destructor deletes both).
// Clones share the mesh arrays of their source (skinned meshes, plain meshes); the
// arrays are freed once, by whichever user goes last.
#pragma once

#include <tarvofl/flTypes.h>

#include <memory>
#include <vector>

#include "app/Collision.h"
#include "app/Maths.h"
#include "platform/Types.h"
#include "world/NodeTrace.h"

class CRenderView;

// Graphic kinds answered by IsKindOf (every class also answers 0).
enum GraphicKind : int {
    kGraphicAny = 0,
    kGraphicNode = 1,
    kGraphicSMDMesh = 2,
    kGraphicZMesh = 3,
    kGraphicMesh = 4,
    kGraphic2DImage = 6,
    kGraphicStudioModel = 7,
    kGraphicModelNode = 8,
};

class CYGraphicObject {
public:
    CYGraphicObject() = default;
    explicit CYGraphicObject(const char* name);
    virtual ~CYGraphicObject();
    CYGraphicObject(const CYGraphicObject&) = delete;
    CYGraphicObject& operator=(const CYGraphicObject&) = delete;

    // Deep copy of the node with its children and its following siblings; none here.
    virtual CYGraphicObject* Clone() const { return nullptr; }
    // Releases the children and the following siblings, then deletes them.
    virtual void Release();
    virtual void Render(CRenderView& rv);
    // What Render leaves behind in the graphic itself (animation frames, node world
    // matrices), with nothing drawn: an object out of view keeps the pace it would have
    // on screen. parent is the world matrix Render would start from. Kinds that only
    // draw pass it on to their following siblings.
    virtual void Animate(const Matrix4x4& parent);
    // Returns true when the query is answered and the walk stops (a box query's hit).
    virtual bool Pick(NodeTrace& query);
    virtual void CountNodes(int& counter);
    virtual void RenderPassA(const Matrix4x4& m, int a, int b);
    virtual void RenderPassB(const Matrix4x4& m, int a, int b);
    virtual void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds);
    // found receives the local matrix of the first node with that name (ignoring case).
    virtual void FindByName(const char* name, const Matrix4x4*& found);
    virtual void FindByNameEx(int a, const Matrix4x4*& found, int b, int c, int d);
    virtual bool IsKindOf(int kind) const { return kind == kGraphicAny; }

    void AddChild(CYGraphicObject* node);
    // Appends at the end of this node's sibling chain: null when node became next
    // directly, else node.
    CYGraphicObject* AppendSibling(CYGraphicObject* node);
    void SetChild(CYGraphicObject* node) { child = node; }
    void SetNext(CYGraphicObject* node) { next = node; }
    CYGraphicObject* GetChild() const { return child; }
    CYGraphicObject* GetNext() const { return next; }
    bool HasBox() const { return boundsMin.x < boundsMax.x; }
    void ClearBox();
    // Empty operations a world-file loader calls.
    void NoOp1() {}
    void NoOp2() {}

    CYGraphicObject* next = nullptr;
    CYGraphicObject* child = nullptr;
    char name[100] = {};
    const char* tag = name; // the name address of the node this one was created as
    BYTE visible = 1;
    Vec3 boundsMin{1e8f, 1e8f, 1e8f};
    Vec3 boundsMax{-1e8f, -1e8f, -1e8f};

protected:
    // Copies name, tag, visibility and box into a fresh clone.
    void CopyBaseInto(CYGraphicObject& copy) const;
    // Clones the child into copy's child and the next sibling onto copy's chain.
    void CloneLinksInto(CYGraphicObject& copy) const;
};

// The transform block the readers, the animator and the game objects share.
struct NodeTransform {
    QuatWXYZ rotation;
    Vec3 scale{1, 1, 1};
    Vec3 position;
};
static_assert(sizeof(NodeTransform) == 40);

class CYNode : public CYGraphicObject {
public:
    CYNode() = default;
    explicit CYNode(const char* nodeName) : CYGraphicObject(nodeName) {}

    CYGraphicObject* Clone() const override;
    void Render(CRenderView& rv) override;
    void Animate(const Matrix4x4& parent) override;
    bool Pick(NodeTrace& query) override;
    void CountNodes(int& counter) override;
    void RenderPassA(const Matrix4x4& m, int a, int b) override;
    void RenderPassB(const Matrix4x4& m, int a, int b) override;
    void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds) override;
    void FindByName(const char* name, const Matrix4x4*& found) override;
    bool IsKindOf(int kind) const override { return kind == kGraphicNode || kind == kGraphicAny; }

    const NodeTransform& GetTransform() const { return transform; }
    void SetTransform(const NodeTransform& t) { transform = t; }
    void SetRotation(float w, float x, float y, float z) { transform.rotation = {w, x, y, z}; }
    void SetRotationZ(float a);
    void SetScale(float x, float y, float z) { transform.scale = {x, y, z}; }
    void SetPosition(float x, float y, float z) { transform.position = {x, y, z}; }
    void SetFromMatrix(const Matrix4x4& m, bool keepScale);
    // R x S with the position in the translation column (offsetScale applied when
    // drawing).
    void GetLocalMatrix(Matrix4x4& out, bool withOffsetScale = false) const;

    LONG boneIndex = -1;
    Matrix4x4 worldMatrix = Matrix4x4::Identity();
    NodeTransform transform;
    Vec3 drawScale{1, 1, 1};
    Vec3 offsetScale{1, 1, 1};

protected:
    void CopyNodeInto(CYNode& copy) const;

private:
    Matrix4x4 m_foundMatrix; // what FindByName hands out; lives with the node
};

// A node that also lists the nodes of its tree that act as its bones.
class CYModelNode : public CYNode {
public:
    CYModelNode() = default;
    explicit CYModelNode(const char* nodeName) : CYNode(nodeName) {}
    CYGraphicObject* Clone() const override;
    bool IsKindOf(int kind) const override { return kind == kGraphicModelNode || kind == kGraphicAny; }

    std::vector<CYNode*> bones;
    LONG boneCount = 0;
};

// The node (plain or model) a graphic is, or null: the root of a game object's
// graphic, whose transform places the object.
inline CYNode* AsNode(CYGraphicObject* g)
{
    return g && (g->IsKindOf(kGraphicNode) || g->IsKindOf(kGraphicModelNode)) ? static_cast<CYNode*>(g) : nullptr;
}
inline const CYNode* AsNode(const CYGraphicObject* g) { return AsNode(const_cast<CYGraphicObject*>(g)); }

// The node (plain or model) of the tree under root, or of root's following siblings,
// whose tag is that address: how a clone finds the counterpart of a source node.
CYNode* FindNodeByTag(CYGraphicObject* root, const char* tag);

struct SMDVertex {
    LONG bone = 0;
    Vec3 position;
};
struct SMDNormal {
    LONG bone = 0;
    Vec3 direction;
};

class CYSMDMesh : public CYGraphicObject {
public:
    CYSMDMesh() = default;
    explicit CYSMDMesh(const char* nodeName) : CYGraphicObject(nodeName) {}
    CYGraphicObject* Clone() const override;
    void Render(CRenderView& rv) override;
    bool Pick(NodeTrace& query) override
    {
        (void)query;
        return false;
    }
    void CountNodes(int&) override {}
    bool IsKindOf(int kind) const override { return kind == kGraphicSMDMesh || kind == kGraphicAny; }

    LONG texture = -1;
    // Shared with clones; freed by the last user.
    std::shared_ptr<std::vector<SMDVertex>> vertices = std::make_shared<std::vector<SMDVertex>>();
    std::shared_ptr<std::vector<SMDNormal>> normals = std::make_shared<std::vector<SMDNormal>>();
    std::shared_ptr<std::vector<FLTriangleVertex>> elements = std::make_shared<std::vector<FLTriangleVertex>>();
};

// A plain triangle mesh of the world files; never drawn by the tree.
class CYMesh : public CYGraphicObject {
public:
    struct Arrays {
        std::vector<Vec3> vertices;
        std::vector<WORD> faces; // three per face
        std::vector<WORD> faceMaterials;
        std::vector<float> uvs;    // two per uv
        std::vector<WORD> uvFaces; // three per face
    };

    CYMesh() = default;
    explicit CYMesh(const char* nodeName) : CYGraphicObject(nodeName) {}
    CYGraphicObject* Clone() const override;
    void Render(CRenderView& rv) override;
    bool Pick(NodeTrace& query) override;
    void CountNodes(int& counter) override;
    void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds) override;
    bool IsKindOf(int kind) const override { return kind == kGraphicMesh || kind == kGraphicAny; }

    void SetVertexCount(int n);
    void SetVertex(int i, const Vec3& v);
    void SetFaceCount(int n);
    void SetFace(int i, int a, int b, int c, int material);
    void SetTexVertexCount(int n);
    void SetTexVertex(int i, float u, float v);
    void SetTexFace(int i, int a, int b, int c);
    SHORT VertexCount() const { return static_cast<SHORT>(arrays->vertices.size()); }
    SHORT FaceCount() const { return static_cast<SHORT>(arrays->faceMaterials.size()); }

    std::shared_ptr<Arrays> arrays = std::make_shared<Arrays>();
};

// A camera-facing image standing on its anchor.
class CY2DImage : public CYGraphicObject {
public:
    CY2DImage(const char* name, LONG textureSlot);
    CYGraphicObject* Clone() const override;
    void Render(CRenderView& rv) override;
    bool Pick(NodeTrace& query) override;
    void CountNodes(int& counter) override;
    void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds) override;
    bool IsKindOf(int kind) const override { return kind == kGraphic2DImage || kind == kGraphicAny; }
    void SetAnchor(float x, float y, float z) { position = {x, y, z}; }

    Vec3 position;
    LONG size = 2;
    LONG texWidth = 0, texHeight = 0;
    LONG texture = -1;
    float angle = 0;
    BYTE alphaMode = 0;
    OrientedBox viewBox;
    Vec3 viewPosition;
    BYTE inViewSpace = 0;
};

// A set of line points; drawn through the render context's line operation, which
// draws nothing in this client.
class CYLines : public CYGraphicObject {
public:
    struct Colour {
        LONG r = 0, g = 0, b = 0;
    };
    // block: a float count n, then n points of three floats.
    CYLines(const char* name, const Colour& colour, const float* block);
    void Render(CRenderView& rv) override;

    std::vector<Vec3> points;
    LONG pointCount = 0;
    Colour colour;
};
