// The device on its system back-ends, headless: effects through OpenAL Soft's null
// output and a generated MIDI piece through FluidSynth, repeated at its end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "../support/EventWait.h"
#include "SoundBytes.h"
#include "sound/YSoundDevice.h"

using namespace soundtest;

namespace {

const int kHeadless = setenv("ALSOFT_DRIVERS", "null", 0);

TEST(DeviceOnSystemBackends, PlaysEffectsAndRepeatsMusic)
{
    TempDir dir;
    WriteFile(dir.path() / "wav" / "bell.wav", Pcm16Wave(1, 22050, Ramp(44100)));
    // One note of a quarter of a second.
    WriteFile(dir.path() / "midi" / "song.mid",
              MidiFile(96, {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x40}));

    _YSOUNDDEVICE* device = _YSOUNDDEVICE::Instance(nullptr, nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->IsInitialized());
    device->SetBaseDirectory(dir.path().string());
    std::atomic<int> wakeups{0};
    _YSOUNDDEVICE::SetMidiNoticeWakeup([&] { ++wakeups; });

    // Named as the installation names it, relative to its folder: the device keeps at
    // most 51 bytes of a name, which a long temporary folder's path would pass.
    struct BackToFolder {
        std::filesystem::path folder;
        ~BackToFolder() { std::filesystem::current_path(folder); }
    } back{std::filesystem::current_path()};
    std::filesystem::current_path(dir.path());
    device->AssignSound("wav\\bell.wav", 0, 1.0f, 2);
    EXPECT_EQ(device->PlaySoundA(0, 0.8f, false), 0u);
    EXPECT_EQ(device->PlaySoundA(0, 0.8f, true), 1u);
    EXPECT_TRUE(device->IsSoundPlaying(0));
    device->StopSound(0);
    EXPECT_FALSE(device->IsSoundPlaying(0));

    device->AssignMIDI("midi\\song.mid", 0);
    device->SetMIDIVolume(0.5f);
    ASSERT_EQ(device->PlayMIDI(0, 0, 0), 0);
    const DWORD first = device->GetMIDIDevice();
    ASSERT_NE(first, 0u);
    // Pump as the shell's loop does until the piece has ended and started again.
    const bool repeated = testwait::Until(
        [&] {
            _YSOUNDDEVICE::ProcessMidiNotices();
            return device->GetMIDIDevice() != 0 && device->GetMIDIDevice() != first;
        },
        std::chrono::milliseconds(10));
    EXPECT_TRUE(repeated);
    EXPECT_GE(wakeups.load(), 1);
    EXPECT_TRUE(device->IsMIDIPlaying());

    _YSOUNDDEVICE::OnActivateApp(false);
    EXPECT_TRUE(device->IsMIDIPaused());
    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_TRUE(device->IsMIDIPlaying());
    _YSOUNDDEVICE::Release();
}

} // namespace
