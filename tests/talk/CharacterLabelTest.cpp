// The running client's name labels over avatars: drawn through the drawing table with
// the label's own colour and text effect, an outline first when it has one, on the
// whole screen whatever window the toolkit drew last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramScene.h"
#include "Recorder.h"

namespace {

using Log = std::vector<std::string>;

TEST(CharacterLabel, DrawnWithItsColourAndEffect)
{
    rec::InstallRecordingTable();
    CProgramCharacterScene scene;
    struct Case {
        DWORD colour, outline;
        int style;
        Log want;
    };
    const Case cases[] = {
        // A selected avatar: green, shadowed.
        {0xFF00FF78u, 0, 900, {"fore(FF00FF78)", "textEffect(40,75,Ann,900)"}},
        // An outlined mark: the outline at a pixel either side, then the label on its background.
        {0xFFCCF000u,
         0xFF000000u,
         916,
         {"fore(FF000000)", "textEffect(39,75,Ann,0)", "textEffect(41,75,Ann,0)", "fore(FFCCF000)",
          "textEffect(40,75,Ann,916)"}},
    };
    for (const Case& c : cases) {
        rec::Clear();
        scene.DrawLabel("Ann", 40, 75, c.colour, c.outline, c.style);
        EXPECT_EQ(rec::Only({"fore(", "textEffect("}), c.want);
    }
    // A dialog drawn last leaves its origin and clip behind (a tip over the middle of
    // the view, closed since): the label is drawn on the whole screen all the same, and
    // the origin is given back.
    const FXPoint32 dialog{174, 113};
    fxDrawTable().set2DOrigin(&dialog);
    fxDrawTable().setClipRectangle(0, 0, 451, 372);
    rec::Clear();
    scene.DrawLabel("Ann", 600, 40, 0xFF00FF78u, 0, 900);
    EXPECT_EQ(rec::Only({"origin(", "clip(", "textEffect("}),
              (Log{"origin(0,0)", "clip(0,0,799,599)", "textEffect(600,40,Ann,900)", "origin(174,113)"}));
    rec::Clear();
    scene.DrawLabel("", 40, 75, 0xFFFFFFFFu, 0, 900);
    scene.DrawLabel(nullptr, 40, 75, 0xFFFFFFFFu, 0, 900);
    EXPECT_TRUE(rec::Only({"textEffect("}).empty());
}

} // namespace
