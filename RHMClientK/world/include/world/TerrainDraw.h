// Drawing the terrain into the background buffer block by block (16 x 16 cells):
// base tiles, overlay tiles blended through their alpha masks, per-vertex light and,
// in snowy weather, a snow layer; and the three-row transform pipeline that terrain,
// Z meshes and ground sprites are sent through.
#pragma once

#include "app/Maths.h"
#include "platform/Types.h"

// World to view (written by the camera), model to world, and their product.
extern Matrix3x4 cameraTransform;
extern Matrix3x4 modelTransform;
extern Matrix3x4 combinedTransform;
// The camera's three angles; the third is what the precipitation and the background
// pass turn with.
extern float g_cameraAngles[3];
// An overlay with an alpha mask is being drawn.
extern BYTE multiTexturePass;

void ResetZModelTransform();
void ResetZModelTransformFromCamera();
// The rotation of the angle byte (0..255 a full turn) about the y axis, moved to the
// position (the origin when none is given).
void SetZModelTransform(int angle, const Vec3* position);

// Texture coordinates of a cell's corners P00, P01, P11, P10 for a rotation of 0..3
// quarter turns; other rotations leave the last ones.
struct CellTexCoords {
    float u[4] = {};
    float v[4] = {};
};
extern CellTexCoords g_tileTexCoords;
extern CellTexCoords g_alphaTexCoords;
void SetTileTexCoords(int rotation, int u, int v, int width, int height);
void SetAlphaTexCoords(int rotation, int u, int v, int width, int height);

// True without culling; else when one of the four points radius away (in x and y)
// is inside the view.
bool IsTerrainCornerVisible(float x, float y, float z, float radius);
void DrawTerrain(int unused = 0);
// The block's visible cells, each base then overlay, as DrawTerrainCell would draw them
// one by one; the cells share their grid points, culling products and texture look-ups.
// Blocks start inside the grid (c0, r0 >= 0).
void DrawTerrainBlock(int c0, int r0);
// One cell alone: its four corners transformed, lit and converted for it.
void DrawTerrainCell(int r, int c, int tile, int rotation, int unused = 0);
void DrawTerrainSnow(int c0, int r0);

// What one terrain pass drew, for tests and benchmarks.
struct TerrainDrawCounts {
    LONG blocks = 0;
    LONG cells = 0;
    LONG overlays = 0;
    LONG snowBlocks = 0;
};
extern TerrainDrawCounts g_terrainDrawCounts;
