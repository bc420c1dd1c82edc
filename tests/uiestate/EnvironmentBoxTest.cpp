// The room environment box on the dialog harness: the light and saturation steps,
// the tint sliders, the special switch and their effect on the picture (a recording
// stand-in for the renderer and the world), the owner's controls, what is sent when
// the box is hidden, the server's announcement with its music rule, and an owner's
// change reaching another account in the room.
#include <cmath>

#include "RecordingEnvironmentEffects.h"
#include "RecordingMainWindowEventHost.h"
#include "RoomPeer.h"
#include "estate/FXEnvControlDialogBox.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "objects/ObjectReplicas.h"
#include "tarvofox/FXSlider.h"
#include "ui/MainWindowEvents.h"
#include "world/Frame.h"

using namespace estatetest;

namespace {

std::vector<BYTE> EnvironmentAnswer(bool ok, const char* place, LONG light, LONG saturation, DWORD tint, LONG special,
                                    DWORD music)
{
    return Results(ok, DWORD{1}, CFLString<300>(place), light, saturation, tint, special, music, 0);
}

class EnvironmentBox : public EstateTest {
protected:
    void Build(const std::string& user = "player")
    {
        Start(user);
        ProgramEnvironment() = EnvironmentValues{};
        box = new FXEnvironmentInformationBox(&h->App(), FXDialogSkin{}, &effects);
        box->SetOwnerBarHook([this](bool owner) { ownerBar.push_back(owner); });
        h->App().create();
    }
    bool Press(int id)
    {
        const bool clicked = h->Click(box, static_cast<FXuint>(id));
        h->Pump();
        return clicked;
    }
    std::string Last(const char* prefix) const
    {
        for (auto it = effects.calls.rbegin(); it != effects.calls.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return *it;
        return "";
    }

    RecordingEnvironmentEffects effects;
    FXEnvironmentInformationBox* box = nullptr;
    std::vector<bool> ownerBar;
};

TEST_F(EnvironmentBox, LightAndSaturationStepRoundAndApplyAtOnce)
{
    Build();
    const int factors[] = {100, 136, 172, 208, 245};
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(std::lround(FXEnvironmentInformationBox::LightFactor(level) * 255), factors[level]) << level;

    box->show();
    h->Pump();
    for (int press = 1; press <= 5; ++press) {
        effects.calls.clear();
        EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_LIGHT));
        EXPECT_EQ(box->lightLevel(), press % 5);
        EXPECT_EQ(effects.calls, (Words{"light " + std::to_string(factors[press % 5]), "terrain",
                                        "flSetSaturation(0,0,0,0,1)", "background"}));
    }
    const int mixes[] = {10, 20, 30, 1};
    for (int mix : mixes) {
        EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_SATURATION));
        EXPECT_EQ(Last("flSetSaturation"), "flSetSaturation(0,0,0,0," + std::to_string(mix) + ")");
    }
    // The sliders tint at once; the special switch flips between 0 and 3.
    EXPECT_TRUE(h->Slide(box->slider(FXEnvironmentInformationBox::ID_GREEN), -7));
    EXPECT_EQ(Last("flSetSaturation"), "flSetSaturation(0,0,-7,0,1)");
    effects.calls.clear();
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_SPECIAL));
    EXPECT_EQ(box->specialState(), 3);
    EXPECT_EQ(effects.calls, (Words{"special 1", "background"}));
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_SPECIAL));
    EXPECT_EQ(box->specialState(), 0);
    EXPECT_EQ(Last("special"), "special 0");
    EXPECT_TRUE(h->Received(10137).empty()) << "nothing is sent while the box is open";
}

