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
    // A new output that mixes only when asked, on the caller's thread, into
    // interleaved stereo 16-bit frames; null when another output is live or the
    // library has no loopback device.
    static std::shared_ptr<OpenALOutput> AcquireLoopback(int sampleRate);
    void RenderLoopback(short* stereo, int frames);
    ~OpenALOutput();
    OpenALOutput(const OpenALOutput&) = delete;
    OpenALOutput& operator=(const OpenALOutput&) = delete;

private:
    OpenALOutput() = default;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    void* m_render = nullptr; // alcRenderSamplesSOFT of a loopback output
};

// Gain of an attenuation in hundredths of a decibel.
float GainOf(int hundredthsDb);

} // namespace platform::audio
