/*
 * Works out where the pieces of a skinned browser window go from the sizes of its images, and
 * which pixels of an image show. ComputeLayout places the open window and ComputeCollapsed the
 * collapsed one, both from the same sizes and section. A zero for the top image's size or the left
 * one's height makes ComputeLayout use the section's numbers instead. KeyCutRuns works apart from
 * them, on an image's pixels.
 */
#include "sorvikweb/SkinLayout.h"

#include <cstring>

namespace sorvikweb {

std::vector<Rect> KeyCutRuns(const SkinImage& image, int dx, int dy)
{
    std::vector<Rect> runs;
    for (int y = 0; y < image.height; ++y) {
        int x = 0;
        while (x < image.width) {
            while (x < image.width && std::memcmp(image.At(x, y), kKeyColour, 3) == 0) ++x;
            // In a row of six with the key colour at 0, 1 and 5, the run starts at 2 and is 3
            // wide. Once pixel 5 is skipped, start equals the width, and the check below adds no
            // empty run.
            const int start = x;
            while (x < image.width && std::memcmp(image.At(x, y), kKeyColour, 3) != 0) ++x;
            if (x > start) runs.push_back({start + dx, y + dy, x - start, 1});
        }
    }
    return runs;
}

Layout ComputeLayout(const SkinSizes& s, const SkinSection& section, int screenWidth, int screenHeight)
{
    const int* w = s.width;
    const int* h = s.height;
    Layout l;
    l.dragHeight = h[kTop] != 0 ? h[kTop] : section.dragHeight;
    l.innerWidth = w[kTop] != 0 ? w[kTop] - w[kLeft] - w[kRight] : section.innerWidth;
    l.innerHeight = h[kLeft] != 0 ? h[kLeft] : section.innerHeight;
    // The browser sits two pixels out on each side, so its own border falls outside
    // the part of it that shows.
    l.browser = {w[kLeft] - 2, h[kTop] - 2, l.innerWidth + 5, l.innerHeight + 5};
    l.browserShown = {2, 2, l.innerWidth, l.innerHeight};
    const int right = w[kTop] != 0 ? w[kTop] - w[kRight] : section.innerWidth + w[kLeft];
    const int bottom = h[kLeft] != 0 ? h[kTop] + h[kLeft] : h[kTop] + section.innerHeight;
    l.inner = {w[kLeft], h[kTop], right - w[kLeft], bottom - h[kTop]};
    l.slotAt[kTop] = {0, 0};
    l.slotAt[kTopAlt] = {0, 0};
    l.slotAt[kLeft] = {0, h[kTop]};
    l.slotAt[kRight] = {w[kTop] - w[kRight], h[kTop]};
    l.slotAt[kBottom] = {0, h[kTop] + h[kLeft]};
    for (int b = 0; b < 3; ++b) l.buttonAt[b] = {section.buttons[b].x, section.buttons[b].y};
    l.windowWidth = w[kTop] != 0 ? w[kTop] : section.innerWidth;
    l.windowHeight = h[kBottom] + (h[kLeft] != 0 ? h[kLeft] + h[kTop] : section.innerHeight + h[kTop]);
    // A negative position centres the window: 800 wide on a 1024 screen gives x = 112.
    l.window.x = section.x >= 0 ? section.x : (screenWidth - l.windowWidth) / 2;
    l.window.y = section.y >= 0 ? section.y : (screenHeight - l.windowHeight) / 2;
    return l;
}

Collapsed ComputeCollapsed(const SkinSizes& s, const SkinSection& section)
{
    Collapsed c;
    c.height = s.height[kTop];
    c.buttonAt[0] = {section.buttons[0].x, section.buttons[0].y};
    // The other two buttons keep their distance from the right edge: one 20 pixels in from the top
    // image's edge lands at kCollapsedWidth - 20.
    for (int b = 1; b < 3; ++b)
        c.buttonAt[b] = {section.buttons[b].x - s.width[kTop] + kCollapsedWidth, section.buttons[b].y};
    return c;
}

} // namespace sorvikweb
