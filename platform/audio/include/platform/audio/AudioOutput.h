// What a sound-effect output of the system offers the sound library: static buffers
// that hold a whole sound, duplicates that share one copy of the data, and per buffer
// an independent playing bit, play position, looping flag and attenuation. The
// system's output (SystemAudio.h) and the tests' virtual-clock output implement it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/Types.h"

namespace platform::audio {

inline constexpr WORD WAVE_FORMAT_PCM = 0x0001;

// The first 16 bytes of a "fmt " chunk, plus the extra bytes that follow the
// extra-size field for formats other than PCM: how sound data is laid out, from the
// WAVE reader through the converters to the output.
struct YWaveFormat {
    WORD formatTag = 0;
    WORD channels = 0;
    DWORD samplesPerSec = 0;
    DWORD avgBytesPerSec = 0;
    WORD blockAlign = 0;
    WORD bitsPerSample = 0;
    std::vector<BYTE> extra;

    bool operator==(const YWaveFormat&) const = default;
};

// A PCM format that every output plays: 1 or 2 channels of 8 or 16 bits, a block
// align that matches them and a rate from 100 to 200000 samples a second.
inline bool IsPlayablePcm(const YWaveFormat& f)
{
    if (f.formatTag != WAVE_FORMAT_PCM) return false;
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

// Attenuation in hundredths of a decibel: 0 is full level, -10000 silence.
inline constexpr LONG kVolumeMax = 0;
inline constexpr LONG kVolumeMin = -10000;

class IAudioBuffer {
public:
    virtual ~IAudioBuffer() = default;
    virtual bool IsPlaying() = 0;
    // Plays from the current position. Without looping the buffer stops by itself at
    // its end and its position goes back to the start.
    virtual void Play(bool loop) = 0;
    // Stops and keeps the position.
    virtual void Stop() = 0;
    virtual void SetVolume(LONG hundredthsDb) = 0;
    virtual void SetPosition(DWORD bytes) = 0;
    // The play cursor in bytes; false when the output cannot tell.
    virtual bool GetPosition(DWORD& bytes) = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // A buffer holding a copy of the PCM data; null when refused.
    virtual std::unique_ptr<IAudioBuffer> CreateBuffer(const YWaveFormat& pcm, std::span<const BYTE> data) = 0;
    // A second buffer sharing the data of `original`, playing independently.
    virtual std::unique_ptr<IAudioBuffer> DuplicateBuffer(IAudioBuffer& original) = 0;
};

} // namespace platform::audio
