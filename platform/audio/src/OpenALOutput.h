// The one OpenAL device and context of the process, shared by the effect buffers
// and the music stream, and kept alive by whoever still uses it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>

namespace platform::audio {

class OpenALOutput {
public:
    // The live output, or a new one; null when no device opens.
    static std::shared_ptr<OpenALOutput> Acquire();
    ~OpenALOutput();
    OpenALOutput(const OpenALOutput&) = delete;
    OpenALOutput& operator=(const OpenALOutput&) = delete;

private:
    OpenALOutput() = default;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

// Gain of an attenuation in hundredths of a decibel.
float GainOf(int hundredthsDb);

} // namespace platform::audio
