// The effect slots: the play gate, the choice of buffer place, the volume rule,
// lazy loading and the refusals.
#include <cmath>
#include <limits>

#include "DeviceFixture.h"

using namespace soundtest;

namespace {

// Checks the effect side of the device on the fake audio back-end, from the volume curve to the
// life of the device itself. Assigning a slot stores a name and settings, the first accepted play
// loads the file and duplicates its buffer for the other copies, and later plays pick an idle
// copy. A play returns an id made of slot and place, which the by-ID calls take back. Time passes
// through the fake's Advance, so positions and ends are exact. Not-a-number is among the volumes
// tried, because it compares false with everything and can slip through a plain range check.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The level is the square of the product of the three volumes, and the expected values fit -2000 *
// (1 - level). A call volume of 0.5 gives level 0.25 and so -1500. For level 1e-6 the result is
// -1999.998, whose fraction is dropped to give -1999. Level 0 does not follow the curve to -2000
// but jumps to -10000, and a level above 1 counts as 1.
TEST(Attenuation, FollowsTheSquaredLevelCurve)
{
    struct Case {
        const char* name;
        float e, s, v;
        LONG expected;
    };
    const Case cases[] = {
        {"full level", 1.0f, 1.0f, 1.0f, 0},
        {"call volume 0.5", 1.0f, 1.0f, 0.5f, -1500},
        {"product 0.5 spread over three", 1.0f, 0.5f, 1.0f, -1500},
        {"level 0.5", 1.0f, 1.0f, 0.70710678f, -1000},
        {"slot volume 0", 0.0f, 1.0f, 1.0f, -10000},
        {"device volume 0", 1.0f, 0.0f, 0.5f, -10000},
        {"level 1e-6 is not silence", 1.0f, 1.0f, 0.001f, -1999},
        {"level above 1 stays at full", 2.0f, 1.0f, 1.0f, 0},
        {"slot volume not a number", kNaN, 1.0f, 1.0f, -10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ysnd::Attenuation(c.e, c.s, c.v), c.expected);
    }
}

TEST_F(DeviceTest, SoundVolumeIsClamped)
{
    struct Case {
        float in, stored;
    };
    // The stored value is compared exactly, so a volume within 0 to 1 must come back unchanged.
    // Not-a-number must end as 0.
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {kNaN, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        device->SetSoundVolume(c.in);
        EXPECT_EQ(device->GetSoundVolume(), c.stored) << c.in;
    }
}

TEST_F(DeviceTest, OverlapsUpToItsCopiesAndReusesTheLowestIdlePlace)
{
    // The last two arguments are the slot's volume and its number of copies, here two places that
    // can sound at once.
    device->AssignSound(WriteSound("a.wav").c_str(), 5, 1.0f, 2);
    EXPECT_EQ(device->PlaySoundA(5, 1.0f, false), Id(5, 0));
    EXPECT_EQ(device->PlaySoundA(5, 1.0f, true), Id(5, 1));
    EXPECT_EQ(device->PlaySoundA(5, 1.0f, false), YSND_NO_INSTANCE) << "a busy sound is not cut off";
    EXPECT_TRUE(device->IsSoundPlayingByID(Id(5, 0)));

    // The sound lasts one second, so 1000 ms brings the play that does not loop exactly to its
    // end.
    audio->Advance(1000); // place 0 reaches its end; place 1 loops
    EXPECT_FALSE(device->IsSoundPlayingByID(Id(5, 0)));
    EXPECT_TRUE(device->IsSoundPlayingByID(Id(5, 1)));
    EXPECT_TRUE(device->IsSoundPlaying(5));
    EXPECT_EQ(device->GetSoundPositionByID(Id(5, 0)), 0u) << "an ended play goes back to the start";
    // Place 0 is free again while place 1 still loops, so the search starts from the lowest place
    // and not after the last one used.
    EXPECT_EQ(device->PlaySoundA(5, 1.0f, false), Id(5, 0));

    device->StopSound(5);
    EXPECT_FALSE(device->IsSoundPlaying(5));
    EXPECT_EQ(audio->createdBuffers, 1) << "copies are duplicates of one loaded buffer";
    // Two copies are the loaded buffer plus one duplicate.
    EXPECT_EQ(audio->duplicatedBuffers, 1);
}

TEST_F(DeviceTest, StopKeepsThePositionAndPlayByPositionRestarts)
{
    device->AssignSound(WriteSound("a.wav").c_str(), 7, 1.0f, 1);
    const DWORD id = device->PlaySoundA(7, 1.0f, false);
    ASSERT_EQ(id, Id(7, 0));
    // At 16000 bytes a second, 250 ms moves the position by 4000 bytes; the 100 ms further down
    // add 1600, which makes 5600.
    audio->Advance(250);
    device->StopSoundByID(id);
    EXPECT_FALSE(device->IsSoundPlayingByID(id));
    EXPECT_EQ(device->GetSoundPositionByID(id), 4000u);

    EXPECT_EQ(device->PlaySoundA(7, 1.0f, false), id);
    EXPECT_EQ(device->GetSoundPositionByID(id), 4000u) << "play resumes where the stop left it";
    audio->Advance(100);
    EXPECT_EQ(device->GetSoundPositionByID(id), 5600u);

    device->StopSoundByID(id);
    // The position is a byte offset and replaces the one the stop left behind, unlike a plain
    // play, which goes on from there.
    EXPECT_EQ(device->PlaySoundByPosition(7, 0, 1.0f, false), id);
    EXPECT_EQ(device->GetSoundPositionByID(id), 0u);
    device->StopSoundByID(id);
    EXPECT_EQ(device->PlaySoundByPosition(7, 3200, 1.0f, false), id);
    EXPECT_EQ(device->GetSoundPositionByID(id), 3200u);
}

TEST_F(DeviceTest, SetsTheAttenuationOnEachPlayAndVolumeChange)
{
    device->AssignSound(WriteSound("a.wav").c_str(), 1, 1.0f, 3);
    const DWORD id = device->PlaySoundA(1, 0.5f, true);
    ASSERT_EQ(id, Id(1, 0));
    // Slot and device volume are both 1, so the call volume of 0.5 alone decides: level 0.25,
    // attenuation -1500.
    EXPECT_EQ(audio->VolumeAt(0), -1500);
    EXPECT_TRUE(audio->LoopingAt(0));

    device->SetVolumeByID(id, 1.0f);
    EXPECT_EQ(audio->VolumeAt(0), 0);
    // Volume 0 is accepted for a playing instance, although a play asked for with volume 0 is
    // refused.
    device->SetVolumeByID(id, 0.0f);
    EXPECT_EQ(audio->VolumeAt(0), -10000) << "volume 0 silences a playing instance";
    device->SetVolumeByID(id, 7.0f);
    EXPECT_EQ(audio->VolumeAt(0), 0) << "clamped to 1";

    device->SetSoundVolume(0.0f);
    // The gate looks at the volume of the call and not at the product with the device volume. The
    // play takes a place and runs silently.
    EXPECT_EQ(device->PlaySoundA(1, 1.0f, false), Id(1, 1)) << "a device volume of 0 still starts the play";
    EXPECT_EQ(audio->VolumeAt(1), -10000);
    EXPECT_FALSE(audio->LoopingAt(1));

    device->SetSoundVolume(1.0f);
    // The slot's volume is used when a play starts. Place 0 therefore keeps 0, and the next play,
    // at place 2, gets 0.5 squared and so -1500.
    device->AdjustVolumeInSoundData(1, 0.5f);
    EXPECT_EQ(audio->VolumeAt(0), 0) << "playing instances keep their volume";
    EXPECT_EQ(device->PlaySoundA(1, 1.0f, false), Id(1, 2));
    EXPECT_EQ(audio->VolumeAt(2), -1500);

    device->StopSoundByID(Id(1, 2));
    device->SetVolumeByID(Id(1, 2), 1.0f);
    EXPECT_EQ(audio->VolumeAt(2), -1500) << "an instance that is not playing keeps its volume";
}

TEST_F(DeviceTest, PlayGateRefusesInItsOrder)
{
    const std::string file = WriteSound("a.wav");
    device->AssignSound(file.c_str(), 3, 1.0f, 1);
    struct Case {
        const char* name;
        bool mute;
        int slot;
        float volume;
    };
    // Each row breaks one condition and leaves the other arguments valid, so that condition alone
    // explains the refusal. Slot 300 is the first one past the table.
    const Case refused[] = {
        {"muted", true, 3, 1.0f},
        {"negative slot", false, -1, 1.0f},
        {"volume 0", false, 3, 0.0f},
        {"negative volume", false, 3, -0.5f},
        {"volume not a number", false, 3, kNaN},
        {"slot 300", false, 300, 1.0f},
        {"empty slot", false, 4, 1.0f},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        device->Mute(c.mute);
        EXPECT_EQ(device->PlaySoundA(c.slot, c.volume, false), YSND_NO_INSTANCE);
        EXPECT_EQ(device->PlaySoundByPosition(c.slot, 0, c.volume, false), YSND_NO_INSTANCE);
        // Slot 3 is the assigned one. Its unchanged state shows that the gate is passed before any
        // file is read, which also keeps a refused play from marking the slot as failed.
        EXPECT_EQ(device->GetSlotState(3), SOUND_ASSIGNED) << "a refused play loads nothing";
    }
    device->Mute(false);
    // A very small volume above 0 passes the gate, and this first accepted play loads the slot.
    EXPECT_EQ(device->PlaySoundA(3, 0.01f, false), Id(3, 0));
    EXPECT_EQ(device->GetSlotState(3), SOUND_READY);
}

TEST_F(DeviceTest, InstanceIdsNameSlotAndPlace)
{
    // Uses the last slot and the largest number of copies that the table takes.
    device->AssignSound(WriteSound("a.wav").c_str(), 299, 1.0f, 7);
    DWORD last = 0;
    for (int i = 0; i < 7; ++i) last = device->PlaySoundA(299, 1.0f, true);
    // Slot 299 is 0x12B and stands in the upper 16 bits; the seventh play has place 6 in the lower
    // 16.
    EXPECT_EQ(last, 0x012B0006u);
    EXPECT_EQ(device->PlaySoundA(299, 1.0f, true), YSND_NO_INSTANCE);
}

TEST_F(DeviceTest, LoadsOnFirstPlayOnlyAndNeverRetriesAFailedSlot)
{
    const std::string file = WriteSound("a.wav");
    device->AssignSound(file.c_str(), 10, 1.0f, 1);
    EXPECT_EQ(audio->createdBuffers, 0) << "assigning reads nothing";
    ASSERT_EQ(device->PlaySoundA(10, 1.0f, false), Id(10, 0));
    // With the file gone, the next play can succeed only from the buffer already loaded.
    std::filesystem::remove(file);
    // The slot has a single copy, so without this stop the next play would be refused as busy.
    device->StopSound(10);
    EXPECT_EQ(device->PlaySoundA(10, 1.0f, false), Id(10, 0)) << "a second play reads no file";
    EXPECT_EQ(audio->createdBuffers, 1);

    const std::string missing = "late.wav";
    device->AssignSound(missing.c_str(), 11, 1.0f, 1);
    EXPECT_EQ(device->PlaySoundA(11, 1.0f, false), YSND_NO_INSTANCE);
    EXPECT_EQ(device->GetSlotState(11), SOUND_FAILED);
    // The file now exists, but the failed state is kept so that repeated plays of a missing sound
    // do not go to the disk each time. A new assignment clears it.
    WriteSound("late.wav");
    EXPECT_EQ(device->PlaySoundA(11, 1.0f, false), YSND_NO_INSTANCE) << "a failed slot is not opened again";
    device->AssignSound(missing.c_str(), 11, 1.0f, 1);
    EXPECT_EQ(device->PlaySoundA(11, 1.0f, false), Id(11, 0)) << "assigning again retries";
}

TEST_F(DeviceTest, LoadFailuresLeaveTheSlotFailedWithoutBuffers)
{
    const std::string file = WriteSound("a.wav");
    const std::string bad = "bad.wav";
    // Has a valid format but no samples.
    WriteFile(dir.path() / bad, RiffWave({Chunk("fmt ", FmtBody(1, 1, 8000, 2, 16))}));
    const std::string float32 = "f.wav";
    WriteFile(dir.path() / float32, RiffWave({Chunk("fmt ",
                                                    [] {
                                                        // Tag 3 is the floating-point form of WAVE; the zero
                                                        // appended below is the size of its empty format
                                                        // extension.
                                                        Bytes f = FmtBody(3, 1, 8000, 4, 32);
                                                        Put16(f, 0);
                                                        return f;
                                                    }()),
                                              Chunk("data", Ramp(64))}));
    struct Case {
        const char* name;
        std::string file;
        bool refuseCreate;
        int duplicates;
    };
    // Three copies need two duplicates. In the last row the first duplicate succeeds and the
    // second is refused, so both the loaded buffer and the first duplicate have to be given back.
    const Case cases[] = {
        {"no data chunk", bad, false, -1},
        {"no converter for the form", float32, false, -1},
        {"buffer refused", file, true, -1},
        {"second duplicate refused", file, false, 1},
    };
    // Each case takes a slot of its own, so the failed state left by one cannot explain the result
    // of the next.
    int slot = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio->refuseCreate = c.refuseCreate;
        audio->duplicatesBeforeRefusal = c.duplicates;
        device->AssignSound(c.file.c_str(), slot, 1.0f, 3);
        EXPECT_EQ(device->PlaySoundA(slot, 1.0f, false), YSND_NO_INSTANCE);
        EXPECT_EQ(device->GetSlotState(slot), SOUND_FAILED);
        EXPECT_EQ(audio->liveBuffers(), 0);
        ++slot;
    }
}

