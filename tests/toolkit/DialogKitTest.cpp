// The dialog kit: edge strips, the parameter bar, the picture packer, the picture
// labels and buttons, and the placement, message and banner helpers, checked as
// recorded drawing calls; the picture buttons are clicked through the input path.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PointerEvents.h"
#include "Recorder.h"
#include "platform/Clock.h"
#include "platform/input/InputTranslator.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXTopWindow.h"
#include "tarvofox/FXWoodLike.h"

using Calls = std::vector<std::string>;

namespace {

// Four opaque colours that differ in the last digit alone, so a recorded call such as
// fore(FF000002) names the table entry it came from.
constexpr FXColor A = 0xff000001, B = 0xff000002, C = 0xff000003, D = 0xff000004;

// Gives each test its own app, clock and 400 x 300 dialog to put widgets in. The clock is declared
// before the app, so it is destroyed after it.
class DialogKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before the dialog is built. TearDown has to take it out again, because
        // it is a member of the fixture and the global pointer would otherwise outlast it.
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 400, 300);
    }
    void TearDown() override { platform::SetClock(nullptr); }
    // The drawing calls of one widget's paint, after a laid-out frame.
    Calls Paint(FXWindow* w, const std::vector<std::string>& prefixes = {"fore", "line", "fill"})
    {
        // The full frame comes first so that the widget has its final place and size. Its drawing
        // calls are then cleared and the widget alone gets SEL_PAINT, so the log holds nothing
        // from the dialog or from sibling widgets. Coordinates come out relative to the widget: a
        // strip at x = 20 still draws from x = 0. A test may call this repeatedly on the same
        // dialog.
        app.create();
        dlg->show();
        app.flush();
        rec::Clear();
        w->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        return rec::Only(prefixes);
    }
    static std::string Fore(FXColor c)
    {
        // "fore(", eight digits, ")" and the terminator need 15 of the 20 bytes.
        char text[20];
        std::snprintf(text, sizeof text, "fore(%08X)", c);
        return text;
    }
    platform::FakeClock clock{0};
    FXApp app{"", "Default"};
    FXDialogBox* dlg = nullptr;
};

} // namespace

TEST_F(DialogKit, EdgeStripsDrawOneLinePerColourFromTheOutsideIn)
{
    // Three colours on a strip 3 wide and 5 high give the columns x = 0 to 2, each running from y
    // = 0 to 4. The table starts at the outer edge: the left strip reads it forwards, the right
    // one backwards, so A lands at x = 0 on the left and at x = 2 on the right.
    const FXColor table[] = {A, B, C};
    auto* left = new FXWoodLike(dlg, 0, 0, 3, 5, table, FXWoodLike::LEFT_EDGE);
    EXPECT_EQ(Paint(left), (Calls{Fore(A), "line(0,0,0,4)", Fore(B), "line(1,0,1,4)", Fore(C), "line(2,0,2,4)"}));
    auto* right = new FXWoodLike(dlg, 20, 0, 3, 5, table, FXWoodLike::RIGHT_EDGE);
    EXPECT_EQ(Paint(right), (Calls{Fore(C), "line(0,0,0,4)", Fore(B), "line(1,0,1,4)", Fore(A), "line(2,0,2,4)"}));
    EXPECT_EQ(left->getX(), 0);
    EXPECT_EQ((std::vector<int>{right->getX(), right->getWidth(), right->getHeight()}), (std::vector<int>{20, 3, 5}));
}

