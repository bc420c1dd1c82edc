// The drawing bridge: the table's slots, text with inline icon codes, text effects,
// polygons, buffer drawing and sounds, through a recording renderer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXTopWindow.h"

using Calls = std::vector<std::string>;

namespace {

// A font class of its own: the bridge recognises the rich font by its class name only.
class OtherRichFont : public FXRichFont {
    TFX_DECLARE(OtherRichFont)
public:
    OtherRichFont(FXApp* a) : FXRichFont(a, "sans", 12) {}

protected:
    OtherRichFont() = default;
};

} // namespace

TFX_IMPLEMENT(OtherRichFont, FXRichFont, nullptr, 0)

class Bridge : public ::testing::Test {
protected:
    // Texture sizes are set after the icon members exist, yet the drawn sizes below follow them,
    // so an icon does not fix its size when constructed. Registering gives indices from 0 upwards,
    // and those are the numbers fxIconCode takes.
    void SetUp() override
    {
        rec::InstallRecordingBridge();
        rec::SetTextureSize(11, 16, 16);
        rec::SetTextureSize(12, 20, 14);
        EXPECT_EQ(rich.registerIcon(&icon0), 0);
        EXPECT_EQ(rich.registerIcon(&icon1), 1);
        EXPECT_EQ(rich.registerIcon(&icon0), 0); // registered once
        rec::Clear();
    }
    // Draws from a buffer of exactly the text's length, so reading past it is caught.
    Calls Draw(const std::string& text, FXint x = 10, FXint y = 20)
    {
        rec::Clear();
        // No closing zero is copied, so the bridge has to go by the length alone.
        std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
        std::copy(text.begin(), text.end(), exact.get());
        ToolkitDrawText(x, y, exact.get(), static_cast<FXint>(text.size()));
        return rec::Log();
    }
    // Declared before the icons and fonts, which take its address; members are destroyed in
    // reverse, so the app outlives them.
    FXApp app{"", "Default"};
    FXIcon icon0{&app, 11};
    FXIcon icon1{&app, 12};
    FXRichFont rich{&app, "sans", 12};
    FXFont plain{&app, "sans", 12};
};

// A slot holds either the renderer's own function, passed on untouched, or a Toolkit function that
// does something more before calling the renderer. Comparing pointers shows which of the two each
// slot has and that none were swapped.
TEST_F(Bridge, SlotsAreInTheirOrder)
{
    const drawingfuncs_s& t = ToolkitDrawTable();
    const ToolkitRenderer2D r = rec::RecordingRenderer();
    EXPECT_EQ(t.set2DOrigin, r.set2DOrigin);
    EXPECT_EQ(t.get2DOrigin, r.get2DOrigin);
    EXPECT_EQ(t.add2DOrigin, r.add2DOrigin);
    EXPECT_EQ(t.draw2DSprite, r.draw2DSprite);
    EXPECT_EQ(t.draw2DSpriteShaded, r.draw2DSpriteShaded);
    EXPECT_EQ(t.setForeground, &ToolkitSetForeground);
    EXPECT_EQ(t.drawLine, r.drawLine);
    EXPECT_EQ(t.fillRectangle, r.fillRectangle);
    EXPECT_EQ(t.drawRectangle, r.drawRectangle);
    EXPECT_EQ(t.drawRoundRectangle, r.drawRoundRectangle);
    EXPECT_EQ(t.setTextFont, &ToolkitSetTextFont);
    EXPECT_EQ(t.drawText, &ToolkitDrawText);
    EXPECT_EQ(t.drawTextEffect, &ToolkitDrawTextEffect);
    EXPECT_EQ(t.setClipRectangle, r.setClipRectangle);
    EXPECT_EQ(t.fillPolygon, &ToolkitFillPolygon);
    EXPECT_EQ(t.setStipple, r.setStipple);
    EXPECT_EQ(t.setLineStyle, r.setLineStyle);
    EXPECT_EQ(t.playSound, &ToolkitPlaySound);
    EXPECT_EQ(t.beginBufferDraw, &ToolkitBeginBufferDraw);
    EXPECT_EQ(t.endBufferDraw, &ToolkitEndBufferDraw);
    EXPECT_EQ(t.setBackground, &ToolkitSetBackground);
    EXPECT_EQ(t.texWidth, &ToolkitTexWidth);
    EXPECT_EQ(t.texHeight, &ToolkitTexHeight);
}

