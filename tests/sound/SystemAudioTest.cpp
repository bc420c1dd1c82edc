// The system back-ends, headless: OpenAL Soft on its null output and FluidSynth
// with the Debian General MIDI SoundFont, rendering into memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "../support/EventWait.h"
#include "SoundBytes.h"
#include "platform/audio/SystemAudio.h"

using namespace soundtest;
using namespace platform::audio;

namespace {

// No sound card here: OpenAL Soft's null output, unless the caller chose one.
const int kHeadless = setenv("ALSOFT_DRIVERS", "null", 0);

// Collects the notices the music posts. The mutex lets a notice arrive from one thread while the
// test takes the list on another, as can happen when the music plays in real time.
struct NoticeLog final : IMidiNoticeSink {
    void PostMidiNotice(const MidiNotice& n) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        notices.push_back(n);
    }
    std::vector<MidiNotice> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The list is handed over and left empty under one lock, so a notice is returned by a
        // single Take. A count after Take therefore means "since the last Take", which the replay
        // check relies on.
        return std::exchange(notices, {});
    }
    std::mutex mutex;
    std::vector<MidiNotice> notices;
};

// One piano note of 48 ticks at 96 ticks a quarter note and 120 beats a minute:
// a quarter of a second.
Bytes TinyPiece() { return MidiFile(96, {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x40}); }

// Eight quarter notes: four seconds, 768 ticks.
Bytes LongerPiece()
{
    // Delta 0, then program change to instrument 0 on channel 0. The loop adds a note-on at delta
    // 0 and a note-off 0x60 = 96 ticks later, so eight notes make 8 * 96 = 768 ticks.
    Bytes events = {0x00, 0xC0, 0x00};
    for (int i = 0; i < 8; ++i)
        Append(events,
               {0x00, 0x90, static_cast<uint8_t>(0x3C + i), 0x64, 0x60, 0x80, static_cast<uint8_t>(0x3C + i), 0x40});
    return MidiFile(96, events);
}

