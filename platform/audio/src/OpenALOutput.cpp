#include "OpenALOutput.h"

#include <AL/alext.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform::audio {

namespace {
std::mutex g_outputMutex;
std::weak_ptr<OpenALOutput> g_output;
bool g_toldSilent = false;

// The drivers the sound library was told to try, or all it has.
std::string DriversTried()
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers && *drivers ? drivers : "all";
}

// The program runs on without sound; the user hears why once, however often the
// effects and the music ask for the device again.
void TellSilent(const std::string& why)
{
    if (g_toldSilent) return;
    g_toldSilent = true;
    std::fprintf(stderr, "qvld: sound is off: %s\n", why.c_str());
}

// Why the default device did not open: none is known, or the one named failed.
std::string NoDeviceReason()
{
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    const std::string tried = " (OpenAL drivers tried: " + DriversTried() + ")";
    if (!name || !*name) return "no audio device was found" + tried;
    return std::string("the audio device \"") + name + "\" could not be opened" + tried;
}
} // namespace

std::shared_ptr<OpenALOutput> OpenALOutput::Acquire()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (auto live = g_output.lock()) return live;
    std::shared_ptr<OpenALOutput> out(new OpenALOutput());
    out->m_device = alcOpenDevice(nullptr);
    if (!out->m_device) {
        TellSilent(NoDeviceReason());
        return nullptr;
    }
    // Every slot may hold up to seven buffers at once; the default source limit is
    // far below that.
    const ALCint attributes[] = {ALC_MONO_SOURCES, 2048, ALC_STEREO_SOURCES, 2048, 0};
    out->m_context = alcCreateContext(out->m_device, attributes);
    if (!out->m_context || !alcMakeContextCurrent(out->m_context)) {
        TellSilent("the audio device gave no sound context");
        return nullptr;
    }
    g_output = out;
    return out;
}

std::shared_ptr<OpenALOutput> OpenALOutput::AcquireLoopback(int sampleRate)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (g_output.lock()) return nullptr;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return nullptr;
    std::shared_ptr<OpenALOutput> out(new OpenALOutput());
    out->m_device = open(nullptr);
    if (!out->m_device) return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_MONO_SOURCES,
                                 2048,
                                 ALC_STEREO_SOURCES,
                                 2048,
                                 0};
    out->m_context = alcCreateContext(out->m_device, attributes);
    if (!out->m_context || !alcMakeContextCurrent(out->m_context)) return nullptr;
    out->m_render = reinterpret_cast<void*>(render);
    g_output = out;
    return out;
}

void OpenALOutput::RenderLoopback(short* stereo, int frames)
{
    if (!m_render) return;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(m_device, stereo, frames);
}

OpenALOutput::~OpenALOutput()
{
    if (m_context) {
        if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
    }
    if (m_device) alcCloseDevice(m_device);
}

float GainOf(int hundredthsDb)
{
    if (hundredthsDb <= -10000) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

} // namespace platform::audio
