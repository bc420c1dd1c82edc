// Read-only views of the renderer's internal state, and the frame counter's setter,
// for the renderer's own tests and benchmarks. Not for the client.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvofl::testing {

struct SlotView {
    int width = 0;
    int height = 0;
    int state = 0; // 0 registered/released, 1 loaded, 2 failed, 3 from memory
    bool keyed = false;
    std::uint32_t lastUse = 0;
    const unsigned char* pixels = nullptr;
    const char* name = nullptr;
};
SlotView Slot(int id);               // without loading it
void SetFrameCounter(std::uint32_t value);
const std::uint8_t* FogShadeTable(); // 1,048,576 bytes
const std::uint8_t* DitherTable();   // 16 x 256
const std::uint8_t* BlendTable();    // 32 x 32 x 32
const std::uint16_t* RemapTable();
const std::uint16_t* InverseRemapTable();
const unsigned short* BackColour();
const unsigned short* BackDepth();
const unsigned short* PrimaryDepth();
const unsigned short* DisplayPixels(); // what the swap presents
// Immediate-mode record i as the last flVertex3f calls left it: x, y, z, u, v, r, g, b,
// fog, alpha, secondU, secondV.
void ImmediateVertex(int i, std::int32_t out[12]);
int ScaleX();
int ScaleY();
int NearBound();
int FarBound();
int AlphaMode();
float SourceRatio();
float DestinationRatio();
// The clipper on records of twelve values (see ImmediateVertex); `out` must hold
// 2 * count records. Returns the clipped count.
int ClipPolygon(const std::int32_t in[][12], int count, bool nearAndFar, std::int32_t out[][12]);
// Scissor / viewport clip as the rasteriser holds it.
void RasterClip(int& left, int& top, int& right, int& bottom);
// Decoders over unmasked bytes; the pixels are freed by FreeDecoded.
struct Decoded {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    bool keyed = false;
};
bool DecodeJpeg(const unsigned char* data, std::size_t size, Decoded& out);
bool DecodeGif(const unsigned char* data, std::size_t size, Decoded& out);
void FreeDecoded(Decoded& d);

} // namespace tarvofl::testing
