// The game's own pseudo-random generator (the same seed gives the same numbers on
// every client, which the tarot table and the creatures rely on) and a few small
// services shared across the client.
#pragma once

#include <cstdio>

#include "app/Maths.h"
#include "platform/Types.h"

DWORD NextRandom();
void SeedRandom(DWORD seed);
DWORD RandomInt(DWORD low, DWORD high);
DWORD RandomIntSeeded(DWORD seed, DWORD low, DWORD high);
float RandomFloat(float low, float high);
float RandomFloatSeeded(DWORD seed, float low, float high);
void RandomUnitVectorSeeded(Vec3& out, DWORD seed);
void RandomUnitVector(Vec3& out);
// The generator's state, for tests and for code that must restore it.
DWORD GetRandomState();

// Frames per second over a window of two to four seconds; -1 when no time passed.
double ComputeFramesPerSecond();
void ResetFramesPerSecond();

// The headers and grey palette of an 8-bit BMP of the given size; the caller writes
// the pixel rows (whose width is a multiple of 4) after it. False on a write error.
bool WriteBitmap8(std::FILE* file, int width, int height);

// The three columns of Rz(z) Ry(y) Rx(x) for angles in degrees, converted with
// 3.14 / 180 as the creature code has always done. Returns out2.
Vec3& AnglesToAxes(const Vec3& degrees, Vec3& out0, Vec3& out1, Vec3& out2);

// Movement key bits.
enum : DWORD {
    kMoveLeft = 0x01,
    kMoveRight = 0x02,
    kMoveUp = 0x04,
    kMoveDown = 0x08,
    kMoveShift = 0x10,
    kMoveCtrl = 0x20,
    kMoveAlt = 0x40,
    kMoveCapsLock = 0x80,
};
void ReadMovementKeys(DWORD& out);

float ApproachValue(float target, float current, float speed);
// Formats into a per-thread 1024-byte buffer (cut, never overrun) and returns it.
const char* FormatText(const char* format, ...) RHM_PRINTF(1, 2);
void ParseFloats3(float out[3], const char* text);
void ParseInts(int* out, int count, const char* text);
HRESULT DebugTraceResult(const char* file, int line, HRESULT result, const char* format, ...) RHM_PRINTF(4, 5);