TEST_F(DeviceTest, AReassignedSlotFreesItsBuffers)
{
    const std::string file = WriteSound("a.wav");
    device->AssignSound(file.c_str(), 2, 1.0f, 3);
    ASSERT_NE(device->PlaySoundA(2, 1.0f, true), YSND_NO_INSTANCE);
    EXPECT_EQ(audio->liveBuffers(), 3);
    device->AssignSound(file.c_str(), 2, 1.0f, 2);
    // The buffers go at the assignment, not at the next play, and even though one of them was
    // looping.
    EXPECT_EQ(audio->liveBuffers(), 0);
    EXPECT_EQ(device->GetSlotState(2), SOUND_ASSIGNED);
    EXPECT_FALSE(device->IsSoundPlaying(2));
    ASSERT_NE(device->PlaySoundA(2, 1.0f, true), YSND_NO_INSTANCE);
    // The new copy count of 2 applies, not the earlier 3.
    EXPECT_EQ(audio->liveBuffers(), 2);
}

TEST_F(DeviceTest, RefusesArgumentsOutsideTheTables)
{
    const std::string file = WriteSound("a.wav");
    device->AssignSound(file.c_str(), 300, 1.0f, 1);
    device->AssignSound(file.c_str(), -1, 1.0f, 1);
    // The number of copies must lie between 1 and 7, so 0 and 8 leave their slots empty.
    device->AssignSound(file.c_str(), 0, 1.0f, 0);
    device->AssignSound(file.c_str(), 1, 1.0f, 8);
    device->AssignSound(nullptr, 2, 1.0f, 1);
    EXPECT_EQ(device->GetSlotState(0), SOUND_EMPTY);
    EXPECT_EQ(device->GetSlotState(1), SOUND_EMPTY);
    EXPECT_EQ(device->GetSlotState(2), SOUND_EMPTY);

    // 51 characters fit with their terminating zero; 52 do not.
    device->AssignSound((std::string(51, 'x')).c_str(), 3, 1.0f, 1);
    EXPECT_EQ(device->GetSlotState(3), SOUND_ASSIGNED);
    device->AssignSound((std::string(52, 'x')).c_str(), 4, 1.0f, 1);
    EXPECT_EQ(device->GetSlotState(4), SOUND_EMPTY);

    // Ids whose slot or place no play returned.
    device->AssignSound(file.c_str(), 5, 1.0f, 2);
    ASSERT_EQ(device->PlaySoundA(5, 1.0f, true), Id(5, 0));
    // The slot has two copies, so place 2 is the first one past them. YSND_NO_INSTANCE is included
    // because a caller may hand the result of a refused play straight to these calls.
    for (DWORD id : {Id(300, 0), Id(0xFFFF, 0), Id(5, 2), Id(5, 7), Id(5, 0xFFFF), YSND_NO_INSTANCE}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(device->IsSoundPlayingByID(id));
        EXPECT_EQ(device->GetSoundPositionByID(id), 0u);
        device->StopSoundByID(id);
        device->SetVolumeByID(id, 0.5f);
    }
    // The stops and volume changes above must not have fallen on the one live instance.
    EXPECT_TRUE(device->IsSoundPlayingByID(Id(5, 0)));
    EXPECT_FALSE(device->IsSoundPlaying(300));
    EXPECT_FALSE(device->IsSoundPlaying(-1));
    // These calls return nothing; the point is that an index outside the table is turned away
    // before it is used.
    device->StopSound(300);
    device->AdjustMultiInSoundData(300, 2);
    device->AdjustVolumeInSoundData(-1, 0.5f);
}