TEST_F(DialogKit, BottomStripDrawsNestedBevels)
{
    // Bevel i draws the columns x = i and x = 137 - i down to y = 3 - i, then the row y = 3 - i
    // from x = i + 1 to 136 - i. For i = 3 that gives columns of a single pixel at 3 and 134 and a
    // row from 4 to 133 at y = 0.
    const FXColor table[] = {A, B, C, D};
    auto* bottom = new FXWoodLike(dlg, 0, 100, 138, 4, table, FXWoodLike::BOTTOM_EDGE);
    const Calls calls = Paint(bottom);
    // Four bevels of one colour call and three lines each. The assertion stops the test before the
    // iterator arithmetic below could run past a shorter list.
    ASSERT_EQ(calls.size(), 16u);
    // The outermost bevel: both end columns and the bottom row between them.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
              (Calls{Fore(A), "line(0,0,0,3)", "line(137,0,137,3)", "line(1,3,136,3)"}));
    EXPECT_EQ(Calls(calls.begin() + 12, calls.end()),
              (Calls{Fore(D), "line(3,0,3,0)", "line(134,0,134,0)", "line(4,0,133,0)"}));
}

TEST_F(DialogKit, StripThickerThanItsTableKeepsTheLastColour)
{
    // The distance from the outer edge picks the colour and is held at the last entry. The left
    // strip has distances 0, 1, 2, 3 and gets A, B, B, B. The right one meets them as 2, 1, 0 from
    // left to right and gets B, B, A.
    const FXColor table[] = {A, B};
    auto* left = new FXWoodLike(dlg, 0, 0, 4, 2, table, FXWoodLike::LEFT_EDGE);
    EXPECT_EQ(Paint(left, {"fore"}), (Calls{Fore(A), Fore(B), Fore(B), Fore(B)}));
    auto* right = new FXWoodLike(dlg, 10, 0, 3, 2, table, FXWoodLike::RIGHT_EDGE);
    EXPECT_EQ(Paint(right, {"fore"}), (Calls{Fore(B), Fore(B), Fore(A)}));
    // An empty table has no last colour to repeat, so this strip must draw nothing at all.
    auto* bare = new FXWoodLike(dlg, 20, 0, 3, 2, {}, FXWoodLike::BOTTOM_EDGE);
    EXPECT_EQ(Paint(bare), Calls{});
}

TEST_F(DialogKit, ParameterBarFillsItsFirstCells)
{
    // The last argument is the number of cells. They stand 4 pixels apart: the second repeats the
    // first with every x raised by 4. Each has an outline on its left and top and a fill 2 wide
    // and 8 high inside it. The bar reports a width of 19, more than the two cells cover.
    constexpr FXColor outline = 0xff134c25, filled = 0xff79f9fe, empty = 0xff27663e;
    auto* bar = new FXParameterFrame(dlg, 156, 21, 9, outline, filled, empty, 2);
    EXPECT_EQ(bar->getValue(), 0);
    EXPECT_EQ(bar->getWidth(), 19);
    const Calls cellsEmpty = {Fore(outline), "line(0,0,0,8)", "line(1,0,2,0)", Fore(empty), "fill(1,1,2,8)",
                              Fore(outline), "line(4,0,4,8)", "line(5,0,6,0)", Fore(empty), "fill(5,1,2,8)"};
    EXPECT_EQ(Paint(bar), cellsEmpty);
    // The value counts filled cells from the left, so 1 changes the second colour call alone and 2
    // changes the fourth as well. The outline calls stay the same.
    bar->setValue(1);
    EXPECT_EQ(Paint(bar, {"fore"}), (Calls{Fore(outline), Fore(filled), Fore(outline), Fore(empty)}));
    bar->setValue(2);
    EXPECT_EQ(Paint(bar, {"fore"}), (Calls{Fore(outline), Fore(filled), Fore(outline), Fore(filled)}));
}

