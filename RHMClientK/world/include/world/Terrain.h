// The ground of an outdoor world: a grid of 256 x 256 vertices 32 units apart, with
// per-vertex height, base tile, overlay tile and mask, rotations and brightness; the
// four terrain files of a world that fill it and the editor's writer; the ground
// queries; and the brightness computed from sun, terrain shadows and lamps.
//
// Vertex column c = x / 32, row r = -y / 32 (y runs negative southwards); vertex
// index c + 256 r; terrain height = height byte x 2.
#pragma once

#include "app/Maths.h"
#include "platform/CString.h"
#include "platform/Types.h"

inline constexpr int kTerrainSize = 256;
inline constexpr int kTerrainVertices = kTerrainSize * kTerrainSize;
inline constexpr float kTerrainSpacing = 32.0f;
// world w\map00.bmp: an ordinary 8-bit bitmap, 256 x 256, stored bottom row first:
// 14-byte file header, 40-byte information header, 1024-byte palette (ignored),
// then the rows; each row is as wide as the width at byte 18 (little-endian
// int32), each byte a height.
inline constexpr int kBmpFileHeaderBytes = 14;
inline constexpr int kBmpInfoHeaderBytes = 40;
inline constexpr int kBmpPaletteBytes = 1024;
inline constexpr int kBmpHeaderBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + kBmpPaletteBytes;
inline constexpr int kBmpWidthOffset = 18;
static_assert(kBmpHeaderBytes == 1078);

struct TerrainMaps {
    BYTE alphaLayer[kTerrainVertices];    // low 6 bits mask number, top 2 bits its rotation; 255 none
    BYTE rotationLayer[kTerrainVertices]; // low 4 bits base rotation, high 4 bits overlay rotation
    BYTE overlayLayer[kTerrainVertices];  // overlay tile; 255 none
    BYTE baseLayer[kTerrainVertices];     // base tile
    BYTE lightLayer[kTerrainVertices];    // brightness 0..255
    BYTE lightPlanes[4][kTerrainVertices];
    BYTE heightLayer[kTerrainVertices];
};
// The process-wide layers, holding the terrain of the last world loaded.
extern TerrainMaps g_terrain;
extern LONG terrainRows, terrainCols; // drawn area in cells
extern LONG sunIndex;                 // light plane in use, 0..3
extern BYTE lightFromPlanes;          // the current world takes its light from the planes

// Every layer back to its default (alpha, overlay 255; base 1; the rest 0).
void ResetTerrainMaps();

// Reads world w's map00.bmp, mapr.pak, map00.pak and maplight00.pak for a grid of N
// (at most 256; nothing is read beyond it). A file that does not open leaves its
// layers; short files fill what they hold. Then invalidates the background and
// rebuilds the light.
void LoadWorldMaps(LONG world, LONG n);
// Writes map00.pak (overlays normalised first when asked), maplight00.pak and
// mapr.pak of world w, each through a temporary file renamed over the old one, then
// with a render context "data\sorvik_mtrl.txt": the file of every texture slot in use.
// False when N is 0 or above 256, or a file could not be written.
bool SaveWorldMaps(LONG world, LONG n, bool normalise);
// "world%d\%s" of a world's file.
CString WorldFilePath(const char* name, LONG world);

// Bilinear height in world units; -1 when x / 32 or -y / 32 (truncated toward zero)
// is below 0 or 256 or more. Neighbours past the last row or column read the edge.
float GetTerrainHeight(float x, float y);
// GetTerrainHeight at the centres of cells c0 .. c0 + count - 1 of row r (all inside
// the grid), without its divisions and checks: a block's culling asks for every cell.
void TerrainCentreHeights(int c0, int r, int count, float* out);
// Bilinear brightness 0..255; 0 when the vertex index is outside the grid.
float GetTerrainLight(float x, float y);
// The base tile at the vertex; -1 outside the grid.
LONG GetTerrainTile(float x, float y);
// The unit normal of the triangle (c, r), (c, r + 1), (c + 1, r + 1).
void GetTerrainNormal(float x, float y, Vec3& out);
// The vertex index nearest to a point.
LONG CellIndexOfPoint(const Vec3& p);

// What the terrain light reads of the render context.
struct TerrainLighting {
    float lightLevel = 1.0f;
    float shadeLevel = 90.0f / 255.0f;
    Vec3 lightDir{0.2425f, 0.0f, 0.97f};
    BYTE lampsLit = 0;
};
// The render context's values (its start values while there is none).
TerrainLighting CurrentTerrainLighting();
// Brightness of a face with unit normal n: full light within 60 degrees of the
// light, falling linearly to the shade level for faces turned fully away.
float LightModel(const TerrainLighting& l, const Vec3& n);

// Recomputes lightLayer: from the stored planes, or computed and smoothed; then in
// outdoor worlds lamps switched on and added at night, switched off by day.
void RebuildTerrainLight();
void RebuildTerrainLight(const TerrainLighting& l);
void ComputeTerrainLight(const TerrainLighting& l);
void SmoothTerrainLight(const TerrainLighting& l, int width, int rows);
void AddLampLight();
void ResetRainPhase();