TEST_F(EnvironmentBox, AnAnnouncedEnvironmentIsBroughtIntoRange)
{
    Build();
    struct Case {
        LONG light, saturation, special;
        BYTE r, g, b;
        int level, step, mix, red, green, blue;
        LONG state;
    };
    const Case cases[] = {
        {2, 1, 0, 0, 128, 255, 2, 1, 10, -16, 0, 15, 0},
        {7, 6, 5, 128, 128, 128, 2, 2, 20, 0, 0, 0, 3},
        // Negative remainders would index the gauge below zero: they wrap.
        {-3, -1, 0, 8, 16, 136, 2, 3, 30, -15, -14, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        effects.calls.clear();
        box->SetEnvironment(nullptr, c.light, c.saturation, c.special, c.r, c.g, c.b, 0, 42);
        EXPECT_EQ(box->lightLevel(), c.level);
        EXPECT_EQ(box->saturationStep(), c.step);
        EXPECT_EQ(box->specialState(), c.state);
        EXPECT_EQ(box->music(), 42u);
        EXPECT_EQ(box->slider(FXEnvironmentInformationBox::ID_RED)->getValue(), c.red);
        EXPECT_EQ(box->slider(FXEnvironmentInformationBox::ID_BLUE)->getValue(), c.blue);
        EXPECT_EQ(
            effects.calls,
            (Words{"light " + std::to_string(std::lround(FXEnvironmentInformationBox::LightFactor(c.level) * 255)),
                   c.state ? "special 1" : "special 0", "terrain",
                   "flSetSaturation(0," + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                       std::to_string(c.blue) + "," + std::to_string(c.mix) + ")",
                   "background"}));
        // The gauge's dots are drawn in range.
        EXPECT_FALSE(h->Drawn(box).empty());
    }
    // The top slider position does not fit the byte: it is kept as 255.
    EXPECT_EQ(FXEnvironmentInformationBox::TintByte(16), 255);
    EXPECT_EQ(FXEnvironmentInformationBox::TintByte(-16), 0);
    EXPECT_EQ(FXEnvironmentInformationBox::TintByte(0), 128);
}

TEST_F(EnvironmentBox, TheSpecialSwitchIsTheBackgroundsSoftFocus)
{
    // The world's own effects: the switch sets the flag the background drawing reads
    // and has the background drawn again.
    Start("player");
    ProgramEnvironment() = EnvironmentValues{};
    auto* own = new FXEnvironmentInformationBox(&h->App(), FXDialogSkin{});
    h->App().create();
    softFocusBackground = 0;
    own->show();
    h->Pump();
    for (BYTE expected : {1, 0}) {
        backgroundInvalid = 0;
        EXPECT_TRUE(h->Click(own, FXEnvironmentInformationBox::ID_SPECIAL));
        h->Pump();
        EXPECT_EQ(softFocusBackground, expected);
        EXPECT_EQ(backgroundInvalid, 1);
    }
    // An announced environment sets it too.
    own->SetEnvironment(nullptr, 0, 0, 3, 128, 128, 128, 0, 0);
    EXPECT_EQ(softFocusBackground, 1);
    own->SetEnvironment(nullptr, 0, 0, 0, 128, 128, 128, 0, 0);
    EXPECT_EQ(softFocusBackground, 0);
    delete own;
}

TEST_F(EnvironmentBox, TheDevelopmentPanelsSlidersCloseAndMinimise)
{
    Start("player");
    ProgramEnvironment() = EnvironmentValues{};
    struct Owner : FXObject {
        long handle(FXObject*, FXSelector sel, void*) override
        {
            heard.push_back(sel);
            return 1;
        }
        std::vector<FXSelector> heard;
    } owner;
    auto* panel = new FXEnvControlDialogBox(&h->App(), &owner, &effects);
    h->App().create();
    EXPECT_EQ(panel->getX(), 320);
    EXPECT_EQ(panel->getWidth(), 350);
    // The panel has no sliders of its own: a tool's sliders aim at it. The light as a
    // share of 255, the grey mix and the tint as they stand.
    auto* slider = new FXSlider(panel, nullptr, 0);
    slider->setRange(-300, 300);
    auto slide = [&](int id, int value) {
        slider->setValue(value);
        panel->handle(slider, FXSEL(SEL_COMMAND, static_cast<FXuint>(id)), nullptr);
    };
    slide(FXEnvControlDialogBox::ID_LIGHT, 200);
    EXPECT_EQ(effects.calls, (Words{"light 200", "terrain", "flSetSaturation(0,0,0,0,1)", "background"}));
    slide(FXEnvControlDialogBox::ID_LIGHT, 300);
    EXPECT_EQ(Last("light"), "light 255") << "no brighter than the full light";
    slide(FXEnvControlDialogBox::ID_SATURATION, 20);
    slide(FXEnvControlDialogBox::ID_GREEN, -5);
    EXPECT_EQ(Last("flSetSaturation"), "flSetSaturation(0,0,-5,0,20)");

    // Minimise parks it at the corner and puts it back; closing tells the owner first.
    panel->show();
    panel->handle(panel, FXSEL(SEL_COMMAND, FXTopWindow::ID_MINIMIZE), nullptr);
    EXPECT_TRUE(panel->parked());
    EXPECT_EQ(panel->getX(), 800 - 350);
    EXPECT_EQ(panel->getY(), 600 - 140);
    panel->handle(panel, FXSEL(SEL_COMMAND, FXTopWindow::ID_MINIMIZE), nullptr);
    EXPECT_EQ(panel->getX(), 320);
    EXPECT_EQ(panel->getY(), 20);
    panel->handle(panel, FXSEL(SEL_CLOSE, 0), nullptr);
    EXPECT_EQ(owner.heard, (std::vector<FXSelector>{FXSEL(SEL_COMMAND, FXEnvControlDialogBox::kClosedNotice)}));
    EXPECT_FALSE(panel->shown());
    delete panel;
    ProgramEnvironment() = EnvironmentValues{};
}

TEST_F(EnvironmentBox, OnlyTheOwnerGetsTheControls)
{
    Build();
    box->SetEnvironment("PLAYER", 0, 0, 0, 128, 128, 128, 0, 0);
    EXPECT_TRUE(box->controlsEnabled());
    box->SetEnvironment("anna", 0, 0, 0, 128, 128, 128, 0, 0);
    EXPECT_FALSE(box->controlsEnabled());
    EXPECT_FALSE(box->slider(FXEnvironmentInformationBox::ID_RED)->isEnabled());
    box->SetEnvironment(nullptr, 0, 0, 0, 128, 128, 128, 0, 0);
    EXPECT_FALSE(box->controlsEnabled()) << "an announcement leaves the controls as they are";
    EXPECT_EQ(ownerBar, (std::vector<bool>{true, false}));
    box->EnableForOwner("player");
    EXPECT_TRUE(box->controlsEnabled());
    box->EnableForOwner("someone");
    EXPECT_FALSE(box->controlsEnabled());
}

TEST_F(EnvironmentBox, NothingIsSentBeforeTheSecondHide)
{
    Build();
    box->show();
    box->hide();
    h->Pump();
    EXPECT_TRUE(h->Received(10137).empty());
    box->show();
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_LIGHT));
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_SATURATION));
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_SPECIAL));
    EXPECT_TRUE(h->Slide(box->slider(FXEnvironmentInformationBox::ID_RED), 16));
    box->SetMusic(7);
    box->hide();
    h->Pump();
    const auto sent = h->Received(10137);
    ASSERT_EQ(sent.size(), 1u);
    // Place, light 1, step 1, tint 0x8080FF (red at the top), special 3, music 7.
    EXPECT_EQ(sent[0].args, (Words{"1010110001", "1", "1", std::to_string(0x8080FF), "3", "7"}));
}

