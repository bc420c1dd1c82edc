// The one comparison rule for frame tests. A reference is a PNG beside its test;
// a test compares an RGB image against it with a per-channel tolerance and a
// largest share of differing pixels (exact, 0 and 0, unless the test says why), and
// may hold a part of the picture (what the check is about) to a strict rule of its
// own. On failure the actual frame and a difference image are written into the build
// folder's test output (RHM_TEST_OUTPUT_DIR), in a folder named after the failing
// check, and named in the message; nothing else is written there. Compare alone
// writes nothing: for a loop that looks until a picture shows, or a check that
// expects a difference. RHM_UPDATE_GOLDEN=1 rewrites the reference instead: look at
// every rewritten image before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rhmtest {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3, top row first

    std::uint8_t* At(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// RGB565 pixels (as the renderer keeps them) to 8-bit RGB, bit-replicated so that
// full intensity stays 255. `stride` counts pixels per row of the source.
RgbImage FromRgb565(const std::uint16_t* pixels, int stride, int x, int y, int width, int height);

bool ReadPng(const std::filesystem::path& path, RgbImage& out);
bool WritePng(const std::filesystem::path& path, const RgbImage& image);

// A part of the picture held to its own, stricter rule: the avatar a check looks at,
// say, where a loose rule for the whole picture would let a whole avatar change. Its
// content may stand up to `maxShift` pixels away from where the reference has it, in
// each direction (a walker that stops a pixel apart from run to run); the best of
// those places counts.
struct CompareRegion {
    std::string what; // names the part in the message
    int x = 0, y = 0, width = 0, height = 0;
    int channelTolerance = 0;
    double maxDifferingShare = 0.0;
    int maxShift = 0;
};

struct CompareRule {
    CompareRule() = default;
    CompareRule(int tolerance, double share, std::vector<CompareRegion> parts = {})
        : channelTolerance(tolerance), maxDifferingShare(share), regions(std::move(parts))
    {
    }

    int channelTolerance = 0;       // largest allowed |a - b| per channel
    double maxDifferingShare = 0.0; // largest share of pixels beyond the tolerance
    std::vector<CompareRegion> regions;
};

struct ImageComparison {
    bool matches = false;
    std::string why; // what differs, when it does not match
    RgbImage diff;   // differing pixels in red over a dimmed reference (empty when the sizes differ)
};

// The comparison alone: nothing is written.
ImageComparison Compare(const RgbImage& actual, const RgbImage& expected, const CompareRule& rule = {});

// Compares `actual` with the PNG reference at `reference`; the written actual/diff
// files are named after it.
::testing::AssertionResult MatchesReference(const RgbImage& actual, const std::filesystem::path& reference,
                                            const CompareRule& rule = {});
// The same rule against a frame the test drew itself (a redraw from scratch, say);
// a failure writes "<name>.actual.png" and "<name>.diff.png".
// The check a failure's files are filed under: the running test ("Suite.Name"), else
// RHM_CHECK_NAME (the end-to-end scripts' test name, for their comparison tool).
::testing::AssertionResult MatchesImage(const RgbImage& actual, const RgbImage& expected, const std::string& name,
                                        const CompareRule& rule = {});
// Where a failure of the running check writes its pictures: a folder named after it in
// the build's test output (or in RHM_TEST_OUTPUT_DIR when that is set); empty when no
// check is named (no test runs and RHM_CHECK_NAME is not set).
std::filesystem::path FailureFolder();

// How well one colour reads on another: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances (sRGB), from 1 (no difference) to 21 (black on white). 4.5 is the usual
// least for body text.
double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b);
// How a text drawn in `ink` (0xRRGGBB) reads in a picture of it on one back: the back
// is the picture's most common colour, the ink the pixel nearest `ink` (the drawn
// pixels are rounded to the frame's depth and blended at the letters' edges). 0 when
// no pixel comes within `tolerance` per channel of `ink`: the text is not there.
double TextContrast(const RgbImage& image, std::uint32_t ink, int tolerance = 8);

} // namespace rhmtest
