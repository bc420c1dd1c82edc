// The 3D front end's vertex conversion, shared by the immediate-mode calls and the
// vertex arrays.
#pragma once

#include "Internal.h"

#include <algorithm>
#include <cstdint>

namespace tarvofl::detail {

// A screen position must fit 16.16 fixed point.
inline constexpr std::int64_t kScreenLimit = 16383;

// The depth value of an eye-space z' (2^42 / z'), the farthest for one behind the eye.
inline std::int32_t DepthOf(std::int32_t zp) { return zp > 0 ? Wrap((std::int64_t{1} << 42) / zp) : 0x0FFFFFFF; }

// An eye-space vertex in the rasteriser's fixed point, clamped to the range it holds;
// notes in the state when it lies outside the near and far bounds.
inline void ConvertVertex(RasterVertex& r, float x, float y, float z)
{
    x = std::clamp(x, -6000.0f, 6000.0f);
    y = std::clamp(y, -6000.0f, 6000.0f);
    z = std::clamp(z, -40000.0f, 40000.0f);
    r.x = RoundToInt(x * 512.0f);
    r.y = RoundToInt(-y * 512.0f);
    r.z = RoundToInt(-z * 512.0f);
    if ((r.z < g_s.nearBound || r.z > g_s.farBound) && !g_s.ortho) {
        g_s.nearFarOut = true;
    }
}

} // namespace tarvofl::detail
