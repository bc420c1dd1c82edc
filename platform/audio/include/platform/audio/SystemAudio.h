// The system's sound output: OpenAL Soft for sound effects and FluidSynth with a
// General MIDI SoundFont for music, both behind the output interfaces the sound
// library plays through (AudioOutput.h, MusicOutput.h). The music is rendered on a
// thread of its own into an OpenAL streaming source, so both share one output device.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MusicOutput.h"

namespace platform::audio {

// Effects through OpenAL Soft on the default device; null when no device opens.
std::unique_ptr<IAudioBackend> CreateOpenALBackend();

// Effects through an OpenAL output that mixes only when Render is called, on the
// caller's thread: for measuring the mix and for rendering to memory.
class OpenALLoopback {
public:
    virtual ~OpenALLoopback() = default;
    virtual IAudioBackend& Backend() = 0;
    // Mixes interleaved stereo 16-bit frames.
    virtual void Render(short* stereo, int frames) = 0;
};
// Null while another OpenAL output is live, or without the loopback extension.
std::unique_ptr<OpenALLoopback> CreateOpenALLoopback(int sampleRate);

struct FluidSynthOptions {
    // The SoundFont; empty means RHM_SOUNDFONT from the environment, else the
    // Debian General MIDI SoundFont.
    std::string soundFont;
    int sampleRate = 44100;
    // True: a render thread feeds OpenAL in real time. False: nothing renders until
    // Render is called (tests, benchmarks, rendering to a file).
    bool realtime = true;
};

// The MIDI sequencer on FluidSynth. Positions are MIDI ticks of the open file. The
// volume control runs from 0 to 65535 and starts at 65535.
class FluidSynthMusic : public IMusicBackend {
public:
    // Interleaved stereo 16-bit frames; also checks for the end of the playing
    // piece and posts its notice. Only without a render thread.
    virtual void Render(short* stereo, int frames) = 0;
    virtual int SampleRate() const = 0;
};

// Null when FluidSynth cannot start, the SoundFont does not load, or (real time)
// no OpenAL output opens. Notices are posted with the sequencer's lock held: the
// sink must only queue them (and may wake the main thread), never call back.
std::unique_ptr<FluidSynthMusic> CreateFluidSynthMusic(IMidiNoticeSink& sink, const FluidSynthOptions& options);

// The SoundFont path the options stand for.
std::string ResolveSoundFont(const FluidSynthOptions& options);

} // namespace platform::audio