TEST_F(Bridge, ColoursLoseTheirAlphaByte)
{
    // The toolkit's colours carry alpha in the top byte and the renderer gets the low 24 bits:
    // 0x80ABCDEF arrives as ABCDEF.
    ToolkitDrawTable().setForeground(0xFF123456);
    ToolkitDrawTable().setBackground(0x80ABCDEF);
    EXPECT_EQ(rec::Log(), (Calls{"flsetForeground(123456)", "flsetBackground(ABCDEF)"}));
}

TEST_F(Bridge, FontStateFollowsTheFontsClassName)
{
    ToolkitSetTextFont(&rich);
    EXPECT_EQ(ToolkitCurrentRichFont(), &rich);
    EXPECT_TRUE(ToolkitIconsVisible());
    ToolkitSetTextFont(&plain);
    EXPECT_EQ(ToolkitCurrentRichFont(), nullptr);
    // Derived from FXRichFont but with another class name, so a test by inheritance would wrongly
    // accept it.
    OtherRichFont other(&app);
    ToolkitSetTextFont(&other);
    EXPECT_EQ(ToolkitCurrentRichFont(), nullptr);
    // Installing again clears the font state, which also drops the pointer to the local font
    // before that is destroyed.
    InstallToolkitDrawFunctions();
    EXPECT_EQ(ToolkitCurrentFont(), nullptr);
    EXPECT_FALSE(ToolkitIconsVisible());
}

TEST_F(Bridge, RichTextWithInlineIcons)
{
    // The recorded positions follow from 6 pixels a character: "ab" starts at 10 and ends at 22,
    // the 20-pixel icon ends at 42, and "c" goes there. In the second text the first icon is 16
    // wide, so the next starts at 26.
    ToolkitSetTextFont(&rich);
    // "ab", icon 1, "c": the icon sits 2 pixels higher and the text goes on after it.
    EXPECT_EQ(Draw("ab" + fxIconCode(1) + "c"),
              (Calls{"fldrawText(10,20,ab)", "flDraw2DSprite(22,18,20,14,0,12)", "fldrawText(42,20,c)"}));
    // Two icons in a row, nothing else.
    EXPECT_EQ(Draw(fxIconCode(0) + fxIconCode(1)),
              (Calls{"flDraw2DSprite(10,18,16,16,0,11)", "flDraw2DSprite(26,18,20,14,0,12)"}));
}

TEST_F(Bridge, TextEdgeCases)
{
    // Text, the kind of font to draw it with, and the exact calls expected from it.
    struct Case {
        const char* name;
        bool richFont;
        std::string text;
        Calls calls;
    };
    // An icon code is 0x01, two index bytes and 0x02, as the plain font case shows. The index is
    // stored one higher, low part first, so 0x02 0x01 means icon 1. With both index bytes present
    // the icon is drawn; with fewer, the bytes stay ordinary text. The last "b" lands at 16, right
    // after "a", because an unknown icon takes no width.
    const Case cases[] = {
        {"no code: one call", true, "hello", {"fldrawText(10,20,hello)"}},
        {"plain font: codes are bytes", false, "a" + fxIconCode(0) + "b", {"fldrawText(10,20,a\\x01\\x01\\x01\\x02b)"}},
        {"0x01 as the last byte is text", true, "ab\x01", {"fldrawText(10,20,ab\\x01)"}},
        {"code cut after one index byte is text", true, "ab\x01\x02", {"fldrawText(10,20,ab\\x01\\x02)"}},
        {"code without closing byte still draws",
         true,
         std::string("a\x01\x02\x01", 4),
         {"fldrawText(10,20,a)", "flDraw2DSprite(16,18,20,14,0,12)"}},
        {"unregistered index: nothing, no room",
         true,
         "a" + fxIconCode(300) + "b",
         {"fldrawText(10,20,a)", "fldrawText(16,20,b)"}},
        {"empty", true, "", {}},
    };
    for (const Case& c : cases) {
        ToolkitSetTextFont(c.richFont ? static_cast<FXFont*>(&rich) : &plain);
        EXPECT_EQ(Draw(c.text), c.calls) << c.name;
    }
}

