// Handle and record types of the renderer's interface.
#pragma once

#include <cstdint>

#include <platform/Types.h>
#include <platform/font/FontService.h>

namespace platform::video {
class Presenter;
}

// The window the renderer presents to: the client's one OS window (platform::video::Window)
// or a headless presenter. Null means "present nowhere" (frames are still counted).
using HWND = platform::video::Presenter*;
using HINSTANCE = void*;

// A "device context" only says whether text may be drawn on a target: the renderer
// draws text itself through the font service, so any non-null value enables text.
// flGetDisplayDC() gives the display's own; callers drawing into their own buffers with
// flSetCurrentBufferDCWidthHeight pass that one too.
struct FLDeviceContext {
    int unused = 0;
};
using HDC = FLDeviceContext*;

#ifndef RHM_POINT_RECT_DEFINED
#define RHM_POINT_RECT_DEFINED
struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16);
#endif

// One triangle of an indexed model: three corners of 16 bytes.
struct FLTriangleVertex {
    struct Corner {
        std::int32_t vertex = 0; // index into the array given to flVertexPointerEx
        std::int32_t colour = 0; // index into the array given to flColorPointer
        float s = 0.0f;
        float t = 0.0f;
    } corner[3];
};
static_assert(sizeof(FLTriangleVertex) == 48);

// One corner for flDrawCornerTriangles: texture and alpha-map coordinates, a grey
// level and an eye-space position.
struct FLCorner {
    float s = 0.0f, t = 0.0f;
    float alphaS = 0.0f, alphaT = 0.0f;
    float grey = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
static_assert(sizeof(FLCorner) == 32);

// A point shared by the corners of several triangles (a terrain grid point, a model's
// vertex): its grey level and eye-space position, converted once by flConvertGridPoints
// into an FLGridPointDone.
struct FLGridPoint {
    float grey = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
// A converted grid point: what the renderer made of the position and the grey level.
// It stays right while the projection, the depth range and the fog are not changed.
struct FLGridPointDone {
    std::int32_t x = 0, y = 0, z = 0, colour = 0;
    // Where the point lands on the screen and its depth value, for the triangles that
    // need no clipping: set when `projected`.
    std::int32_t screenX = 0, screenY = 0, depth = 0;
    bool outside = false; // before the near or past the far bound
    bool fogged = false;
    bool projected = false; // in front of the near bound, and its screen position fits
};
// One corner for flDrawGridTriangles: texture and alpha-map coordinates and the
// converted grid point it stands on.
struct FLGridCorner {
    float s = 0.0f, t = 0.0f;
    float alphaS = 0.0f, alphaT = 0.0f;
    const FLGridPointDone* point = nullptr;
};

// One corner for flDrawModelTriangle: texture coordinates, a colour and the converted
// point it stands on.
struct FLModelCorner {
    float s = 0.0f, t = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    const FLGridPointDone* point = nullptr;
};

// OpenGL numbering of the capabilities, modes and names the renderer understands.
enum : unsigned int {
    GL_POINTS = 0,
    GL_LINES = 1,
    GL_LINE_LOOP = 2,
    GL_LINE_STRIP = 3,
    GL_TRIANGLES = 4,
    GL_TRIANGLE_STRIP = 5,
    GL_TRIANGLE_FAN = 6,
    GL_QUADS = 7,
    GL_POLYGON = 9,
    GL_FRONT = 0x0404,
    GL_BACK = 0x0405,
    GL_FRONT_AND_BACK = 0x0408,
    GL_POINT = 0x1B00,
    GL_LINE = 0x1B01,
    GL_FILL = 0x1B02,
    GL_POLYGON_MODE = 0x0B40,
    GL_POLYGON_SMOOTH = 0x0B41,
    GL_CULL_FACE = 0x0B44,
    GL_FOG = 0x0B60,
    GL_DEPTH_TEST = 0x0B71,
    GL_ALPHA_TEST = 0x0BC0,
    GL_DITHER = 0x0BD0,
    GL_BLEND = 0x0BE2,
    GL_SCISSOR_TEST = 0x0C11,
    GL_TEXTURE_1D = 0x0DE0,
    GL_TEXTURE_2D = 0x0DE1,
    GL_CLIP_PLANE0 = 0x3000,
    GL_FOG_DENSITY = 0x0B62,
    GL_FOG_START = 0x0B63,
    GL_FOG_END = 0x0B64,
    GL_FOG_COLOR = 0x0B66,
    GL_DEPTH_BUFFER_BIT = 0x0100,
    GL_COLOR_BUFFER_BIT = 0x4000,
    GL_RGB = 0x1907,
    GL_UNSIGNED_BYTE = 0x1401,
};
