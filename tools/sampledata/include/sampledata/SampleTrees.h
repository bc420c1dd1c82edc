// The sample's trees: the tree templates of the item file (one per kind, each with
// four growth stages and leaf pictures for the five seasons), the shapes of the
// twenty tree kinds the world preloads, and the tree table's rows for each kind.
#pragma once

#include <filesystem>
#include <string>

#include "SampleModels.h"

namespace sampledata {

enum class TreeShape { broadleaf, conifer, birch, blossom, poplar, spruce };

struct SampleTreeKind {
    const char* name; // the template's name; its tree index is its place in this table
    TreeShape shape;
};
// In the item file's order: the first is tree index 0 of the tree table.
inline constexpr SampleTreeKind kSampleTreeKinds[] = {
    {"oak", TreeShape::broadleaf},  {"pine", TreeShape::conifer},  {"birch", TreeShape::birch},
    {"cherry", TreeShape::blossom}, {"spruce", TreeShape::spruce}, {"poplar", TreeShape::poplar},
};

inline bool IsConifer(TreeShape s) { return s == TreeShape::conifer || s == TreeShape::spruce; }

// A tree of the shape at growth stage 0..3 (a sapling to a full-grown tree), standing
// on its foot at the origin, written at unitsPerCm file units per centimetre; its
// crown carries the pure-green leaf points the tree drawing scatters leaves over.
ZWriteMesh TreeMesh(TreeShape shape, int stage, float unitsPerCm);
// The shape of preloaded tree kind k (0..19).
TreeShape PreloadedTreeShape(int k);

// The leaf picture base name of a tree kind in a season ("oak_s2_"; the pictures are
// that name with 1..4 and ".gif" under World_Tree\).
std::string LeafPictureBase(const std::string& tree, int season);

// The stage models ("World_Tree\<name>_a1.z" .. "_a4.z", loaded at 0.02) and the leaf
// pictures of every kind.
bool WriteTreeSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
