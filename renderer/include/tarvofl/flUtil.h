// The renderer's small utilities: random seeding, the block copy used for whole-buffer
// copies, a 16-bit fill and a signed random number. Kept out of tarvofl.h because
// `memset` and `random` overload the C library's names.
#pragma once

// The current block copy; source and destination must not overlap. Callers do not use
// the result.
extern void* (*fastcpy)(void* dst, const void* src, unsigned int n);

// Seeds the C library's random generator with the time. (There is no processor
// detection to do: every block copy here is the C library's.)
void initGlobal();
int setFPUcpy(); // selects the renderer's aligned block copy; returns 1
int setMEMcpy(); // selects the C library's memcpy; returns 1
int setMMXcpy(); // no MMX on this platform: returns 0 and leaves fastcpy alone

// Stores value into count consecutive 16-bit cells.
void memset(unsigned short* p, unsigned short value, unsigned int count);
// n > 0: 0..n-1; n < 0: 0 down to n+1; n == 0: 0.
int random(int n);
