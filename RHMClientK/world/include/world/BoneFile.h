// Skinned model files (the base characters' bone files: a bone hierarchy with a rest
// pose, a texture list, meshes bound to bones and bone boxes) and the older object
// model files. Both are tagged chunk files read through the shared stream.
//
// Every count and index is checked before use: negative counts, indexes outside
// their lists (parent, texture, vertex, normal, box), vertex and normal bones outside
// the skeleton or the 100 bone slots, a parent cycle, a second skeleton and texture
// lists longer than the texture table make the chunk bad ("File Error SMD!!").
#pragma once

#include "platform/Types.h"

class CYStream;
class CRenderView;
class CYGraphicObject;
class CYModelNode;

inline constexpr char kBoneFileMagic[] = "bone 0520bin";     // 12 characters, no terminator in the file
inline constexpr char kObjectModelMagic[] = "yfile 0001bin"; // 13 characters
inline constexpr int kMaxBoneFileTextures = 10471;

// Chunk types of a bone file.
enum BoneChunk : int {
    kBoneChunkSkeleton = 0,
    kBoneChunkRestPose = 1,
    kBoneChunkTextures = 5,
    kBoneChunkMesh = 6,
    kBoneChunkBoxes = 7,
    kBoneChunkSixFloats = 8,
    kBoneChunkEmpty = 10,
};
inline constexpr int kObjectModelChunk = 11;

// Reads texturePrefix + name + ".bone" from the installation through the shared
// stream. model receives a new model node named with the path, holding what was read
// (also after a bad chunk, which answers false with "File Error SMD!!"); model stays
// null when the file is missing ("There is no Bone file : %s") or has the wrong magic
// ("Invalid SMD File").
bool LoadBoneModel(const char* name, CRenderView& rv, CYModelNode*& model);

// The chunks after the magic, up to tag 0xFF or the end of the data; false at the
// first bad chunk (no message).
bool ReadBoneChunks(CYStream& stream, CRenderView& rv, CYModelNode& model);

// An object model file: a node named with the path, or none ("Invalid SMD File" for a
// wrong magic, "File Error!!" for a bad chunk, nothing for a missing file).
CYGraphicObject* LoadObjectModelFile(const char* path, int option);
