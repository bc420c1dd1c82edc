// The client's sound on the dialog harness: the main window, installed as the program
// installs it, answers the sound front-end from its options dialog while it lives;
// after it, the program's answer for a client without one keeps every play that needs
// it silent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogHarness.h"
#include "app/SoundFrontEnd.h"
#include "sound/FakeAudio.h"
#include "sound/YSoundDevice.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"

namespace {

class SessionSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        _YSOUNDDEVICE::SetBackendFactory([this](ysnd::IMidiNoticeSink& notices) {
            YSoundBackends b;
            b.audio = std::make_unique<ysnd::FakeAudioBackend>();
            auto m = std::make_unique<ysnd::FakeMusicBackend>(notices);
            music = m.get();
            b.music = std::move(m);
            return b;
        });
        InitSoundDevice(nullptr, nullptr);
    }
    void TearDown() override
    {
        ReleaseSoundDevice();
        _YSOUNDDEVICE::SetBackendFactory(nullptr);
    }
    // Music requests reach the sequencer as the track's file opened.
    size_t Played() const { return music->opened.size(); }

    dialogtest::DialogHarness h;
    ysnd::FakeMusicBackend* music = nullptr;
};

TEST_F(SessionSound, TheMainWindowAnswersTheSoundOptionsWhileItLives)
{
    {
        dialogtest::HarnessMainWindow window(h);
        h.App().init(0);
        PlayMusicScaled(0x10000, false, false);
        ASSERT_EQ(Played(), 1u);
        EXPECT_NE(music->opened.back().find("MIDI_SONG0"), std::string::npos);
        PlayUiSound(0x20000, false, false);
        EXPECT_EQ(Played(), 2u);

        // The options dialog's switch off: requests, effects and interface sounds stay
        // silent; the world's background music is the world's to mute.
        FXOptionBox* box = window->GetOptionBox();
        box->show();
        ASSERT_TRUE(h.Click(box->GetSoundToggle(), FXOptionBox::ID_SOUND_ON));
        h.Pump();
        PlayMusicScaled(0x10000, false, false);
        PlayUiSound(0x20000, false, false);
        EXPECT_EQ(PlaySoundScaled(0x30000, 1.0f, false, false), 0u);
        EXPECT_EQ(Played(), 2u);
        EXPECT_EQ(PlayEffectScaled(0x30000, false, false), 0x30000u);
        EXPECT_EQ(Played(), 3u);
    }
    EXPECT_EQ(PlayEffectScaled(0x10000, false, false), 0u);
    PlayUiSound(0x10000, false, false);
    PlayMusicScaled(0x10000, false, false);
    EXPECT_EQ(Played(), 3u);
}

} // namespace
