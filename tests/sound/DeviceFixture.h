// A sound device built on the back-ends with a virtual clock, and a folder of
// WAVE files written for the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "SoundBytes.h"
#include "sound/FakeAudio.h"
#include "sound/YSoundDevice.h"

namespace soundtest {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _YSOUNDDEVICE::SetBackendFactory([this](ysnd::IMidiNoticeSink& sink) {
            ++devicesBuilt;
            YSoundBackends b;
            noticeSink = &sink;
            if (withAudio) {
                auto a = std::make_unique<ysnd::FakeAudioBackend>();
                audio = a.get();
                b.audio = std::move(a);
            }
            auto m = std::make_unique<ysnd::FakeMusicBackend>(sink);
            music = m.get();
            b.music = std::move(m);
            return b;
        });
        device = _YSOUNDDEVICE::Instance(nullptr, nullptr);
        ASSERT_NE(device, nullptr);
        device->SetBaseDirectory(dir.path().string());
        // The installation names its sounds relative to its folder, and the device
        // keeps at most 51 bytes of a name: an absolute name under a long temporary
        // folder would not fit.
        EnterDir();
    }
    void TearDown() override
    {
        _YSOUNDDEVICE::Release();
        _YSOUNDDEVICE::SetBackendFactory({});
        if (!oldCwd.empty()) std::filesystem::current_path(oldCwd);
    }

    // 16-bit mono PCM at 8000 samples a second: 16000 bytes a second. The name given
    // back is relative to the test's folder, which is the working folder.
    std::string WriteSound(const std::string& name, double seconds = 1.0)
    {
        WriteFile(dir.path() / name, Pcm16Wave(1, 8000, Ramp(static_cast<size_t>(seconds * 16000))));
        return name;
    }
    void EnterDir()
    {
        if (oldCwd.empty()) oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }

    TempDir dir;
    std::filesystem::path oldCwd;
    bool withAudio = true;
    int devicesBuilt = 0;
    _YSOUNDDEVICE* device = nullptr;
    ysnd::FakeAudioBackend* audio = nullptr;
    ysnd::FakeMusicBackend* music = nullptr;
    ysnd::IMidiNoticeSink* noticeSink = nullptr;
};

inline DWORD Id(int slot, int place) { return (static_cast<DWORD>(slot) << 16) | static_cast<DWORD>(place); }

} // namespace soundtest