TEST_F(DeviceTest, CopiesRaisedAfterTheLoadHaveNoBuffer)
{
    device->AssignSound(WriteSound("a.wav").c_str(), 6, 1.0f, 2);
    ASSERT_EQ(device->PlaySoundA(6, 1.0f, true), Id(6, 0));
    // Raising the number changes the limit and makes no duplicates, since those are made when the
    // slot is loaded. Places 2 and 3 therefore exist without a buffer and must be skipped.
    device->AdjustMultiInSoundData(6, 4);
    EXPECT_EQ(device->PlaySoundA(6, 1.0f, true), Id(6, 1));
    EXPECT_EQ(device->PlaySoundA(6, 1.0f, true), YSND_NO_INSTANCE) << "places 2 and 3 hold no buffer";
    EXPECT_FALSE(device->IsSoundPlayingByID(Id(6, 3)));
    device->AdjustMultiInSoundData(6, 8); // refused: stays 4
    device->AdjustMultiInSoundData(6, 0); // refused
    device->StopSoundByID(Id(6, 1));
    // The refused counts of 8 and 0 left the slot usable, and the place just stopped is found
    // again.
    EXPECT_EQ(device->PlaySoundA(6, 1.0f, true), Id(6, 1));
}

TEST_F(DeviceTest, AssignedButNeverPlayedSlotAnswersNothing)
{
    device->AssignSound(WriteSound("a.wav").c_str(), 8, 1.0f, 1);
    // No buffer exists before the first play, so each of these calls has to cope with an empty
    // place. None of them may load the sound, as the state checked at the end shows.
    device->StopSound(8);
    device->StopSoundByID(Id(8, 0));
    device->SetVolumeByID(Id(8, 0), 1.0f);
    EXPECT_FALSE(device->IsSoundPlaying(8));
    EXPECT_FALSE(device->IsSoundPlayingByID(Id(8, 0)));
    EXPECT_EQ(device->GetSoundPositionByID(Id(8, 0)), 0u);
    EXPECT_EQ(device->GetSlotState(8), SOUND_ASSIGNED);
}