// Derives the dependent fields from the three given ones. Pcm(2, 16, 44100) has blocks of 2 * 16 /
// 8 = 4 bytes and 44100 * 4 = 176400 bytes a second.
YWaveFormat Pcm(uint16_t channels, uint16_t bits, uint32_t rate)
{
    YWaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<WORD>(channels * bits / 8);
    f.samplesPerSec = rate;
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

class FluidSynth : public ::testing::Test {
protected:
    void SetUp() override
    {
        FluidSynthOptions o;
        // Without real time the test pulls the sound through Render, so the music advances by the
        // amount rendered and the tick checks don't depend on the speed of the machine.
        o.realtime = false;
        music = platform::audio::CreateFluidSynthMusic(log, o);
        // A fatal failure in SetUp keeps the test body from running, so the tests use music
        // without checking it for null.
        ASSERT_NE(music, nullptr) << "FluidSynth or its SoundFont is missing";
        WriteFile(dir.path() / "tiny.mid", TinyPiece());
        WriteFile(dir.path() / "longer.mid", LongerPiece());
    }
    // Renders `ms` of music; returns the largest sample seen.
    int RenderMs(int ms)
    {
        // 441 stereo frames, which is 10 ms at 44100 frames a second.
        std::vector<short> block(2 * 441);
        int peak = 0;
        // Whole blocks of 10 ms: 200 ms gives 20 rounds, and a remainder below 10 ms would be
        // dropped.
        for (int i = 0; i < ms / 10; ++i) {
            music->Render(block.data(), 441);
            // As an int, the absolute value of -32768 still fits; 32768 would not fit a short.
            for (short s : block) peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
    DWORD Query(DWORD device, MidiStatusItem item)
    {
        DWORD v = 0;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(music->Status(device, item, v), 0);
        return v;
    }

    // Members are destroyed in reverse order: the music goes first, then the log it was given to
    // post to, then the folder holding its files. Keep this order when adding members.
    TempDir dir;
    NoticeLog log;
    std::unique_ptr<platform::audio::FluidSynthMusic> music;
};

TEST_F(FluidSynth, ATinyPieceSoundsReachesItsEndAndPostsItsNotice)
{
    DWORD device = 0;
    ASSERT_EQ(music->Open((dir.path() / "tiny.mid").string(), device), 0);
    ASSERT_NE(device, 0u);
    EXPECT_EQ(Query(device, MidiStatusItem::Mode), MIDI_MODE_STOP) << "opened, not yet played";
    ASSERT_EQ(music->Play(device, 0), 0);
    EXPECT_EQ(Query(device, MidiStatusItem::Mode), MIDI_MODE_PLAY);
    // 200 ms lies inside the 250 ms note, so there must be sound but no notice yet.
    EXPECT_GT(RenderMs(200), 500) << "the note is heard";
    EXPECT_TRUE(log.Take().empty()) << "not at its end yet";
    // 700 ms in total, well past the end of the note at 250 ms, which leaves room for the sound to
    // die away before the notice is due.
    RenderMs(500);
    const auto notices = log.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].flag, MIDI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices[0].device, device);
    EXPECT_EQ(Query(device, MidiStatusItem::Mode), MIDI_MODE_STOP);

    // Played again on the same device, it ends again.
    ASSERT_EQ(music->Play(device, 0), 0);
    // The earlier Take emptied the log, so the single notice counted next belongs to this second
    // play.
    RenderMs(700);
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_EQ(music->Close(device), 0);
    EXPECT_TRUE(log.Take().empty()) << "a closed piece that had ended posts nothing more";
}

TEST_F(FluidSynth, PositionsAreTicksAndPlayStartsFromOne)
{
    DWORD device = 0;
    ASSERT_EQ(music->Open((dir.path() / "longer.mid").string(), device), 0);
    ASSERT_EQ(music->Play(device, 0), 0);
    RenderMs(500);
    const DWORD at = Query(device, MidiStatusItem::Position);
    // At 120 beats a minute 500 ms is one quarter note, 96 ticks. The range allows for the
    // position moving in steps.
    EXPECT_GE(at, 80u);
    EXPECT_LE(at, 110u);

    // Closing in mid-play must post one notice, marked aborted instead of successful.
    EXPECT_EQ(music->Close(device), 0);
    auto notices = log.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].flag, MIDI_NOTIFY_ABORTED);
    // The notice's device field merely serves as a place for the unused result here.
    EXPECT_NE(music->Status(device, MidiStatusItem::Mode, notices[0].device), 0) << "the device is gone";

    ASSERT_EQ(music->Open((dir.path() / "longer.mid").string(), device), 0);
    // Tick 480 is five quarter notes in. The 100 ms rendered next add about 19 ticks, giving
    // roughly 499, inside the bounds of 480 and 520.
    ASSERT_EQ(music->Play(device, 480), 0);
    RenderMs(100);
    const DWORD resumed = Query(device, MidiStatusItem::Position);
    EXPECT_GE(resumed, 480u);
    EXPECT_LE(resumed, 520u);
}

TEST_F(FluidSynth, RefusesMissingAndForeignFiles)
{
    DWORD device = 0;
    EXPECT_EQ(music->Open((dir.path() / "none.mid").string(), device), MIDI_ERR_FILE_NOT_FOUND);
    // A valid RIFF wave under a .mid name: the refusal has to come from the contents, not the
    // extension.
    WriteFile(dir.path() / "wave.mid", Pcm16Wave(1, 8000, Ramp(64)));
    EXPECT_EQ(music->Open((dir.path() / "wave.mid").string(), device), MIDI_ERR_INVALID_FILE);
    EXPECT_EQ(music->Open(dir.path().string(), device), MIDI_ERR_INVALID_FILE) << "a folder";
    // Checked after all three refusals: a failed Open must not leave a device number behind.
    EXPECT_EQ(device, 0u);
    EXPECT_EQ(music->Play(12345, 0), MIDI_ERR_INVALID_DEVICE_ID);
}

