// The sample's strings fit the places the client draws them in, in the client's own
// face (sans, 12 pixels): a button's label inside the button (less its two-pixel pads),
// a caption before the control that starts to its right.
#include <gtest/gtest.h>

#include <platform/font/FontService.h>

#include <algorithm>
#include <string>

#include "InterfaceArt.h"
#include "SampleItemNames.h"
#include "SampleItems.h"
#include "SampleStrings.h"

namespace {

int Width(const std::string& text)
{
    platform::font::FontSpec spec;
    spec.pixelHeight = 12;
    auto& fonts = platform::font::FontService::Instance();
    return fonts.MeasureText(fonts.CreateFont(spec), text.data(), text.size()).width;
}

TEST(SampleTextFit, LabelsFitTheirPlaces)
{
    struct Place {
        const char* where;
        int number;
        int room; // pixels the text may take
    };
    const Place places[] = {
        // The chat bar's buttons are their 23-pixel pictures, the label over them.
        {"chat bar icon button", 620, 23 - 4},
        {"chat bar gestures button", 622, 23 - 4},
        {"chat bar history button", 623, 23 - 4},
        // The item box's page tabs: 36 x 16.
        {"item box tab 1", 1050, 36 - 4},
        {"item box tab 2", 1051, 36 - 4},
        {"item box tab 3", 1052, 36 - 4},
        // The sound page's captions at x 16, before the sliders at x 85.
        {"sound caption 1", 87, 85 - 16 - 4},
        {"sound caption 2", 88, 85 - 16 - 4},
        {"sound caption 3", 89, 85 - 16 - 4},
        {"sound caption 4", 90, 85 - 16 - 4},
        // The hot-key page's three lines at x 14, inside its 8-pixel right border.
        {"hot-key page line 1", 98, 284 - 8 - 14},
        {"hot-key page line 2", 99, 284 - 8 - 14},
        {"hot-key page line 3", 100, 284 - 8 - 14},
    };
    for (const Place& p : places) {
        const std::string text = sampledata::SampleUiString(p.number);
        EXPECT_LE(Width(text), p.room) << p.where << ": \"" << text << "\" (string " << p.number << ")";
    }
}

// The messages the trade window and the hair shop show in their title strips (150
// pixels, a two-pixel pad each side) stand there whole, without scrolling.
TEST(SampleTextFit, TitleStripMessagesFitTheStrip)
{
    const int messages[] = {56, 70, 339, 340, 341, 342, 344, 345, 346, 947, 948, // trade window
                            19, 21, 22,  23,  25,  104, 950};                    // hair shop
    for (int number : messages) {
        const std::string text = sampledata::SampleUiString(number);
        EXPECT_LE(Width(text), 150 - 4) << "\"" << text << "\" (string " << number << ")";
    }
}

// An item's description stands in the shop's text panel (128 pixels wide, a two-pixel
// pad each side, no wrapping): each of its lines fits.
TEST(SampleTextFit, ItemDescriptionsFitTheShopsPanel)
{
    for (const sampledata::SampleItem& item : sampledata::SampleItems()) {
        const std::string text = sampledata::SampleItemDescription(item.key);
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            EXPECT_LE(Width(line), 128 - 4) << item.key << ": \"" << line << "\"";
            at = end + 1;
        }
    }
}

// Wrapped text breaks between words only: every line is whole words of the text, in
// order, and a line is never wider than the room unless it is one word.
TEST(SampleTextFit, WrappingBreaksBetweenWords)
{
    const std::string text = "Sofas and lamps are on sale at the furniture shop today";
    for (int room : {40, 90, 200}) {
        std::string joined;
        for (const std::string& line : sampledata::WrapWords(text, room, 12, false)) {
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(Width(line), room) << line;
            }
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text) << "room " << room;
    }
}

} // namespace
