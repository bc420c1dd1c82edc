/*
 * Writes square byte masks, built from a placement source, as 8-bit bitmaps into files located by
 * the install path resolver.
 */
#include "world/DataMapWriters.h"

#include <cstdio>
#include <vector>

#include "app/GameRandom.h"
#include "platform/PathResolver.h"

namespace {

bool WriteMask(const char* path, int n, const std::vector<BYTE>& mask)
{
    if (mask.empty()) return false;
    const auto resolved = platform::ResolveInstallFile(path);
    if (!resolved) return false;
    std::FILE* f = std::fopen(resolved->c_str(), "wb");
    if (!f) return false;
    bool ok = WriteBitmap8(f, n, n);
    // Rows go out bottom first: with n = 256, row 255 is written first and row 0 last.
    for (int r = n - 1; r >= 0 && ok; --r)
        ok = std::fwrite(mask.data() + static_cast<size_t>(r) * static_cast<size_t>(n), 1, static_cast<size_t>(n), f) ==
             static_cast<size_t>(n);
    // fclose comes first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool WriteWaterMap(const char* path, int n, IPlacementSource& source)
{
    return WriteMask(path, n, BuildWaterMask(n, source));
}

bool WritePresentMap(int world, IPlacementSource& source)
{
    char path[64];
    std::snprintf(path, sizeof path, "world%d\\present.smp", world);
    return WriteMask(path, 256, BuildPresentMask(source));
}
