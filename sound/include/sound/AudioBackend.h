// What the sound device needs of an audio output: static buffers that hold a whole
// sound, duplicates that share one copy of the data, and per buffer an independent
// playing bit, play position, looping flag and attenuation.
#pragma once

#include <memory>
#include <span>

#include "platform/Types.h"
#include "sound/WaveFormat.h"

namespace ysnd {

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
    // The play cursor in bytes; false when the back-end cannot tell.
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

} // namespace ysnd
