/*
 * Checks how sound ids turn into files, plays and volumes, and how the shared game context is
 * created, kept and deleted. The fixture puts fake audio and music backends under the real sound
 * device and installs recorded options, so a test plays an id and then reads the opened music
 * files, the device's music volume and the channels asked for. The backend factory has to be set
 * before the device is initialised. The context tests work on one global record and delete it
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RecordingSoundOptions.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "platform/Clock.h"
#include "sound/FakeAudio.h"
#include "sound/YSoundDevice.h"

namespace {

// Builds a sound device on fakes for each test and takes it down again, since the device, the
// options and the context are all global.
class SoundFrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        _YSOUNDDEVICE::SetBackendFactory([this](ysnd::IMidiNoticeSink& notices) {
            YSoundBackends b;
            b.audio = std::make_unique<ysnd::FakeAudioBackend>();
            auto fakeMusic = std::make_unique<ysnd::FakeMusicBackend>(notices);
            // The device takes ownership of the fake, so this is only a borrowed pointer, good
            // until the device is released in TearDown.
            this->music = fakeMusic.get();
            b.music = std::move(fakeMusic);
            return b;
        });
        InitSoundDevice(nullptr, nullptr);
        options.mainWindow = options.soundOn = options.toolkitReady = true;
        // Four different volumes, so the volume that results tells which channel a play used.
        options.channels = {0.25f, 0.5f, 0.75f, 1.0f};
        SetSoundOptions(&options);
    }
    void TearDown() override
    {
        SetSoundOptions(nullptr);
        ReleaseSoundDevice();
        // The factory captures this fixture, so it must be removed before the fixture goes away.
        _YSOUNDDEVICE::SetBackendFactory(nullptr);
        DeleteGameContext();
    }
    RecordingSoundOptions options;
    ysnd::FakeMusicBackend* music = nullptr;
};

} // namespace

TEST(SoundTables, EffectAndMusicFiles)
{
    struct Case {
        int id;
        const char* file;
    };
    // The rows sit on both sides of each change in the naming, such as 98 and 99 or 134 and 135,
    // where a shifted table would show. Ids outside the table, 249 and -1, give an empty string
    // and not null.
    const Case cases[] = {
        {0, "wav\\S_BGM_OUT_0.wav"},
        {9, "wav\\S_RAIN_0.wav"},
        {98, "wav\\S_FISHRING_1.wav"},
        {99, "wav\\S_GM0130.wav"},
        {134, "wav\\S_GM0153.wav"},
        {135, "wav\\S_GM01B0.wav"},
        {170, "wav\\S_GM01D3.wav"},
        {171, "wav\\S_GM1030.wav"},
        {242, "wav\\S_GM10D3.wav"},
        {243, "wav\\S_BARK1.wav"},
        {248, "wav\\S_UNION_FAIL.wav"},
        {249, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(EffectFileName(c.id), c.file) << c.id;
    EXPECT_STREQ(MusicFileName(1), "midi\\MIDI_SONG1.mid");
    EXPECT_STREQ(MusicFileName(7), "");
    // The look-up ignores case and takes the bare name, without folder or extension.
    EXPECT_EQ(SoundIdByName("s_rain_0"), 9);
    EXPECT_EQ(SoundIdByName("s_gm01b0"), 135);
    EXPECT_EQ(SoundIdByName("S_NOPE"), -1);
}

TEST_F(SoundFrontEnd, MusicIdsStopSetVolumeAndPlayTheTrack)
{
    EXPECT_EQ(GetGameContext()->sound, _YSOUNDDEVICE::Instance(nullptr, nullptr));
    // A music id that plays is returned as it came, while -1 gives 0. Stopping differs: a music id
    // answers 0 and a negative id is handed back.
    EXPECT_EQ(PlaySoundId(0x20000, 0.5f, false, false), 0x20000u);
    ASSERT_FALSE(music->opened.empty());
    EXPECT_NE(music->opened.back().find("MIDI_SONG1"), std::string::npos);
    EXPECT_FLOAT_EQ(GetGameContext()->sound->GetMIDIVolume(), 0.5f);
    EXPECT_EQ(StopSoundId(0x10000), 0);
    EXPECT_EQ(StopSoundId(-5), -5);
    EXPECT_EQ(PlaySoundId(-1, 1.0f, false, false), 0u);
}

TEST_F(SoundFrontEnd, ScaledFormsFollowTheOptions)
{
    options.soundOn = false;
    // With the switch off this play is refused before any file is opened, and it asks for no
    // channel.
    EXPECT_EQ(PlaySoundScaled(0x20000, 1.0f, false, false), 0u);
    EXPECT_TRUE(music->opened.empty());
    EXPECT_EQ(PlayEffectScaled(0x30000, false, false), 0x30000u); // plays even with the switch off
    EXPECT_FLOAT_EQ(GetGameContext()->sound->GetMIDIVolume(), 0.25f);

    options.soundOn = true;
    // Music takes channel 3, which is 1.0.
    PlayMusicScaled(0x20000, false, false);
    EXPECT_FLOAT_EQ(GetGameContext()->sound->GetMIDIVolume(), 1.0f);
    EXPECT_EQ(PlaySoundScaled(0x20000, 0.5f, false, false), 0x20000u);
    EXPECT_FLOAT_EQ(GetGameContext()->sound->GetMIDIVolume(), 0.25f); // channel 1 x 0.5

    PlayUiSound(0x20000, false, false);
    EXPECT_FLOAT_EQ(GetGameContext()->sound->GetMIDIVolume(), 0.75f); // channel 2
    options.toolkitReady = false;
    const size_t before = music->opened.size();
    PlayUiSound(0x20000, false, false);
    EXPECT_EQ(music->opened.size(), before);
    // One entry for each play that went ahead, in order: effect, music, sound, interface. The two
    // refused so far left none.
    EXPECT_EQ(options.asked, (std::vector<int>{0, 3, 1, 2}));
    options.mainWindow = false;
    EXPECT_EQ(PlayEffectScaled(0x20000, false, false), 0u);

    EXPECT_FALSE(IsSoundIdPlaying(5, true));
    EXPECT_FALSE(IsSoundIdPlaying(-1, false));
    EXPECT_FALSE(IsEffectPlaying(0x10000));
}

TEST_F(SoundFrontEnd, AScaledPlayWithoutTheOptionsStopsTheProgram)
{
    SetSoundOptions(nullptr);
    const std::function<void()> plays[] = {
        [] { PlayEffectScaled(0, true, false); },
        [] { PlaySoundScaled(9, 1.0f, false, false); },
        [] { PlayMusicScaled(0x10000, false, false); },
        [] { PlayUiSound(18, false, false); },
    };
    // Each play dies in a child process, so the device here is still usable for the last check.
    for (const auto& play : plays) EXPECT_DEATH(play(), "sound options \\(SetSoundOptions\\)");
    EXPECT_EQ(PlaySoundId(0x20000, 1.0f, false, false), 0x20000u); // the unscaled play asks nothing of them
}

TEST(GameContextRecord, CreatedOnceWithTheLanguage)
{
    struct Case {
        int language;
        LONG index;
    };
    for (const Case& c : {Case{kLangKorean, 0}, Case{kLangEnglish, 1}, Case{kLangJapanese, 2}}) {
        SetResourceLanguage(c.language);
        CYGameContext* context = GetGameContext();
        EXPECT_EQ(context->languageIndex, c.index);
        // The language is read when the record is made. Changing it afterwards must leave both the
        // record and its index alone, and only the delete below lets the next row start afresh.
        SetResourceLanguage(kLangKorean);
        EXPECT_EQ(GetGameContext(), context); // the same record, not reloaded
        EXPECT_EQ(GetGameContext()->languageIndex, c.index);
        DeleteGameContext();
    }
    SetResourceLanguage(kLangEnglish);
}

TEST(GameContextRecord, RoomStaffNames)
{
    EXPECT_FALSE(IsNameListed("anyone"));
    GetGameContext()->roomStaff.emplace_back("Keeper", 0);
    // Case is ignored but the whole name must match, so "Keep" does not find "Keeper".
    EXPECT_TRUE(IsNameListed("kEEPER"));
    EXPECT_FALSE(IsNameListed("Keep"));
    DeleteGameContext();
    EXPECT_FALSE(IsNameListed("Keeper"));
    DeleteGameContext();
}

TEST(GameContextRecord, GameSecondsSurviveTheClockWrap)
{
    // The clock starts 0x1000 ms before the 32-bit wrap. Advancing 0x2000 ms ends at 0x1000, yet
    // the difference must still be 8192 ms, or 8.192 seconds.
    platform::FakeClock clock(0xFFFFF000u);
    platform::SetClock(&clock);
    const float first = GameSeconds();
    clock.Advance(0x2000); // across the wrap of the millisecond clock
    EXPECT_NEAR(GameSeconds() - first, 8.192f, 0.001f);
    // The fake clock is a local, so it is uninstalled before it goes out of scope.
    platform::SetClock(nullptr);
}
