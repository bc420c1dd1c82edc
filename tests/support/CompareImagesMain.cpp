// The shared image comparison for scripts: compares a PNG picture with a reviewed
// PNG reference by the one rule of the frame tests.
//
//   rhm-image-compare [--quiet] ACTUAL.png REFERENCE.png [TOLERANCE SHARE
//                     [--region WHAT X Y WIDTH HEIGHT TOLERANCE SHARE SHIFT]...]
//
// TOLERANCE and SHARE are the whole picture's rule; each --region holds a part of it
// to a rule of its own (CompareRegion). A failure writes the actual and difference
// pictures into the test output's folder of the check RHM_CHECK_NAME names; --quiet
// only compares and writes nothing, not even a reference RHM_UPDATE_GOLDEN would
// rewrite (a loop that looks until the picture shows, a check that expects a
// difference). Exit code 0 when it matches, 1 when not (the reason, and where the
// pictures were written, on standard error), 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ImageCompare.h"

namespace {

bool ReadInt(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

bool ReadShare(const char* text, double& out)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.0 && value <= 1.0)) return false;
    out = value;
    return true;
}

int Usage(const char* why)
{
    std::fprintf(stderr,
                 "rhm-image-compare: %s\nusage: rhm-image-compare [--quiet] ACTUAL.png REFERENCE.png [TOLERANCE SHARE "
                 "[--region WHAT X Y WIDTH HEIGHT TOLERANCE SHARE SHIFT]...]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> args(argv + 1, argv + argc);
    const bool quiet = !args.empty() && std::string(args.front()) == "--quiet";
    if (quiet) args.erase(args.begin());
    if (args.size() != 2 && args.size() < 4) return Usage("bad arguments");
    rhmtest::CompareRule rule;
    if (args.size() >= 4) {
        if (!ReadInt(args[2], 0, 255, rule.channelTolerance)) return Usage("bad tolerance");
        if (!ReadShare(args[3], rule.maxDifferingShare)) return Usage("bad share");
    }
    for (std::size_t i = 4; i < args.size(); i += 9) {
        if (std::string(args[i]) != "--region" || i + 9 > args.size()) return Usage("bad region");
        rhmtest::CompareRegion region;
        region.what = args[i + 1];
        if (!ReadInt(args[i + 2], 0, 8192, region.x) || !ReadInt(args[i + 3], 0, 8192, region.y) ||
            !ReadInt(args[i + 4], 1, 8192, region.width) || !ReadInt(args[i + 5], 1, 8192, region.height) ||
            !ReadInt(args[i + 6], 0, 255, region.channelTolerance) ||
            !ReadShare(args[i + 7], region.maxDifferingShare) || !ReadInt(args[i + 8], 0, 64, region.maxShift))
            return Usage("bad region");
        rule.regions.push_back(region);
    }
    rhmtest::RgbImage actual;
    if (!rhmtest::ReadPng(args[0], actual)) {
        std::fprintf(stderr, "rhm-image-compare: cannot read %s\n", args[0]);
        return 1;
    }
    if (quiet) {
        rhmtest::RgbImage expected;
        if (!rhmtest::ReadPng(args[1], expected)) {
            std::fprintf(stderr, "rhm-image-compare: cannot read %s\n", args[1]);
            return 1;
        }
        return rhmtest::Compare(actual, expected, rule).matches ? 0 : 1;
    }
    const ::testing::AssertionResult result = rhmtest::MatchesReference(actual, args[1], rule);
    if (!result) {
        std::fprintf(stderr, "rhm-image-compare: %s\n", result.message());
        return 1;
    }
    return 0;
}
