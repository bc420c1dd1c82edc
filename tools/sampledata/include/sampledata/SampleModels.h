// Z meshes of the sample installation, written from the two layouts (see
// RHMClientK/world/include/world/ZMeshLayout.h for the byte layout both sides pin),
// with their materials, the glow and day/night lists, the furniture bounds file and
// the interface images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// A mesh as the writer builds it, in file units (before the cache's scale).
struct ZWriteMaterial {
    std::uint8_t red = 255, green = 255, blue = 255;
    std::string name;    // the material's own name (export form, variant '2')
    std::string texture; // the texture file under material\, empty for none
};
struct ZWriteFace {
    int a = 0, b = 0, c = 0;
    int smoothing = 0;
    int material = 0;
    int ua = 0, ub = 0, uc = 0; // uv indices (when the object has uvs)
    int na = 0, nb = 0, nc = 0; // normal indices (export form, when it has normals)
};
struct ZWriteObject {
    std::string name = "object";
    std::vector<float> vertices; // x, y, z
    std::vector<ZWriteFace> faces;
    std::vector<float> uvs;     // u, v texture coordinates (0..1, v down)
    std::vector<float> normals; // x, y, z unit normals (export form only)
};
struct ZWriteMesh {
    std::vector<ZWriteMaterial> materials;
    std::vector<ZWriteObject> objects;
};

enum class ZLayout { binary, binaryNamed, exportForm };

std::vector<std::uint8_t> EncodeZMesh(const ZWriteMesh& mesh, ZLayout layout);

// Procedural shapes. Sizes in file units.
ZWriteObject BoxObject(float sx, float sy, float sz, float z0, int material, bool withUvs);
ZWriteObject CylinderObject(float radius, float height, float z0, int sides, int material, bool smooth);
ZWriteObject SphereObject(float radius, float zCentre, int rings, int sides, int material);
// A small pure-green triangle: a marker whose first vertex is at (x, y, z).
ZWriteObject MarkerObject(float x, float y, float z, int material);

// The sample models the installation ships, by installation path, with the layout
// each is written in.
struct SampleModel {
    std::string path; // "World_Common\\artifi00.z"
    ZWriteMesh mesh;
    ZLayout layout = ZLayout::binary;
};
std::vector<SampleModel> SampleModels();
// Their item-model files (under Furniture\ and World_Tree\), for the item writers.
std::vector<std::string> SampleItemModelPaths();

// "Interface\icon.yb": a 4-byte count, the widths, then the heights.
std::vector<std::uint8_t> EncodeIconTable(const std::vector<std::int16_t>& widths,
                                          const std::vector<std::int16_t>& heights);

// Writes the models, their materials, the lists, the bounds file and the interface
// images into folder.
bool WriteGraphics(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