TEST_F(DialogKit, PicturePackerDrawsOnceOrTiles)
{
    // The recorded sprite calls read x, y, width and height first and the texture id last. The
    // size set here is what the packer tiles by.
    rec::SetTextureSize(60, 100, 40);
    FXIcon picture(&app, 60);
    auto* once = new FXMapPacker(dlg, &picture, LAYOUT_EXPLICIT, 0, 0, 250, 90);
    EXPECT_EQ(Paint(once, {"sprite"}), (Calls{"sprite(0,0,100,40,0,60)"}));

    // A 250 x 90 area needs three columns (0, 100, 200) and three rows (0, 40, 80) of a 100 x 40
    // picture. Tiles go row by row at full size, so the last column reaches x = 300 and the last
    // row y = 120, beyond the packer.
    auto* tiled = new FXMapPacker(dlg, &picture, LAYOUT_EXPLICIT | MAPPACKER_TILE, 0, 100, 250, 90);
    EXPECT_EQ(Paint(tiled, {"sprite"}),
              (Calls{"sprite(0,0,100,40,0,60)", "sprite(100,0,100,40,0,60)", "sprite(200,0,100,40,0,60)",
                     "sprite(0,40,100,40,0,60)", "sprite(100,40,100,40,0,60)", "sprite(200,40,100,40,0,60)",
                     "sprite(0,80,100,40,0,60)", "sprite(100,80,100,40,0,60)", "sprite(200,80,100,40,0,60)"}));

    // Without a picture only the packer's own background; a picture without a size
    // tiles nothing.
    tiled->SetPicture(nullptr);
    EXPECT_EQ(Paint(tiled, {"sprite"}), Calls{});
    // No size is set for texture 61. Tiling by a step of zero would never get across the packer,
    // so this also shows that the loop is not entered.
    FXIcon sizeless(&app, 61);
    tiled->SetPicture(&sizeless);
    EXPECT_EQ(Paint(tiled, {"sprite"}), Calls{});
}

TEST_F(DialogKit, PlacementCentresOrGoesBesideTheInventory)
{
    auto* box = new FXDialogBox(&app, "b", DECOR_NONE, 0, 0, 200, 100);
    // The space left over is halved: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    fxCentreIn(box, 0, 0, 800, 600);
    EXPECT_EQ((std::vector<int>{box->getX(), box->getY()}), (std::vector<int>{300, 250}));

    auto* inventory = new FXDialogBox(&app, "i", DECOR_NONE, 0, 0, 216, 381);
    struct Case {
        int x;
        int expected;
    };
    // The box goes to the right of the inventory while that stands at x = 399 or less, and to its
    // left from 400 on. Right is x plus the inventory's width, 399 + 216 = 615; left is x minus
    // the box's width, 400 - 200 = 200. The top edges stay level at 43.
    for (const Case c : {Case{100, 316}, Case{399, 615}, Case{400, 200}, Case{584, 384}}) {
        inventory->move(c.x, 43);
        fxPlaceBesideInventory(box, inventory);
        EXPECT_EQ((std::vector<int>{box->getX(), box->getY()}), (std::vector<int>{c.expected, 43})) << c.x;
    }
}

// A 200 x 100 notice kept off a window on an 800 x 600 screen: above, below, left,
// right, in that order of preference, centred along the side and kept on the screen.
TEST_F(DialogKit, PlacementClearOfAnotherWindow)
{
    auto* box = new FXDialogBox(&app, "b", DECOR_NONE, 0, 0, 200, 100);
    auto* other = new FXDialogBox(&app, "o", DECOR_NONE, 0, 0, 0, 0);
    struct Case {
        const char* what;
        int x, y, w, h;
        int expectedX, expectedY;
    };
    // In the first row the other window's centre is x = 500, so the box starts at 400, and 250 -
    // 100 = 150 puts it above. In the third, centring gives 650, which is pulled back to 600 to
    // end at the screen edge. In the fourth there are only 50 pixels above and below, so it goes
    // left to 250 - 200 = 50, centred at y = 250. In the last no side has room, and the y of -100
    // for "above" is held at 0.
    const Case cases[] = {
        {"room above", 300, 250, 400, 300, 400, 150},
        {"the top edge: below", 300, 50, 400, 300, 400, 350},
        {"centred but on the screen", 700, 300, 100, 100, 600, 200},
        {"tall: left", 250, 50, 300, 500, 50, 250},
        {"tall at the left edge: right", 100, 50, 300, 500, 400, 250},
        {"the whole screen: at the top", 0, 0, 800, 600, 300, 0},
    };
    // Both windows are reused, so the box begins each case where the last one left it. The result
    // must depend on its size and the other window alone.
    for (const Case& c : cases) {
        other->position(c.x, c.y, c.w, c.h);
        fxPlaceClearOf(box, other, 800, 600);
        EXPECT_EQ((std::vector<int>{box->getX(), box->getY()}), (std::vector<int>{c.expectedX, c.expectedY})) << c.what;
    }
}