TEST_F(Bridge, TextEffects)
{
    // Closes every effect: the caller's colour is set again and the text background is switched
    // off, so no effect leaks into the next text.
    const Calls restore = {"flsetForeground(112233)", "flsetTextBack(0)"};
    // The shadow is drawn one pixel right and down in a dark colour, and the caller's colour is
    // put back before the text itself goes over it.
    const Calls shadow = {"flsetForeground(0A0A0A)", "fldrawText(6,6,Hi)", "flsetForeground(112233)"};
    const Calls plainAt = {"fldrawText(5,5,Hi)"};
    // Bold is the same text drawn twice, the second time one pixel to the left.
    const Calls bold = {"fldrawText(5,5,Hi)", "fldrawText(4,5,Hi)"};
    const Calls back = {"flsetTextBack(1)"};
    // Joins the parts in drawing order, so that each expected log can be put together from the
    // pieces above.
    auto cat = [](std::initializer_list<Calls> parts) {
        Calls out;
        for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        FXint code;
        Calls calls;
    };
    // Each code picks a fixed mix of background, shadow and bold. For example 916 switches the
    // background on, draws the shadow and then the text once, while 600 draws a shadow under bold
    // text.
    const Case cases[] = {
        {0, cat({plainAt, restore})},           {400, cat({back, plainAt, restore})},
        {600, cat({shadow, bold, restore})},    {700, cat({bold, restore})},
        {900, cat({shadow, plainAt, restore})}, {916, cat({back, shadow, plainAt, restore})},
        {956, cat({shadow, bold, restore})},    {500, restore}, // unknown: nothing drawn, state still restored
    };
    ToolkitSetTextFont(&plain);
    for (const Case& c : cases) {
        // Gives the effect a known colour to restore. The log is cleared afterwards because this
        // call is recorded too.
        ToolkitSetForeground(0xFF112233);
        rec::Clear();
        ToolkitDrawTextEffect(5, 5, "Hi", 2, c.code);
        EXPECT_EQ(rec::Log(), c.calls) << c.code;
    }
}

TEST_F(Bridge, ShadowPassHidesIconsButKeepsTheirRoom)
{
    ToolkitSetTextFont(&rich);
    ToolkitSetForeground(0xFF000001);
    rec::Clear();
    const std::string t = fxIconCode(0) + "x";
    // The shadow pass starts at (1,1) and skips the 16-pixel icon but not its width, so "x" falls
    // at 17. The main pass then draws the icon at 0 and "x" at 16, exactly one pixel off its
    // shadow.
    ToolkitDrawTextEffect(0, 0, t.data(), static_cast<FXint>(t.size()), 900);
    EXPECT_EQ(rec::Log(), (Calls{"flsetForeground(0A0A0A)", "fldrawText(17,1,x)", "flsetForeground(000001)",
                                 "flDraw2DSprite(0,-2,16,16,0,11)", "fldrawText(16,0,x)", "flsetForeground(000001)",
                                 "flsetTextBack(0)"}));
    // Hiding is a switch for the shadow pass alone and must be on again afterwards, or later texts
    // would lose their icons.
    EXPECT_TRUE(ToolkitIconsVisible());
}

TEST_F(Bridge, PolygonsWidenToAtMostFivePoints)
{
    // Seven points go in and the first five come out. The -1 checks that the sign survives the
    // widening.
    const FXPoint pts[7] = {{-1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}};
    ToolkitFillPolygon(pts, 7);
    // Without points the renderer is not called, so the log still has one entry.
    ToolkitFillPolygon(pts, 0);
    EXPECT_EQ(rec::Log(), (Calls{"flfillPolygon(-1:2 3:4 5:6 7:8 9:10 )"}));
}

