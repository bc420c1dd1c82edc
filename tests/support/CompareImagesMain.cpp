// The shared image comparison for scripts: compares a PNG picture with a reviewed
// PNG reference by the one rule of the frame tests.
//
//   rhm-image-compare ACTUAL.png REFERENCE.png [CHANNEL_TOLERANCE MAX_DIFFERING_SHARE]
//
// Exit code 0 when it matches, 1 when not (the reason, and where the actual and
// difference pictures were written, on standard error), 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageCompare.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: rhm-image-compare ACTUAL.png REFERENCE.png [TOLERANCE SHARE]\n");
        return 2;
    }
    rhmtest::CompareRule rule;
    if (argc == 5) {
        char* end = nullptr;
        const long tolerance = std::strtol(argv[3], &end, 10);
        if (*end != '\0' || tolerance < 0 || tolerance > 255) return std::fprintf(stderr, "bad tolerance\n"), 2;
        const double share = std::strtod(argv[4], &end);
        if (*end != '\0' || !(share >= 0.0 && share <= 1.0)) return std::fprintf(stderr, "bad share\n"), 2;
        rule.channelTolerance = static_cast<int>(tolerance);
        rule.maxDifferingShare = share;
    }
    rhmtest::RgbImage actual;
    if (!rhmtest::ReadPng(argv[1], actual)) {
        std::fprintf(stderr, "rhm-image-compare: cannot read %s\n", argv[1]);
        return 1;
    }
    const ::testing::AssertionResult result = rhmtest::MatchesReference(actual, argv[2], rule);
    if (!result) {
        std::fprintf(stderr, "rhm-image-compare: %s\n", result.message());
        return 1;
    }
    return 0;
}
