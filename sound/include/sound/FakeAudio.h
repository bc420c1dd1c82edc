// Back-ends with a virtual clock, for tests and benchmarks: nothing reaches a sound
// card, and time moves only when Advance is called.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/AudioBackend.h"
#include "sound/MusicBackend.h"

namespace ysnd {

class FakeAudioBackend final : public IAudioBackend {
public:
    struct Voice; // one buffer's playing state

    std::unique_ptr<IAudioBuffer> CreateBuffer(const YWaveFormat& pcm, std::span<const BYTE> data) override;
    std::unique_ptr<IAudioBuffer> DuplicateBuffer(IAudioBuffer& original) override;

    // Moves every playing buffer on by `ms` of virtual time.
    void Advance(DWORD ms);

    // Refusals to inject: buffer creation, and duplication after `n` successes.
    bool refuseCreate = false;
    int duplicatesBeforeRefusal = -1;

    int createdBuffers = 0; // CreateBuffer calls that succeeded
    int duplicatedBuffers = 0;
    int liveBuffers() const { return static_cast<int>(m_voices.size()); }
    // The format and data of the last created buffer.
    YWaveFormat lastFormat;
    std::vector<BYTE> lastData;

    // Looks into the live buffers, in the order they were made (for one loaded
    // slot: place 0, then its duplicates).
    LONG VolumeAt(size_t i) const;
    bool LoopingAt(size_t i) const;

    ~FakeAudioBackend() override;

private:
    friend class FakeAudioBuffer;
    std::vector<Voice*> m_voices;
};

class FakeMusicBackend final : public IMusicBackend {
public:
    explicit FakeMusicBackend(IMidiNoticeSink& sink) : m_sink(sink) {}

    // A file the sequencer can open, and how long it plays (positions are ms).
    void AddPiece(const std::string& path, DWORD lengthMs) { m_pieces[path] = lengthMs; }
    // Moves the playing device on; a piece that reaches its end posts its notice.
    void Advance(DWORD ms);

    LONG Open(const std::string& path, DWORD& device) override;
    LONG Play(DWORD device, DWORD from) override;
    LONG Status(DWORD device, MidiStatusItem item, DWORD& value) override;
    LONG Close(DWORD device) override;
    LONG FindVolumeControl() override { return hasVolumeControl ? 7 : -1; }
    bool GetVolumeControl(LONG control, DWORD& value) override;
    bool SetVolumeControl(LONG control, DWORD value) override;

    bool hasVolumeControl = true;
    DWORD volumeControlValue = 65535;
    std::vector<DWORD> volumeWrites;
    std::vector<DWORD>* volumeLog = nullptr; // also written here, if set (outlives the fake)
    LONG playError = 0;                      // injected result of Play
    std::vector<std::string> opened;
    int openDevices() const { return static_cast<int>(m_devices.size()); }
    // The position the last Play started from.
    DWORD lastPlayFrom = 0;

private:
    struct Device {
        std::string path;
        DWORD length = 0;
        DWORD position = 0;
        bool playing = false;
    };
    IMidiNoticeSink& m_sink;
    std::map<std::string, DWORD> m_pieces;
    std::map<DWORD, Device> m_devices;
    DWORD m_nextId = 1;
};

} // namespace ysnd
