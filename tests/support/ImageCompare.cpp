/*
 * Compares a drawn picture with a reference pixel by pixel and, when they differ too much, files
 * the pictures under the running check. MatchesReference loads the PNG and hands over to
 * MatchesImage, which asks Compare for the verdict and WriteFailure for the files. Compare judges
 * the whole picture first and the regions after it, both working on one difference picture. The
 * conversion from RGB565 and the contrast measurements stand apart from that path.
 */
#include "ImageCompare.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace rhmtest {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

#ifndef RHM_TEST_OUTPUT_DIR
#error "RHM_TEST_OUTPUT_DIR names the build folder's test output"
#endif

// A check's name as a folder name: a parameterised case's "/" and anything else
// unusual become "_".
std::string FolderName(std::string name)
{
    // Explicit ASCII ranges keep the result independent of the locale. "Suite.Case/0" becomes
    // "Suite.Case_0", and each byte of a multi-byte character becomes its own underscore.
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

// The differing pixels of the region with its content taken `dx`, `dy` away in the
// actual picture; marks them in `diff` when given.
std::size_t RegionDiffering(const RgbImage& actual, const RgbImage& expected, const CompareRegion& region, int dx,
                            int dy, RgbImage* diff)
{
    // Nothing here checks bounds, and At does not either: the caller must have made sure that the
    // region lies inside the reference and the shifted region inside the actual picture.
    std::size_t differing = 0;
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            const std::uint8_t* a = actual.At(x + dx, y + dy);
            const std::uint8_t* e = expected.At(x, y);
            int worst = 0;
            // The largest channel difference counts, not the sum: differences of 8, 5 and 0 give
            // 8, which still passes a tolerance of 8.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
            if (worst <= region.channelTolerance) continue;
            ++differing;
            if (diff) {
                // The mark goes where the reference has the pixel, not to the shifted place, so it
                // lines up with the dimmed reference already in the picture.
                std::uint8_t* d = diff->At(x, y);
                d[0] = 255;
                d[1] = d[2] = 0;
            }
        }
    }
    return differing;
}

