// Normals and bounding hulls of Z meshes, shared by the reader and the drawing.
#pragma once

#include "world/ZModel.h"

// Face normals of every object with faces; vertex normals (the mean of the normals of
// the faces naming each vertex, not renormalised) where the object has none yet.
void ComputeZMeshNormals(ZModelSlot& slot);
// The binary form's normals: face normals, and one vertex normal per vertex always.
void ComputeBinaryZNormals(ZModelSlot& slot);
// Per-object hulls and the hull of the whole mesh (a mesh whose largest y is exactly
// 0 gets 20 there).
void ComputeZMeshBounds(ZModelSlot& slot, ZHull& hull);
void BuildHull(ZHull& hull, float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
// True when the point lies on the inner side of all six faces.
bool PointInHull(const Vec3& point, const ZHull& hull);
