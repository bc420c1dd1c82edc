// The two Z-mesh file layouts, the furniture bounds file and the material lists: the
// numbers the reader and the sample writer both use. Little-endian throughout.
//
// Binary form (any file that is not one of the two export strings below):
//   0  BYTE   kZBinaryTag (not read; the writer puts 'Z')
//   1  BYTE   variant: '2' = materials carry a 16-byte material name
//   2  WORD   headerWord1 (the writer puts kZHeaderWord1)
//   4  WORD   material count M
//   6  WORD   object count O
//   8  WORD   headerWord2, 10 WORD headerWord3 (the writer puts 0, 0)
//   12 M materials: red, green, blue; ['2': 16-byte name]; 16-byte texture name,
//      NUL-padded; a name of exactly 16 bytes has no NUL
//   then O objects: WORD V, F, T; V x int16 (x, y, z) stored as (-x, -y, z) x scale;
//      F faces (encoding by V); T > 0: T x int16 (u, v) stored as u and 2048 - v, then
//      F x 3 uv indices (BYTE when T < 256, else WORD)
// Export form:
//   0  "*ZMESHEXPORT0206" and a NUL (17 bytes); 17 WORD not read (writer: 0)
//   19 WORD M; M x (name NUL, red, green, blue, texture name NUL); WORD O
//   objects: name NUL; WORD V, F, T, N; vertices; faces (smoothing read as 0); T x
//      int16 (u, v) stored as 2u and 2 x (1024 - v); uv faces; N x int8 (x, y, z)
//      stored as (-x, y, z) x 0.01; F x 3 WORD normal indices
// Face encodings, chosen by the object's vertex count V:
//   V < 16:  WORD (a << 12 | b << 8 | c << 4 | smoothing), BYTE material
//   V < 256: BYTE a, b, c, smoothing, material
//   else:    WORD a, b, c, BYTE smoothing, material
#pragma once

#include <cstddef>

#include "platform/Types.h"

inline constexpr char kZExportMagic[] = "*ZMESHEXPORT0206"; // with its NUL: 17 bytes
inline constexpr char kZOldExportMagic[] = "*ZMESHEXPORT";  // an old exporter's file
inline constexpr std::size_t kZExportMagicBytes = sizeof kZExportMagic;
static_assert(kZExportMagicBytes == 17);
inline constexpr std::size_t kZExportMaterialsAt = 19;
inline constexpr std::size_t kZBinaryHeaderBytes = 12;
inline constexpr BYTE kZBinaryTag = 'Z';
inline constexpr BYTE kZVariantNamed = '2';
inline constexpr WORD kZHeaderWord1 = 1;
inline constexpr std::size_t kZBinaryNameBytes = 16;
inline constexpr std::size_t kZBinaryMaterialBytes = 3 + kZBinaryNameBytes;          // 19
inline constexpr std::size_t kZBinaryNamedMaterialBytes = 3 + 2 * kZBinaryNameBytes; // 35
static_assert(kZBinaryMaterialBytes == 19 && kZBinaryNamedMaterialBytes == 35);

// Kept lengths: a material name of 31 characters, a texture name of 40; longer names
// in the export form are cut. A path in the model cache holds 199 characters.
inline constexpr std::size_t kZMaterialNameBytes = 32;
inline constexpr std::size_t kZTextureNameBytes = 41;
inline constexpr std::size_t kZPathBytes = 200;

// Face encodings by vertex count.
inline constexpr int kZSmallObjectVertices = 16;   // below: 3-byte faces
inline constexpr int kZMediumObjectVertices = 256; // below: 5-byte faces, else 8
inline constexpr std::size_t ZFaceBytes(int vertexCount)
{
    return vertexCount < kZSmallObjectVertices ? 3 : vertexCount < kZMediumObjectVertices ? 5 : 8;
}

// uv and normal scales.
inline constexpr int kZUvUnit = 2048;         // u and v are kept in 1/2048 units
inline constexpr float kZNormalScale = 0.01f; // export normals: int8 x 0.01
// A writer stores a unit normal component c as round(c x 100), clamped to -127..127.
inline constexpr float kZNormalWriteScale = 100.0f;

// Marker colours: pure green marks an invisible marker object; magenta an untextured
// face that is never drawn.
inline constexpr bool ZIsMarkerGreen(BYTE r, BYTE g, BYTE b) { return r == 0 && g >= 251 && b == 0; }
inline constexpr bool ZIsMagenta(BYTE r, BYTE g, BYTE b) { return r >= 250 && g == 0 && b >= 250; }

// Furniture bounds file: 8 corners x 3 floats per slot, slots 0, 1, 2 ... in order.
inline constexpr std::size_t kZBoundsSlotBytes = 96;

// Model cache.
inline constexpr int kZModelSlotCount = 1000;
inline constexpr int kZPointModelSlot = 360;
inline constexpr int kZLabelModelSlot = 361;
inline constexpr int kZFirstPathSlot = 362; // LoadZModelByPath hands out from here
