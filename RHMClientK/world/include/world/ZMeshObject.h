// The graphic object that shows one Z mesh of the model cache. Many objects may show
// one cached mesh; each can draw the mesh's materials with textures of its own (a
// remap), so one furniture model shows in several colour sets at once. The cached
// mesh keeps its own textures outside each object's drawing.
#pragma once

#include <string>
#include <vector>

#include "world/GraphicObject.h"

// The avatar movement's direction, set before its swept-box query: the Z-mesh objects
// ignore faces that do not face against it.
extern Vec3 g_moveDirection;

class CYASEGraphicObject : public CYGraphicObject {
public:
    CYASEGraphicObject(const char* name, int slot);
    explicit CYASEGraphicObject(const char* name);

    void SetMesh(int slot);
    // Makes the two tables (each material's current texture) unless they exist and
    // remake is false.
    void EnsureMaterialTables(bool remake);
    // For every material whose own texture is from[j] (the first such j), draw to[j].
    void RemapMaterials(int n, const LONG* from, const LONG* to);
    // Appends, for each of the n texture slots, its file path after the first
    // backslash and one space.
    void GetMaterialNames(std::string& text, int n, const LONG* slots);
    // The first vertex of the first face of every object whose first material is
    // marker green; at most capacity points (3 floats each) are written, count gets
    // the number written.
    void GetMarkerPoints(int& count, float* points, int capacity);

    CYGraphicObject* Clone() const override;
    void Render(CRenderView& rv) override;
    bool Pick(NodeTrace& query) override;
    void CountNodes(int& counter) override;
    void UpdateBounds(const Matrix4x4& m, BoxBounds& bounds) override;
    bool IsKindOf(int kind) const override { return kind == kGraphicZMesh || kind == kGraphicAny; }

    LONG materialCount = -1;
    SHORT slot = -1;
    std::vector<SHORT> remap;
    std::vector<SHORT> meshTextures;

private:
    bool TestMeshAgainstVolume(NodeTrace& query, const Matrix3x4& m);
};