TEST_F(DialogKit, MessageLineTextJustificationEmphasisAndScrolling)
{
    auto* line = new FXAnimationLabel(dlg, "old", nullptr, LABEL_NORMAL, 0, 0, 100, 20);
    app.create();
    // The label is set moving first, so the empty message has something to stop. An empty message
    // ends the animation and keeps the old text, even with all the flags on.
    line->startAnimation();
    fxSetMessage(line, "", true, true, true);
    EXPECT_FALSE(line->isAnimating());
    EXPECT_EQ(line->getText(), "old");

    // A message that is not empty gets two spaces in front. With all three flags on, the line
    // loses JUSTIFY_LEFT, takes the emphasised effect and moves.
    fxSetMessage(line, "Hello", true, true, true);
    EXPECT_EQ(line->getText(), "  Hello");
    EXPECT_EQ(line->getJustify() & JUSTIFY_LEFT, 0u);
    EXPECT_EQ(line->getTextEffect(), kEmphasisedTextEffect);
    EXPECT_TRUE(line->isAnimating());

    // With the flags off, each of the three settings is put back, so nothing of the previous
    // message's look carries over to the next.
    fxSetMessage(line, "Bye", false, false, false);
    EXPECT_EQ(line->getText(), "  Bye");
    EXPECT_NE(line->getJustify() & JUSTIFY_LEFT, 0u);
    EXPECT_EQ(line->getTextEffect(), 0);
    EXPECT_FALSE(line->isAnimating());
}

TEST_F(DialogKit, BannerPairAndTheEditionGate)
{
    FXIcon even(&app, 70), odd(&app, 71), other(&app, 72);
    auto* banner = new FXButton(dlg, "", &other);
    // A negative row leaves the banner's picture as it was. Otherwise the row's parity chooses: 4
    // takes the even picture, 3 the odd one.
    fxShowBannerOfRow(banner, &even, &odd, -1);
    EXPECT_EQ(banner->getIcon(), &other);
    fxShowBannerOfRow(banner, &even, &odd, 4);
    EXPECT_EQ(banner->getIcon(), &even);
    fxShowBannerOfRow(banner, &even, &odd, 3);
    EXPECT_EQ(banner->getIcon(), &odd);

    std::vector<std::string> opened;
    // The opener is a callback that records the link, so no browser is started and the test can
    // compare what was opened with what was returned.
    FXAdvertLinks links{2, "http://first.example/", "http://second.example/",
                        [&opened](const std::string& link) { opened.push_back(link); }};
    FXIcon* const pictures[] = {&even, &odd};
    struct Case {
        FXIcon* shown;
        int count;
        int index;
        int language;
        const char* link;
    };
    // The first link is taken when the shown picture is found at position index among the first
    // count pictures; otherwise the second is. With count 2 and index 0, the even picture matches
    // at position 0, while the odd one is found at 1 and gets the second link. With count -1 and
    // index 1, the odd picture matches.
    const Case cases[] = {
        {&even, 2, 0, 2, "http://first.example/"},
        {&odd, 2, 0, 2, "http://second.example/"},
        {&even, 2, -1, 2, "http://second.example/"}, // -1 always takes the second
        {&odd, 1, 0, 2, "http://second.example/"},   // beyond the count: not found
        {&odd, -1, 1, 2, "http://first.example/"},   // no count: all pictures
        {&other, 2, 0, 2, "http://second.example/"}, // not among them
        {&even, 2, 0, 0, ""},                        // other editions open nothing
        {&even, 2, 0, 1, ""},
    };
    for (const Case& c : cases) {
        opened.clear();
        banner->setIcon(c.shown);
        links.languageIndex = c.language;
        EXPECT_EQ(fxOpenAdvertBanner(banner, pictures, c.count, c.index, links), c.link);
        // An expected link that is empty means the opener must not be called, not that it is
        // called with an empty string.
        EXPECT_EQ(opened, *c.link ? Calls{c.link} : Calls{});
    }
    // The banner still shows the even picture from the last case, so the first link is the one
    // chosen. Once that is cleared the result is empty; the second link does not step in.
    links.languageIndex = 2;
    links.first.clear();
    EXPECT_EQ(fxOpenAdvertBanner(banner, pictures, 2, 0, links), "");
}