TEST_F(FluidSynth, VolumeControlReadsBackAndScalesTheOutput)
{
    const LONG control = music->FindVolumeControl();
    ASSERT_NE(control, -1);
    DWORD v = 0;
    ASSERT_TRUE(music->GetVolumeControl(control, v));
    EXPECT_EQ(v, 65535u);
    DWORD device = 0;
    ASSERT_EQ(music->Open((dir.path() / "tiny.mid").string(), device), 0);
    ASSERT_EQ(music->Play(device, 0), 0);
    // The loud, settling and quiet stretches add up to 100 + 30 + 50 = 180 ms, still inside the
    // 250 ms note. The drop measured is thus the volume's doing and not the note ending.
    const int loud = RenderMs(100);
    ASSERT_TRUE(music->SetVolumeControl(control, 0));
    ASSERT_TRUE(music->GetVolumeControl(control, v));
    EXPECT_EQ(v, 0u);
    RenderMs(30); // the gain change settles
    EXPECT_LT(RenderMs(50), loud / 10);
    EXPECT_FALSE(music->SetVolumeControl(control + 1, 10));
}

TEST(FluidSynthRealtime, APieceEndsThroughTheOpenALStream)
{
    TempDir dir;
    WriteFile(dir.path() / "tiny.mid", TinyPiece());
    // Declared before the music so that it outlives it; a notice could otherwise be posted to a
    // destroyed log.
    NoticeLog log;
    auto music = platform::audio::CreateFluidSynthMusic(log, FluidSynthOptions{});
    ASSERT_NE(music, nullptr);
    DWORD device = 0;
    ASSERT_EQ(music->Open((dir.path() / "tiny.mid").string(), device), 0);
    ASSERT_EQ(music->Play(device, 0), 0);
    // A quarter of a second of music, played in real time; give it up to 5 s.
    std::vector<MidiNotice> notices;
    testwait::Until(
        [&] {
            // Each poll overwrites the list, which loses nothing because polling stops at the
            // first list that isn't empty.
            notices = log.Take();
            return !notices.empty();
        },
        std::chrono::milliseconds(10));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].flag, MIDI_NOTIFY_SUCCESSFUL);
}

TEST(OpenAL, DuplicatesShareTheDataAndPlayIndependently)
{
    auto audio = platform::audio::CreateOpenALBackend();
    ASSERT_NE(audio, nullptr) << "no OpenAL device (ALSOFT_DRIVERS=null expected)";
    const Bytes data = Ramp(16000); // one second at 8000 x 16-bit mono
    auto first = audio->CreateBuffer(Pcm(1, 16, 8000), data);
    ASSERT_NE(first, nullptr);
    auto second = audio->DuplicateBuffer(*first);
    ASSERT_NE(second, nullptr);

    first->Play(false);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    // Positions count bytes: 6000 of 16000 is 0.375 s into the sound.
    first->SetPosition(6000);
    DWORD pos = 0;
    ASSERT_TRUE(first->GetPosition(pos));
    EXPECT_EQ(pos, 6000u) << "a stopped buffer keeps the position it was given";
    first->Play(true);
    ASSERT_TRUE(first->GetPosition(pos));
    // Not an exact match, since the device may already have moved on between the two calls.
    EXPECT_GE(pos, 6000u) << "and plays on from there";
    first->SetVolume(-10000);
    first->SetVolume(0);

    second->Play(false);
    EXPECT_TRUE(second->IsPlaying());
    first.reset(); // the duplicate keeps the shared data alive
    EXPECT_TRUE(second->IsPlaying());
}

TEST(OpenAL, TakesThePcmFormsTheDeviceUsesAndRefusesOthers)
{
    auto audio = platform::audio::CreateOpenALBackend();
    ASSERT_NE(audio, nullptr);
    struct Case {
        const char* name;
        YWaveFormat f;
        size_t bytes;
        bool ok;
    };
    // The 24-bit and four-channel cases hold whole frames (99 / 3 = 33 and 96 / 8 = 12), so they
    // are refused for their format and not their length. An odd tail is accepted: 103 bytes are 25
    // frames of 4 and 3 bytes over. Three bytes without one full frame are refused.
    const Case cases[] = {
        {"8-bit mono", Pcm(1, 8, 11025), 100, true},        {"8-bit stereo", Pcm(2, 8, 22050), 100, true},
        {"16-bit mono", Pcm(1, 16, 44100), 100, true},      {"16-bit stereo, odd length", Pcm(2, 16, 48000), 103, true},
        {"24-bit", Pcm(1, 24, 44100), 99, false},           {"four channels", Pcm(4, 16, 44100), 96, false},
        {"less than a frame", Pcm(2, 16, 44100), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audio->CreateBuffer(c.f, Ramp(c.bytes)) != nullptr, c.ok);
    }
}

} // namespace

