// The studio model file layout (".mdl" models of the ambient creatures and animated
// items, their "T.mdl" texture companions and "NN.mdl" sequence-group files), shared
// by the client's reader and the sample writer. All values are little-endian; every
// offset counts from the start of its own file.
//
// The header offsets from 140 on, the bone, bone controller, sequence (the fields the
// pose uses), sequence group, texture and body part records are the layout the
// creature files are known to use. Everything else here is pinned by this project so
// that both sides agree: the header below 140 and after 212, the body-part model and
// mesh records, the rest of the sequence record (name, flags, activity, events,
// movement, nodes), the event and transition records, the animation values, the skin
// table and the palette. docs/formats/studiomodel.md describes them in prose.
#pragma once

#include <cstdint>

namespace studio {

// Header. The reader tests no magic or version; the writer puts these.
inline constexpr std::uint32_t kIdent = 0x54534449;         // "IDST"
inline constexpr std::uint32_t kSequenceIdent = 0x51534449; // "IDSQ", group files
inline constexpr int kVersion = 10;
inline constexpr int kHeaderIdent = 0;        // int32
inline constexpr int kHeaderVersion = 4;      // int32
inline constexpr int kHeaderName = 8;         // char[64]
inline constexpr int kHeaderLength = 72;      // int32, file size (not read)
inline constexpr int kHeaderEyePosition = 76; // 3 floats
inline constexpr int kHeaderMin = 88;         // 3 floats, hull
inline constexpr int kHeaderMax = 100;
inline constexpr int kHeaderBoxMin = 112; // 3 floats, clipping box
inline constexpr int kHeaderBoxMax = 124;
inline constexpr int kHeaderFlags = 136;
inline constexpr int kHeaderBoneCount = 140;
inline constexpr int kHeaderBoneOffset = 144;
inline constexpr int kHeaderControllerCount = 148;
inline constexpr int kHeaderControllerOffset = 152;
inline constexpr int kHeaderHitboxCount = 156; // not read
inline constexpr int kHeaderHitboxOffset = 160;
inline constexpr int kHeaderSequenceCount = 164;
inline constexpr int kHeaderSequenceOffset = 168;
inline constexpr int kHeaderGroupCount = 172;
inline constexpr int kHeaderGroupOffset = 176;
inline constexpr int kHeaderTextureCount = 180;
inline constexpr int kHeaderTextureOffset = 184;
inline constexpr int kHeaderTextureDataOffset = 188; // not read
inline constexpr int kHeaderSkinRefCount = 192;
inline constexpr int kHeaderSkinFamilyCount = 196;
inline constexpr int kHeaderSkinOffset = 200;
inline constexpr int kHeaderBodyPartCount = 204;
inline constexpr int kHeaderBodyPartOffset = 208;
inline constexpr int kHeaderAttachmentCount = 212; // not read
inline constexpr int kHeaderAttachmentOffset = 216;
inline constexpr int kHeaderSoundTable = 220;
inline constexpr int kHeaderSoundOffset = 224;
inline constexpr int kHeaderSoundGroups = 228;
inline constexpr int kHeaderSoundGroupOffset = 232;
inline constexpr int kHeaderTransitionCount = 236; // node count; a count x count byte table
inline constexpr int kHeaderTransitionOffset = 240;
inline constexpr int kHeaderSize = 244;

// Bone record.
inline constexpr int kBoneSize = 112;
inline constexpr int kBoneName = 0; // char[32]
inline constexpr int kBoneParent = 32;
inline constexpr int kBoneFlags = 36;
inline constexpr int kBoneController = 40; // 6 x int32, -1 none
inline constexpr int kBoneValue = 64;      // 6 floats: position x, y, z, rotation x, y, z
inline constexpr int kBoneScale = 88;      // 6 floats
static_assert(kBoneScale + 6 * 4 == kBoneSize);

// Bone controller record.
inline constexpr int kControllerSize = 24;
inline constexpr int kControllerBone = 0;
inline constexpr int kControllerType = 4;
inline constexpr int kControllerStart = 8;
inline constexpr int kControllerEnd = 12;
inline constexpr int kControllerRest = 16;
inline constexpr int kControllerIndex = 20;
inline constexpr int kControllerMouth = 4;      // the index that the mouth drives
inline constexpr int kControllerIndexCount = 5; // indexes 0..3 and the mouth
inline constexpr int kControllerWrap = 0x8000;
inline constexpr int kControllerTypes = 0x3F; // 1, 2, 4 position, 8, 16, 32 rotation
static_assert(kControllerIndex + 4 == kControllerSize);

// Sequence record.
inline constexpr int kSequenceSize = 176;
inline constexpr int kSequenceName = 0; // char[32]
inline constexpr int kSequenceFps = 32; // float
inline constexpr int kSequenceFlags = 36;
inline constexpr int kSequenceActivity = 40;
inline constexpr int kSequenceActivityWeight = 44;
inline constexpr int kSequenceEventCount = 48;
inline constexpr int kSequenceEventOffset = 52;
inline constexpr int kSequenceFrameCount = 56;
inline constexpr int kSequencePivotCount = 60; // not read
inline constexpr int kSequencePivotOffset = 64;
inline constexpr int kSequenceMotionType = 68;
inline constexpr int kSequenceMotionBone = 72;
inline constexpr int kSequenceMovement = 76;    // 3 floats, linear movement over the sequence
inline constexpr int kSequenceAutoMovePos = 88; // not read
inline constexpr int kSequenceAutoMoveAngle = 92;
inline constexpr int kSequenceBoxMin = 96; // 3 floats
inline constexpr int kSequenceBoxMax = 108;
inline constexpr int kSequenceBlendCount = 120;
inline constexpr int kSequenceAnimOffset = 124;
inline constexpr int kSequenceBlendType = 128;  // 2 x int32
inline constexpr int kSequenceBlendStart = 136; // 2 floats
inline constexpr int kSequenceBlendEnd = 144;   // 2 floats
inline constexpr int kSequenceBlendParent = 152;
inline constexpr int kSequenceGroup = 156;
inline constexpr int kSequenceEntryNode = 160;
inline constexpr int kSequenceExitNode = 164;
inline constexpr int kSequenceNodeFlags = 168;
inline constexpr int kSequenceNext = 172;
static_assert(kSequenceNext + 4 == kSequenceSize);

// Sequence event record.
inline constexpr int kEventSize = 76;
inline constexpr int kEventFrame = 0;
inline constexpr int kEventEvent = 4;
inline constexpr int kEventType = 8;
inline constexpr int kEventOptions = 12; // char[64]
static_assert(kEventOptions + 64 == kEventSize);

// Sequence group record.
inline constexpr int kGroupSize = 104;
inline constexpr int kGroupLabel = 0;  // char[32]
inline constexpr int kGroupName = 32;  // char[64]
inline constexpr int kGroupCache = 96; // not read
inline constexpr int kGroupData = 100; // group 0: offset of its data
static_assert(kGroupData + 4 == kGroupSize);

// Texture record; pixel data is width x height palette indexes followed by a
// 256-colour RGB palette (768 bytes).
inline constexpr int kTextureSize = 80;
inline constexpr int kTextureName = 0; // char[64]
inline constexpr int kTextureFlags = 64;
inline constexpr int kTextureWidth = 68;
inline constexpr int kTextureHeight = 72;
inline constexpr int kTextureData = 76;
inline constexpr int kPaletteSize = 768;
inline constexpr int kTextureFlat = 1; // flag bit: lit flat (ambient + 0.8 shade)
static_assert(kTextureData + 4 == kTextureSize);

// Skin table: skin family count rows of skin reference count int16 texture numbers.
inline constexpr int kSkinEntrySize = 2;

// Body part record.
inline constexpr int kBodyPartSize = 76;
inline constexpr int kBodyPartName = 0; // char[64]
inline constexpr int kBodyPartModelCount = 64;
inline constexpr int kBodyPartBase = 68;
inline constexpr int kBodyPartModelOffset = 72;
static_assert(kBodyPartModelOffset + 4 == kBodyPartSize);

// Body-part model record. The bone tables hold one byte (a bone number) per vertex
// and per normal; vertices and normals are 3 floats each.
inline constexpr int kModelSize = 112;
inline constexpr int kModelName = 0; // char[64]
inline constexpr int kModelType = 64;
inline constexpr int kModelRadius = 68; // float
inline constexpr int kModelMeshCount = 72;
inline constexpr int kModelMeshOffset = 76;
inline constexpr int kModelVertexCount = 80;
inline constexpr int kModelVertexBoneOffset = 84;
inline constexpr int kModelVertexOffset = 88;
inline constexpr int kModelNormalCount = 92;
inline constexpr int kModelNormalBoneOffset = 96;
inline constexpr int kModelNormalOffset = 100;
inline constexpr int kModelGroupCount = 104; // not read
inline constexpr int kModelGroupOffset = 108;
static_assert(kModelGroupOffset + 4 == kModelSize);
inline constexpr int kVectorSize = 12;

// Mesh record. Triangle commands: int16 n (> 0 a strip of n vertices, < 0 a fan of
// -n, 0 the end), each vertex four int16 (vertex index, normal index, s, t).
inline constexpr int kMeshSize = 20;
inline constexpr int kMeshTriangleCount = 0; // not read
inline constexpr int kMeshCommandOffset = 4;
inline constexpr int kMeshSkinRef = 8;
inline constexpr int kMeshNormalCount = 12; // not read
inline constexpr int kMeshNormalOffset = 16;
static_assert(kMeshNormalOffset + 4 == kMeshSize);
inline constexpr int kCommandVertexSize = 8;

// Animation data: per blend, per bone, six uint16 offsets (one per channel, 0 = no
// data), each counted from the start of that bone's own 12-byte record, to run-length
// values: records of a valid count byte and a total count byte followed by valid
// int16 values; frames past the valid ones repeat the last valid value.
inline constexpr int kAnimChannels = 6;
inline constexpr int kAnimBoneSize = kAnimChannels * 2;

// Limits of the process-wide working arrays and of the texture ids.
inline constexpr int kMaxBones = 128;
inline constexpr int kMaxControllers = 8;
inline constexpr int kMaxGroups = 32;
inline constexpr int kMaxBlends = 4;
inline constexpr int kMaxVertices = 2048;
inline constexpr int kMaxTextureSide = 256;
inline constexpr int kFirstTextureId = 10471;
inline constexpr int kLastTextureId = 15499;

} // namespace studio