TEST_F(DeviceTest, RelativeNamesResolveAgainstTheCurrentFolder)
{
    WriteFile(dir.path() / "wav" / "boom.wav", Pcm16Wave(2, 22050, Ramp(400)));
    // SetUp has already entered the folder. A second call keeps the working folder saved by the
    // first, so TearDown still returns to the right one.
    EnterDir();
    // The file is written as boom.wav in wav, so the name is found only if backslashes count as
    // separators and letter case is ignored.
    device->AssignSound("wav\\BOOM.WAV", 9, 1.0f, 1);
    EXPECT_EQ(device->PlaySoundA(9, 1.0f, false), Id(9, 0));
    EXPECT_EQ(audio->lastFormat.channels, 2);
    device->AssignSound("..\\escape.wav", 12, 1.0f, 1);
    EXPECT_EQ(device->PlaySoundA(12, 1.0f, false), YSND_NO_INSTANCE);
}

TEST_F(DeviceTest, CompressedSoundsAreConvertedTo16BitPcm)
{
    // One IMA block of 256 bytes, mono: 505 samples.
    Bytes fmt = FmtBody(0x11, 1, 11025, 256, 4);
    // The format extension: its size of 2 bytes, then the number of samples in a block. That
    // number comes from 4 header bytes, which hold one sample, and 252 data bytes with two samples
    // each: 1 + 504 = 505.
    Put16(fmt, 2);
    Put16(fmt, 505);
    // The block header holds the first sample, 0x0010 with its low byte first, then the step index
    // 5 and a zero byte.
    Bytes block = {0x10, 0x00, 0x05, 0x00};
    Append(block, Ramp(252));
    const std::string path = "ima.wav";
    WriteFile(dir.path() / path,
              RiffWave({Chunk("fmt ", fmt), Chunk("fact", Bytes{0xF9, 0x01, 0, 0}), Chunk("data", block)}));
    device->AssignSound(path.c_str(), 13, 1.0f, 1);
    ASSERT_EQ(device->PlaySoundA(13, 1.0f, false), Id(13, 0));
    EXPECT_EQ(audio->lastFormat.formatTag, 1);
    EXPECT_EQ(audio->lastFormat.bitsPerSample, 16);
    EXPECT_EQ(audio->lastFormat.blockAlign, 2);
    // 11025 samples a second at 2 bytes each.
    EXPECT_EQ(audio->lastFormat.avgBytesPerSec, 22050u);
    ASSERT_EQ(audio->lastData.size(), 505u * 2);
    EXPECT_EQ(audio->lastData[0], 0x10) << "the header sample comes first";
}

