// The cost of the system output: OpenAL Soft mixing 32 looping voices, next to the
// same mix loop with nothing playing; and FluidSynth's real-time factor on a busy
// piece, next to the same synthesizer rendering silence.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SystemAudio.h"

namespace {

// Both halves pull blocks of 1024 frames in a loop, so the machine's speed and not a sound device
// sets the pace. Mix and Synth hold the shared bodies; the registered functions call them with and
// without load, and the difference is the cost of the voices or notes. The scene is built before
// the timed loop, and the result is seconds of audio per second of running. The driver variable is
// set during static initialisation, before OpenAL is opened, and the final 0 keeps a value already
// in the environment.
const int kHeadless = setenv("ALSOFT_DRIVERS", "null", 0);

constexpr int kMixRate = 44100;
constexpr int kBlock = 1024;

void Mix(benchmark::State& state, int voices)
{
    auto loop = platform::audio::CreateOpenALLoopback(kMixRate);
    if (!loop) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    // One second of 22050 Hz 16-bit mono, so every voice is also resampled.
    platform::audio::YWaveFormat f;
    // Tag 1 is PCM. The sizes follow from the rest: 1 channel of 16 bits gives blocks of 2 bytes,
    // and 22050 of them make the 44100 bytes allocated below.
    f.formatTag = 1;
    f.channels = 1;
    f.samplesPerSec = 22050;
    f.bitsPerSample = 16;
    f.blockAlign = 2;
    f.avgBytesPerSec = 44100;
    std::vector<BYTE> data(44100);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 31);
    auto first = loop->Backend().CreateBuffer(f, data);
    std::vector<std::unique_ptr<platform::audio::IAudioBuffer>> buffers;
    for (int v = 0; v < voices; ++v) {
        // Voice 0 takes the original buffer and must go in first, because the later voices are
        // duplicated from slot 0.
        buffers.push_back(v == 0 ? std::move(first) : loop->Backend().DuplicateBuffer(*buffers[0]));
        buffers.back()->SetVolume(-600);
        // Staggered starts, from 0 for voice 0 to 31000 for voice 31, keep the voices from reading
        // the same samples together.
        buffers.back()->SetPosition(static_cast<DWORD>(v * 1000));
        buffers.back()->Play(true);
    }
    std::vector<short> out(2 * kBlock);
    for (auto _ : state) {
        loop->Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kMixRate, benchmark::Counter::kIsRate);
    buffers.clear();
}

void BM_Mix_32Voices(benchmark::State& s) { Mix(s, 32); }
void BM_Mix_EmptyLoop(benchmark::State& s) { Mix(s, 0); }

std::string BusyPiece(const std::filesystem::path& dir)
{
    // Format 0, 480 ticks a quarter note: four-note chords on four channels every
    // eighth note for 16 bars, so the synthesizer always has voices to render.
    std::vector<unsigned char> t = {0x00, 0xC0, 0x00, 0x00, 0xC1, 0x30, 0x00, 0xC2, 0x18, 0x00, 0xC3, 0x49};
    for (int step = 0; step < 128; ++step) {
        unsigned char notes[4];
        // Notes stay within 48 to 83. At step 7, channel 1 gets 48 + (35 + 7) % 36 = 54.
        for (int c = 0; c < 4; ++c) notes[c] = static_cast<unsigned char>(48 + (step * 5 + c * 7) % 36);
        for (int c = 0; c < 4; ++c) t.insert(t.end(), {0x00, static_cast<unsigned char>(0x90 | c), notes[c], 0x60});
        for (int c = 0; c < 4; ++c) {
            // The first note-off comes 240 ticks later (0x81 0x70), the others with it.
            if (c == 0) t.insert(t.end(), {0x81, 0x70});
            else t.push_back(0x00);
            t.insert(t.end(), {static_cast<unsigned char>(0x80 | c), notes[c], 0x40});
        }
    }
    t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const size_t n = t.size();
    // The chunk length is big-endian and known only once the track is complete: 12 + 128 * 33 + 4
    // = 4240 bytes, written as 00 00 10 90.
    f.insert(f.end(), {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                       static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)});
    f.insert(f.end(), t.begin(), t.end());
    const auto path = dir / "busy.mid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    return path.string();
}

struct NoSink final : platform::audio::IMidiNoticeSink {
    void PostMidiNotice(const platform::audio::MidiNotice& n) override
    {
        ended += n.flag == platform::audio::MIDI_NOTIFY_SUCCESSFUL;
    }
    int ended = 0;
};

void Synth(benchmark::State& state, bool withPiece)
{
    platform::audio::FluidSynthOptions o;
    o.realtime = false;
    NoSink sink;
    auto music = platform::audio::CreateFluidSynthMusic(sink, o);
    if (!music) {
        state.SkipWithError("FluidSynth or its SoundFont is missing");
        return;
    }
    // mkdtemp overwrites the six X characters in place, so it needs a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ysndbench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    const std::string piece = BusyPiece(dir);
    DWORD device = 0;
    auto start = [&] {
        if (music->Open(piece, device) != 0 || music->Play(device, 0) != 0)
            state.SkipWithError("the piece did not play");
    };
    if (withPiece) start();
    std::vector<short> out(2 * kBlock);
    for (auto _ : state) {
        music->Render(out.data(), kBlock);
        // A finished piece is started again off the clock, so long runs don't drift into timing
        // silence. The count is cleared first, or the next block would restart the piece again.
        if (withPiece && sink.ended) {
            sink.ended = 0;
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / music->SampleRate(), benchmark::Counter::kIsRate);
    // The synthesizer goes while its sink still exists and before its piece is deleted, but after
    // SampleRate was read above.
    music.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_FluidSynth_BusyPiece(benchmark::State& s) { Synth(s, true); }
void BM_FluidSynth_Silence(benchmark::State& s) { Synth(s, false); }

BENCHMARK(BM_Mix_32Voices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix_EmptyLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FluidSynth_BusyPiece)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FluidSynth_Silence)->Unit(benchmark::kMicrosecond);

} // namespace