// The pointer moves onto a picture button at (10, 10) in a dialog at (100, 100),
// presses it and lets go: the pictures it shows and draws and the sounds it plays on
// the way.
TEST_F(DialogKit, PictureButtonShowsItsPressedPictureAndPlaysItsSounds)
{
    rec::SetTextureSize(80, 40, 20);
    rec::SetTextureSize(81, 40, 20);
    FXIcon normal(&app, 80), pressed(&app, 81);
    // One way of dressing the button and what it should lead to. An empty sound list means that
    // the step must play nothing.
    struct Case {
        const char* what;
        FXButtonPictures pictures;
        FXButtonSounds sounds;
        Calls enterSounds, pressSounds;
        int pressedTexture;
    };
    const Case cases[] = {
        {"small", {&normal, &pressed, nullptr}, kSmallButtonSounds, {"sound(68)"}, {"sound(19)"}, 81},
        {"large", {&normal, &pressed, nullptr}, kLargeButtonSounds, {"sound(67)"}, {"sound(18)"}, 81},
        {"press only", {&normal, &pressed, nullptr}, {kNoButtonSound, kSmallButtonPressSound}, {}, {"sound(19)"}, 81},
        {"silent, no pressed picture", {&normal, nullptr, nullptr}, kSilentButton, {}, {}, 80},
    };
    auto* main = new FXMainWindow(&app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    platform::input::InputTranslator input("CP949");
    // Takes the same road as real input: the SDL event is translated first, and the app sees it
    // only if the translator yields an event.
    const auto feed = [&](const SDL_Event& e) {
        platform::input::InputEvent event;
        if (input.Translate(e, event)) app.EventProc(event);
    };
    for (const Case& c : cases) {
        // The button covers x 110 to 149 and y 110 to 129 on the screen, so (120, 115) is inside
        // it and (300, 300) is outside the whole box.
        auto* box = new FXDialogBox(&app, "d", DECOR_NONE, 100, 100, 200, 100);
        ButtonMessages target;
        FXButtonEx* button = fxPictureButton(box, &target, 53, c.pictures, 10, 10, 40, 20, c.sounds);
        app.create();
        main->show();
        box->show();
        // The previous case left the pointer where this button now stands. Moving away first makes
        // the next motion a real entry, which the enter sound depends on.
        feed(MouseMotion(300, 300)); // off the button
        // This clears the log, so the sounds of a step have to be checked before its picture is
        // drawn.
        const auto drawn = [&] {
            rec::Clear();
            button->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
            return rec::Only({"sprite"});
        };

        rec::Clear();
        feed(MouseMotion(120, 115));
        EXPECT_EQ(rec::Only({"sound"}), c.enterSounds) << c.what;
        EXPECT_EQ(drawn(), Calls{"sprite(0,0,40,20,0,80)"}) << c.what;

        rec::Clear();
        feed(MouseButton(true, 120, 115, 1000));
        EXPECT_EQ(rec::Only({"sound"}), c.pressSounds) << c.what;
        // Without a pressed picture the button keeps the normal one while it is held down.
        EXPECT_EQ(button->currentIcon(), c.pictures.pressed ? &pressed : &normal) << c.what;
        EXPECT_EQ(drawn(), Calls{"sprite(0,0,40,20,0," + std::to_string(c.pressedTexture) + ")"}) << c.what;

        // Letting go plays nothing and brings back the normal picture. By then the target has had
        // SEL_BUTTON_HELD and after it a single SEL_COMMAND, both with the button's id 53.
        rec::Clear();
        feed(MouseButton(false, 120, 115, 1100));
        EXPECT_EQ(rec::Only({"sound"}), Calls{}) << c.what;
        EXPECT_EQ(button->currentIcon(), &normal) << c.what;
        EXPECT_EQ(target.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_BUTTON_HELD, 53}, {SEL_COMMAND, 53}}))
            << c.what;
        // The next case puts its box in the same place, so this one must not stay on the screen to
        // catch its input. The target also ends with this iteration.
        box->hide();
    }
}

