// Shared set-up for the renderer's tests: the renderer on the process's one headless
// presenter, and every switch put back to its initial value before each test.
#pragma once

#include <tarvofl/flTesting.h>
#include <tarvofl/tarvofl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/FramePresenter.h"

namespace rtest {

// Puts every 3D and 2D switch and the immediate-mode records back to their values at
// load and clears both buffer pairs.
inline void ResetRenderer()
{
    rhmtest::StartRendererOnFramePresenter();
    for (unsigned cap : {GL_CULL_FACE, GL_FOG, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CLIP_PLANE0}) {
        flEnable(cap);
    }
    for (unsigned cap : {GL_POLYGON_SMOOTH, GL_ALPHA_TEST, GL_DITHER, GL_BLEND, GL_SCISSOR_TEST}) {
        flDisable(cap);
    }
    flCullFace(GL_BACK);
    flPolygonMode(GL_FRONT, GL_FILL);
    flDepthMask(1);
    flMultiMapping(false);
    flAlphaProcess(0);
    flFogf(GL_FOG_DENSITY, 7.65f / 255.0f);
    flFogf(GL_FOG_START, 950.0f);
    float fog[3] = {0.0f, 0.1f, 0.1f};
    flFogfv(GL_FOG_COLOR, fog);
    flSetSaturation(0, 0, 0, 0, 0);
    flRenderBack();
    flRenderPrimary();
    flViewport(0, 0, 800, 600);
    flSetTransform();
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::fill_n(reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()), 800 * 600, std::uint16_t{0});
    std::fill_n(const_cast<unsigned short*>(tarvofl::testing::BackColour()), 800 * 600, 0);
    std::fill_n(const_cast<unsigned short*>(tarvofl::testing::BackDepth()), 800 * 600, 0);
    flsetForeground(0);
    flsetBackground(0);
    flsetLineStyle(0);
    flBindTexture(GL_TEXTURE_2D, 0xFFFFFFFFu);
    tarvofl::testing::ClearImmediateVertices();
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRenderer();
        unflaggedBefore_ = rhmtest::FramePresenter().UnflaggedChanges();
    }
    // A swap that left a changed row unflagged would have left a window showing the old
    // row: whatever a test draws, the rows handed over hold every change.
    void TearDown() override
    {
        EXPECT_EQ(rhmtest::FramePresenter().UnflaggedChanges(), unflaggedBefore_)
            << "a swap handed over a frame with changed rows it did not flag";
    }

    static std::uint16_t* Pixels() { return reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()); }
    static std::uint16_t* Depth() { return const_cast<std::uint16_t*>(tarvofl::testing::PrimaryDepth()); }
    static std::uint16_t At(int x, int y) { return Pixels()[y * 800 + x]; }
    static void Fill(std::uint16_t value) { std::fill_n(Pixels(), 800 * 600, value); }
    // Pixels of the primary buffer that differ from `background`, as (x, y) pairs.
    static std::vector<std::pair<int, int>> Changed(std::uint16_t background = 0)
    {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (At(x, y) != background) {
                    out.emplace_back(x, y);
                }
            }
        }
        return out;
    }

private:
    std::uint32_t unflaggedBefore_ = 0;
};

// A fresh private folder that is removed at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvofl-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline constexpr std::uint16_t Rgb5(int r, int g, int b)
{
    return static_cast<std::uint16_t>((r << 11) | (g << 6) | b);
}

} // namespace rtest