TEST_F(EnvironmentBox, TheServersAnnouncementAndItsMusicRule)
{
    Build();
    // A failed question applies nothing.
    Once(10135, EnvironmentAnswer(false, "", 4, 3, 0, 3, 0));
    box->PortalEnvironmentChanged();
    EXPECT_TRUE(effects.calls.empty());
    EXPECT_EQ(box->lightLevel(), 0);

    struct Case {
        LONG world, current;
        DWORD returned;
        std::string restart; // "" none
    };
    const Case cases[] = {
        {10001, 5, 0, ""},                               // a room's own track plays on
        {10001, 9, 0, "music -1"},                       // not a room track: the place's default
        {10001, 5, 12, "music 12"}, {10001, 12, 12, ""}, // the same track
        {1, 5, 0, "music -1"},                           // outdoors the default comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "/" + std::to_string(c.current) + "/" + std::to_string(c.returned));
        effects.calls.clear();
        effects.world = c.world;
        effects.music = c.current;
        Once(10135, EnvironmentAnswer(true, "1010110009", 3, 0, 0x808080, 0, c.returned));
        box->PortalEnvironmentChanged();
        EXPECT_EQ(box->lightLevel(), 3);
        EXPECT_EQ(effects.place, "1010110009");
        EXPECT_EQ(Last("music"), c.restart);
    }
}

TEST_F(EnvironmentBox, TheOwnersLightChangeReachesTheOtherAccount)
{
    // The harness's "player" owns the sample room and stands in it; "anna" comes in.
    Build();
    OwnerInRoom owner;
    ASSERT_NO_FATAL_FAILURE(owner.Enter(*h, "1010110001"));
    RoomPeer anna;
    ASSERT_TRUE(anna.Enter(h->Server(), "anna", "1010110001"));

    box->show();
    box->hide(); // the first hide after start-up sends nothing
    box->show();
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_LIGHT));
    EXPECT_TRUE(Press(FXEnvironmentInformationBox::ID_LIGHT));
    box->hide();
    h->Pump();
    ASSERT_EQ(h->Received(10137).size(), 1u);
    EXPECT_TRUE(anna.Hears(20033));
    bool ok = false;
    LONG light = -1;
    ASSERT_TRUE(anna.Environment(ok, light));
    EXPECT_TRUE(ok);
    EXPECT_EQ(light, 2);

    // The other account's client: its main window's events fetch the place's
    // environment and light the picture the same way.
    struct Host : RecordingMainWindowEventHost {
        FXEnvironmentInformationBox* box = nullptr;
        void PortalEnvironmentChanged() override { box->PortalEnvironmentChanged(); }
    } host;
    RecordingEnvironmentEffects visitorEffects;
    auto* visitorBox = new FXEnvironmentInformationBox(&h->App(), FXDialogSkin{}, &visitorEffects);
    visitorBox->create();
    host.box = visitorBox;
    CMainWindowEvents events(host);
    // The announcement as the other client receives it, through its event handlers.
    h->Client().SetServerCallHandlers(&events);
    h->Server().SendTo(h->Server().MachineOf("player"), gameserver::ServerCall{20033, {}});
    EXPECT_TRUE(h->PumpUntil([&] { return visitorBox->lightLevel() == 2; }));
    h->Client().SetServerCallHandlers(nullptr);
    EXPECT_EQ(visitorEffects.calls.front(), "light 172");
    delete visitorBox;
}

} // namespace
