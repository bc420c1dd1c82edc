// Z meshes and the 1000-slot model cache. A file is registered in a slot early
// (world preload, item templates, LoadZModelByPath) and read the first time somebody
// asks for the slot's data (GetZModel). Every count and index of a file is checked
// against the bytes and the lists: a bad file leaves the slot failed (state 2) and
// empty, never a half-read mesh.
#pragma once

#include <vector>

#include "app/Maths.h"
#include "platform/Types.h"
#include "world/ZMeshLayout.h"

// The bounding hull of an object or a mesh: six faces of four corner indices, eight
// corners, a normal per face, the minimum and the maximum corner.
struct ZHull {
    WORD faces[6][4] = {};
    Vec3 corners[8];
    Vec3 normals[6];
    Vec3 min, max;
};

struct ZMaterial {
    BYTE red = 0, green = 0, blue = 0;
    char name[kZMaterialNameBytes] = {};
    char textureName[kZTextureNameBytes] = {};
    SHORT textureSlot = -1; // render-context texture slot, -1 none
};

struct ZFace {
    BYTE cornerCount = 3;
    WORD a = 0, b = 0, c = 0;    // vertex indices
    WORD na = 0, nb = 0, nc = 0; // normal indices
    BYTE material = 0;
    BYTE smoothing = 0; // 0 flat, 1 smooth, other values from the binary form
};

struct ZObject {
    WORD vertexCount = 0, faceCount = 0, uvCount = 0, normalCount = 0;
    std::vector<Vec3> vertices;
    std::vector<ZFace> faces;
    std::vector<LONG> uvs;     // u, v pairs in 1/2048 units
    std::vector<WORD> uvFaces; // three per face
    std::vector<Vec3> faceNormals;
    std::vector<Vec3> normals;
    std::vector<float> light; // per vertex, written while drawing
    ZHull hull;
};

struct ZModelSlot {
    char path[kZPathBytes] = {};
    float scale = 0;
    WORD headerWord1 = 0, headerWord2 = 0, headerWord3 = 0;
    WORD objectCount = 0;
    WORD materialCount = 0;
    std::vector<ZMaterial> materials;
    std::vector<ZObject> objects;
    ZHull hull;
    BYTE state = 0; // 0 not loaded, 1 loaded, 2 failed
};

// Clears the slot and files the path and the scale (state 0); nothing is read. False
// (and a warning) for a slot outside 0..999 or a path of 200 characters or more.
bool RegisterZModel(const char* path, int slot, float scale);
// The first slot whose path equals path ignoring case, or -1.
int FindZModelByPath(const char* path);
// The slot record, read on first use; null for a slot outside 0..999.
ZModelSlot* GetZModel(int slot);
// GetZModel, then its hull; null for a slot outside the cache.
const ZHull* GetZModelHull(int slot);
// Frees the slot's mesh and returns it to state 0; false when it held no objects.
bool FreeZModel(int slot);
void UnloadAllZModels();
// Releases the materials' renderer textures and reads the slot again.
bool ReloadZModel(int slot);
// Reads "Furniture\bounc.yb": 8 hull corners per slot from slot 0 on.
void LoadFurnitureBounds();
void ShutdownHook();
// Reads the slot's file (see ZMeshLayout.h); true when a mesh was read.
bool z_real_open(ZModelSlot& slot);
// Reads Z-mesh bytes held in memory into a slot record (the file reader's core).
bool ReadZMeshBytes(ZModelSlot& slot, const BYTE* data, size_t size);

// Picking against cached meshes: BeginZPick resets the nearest hit and sets the
// marker mode (1: green and magenta faces are skipped).
void BeginZPick(int mode);
// Ray test of model slot under a 3 x 4 matrix (model to world); the nearest hit is
// kept in g_zPickHit across calls since the last BeginZPick.
bool RayHitsZModel(const Vec3& start, const Vec3& end, const Matrix3x4& matrix, int slot);
bool RayHitsHull(const Vec3& start, const Vec3& end, const Vec3& position, const ZHull& hull, float turn, float scale);

struct ZPickHit {
    float nearest = 999999995904.0f;
    Vec3 point;
    LONG object = -1;
    LONG face = -1;
    LONG markerMode = 0;
};
extern ZPickHit g_zPickHit;

// The whole cache, for the drawing code and tests.
ZModelSlot& ZModelCacheSlot(int slot); // slot must be 0..999