TEST_F(Bridge, BufferDrawingEvensTheWidthAndRestoresState)
{
    // An origin other than (0,0) and a clip of its own, so that restoring them can be told from
    // resetting them.
    FXPoint32 o{7, 9};
    ToolkitDrawTable().set2DOrigin(&o);
    ToolkitDrawTable().setClipRectangle(1, 2, 300, 400);
    rec::Clear();
    char buffer[16] = {};
    // The odd width 201 is rounded up to 202. In the log the origin goes to (0,0) before the
    // buffer is rendered, and the earlier origin and clip follow after it.
    ToolkitBeginBufferDraw(buffer, 201, nullptr);
    // Start values differ from the expected ones, so the checks fail if the call does not write
    // them.
    FXushort colour = 0;
    FXbool clip = false;
    ToolkitEndBufferDraw(&colour, &clip);
    EXPECT_EQ(rec::Log(), (Calls{"flSetCurrentBufferDCWidthHeight(202,600)", "origin(0,0)", "flRenderPrimary",
                                 "origin(7,9)", "flsetClipRectangle(1,2,300,400)"}));
    EXPECT_EQ(colour, 0x1234);
    EXPECT_TRUE(clip);
    rec::Clear();
    // An even width is passed on as it is.
    ToolkitBeginBufferDraw(buffer, 200, nullptr);
    ToolkitEndBufferDraw(nullptr, nullptr); // the outputs are optional
    EXPECT_EQ(rec::Log()[0], "flSetCurrentBufferDCWidthHeight(200,600)");
}

TEST_F(Bridge, SoundsAndViewKeyboard)
{
    ToolkitDrawTable().playSound(37);
    EXPECT_EQ(rec::Log(), (Calls{"PlayUiSound(37,0,0)"}));
    EXPECT_TRUE(ToolkitViewKeyboard());
    // Goes through the toolkit's extra functions and is read back from the bridge, so both ends
    // must use the same flag. The test leaves it on true, as it found it.
    fxSetViewKeyboard(false);
    EXPECT_FALSE(ToolkitViewKeyboard());
    fxSetViewKeyboard(true);
    EXPECT_TRUE(ToolkitViewKeyboard());
}

namespace {
// A class with its own name, which the overlay text prints for the window under the pointer and
// for the focus.
class TestMain : public FXMainWindow {
    TFX_DECLARE(TestMain)
public:
    TestMain(FXApp* a) : FXMainWindow(a, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600) {}

protected:
    TestMain() = default;
};
} // namespace
TFX_IMPLEMENT(TestMain, FXMainWindow, nullptr, 0)