// Whether the region holds within its rule at its best place; says why not in `why`.
bool RegionMatches(const RgbImage& actual, const RgbImage& expected, const CompareRegion& region, RgbImage& diff,
                   std::string& why)
{
    // A negative maxShift is refused too, since the search below would then try no place at all.
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x + region.width > expected.width || region.y + region.height > expected.height || region.maxShift < 0) {
        why = "the region " + region.what + " does not lie inside the picture";
        return false;
    }
    // The largest value lets the first place tried win. Compare has already made sure that both
    // pictures are the same size, so the unshifted place always fits and best is always set.
    std::size_t best = static_cast<std::size_t>(-1);
    int bestX = 0, bestY = 0;
    for (int dy = -region.maxShift; dy <= region.maxShift; ++dy) {
        for (int dx = -region.maxShift; dx <= region.maxShift; ++dx) {
            // A shift that would push the region over the actual picture's edge is skipped, not
            // clipped, so all counts are taken over the same area.
            if (region.x + dx < 0 || region.y + dy < 0 || region.x + region.width + dx > actual.width ||
                region.y + region.height + dy > actual.height)
                continue;
            const std::size_t n = RegionDiffering(actual, expected, region, dx, dy, nullptr);
            // Ties go to the smallest move. On a plain area with maxShift 2 the search starts at
            // -2,-2 with 0 differing pixels, and the equal count at 0,0 later replaces it.
            if (n < best || (n == best && std::abs(dx) + std::abs(dy) < std::abs(bestX) + std::abs(bestY))) {
                best = n;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    const double area = static_cast<double>(region.width) * region.height;
    // A 14x22 region has 308 pixels; a share of 0.02 allows 6.16, so 6 differing pixels pass and 7
    // fail.
    if (static_cast<double>(best) <= region.maxDifferingShare * area) return true;
    // The search passed no picture, so rejected places left no marks; only the best one is counted
    // again to draw them.
    RegionDiffering(actual, expected, region, bestX, bestY, &diff);
    why = region.what + " (" + std::to_string(region.width) + "x" + std::to_string(region.height) + " at " +
          std::to_string(region.x) + "," + std::to_string(region.y) + "): " + std::to_string(best) + " of " +
          std::to_string(static_cast<std::size_t>(area)) + " pixels differ by more than " +
          std::to_string(region.channelTolerance) + " even at its best shift " + std::to_string(bestX) + "," +
          std::to_string(bestY);
    return false;
}

// Writes a failed check's actual picture (and its difference picture) into the
// check's folder; says where, for the failure's message.
std::string WriteFailure(const std::string& name, const RgbImage& actual, const RgbImage* diff)
{
    // Problems with the folder or the files are only worded into the returned text, because the
    // check has already failed for its own reason.
    const std::filesystem::path dir = FailureFolder();
    if (dir.empty()) return "no check is named (RHM_CHECK_NAME), so no picture was written";
    const std::filesystem::path actualPath = dir / (name + ".actual.png");
    std::string where = "actual " + actualPath.string();
    if (!WritePng(actualPath, actual)) where = "cannot write " + actualPath.string();
    if (diff) {
        const std::filesystem::path diffPath = dir / (name + ".diff.png");
        where +=
            WritePng(diffPath, *diff) ? ", difference " + diffPath.string() : ", cannot write " + diffPath.string();
    }
    return where;
}

} // namespace

// Copies the rectangle whose top left corner is x, y in the source. The caller must keep the
// rectangle inside the source, as nothing is clipped.
RgbImage FromRgb565(const std::uint16_t* pixels, int stride, int x, int y, int width, int height)
{
    RgbImage img;
    img.width = width;
    img.height = height;
    img.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::uint16_t p = pixels[static_cast<std::size_t>(y + row) * stride + (x + col)];
            const unsigned r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            std::uint8_t* d = img.At(col, row);
            // The top bits are repeated in the low ones: 31 gives 248 | 7 = 255, and 16 gives 128
            // | 4 = 132. Green has six bits, so it shifts by 2 and 4 instead.
            d[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
            d[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
            d[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        }
    }
    return img;
}

// Returns false for a file that is missing, is not a PNG, or has a side of 0 or over 8192. If the
// pixel data fails to decode, `out` has already been resized and overwritten, so use it only on
// true.
bool ReadPng(const std::filesystem::path& path, RgbImage& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGB. It must be set before
    // PNG_IMAGE_SIZE, which works from the format.
    image.format = PNG_FORMAT_RGB;
    // Checked before the buffer is allocated, which bounds it at 8192 * 8192 * 3 = 201326592
    // bytes.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // With no background colour given, libpng blends transparent pixels onto what the buffer
    // holds, so zeroes make them black.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WritePng(const std::filesystem::path& path, const RgbImage& img)
{
    // libpng takes the buffer's length on trust from the width and height, so a mismatch here
    // would make it read past the end.
    if (img.width <= 0 || img.height <= 0 || img.rgb.size() != static_cast<std::size_t>(img.width) * img.height * 3) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGB;
    std::error_code ec;
    if (path.has_parent_path()) {
        // The error code only keeps this from throwing; a folder that could not be made shows up
        // as a failed write below.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return png_image_write_to_file(&image, path.c_str(), 0, img.rgb.data(), 0, nullptr) != 0;
}

::testing::AssertionResult MatchesReference(const RgbImage& actual, const std::filesystem::path& reference,
                                            const CompareRule& rule)
{
    const std::string name = reference.stem().string();
    // Being set is what counts, so even an empty value rewrites the reference. No comparison takes
    // place then.
    if (std::getenv("RHM_UPDATE_GOLDEN") != nullptr) {
        if (!WritePng(reference, actual)) {
            return ::testing::AssertionFailure() << "cannot write reference " << reference;
        }
        return ::testing::AssertionSuccess() << "reference rewritten: " << reference;
    }
    RgbImage expected;
    if (!ReadPng(reference, expected)) {
        return ::testing::AssertionFailure()
               << "no readable reference " << reference << "; " << WriteFailure(name, actual, nullptr);
    }
    return MatchesImage(actual, expected, name, rule);
}

// The verdict is derived from the reasons: every failed rule adds to `why`, and the pictures match
// when it stays empty.
ImageComparison Compare(const RgbImage& actual, const RgbImage& expected, const CompareRule& rule)
{
    ImageComparison result;
    // Returning before the difference picture is sized leaves it empty, which MatchesImage takes
    // as the sign to write none.
    if (expected.width != actual.width || expected.height != actual.height) {
        result.why = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                     " differs from the reference's " + std::to_string(expected.width) + "x" +
                     std::to_string(expected.height);
        return result;
    }
    RgbImage& diff = result.diff;
    diff.width = actual.width;
    diff.height = actual.height;
    diff.rgb.assign(actual.rgb.size(), 0);
    std::size_t differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const std::uint8_t* a = actual.At(x, y);
            const std::uint8_t* e = expected.At(x, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
            }
            std::uint8_t* d = diff.At(x, y);
            if (worst > rule.channelTolerance) {
                // Rows are scanned from the top, so the first position reported is the topmost,
                // then leftmost, differing pixel.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                d[0] = 255; // differing pixels in red over a dimmed copy of the reference
            } else {
                // A quarter of the brightness, 63 at most, keeps the red marks distinct.
                d[0] = static_cast<std::uint8_t>(e[0] / 4);
                d[1] = static_cast<std::uint8_t>(e[1] / 4);
                d[2] = static_cast<std::uint8_t>(e[2] / 4);
            }
        }
    }
    const double total = static_cast<double>(actual.width) * actual.height;
    // The limit itself passes: in a 16x8 picture a share of 1/128 allows exactly one differing
    // pixel.
    if (static_cast<double>(differing) > rule.maxDifferingShare * total) {
        result.why = std::to_string(differing) + " of " + std::to_string(static_cast<std::size_t>(total)) +
                     " pixels differ by more than " + std::to_string(rule.channelTolerance) + " (first at " +
                     std::to_string(firstX) + "," + std::to_string(firstY) + ")";
    }
    // Regions are checked even when the whole picture has failed, so one message gives all the
    // reasons.
    for (const CompareRegion& region : rule.regions) {
        std::string why;
        if (RegionMatches(actual, expected, region, diff, why)) continue;
        result.why += (result.why.empty() ? "" : "; ") + why;
    }
    result.matches = result.why.empty();
    return result;
}

// Only works out the path; WritePng creates the folder when a picture is written. A running test
// takes precedence over RHM_CHECK_NAME.
std::filesystem::path FailureFolder()
{
    std::string check;
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        check = std::string(test->test_suite_name()) + "." + test->name();
    else if (const char* named = std::getenv("RHM_CHECK_NAME"); named && *named) check = named;
    if (check.empty()) return {};
    // The comparison's own tests send what they write to a folder of their own.
    const char* root = std::getenv("RHM_TEST_OUTPUT_DIR");
    return std::filesystem::path(root && *root ? root : RHM_TEST_OUTPUT_DIR) / FolderName(check);
}

::testing::AssertionResult MatchesImage(const RgbImage& actual, const RgbImage& expected, const std::string& name,
                                        const CompareRule& rule)
{
    const ImageComparison result = Compare(actual, expected, rule);
    if (result.matches) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << result.why << "; "
                                         << WriteFailure(name, actual,
                                                         result.diff.rgb.empty() ? nullptr : &result.diff);
}

namespace {

// Undoes the sRGB curve for each channel and adds them by weight. The weights sum to 1, so black
// gives 0 and white 1. Channel values up to 10 take the straight part (10 / 255 = 0.0392), and 11
// and above the power.
double RelativeLuminance(const std::uint8_t* c)
{
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double v = c[i] / 255.0;
        sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

} // namespace

// The order of the colours does not matter, and the 0.05 keeps black from dividing by zero: white
// on black is 1.05 / 0.05 = 21.
double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double TextContrast(const RgbImage& image, std::uint32_t ink, int tolerance)
{
    const std::uint8_t want[3] = {static_cast<std::uint8_t>(ink >> 16), static_cast<std::uint8_t>(ink >> 8),
                                  static_cast<std::uint8_t>(ink)};
    std::map<std::uint32_t, int> counts;
    const std::uint8_t* nearest = nullptr;
    // Starting one above the tolerance makes the strict comparison below accept a distance of 8 at
    // tolerance 8 but not 9. Among equally near pixels the first is kept.
    int nearestDistance = tolerance + 1;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        const std::uint8_t* p = &image.rgb[i];
        ++counts[(std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]];
        int distance = 0;
        for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(p[c] - want[c]));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = p;
        }
    }
    // Also covers an empty picture, so the search for the most common colour never runs on an
    // empty map.
    if (!nearest) return 0;
    // The map is ordered by colour, so on a tie the lowest colour value is taken as the back.
    const auto back = std::max_element(counts.begin(), counts.end(), [](const auto& x, const auto& y) {
                          return x.second < y.second;
                      })->first;
    const std::uint8_t backRgb[3] = {static_cast<std::uint8_t>(back >> 16), static_cast<std::uint8_t>(back >> 8),
                                     static_cast<std::uint8_t>(back)};
    // Measures the colour that was actually drawn, not the `ink` asked for.
    return ContrastRatio(nearest, backRgb);
}

} // namespace rhmtest