namespace {

TEST(OpenALLoopback, AttenuationBecomesGainInTheMix)
{
    auto loop = platform::audio::CreateOpenALLoopback(44100);
    ASSERT_NE(loop, nullptr) << "OpenAL Soft without its loopback device";
    Bytes dc;
    // With a constant level a single output sample shows the gain, wherever in the sound it falls.
    for (int i = 0; i < 4410; ++i) Put16(dc, 8000); // a constant level
    auto buffer = loop->Backend().CreateBuffer(Pcm(1, 16, 44100), dc);
    ASSERT_NE(buffer, nullptr);
    std::vector<short> out(2 * 2048);
    auto level = [&] {
        for (int i = 0; i < 4; ++i) loop->Render(out.data(), 2048); // let gain changes settle
        loop->Render(out.data(), 2048);
        // The left sample of frame 2000, near the end of the fifth block, after the gain has had
        // four blocks to settle.
        return std::abs(static_cast<int>(out[2 * 2000]));
    };
    EXPECT_LE(level(), 2) << "nothing plays (dither aside)";
    buffer->SetVolume(0);
    // Looping is needed: one level() call renders 5 * 2048 = 10240 frames, while the buffer holds
    // 4410.
    buffer->Play(true);
    const int full = level();
    EXPECT_GT(full, 3000);
    buffer->SetVolume(-2000); // 20 dB down
    const int quiet = level();
    // Volume is in hundredths of a decibel, so -2000 gives 10^(-20/20) = 0.1. Comparing with the
    // measured full level keeps the result independent of how loudly mono is mixed into stereo.
    EXPECT_NEAR(static_cast<double>(quiet) / full, 0.1, 0.02);
    buffer->SetVolume(-10000);
    EXPECT_LE(level(), 2) << "silence";
}

} // namespace

namespace {

TEST(OpenALLoopback, APlayEndsByItselfAndPositionsHoldAfterwards)
{
    auto loop = platform::audio::CreateOpenALLoopback(8000);
    ASSERT_NE(loop, nullptr);
    auto buffer = loop->Backend().CreateBuffer(Pcm(1, 16, 8000), Ramp(1600)); // 0.1 s
    ASSERT_NE(buffer, nullptr);
    std::vector<short> out(2 * 1024);
    buffer->Play(false);
    // Half of the 800 frames (1600 bytes of 16-bit mono), so the play must still be under way.
    loop->Render(out.data(), 400); // 0.05 s
    EXPECT_TRUE(buffer->IsPlaying());
    DWORD pos = 0;
    ASSERT_TRUE(buffer->GetPosition(pos));
    EXPECT_GT(pos, 0u);
    loop->Render(out.data(), 1024);
    EXPECT_FALSE(buffer->IsPlaying()) << "a play without looping stops at the end";
    ASSERT_TRUE(buffer->GetPosition(pos));
    // A play that ran out reports the start again, unlike a stopped buffer, which keeps its
    // position.
    EXPECT_EQ(pos, 0u);

    // Byte 1000 is frame 500, which leaves 300 frames; the next 1024 rendered run past the end.
    buffer->SetPosition(1000); // on an ended buffer: taken by the next play
    buffer->Play(false);
    ASSERT_TRUE(buffer->GetPosition(pos));
    EXPECT_GE(pos, 1000u);
    loop->Render(out.data(), 1024);
    EXPECT_FALSE(buffer->IsPlaying());

    buffer->Play(true);
    loop->Render(out.data(), 1024);
    EXPECT_TRUE(buffer->IsPlaying()) << "a looping play goes on past the end";
}

} // namespace