TEST(CreateToolkitApp, BuildsTheApplicationWithItsMainWindow)
{
    rec::InstallRecordingBridge();
    int window = 0;
    FXMainWindow* main = nullptr;
    // Takes the window handles, a function that makes the main window for the new app, and a place
    // to store that window. Only the first handle is given, and both of FXApp's handles end up
    // pointing to it.
    FXApp* app = CreateToolkitApp(
        {&window, nullptr, nullptr}, [](FXApp* a) { return new TestMain(a); }, &main);
    ASSERT_NE(app, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(FXApp::hWnd, &window);
    EXPECT_EQ(FXApp::hApplicationWnd, &window);
    EXPECT_TRUE(app->isInitialized());
    // The colour roles and the settings table share one index order, so moving an entry in either
    // breaks this.
    for (FXuint i = 0; i < 6; ++i) EXPECT_EQ(app->getColor(static_cast<FXColorRole>(i)), kToolkitColorSettings[i]);
    EXPECT_EQ(main->getDefaultCursor(), app->getDefaultCursor(DEF_ARROW_CURSOR));
    EXPECT_TRUE(main->hasFocus());
    main->show();
    rec::Clear();
    // With 0 the overlay stays off and no text is drawn.
    FlushToolkitAndOverlay(app, 0);
    EXPECT_EQ(rec::Only({"fldrawText"}).size(), 0u);
    platform::input::InputEvent m;
    m.type = platform::input::EventType::Motion;
    m.x = 30;
    m.y = 40;
    // Gives the overlay a pointer position to report. The main window starts at (0,0), so root and
    // window coordinates are both 30 40.
    app->EventProc(m);
    rec::Clear();
    FlushToolkitAndOverlay(app, 1);
    EXPECT_EQ(rec::Only({"fldrawText"}), (Calls{"fldrawText(100,120,root(30 40)win(TestMain,30 40)focus:TestMain)"}));
    // The app was made for the caller and no fixture holds it, so the test deletes it.
    delete app;
}

// The tables are handed over whole: a slot left empty, or drawing before a table was
// given, stops the process naming the table (and the slot) instead of drawing without it.
TEST(ToolkitTables, AnEmptySlotOrAMissingTableStopsTheProcessNamingIt)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test
    // program. What an action does to the installed tables therefore stays in that process and
    // does not reach the next case.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*act)();
        // A regular expression searched for in the error output, which is why the parentheses are
        // escaped.
        const char* message;
    };
    // An empty slot is reported when the table is handed over, a missing table at its first use.
    // Both playSound and the last slot, texHeight, are emptied in turn, so a check that stopped
    // short of the end would be noticed.
    const Case cases[] = {
        {"a drawing table without its sound",
         [] {
             drawingfuncs_s table = rec::RecordingTable();
             table.playSound = nullptr;
             GiveFnptrsToInterface(&table);
         },
         "drawing table \\(GiveFnptrsToInterface\\), its slot playSound,"},
        {"a drawing table without its last slot",
         [] {
             drawingfuncs_s table = rec::RecordingTable();
             table.texHeight = nullptr;
             GiveFnptrsToInterface(&table);
         },
         "drawing table \\(GiveFnptrsToInterface\\), its slot texHeight,"},
        {"drawing after the table was taken out",
         [] {
             GiveFnptrsToInterface(nullptr);
             fxDrawTable().fillRectangle(0, 0, 1, 1);
         },
         "drawing table \\(GiveFnptrsToInterface\\) was used before it was installed"},
        {"extra functions without the keyboard flag",
         [] {
             // Value-initialised, so its slots are null.
             const ETCfuncs_s extras{};
             GiveETCfuncToInterface(&extras);
         },
         "extra functions \\(GiveETCfuncToInterface\\), its slot setViewKeyboard,"},
        {"a text editor's focus after the extra functions were taken out",
         [] {
             GiveETCfuncToInterface(nullptr);
             fxSetViewKeyboard(false);
         },
         "extra functions \\(GiveETCfuncToInterface\\) was used before it was installed"},
        {"a renderer without its screen window",
         [] {
             ToolkitRenderer2D renderer = rec::RecordingRenderer();
             renderer.getScreenWnd = nullptr;
             FillToolkitDrawTable(renderer);
         },
         "bridge's renderer \\(FillToolkitDrawTable\\), its slot getScreenWnd,"},
        {"a renderer without its text",
         [] {
             ToolkitRenderer2D renderer = rec::RecordingRenderer();
             renderer.drawText = nullptr;
             FillToolkitDrawTable(renderer);
         },
         "bridge's renderer \\(FillToolkitDrawTable\\), its slot drawText,"},
        {"the bridge's table before its renderer was filled",
         [] {
             // The expected message names the slot alone, so it does not matter which of the two
             // calls below stops the process.
             ToolkitRenderer2D renderer = rec::RecordingRenderer();
             renderer.set2DOrigin = nullptr;
             FillToolkitDrawTable(renderer);
             InstallToolkitDrawFunctions();
         },
         "its slot set2DOrigin,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.act(), c.message);
    }
    // Whole tables are taken as given.
    const drawingfuncs_s table = rec::RecordingTable();
    // Runs in the test's own process, unlike the actions above, so the log can be read directly
    // afterwards.
    GiveFnptrsToInterface(&table);
    rec::Clear();
    fxDrawTable().fillRectangle(1, 2, 3, 4);
    EXPECT_EQ(rec::Log(), (Calls{"fill(1,2,3,4)"}));
}