// Its disabled picture and its sounds go to a button made otherwise too; a disabled
// button shows its own picture and plays nothing as the pointer comes.
TEST_F(DialogKit, DressedButtonTakesTheDisabledPicture)
{
    FXIcon normal(&app, 80), pressed(&app, 81), disabled(&app, 82);
    auto* button = new FXButtonEx(dlg, "", &normal, nullptr, 0, LAYOUT_EXPLICIT, 0, 0, 40, 20);
    // The button came from the plain constructor with a normal picture only. Dressing it adds the
    // other pictures and the sounds and leaves the normal picture alone.
    fxDressPictureButton(button, &pressed, &disabled, kLargeButtonSounds);
    EXPECT_EQ((std::vector<FXIcon*>{button->getPressedIcon(), button->getDisabledIcon()}),
              (std::vector<FXIcon*>{&pressed, &disabled}));
    EXPECT_EQ((std::vector<FXushort>{button->getEnterSound(), button->getPressSound()}),
              (std::vector<FXushort>{67, 18}));
    button->disable();
    EXPECT_EQ(button->currentIcon(), &disabled);
    app.create();
    rec::Clear();
    // The message goes straight to the handler, so the silence comes from the button being
    // disabled and not from a pointer that missed it.
    button->handle(nullptr, FXSEL(SEL_ENTER, 0), nullptr);
    EXPECT_EQ(rec::Only({"sound"}), Calls{});
}

// A picture label lets what is under it show around its picture, which stands inside
// its margins.
TEST_F(DialogKit, PictureLabelIsSeeThroughWithItsMargins)
{
    rec::SetTextureSize(80, 20, 10);
    FXIcon picture(&app, 80);
    auto* label = fxPictureLabel(dlg, &picture, 5, 6, 30, 14, 2);
    // The picture is centred in what the margin of 2 leaves: 2 + (26 - 20) / 2 = 5 across and 2 +
    // (10 - 10) / 2 = 2 down. "fill" is among the prefixes so that a painted background would show
    // up as an extra call.
    EXPECT_EQ((std::vector<int>{label->getX(), label->getY(), label->getWidth(), label->getHeight()}),
              (std::vector<int>{5, 6, 30, 14}));
    EXPECT_EQ(Paint(label, {"sprite", "fill"}), Calls{"sprite(5,2,20,10,0,80)"});
}

// A text a picture button is given later (a caption from the language table) stands
// after its picture, not over it.
TEST_F(DialogKit, PictureButtonTextStandsAfterThePicture)
{
    rec::SetTextureSize(80, 10, 10);
    FXIcon picture(&app, 80);
    FXButtonEx* button = fxPictureButton(dlg, nullptr, 0, {&picture}, 0, 0, 100, 20, kSilentButton);
    button->setText("Go");
    // The picture must be drawn first and the text second, as the parsing below relies on that
    // order. Only the least distance is checked, the picture's width of 10, so the exact gap may
    // change without breaking the test.
    const Calls calls = Paint(button, {"sprite", "text"});
    ASSERT_EQ(calls.size(), 2u);
    int spriteX = -1, textX = -1;
    ASSERT_EQ(std::sscanf(calls[0].c_str(), "sprite(%d", &spriteX), 1) << calls[0];
    ASSERT_EQ(std::sscanf(calls[1].c_str(), "text(%d", &textX), 1) << calls[1];
    EXPECT_GE(textX, spriteX + 10) << calls[0] << " " << calls[1];
}