// Repeats the set-up with no audio back-end, which leaves `audio` null; tests built on it must not
// use that pointer.
class DeviceWithoutAudio : public DeviceTest {
protected:
    void SetUp() override
    {
        // Has to be set before the base set-up, because the factory reads it while the device is
        // being built.
        withAudio = false;
        DeviceTest::SetUp();
    }
};

TEST_F(DeviceWithoutAudio, StoresNothingAndPlaysNothing)
{
    EXPECT_FALSE(device->IsInitialized());
    // Without an effect output the assignment is dropped, so the slot stays empty instead of
    // waiting for a first play.
    device->AssignSound(WriteSound("a.wav").c_str(), 1, 1.0f, 1);
    EXPECT_EQ(device->GetSlotState(1), SOUND_EMPTY);
    EXPECT_EQ(device->PlaySoundA(1, 1.0f, false), YSND_NO_INSTANCE);
    EXPECT_FALSE(device->IsSoundPlaying(1));
    EXPECT_EQ(device->GetSoundPositionByID(Id(1, 0)), 0u);

    // Music does not need the effect output.
    const auto song = dir.path() / "midi" / "a.mid";
    WriteFile(song, MidiFile(96, {}));
    music->AddPiece(song.string(), 500);
    device->AssignMIDI("midi\\a.mid", 0);
    EXPECT_EQ(device->PlayMIDI(0, 0, 0), 0);
    EXPECT_TRUE(device->IsMIDIPlaying());
}

TEST_F(DeviceTest, InstanceIsASingletonAndReleaseEndsIt)
{
    // The arguments differ from those of the first call, yet the existing device comes back and
    // the factory is not run again.
    EXPECT_EQ(_YSOUNDDEVICE::Instance(reinterpret_cast<void*>(1), nullptr), device);
    EXPECT_EQ(devicesBuilt, 1);
    _YSOUNDDEVICE::Release();
    // The static handlers find no device and build none.
    _YSOUNDDEVICE::MIDIActive(false);
    _YSOUNDDEVICE::MIDIActive(true);
    _YSOUNDDEVICE::MIDIMCINotify(ysnd::MIDI_NOTIFY_SUCCESSFUL);
    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_EQ(_YSOUNDDEVICE::ProcessMidiNotices(), 0);
    EXPECT_EQ(devicesBuilt, 1);
    // Release ended the device that the fixture's pointer named, so the pointer is renewed here;
    // TearDown then releases this second device.
    device = _YSOUNDDEVICE::Instance(nullptr, nullptr);
    EXPECT_EQ(devicesBuilt, 2) << "after Release the next Instance builds a new device";
}

} // namespace
