// The MIDI sequencer on FluidSynth. One player per open device; the player's clock
// is the rendered sample count, so the piece advances exactly as fast as audio is
// produced: by the render thread in real time, or by Render() in tests.
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "OpenALOutput.h"
#include "platform/audio/SystemAudio.h"

namespace platform::audio {

namespace {

constexpr DWORD kVolumeControlMax = 65535;
// The single volume control id. GetVolumeControl and SetVolumeControl refuse any other, including
// the -1 that stands for no control.
constexpr LONG kVolumeControlId = 1;
// 16 MiB. Open holds the whole file in memory, so this bounds what one call can allocate.
constexpr size_t kMaxMidiFile = 16u << 20;
constexpr int kStreamBuffers = 4;
// Frames per block. At 44100 Hz a block lasts about 23 ms, so four queued blocks put roughly 93 ms
// between a command and its sound.
constexpr int kStreamFrames = 1024;

// Holds one open device at a time. m_mutex guards the player, the device id and the pending
// notice, because the render thread and the callers both reach them.
class FluidSynthMusicImpl final : public FluidSynthMusic {
public:
    FluidSynthMusicImpl(IMidiNoticeSink& sink, const FluidSynthOptions& options) : m_sink(sink), m_options(options) {}

    // May return halfway with only some objects made. The destructor checks each pointer, so the
    // caller only has to destroy the object.
    bool Start()
    {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        m_settings = new_fluid_settings();
        if (!m_settings) return false;
        fluid_settings_setnum(m_settings, "synth.sample-rate", m_options.sampleRate);
        // Ties the player's clock to rendered samples. With a system timer the piece would advance
        // even when nobody calls Render.
        fluid_settings_setstr(m_settings, "player.timing-source", "sample");
        fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) return false;
        const std::string font = ResolveSoundFont(m_options);
        if (fluid_synth_sfload(m_synth, font.c_str(), 1) == FLUID_FAILED) return false;
        // The synthesizer's initial gain is the reference for full volume. SetVolumeControl scales
        // from it, so repeated changes do not add up.
        m_baseGain = fluid_synth_get_gain(m_synth);
        // Without an output nothing would render, and a piece would never end.
        return !m_options.realtime || StartStream();
    }

    // The render thread is joined before the lock is taken, since it needs that lock to finish its
    // block. Then the player goes before the synth it plays on, and the synth before its settings.
    // A play still running posts its aborted notice here, so the sink must outlive this object.
    ~FluidSynthMusicImpl() override
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            DropPlayer();
        }
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }

    LONG Open(const std::string& path, DWORD& device) override
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return MIDI_ERR_FILE_NOT_FOUND;
        in.seekg(0, std::ios::end);
        const auto size = in.tellg();
        // A standard MIDI header chunk takes 14 bytes: 4 of id, 4 of length and 6 of data. A
        // failed tellg gives -1 and is refused here as well.
        if (size < 14 || static_cast<ULONGLONG>(size) > kMaxMidiFile) return MIDI_ERR_INVALID_FILE;
        std::vector<char> bytes(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(bytes.data(), size)) return MIDI_ERR_INVALID_FILE;
        if (std::memcmp(bytes.data(), "MThd", 4) != 0) return MIDI_ERR_INVALID_FILE;

        // The file is read and checked before locking, so a slow disk does not hold up rendering
        // and a refused file leaves the current device open. From here on the old device is gone,
        // even if the new player fails.
        std::lock_guard<std::mutex> lock(m_mutex);
        DropPlayer();
        m_file = std::move(bytes);
        if (!NewPlayer()) return MIDI_ERR_INVALID_FILE;
        // Ids count upwards, so the id of a closed device does not match the one opened next.
        m_device = ++m_lastDevice;
        device = m_device;
        return 0;
    }

    LONG Play(DWORD device, DWORD from) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_device is 0 while nothing is open, so without the zero test a caller passing 0 would
        // match a player that does not exist.
        if (device == 0 || device != m_device) return MIDI_ERR_INVALID_DEVICE_ID;
        // Only a play whose end has not been reported yet is superseded. One that already posted
        // its notice gets no second one.
        if (m_notifyPending) {
            m_notifyPending = false;
            m_sink.PostMidiNotice({MIDI_NOTIFY_SUPERSEDED, m_device});
        }
        // A player that has finished cannot start again; a fresh one can.
        if (fluid_player_get_status(m_player) != FLUID_PLAYER_READY) {
            fluid_player_stop(m_player);
            delete_fluid_player(m_player);
            m_player = nullptr;
            // Channel -1 means every channel. Notes held by the deleted player would otherwise
            // sound on into the new play.
            fluid_synth_all_sounds_off(m_synth, -1);
            if (!NewPlayer()) return MIDI_ERR_INVALID_FILE;
        }
        // The seek takes a signed int, so larger positions are capped: 0x80000000 would turn
        // negative. At 0 no seek is needed, as the player is fresh.
        if (from > 0) fluid_player_seek(m_player, static_cast<int>(std::min<DWORD>(from, 0x7FFFFFFF)));
        if (fluid_player_play(m_player) != FLUID_OK) return MIDI_ERR_HARDWARE;
        // Set only once the player has started, so a failed Play returns an error and owes no
        // notice.
        m_notifyPending = true;
        return 0;
    }

    LONG Status(DWORD device, MidiStatusItem item, DWORD& value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (device == 0 || device != m_device) return MIDI_ERR_INVALID_DEVICE_ID;
        // Mode uses Ended as well as the player's own status, so it reports stop from the last
        // tick on, while the final notes still ring.
        if (item == MidiStatusItem::Mode) {
            value =
                fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING && !Ended() ? MIDI_MODE_PLAY : MIDI_MODE_STOP;
        } else {
            const int tick = fluid_player_get_current_tick(m_player);
            value = tick > 0 ? static_cast<DWORD>(tick) : 0;
        }
        return 0;
    }

    LONG Close(DWORD device) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (device == 0 || device != m_device) return MIDI_ERR_INVALID_DEVICE_ID;
        DropPlayer();
        return 0;
    }

    LONG FindVolumeControl() override { return kVolumeControlId; }

    // Reads the atomic without the lock, so a query does not wait for a block being rendered.
    bool GetVolumeControl(LONG control, DWORD& value) override
    {
        if (control != kVolumeControlId) return false;
        value = m_volume.load();
        return true;
    }

    bool SetVolumeControl(LONG control, DWORD value) override
    {
        if (control != kVolumeControlId) return false;
        value = std::min(value, kVolumeControlMax);
        m_volume = value;
        // Gain is linear in the value: with a base gain of 0.2, 32768 gives about 0.1. The cap
        // above keeps it from exceeding the base gain.
        fluid_synth_set_gain(m_synth, m_baseGain * static_cast<float>(value) / kVolumeControlMax);
        return true;
    }

    void Render(short* stereo, int frames) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        RenderLocked(stereo, frames);
    }

    int SampleRate() const override { return m_options.sampleRate; }

private:
    // Call with the lock held and no current player. It builds from the bytes kept in m_file,
    // which lets Play replace a finished player without reading the disk again. On failure
    // m_player is null.
    bool NewPlayer()
    {
        m_player = new_fluid_player(m_synth);
        if (!m_player) return false;
        if (fluid_player_add_mem(m_player, m_file.data(), m_file.size()) != FLUID_OK) {
            delete_fluid_player(m_player);
            m_player = nullptr;
            return false;
        }
        return true;
    }

    // With the lock held. The player itself reports its end only some seconds after
    // the last event, to let notes ring out; the piece has ended at its last tick.
    bool Ended()
    {
        const int status = fluid_player_get_status(m_player);
        if (status == FLUID_PLAYER_DONE) return true;
        if (status != FLUID_PLAYER_PLAYING) return false;
        const int total = fluid_player_get_total_ticks(m_player);
        // A total of 0 means the length is not known yet. Without that test, tick 0 would already
        // count as the end.
        return total > 0 && fluid_player_get_current_tick(m_player) >= total;
    }

    // With the lock held.
    void DropPlayer()
    {
        if (!m_player) return;
        if (m_notifyPending) {
            m_notifyPending = false;
            // Posted before m_device is cleared below, because the notice carries the id of the
            // device that ended.
            m_sink.PostMidiNotice({MIDI_NOTIFY_ABORTED, m_device});
        }
        fluid_player_stop(m_player);
        delete_fluid_player(m_player);
        m_player = nullptr;
        m_device = 0;
        fluid_synth_all_sounds_off(m_synth, -1);
    }

    // With the lock held.
    void RenderLocked(short* stereo, int frames)
    {
        // Left samples start at offset 0 and right ones at 1, both with stride 2: frame 3 lands in
        // stereo[6] and stereo[7].
        fluid_synth_write_s16(m_synth, frames, stereo, 0, 2, stereo, 1, 2);
        // Checked once per block, so the notice can come up to a block after the last tick.
        // Clearing the flag keeps it to one notice per play.
        if (m_notifyPending && m_player && Ended()) {
            m_notifyPending = false;
            m_sink.PostMidiNotice({MIDI_NOTIFY_SUCCESSFUL, m_device});
        }
    }

    bool StartStream()
    {
        m_output = OpenALOutput::Acquire();
        if (!m_output) return false;
        // Clears any earlier error, so the checks below see only the calls made here.
        alGetError();
        alGenSources(1, &m_source);
        if (alGetError() != AL_NO_ERROR) return false;
        alGenBuffers(kStreamBuffers, m_buffers);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &m_source);
            return false;
        }
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
        // Started last, because the loop uses the source and buffers at once.
        m_thread = std::thread([this] { StreamLoop(); });
        return true;
    }

    // Runs on the render thread. Each finished buffer is refilled through Render, which takes the
    // lock for one block only, and then queued again behind the others.
    void StreamLoop()
    {
        std::vector<short> block(static_cast<size_t>(kStreamFrames) * 2);
        auto fill = [&](ALuint buffer) {
            Render(block.data(), kStreamFrames);
            alBufferData(buffer, AL_FORMAT_STEREO16, block.data(), static_cast<ALsizei>(block.size() * sizeof(short)),
                         m_options.sampleRate);
            alSourceQueueBuffers(m_source, 1, &buffer);
        };
        // Fills the whole queue before starting, so playback begins with four blocks in hand.
        for (ALuint b : m_buffers) fill(b);
        alSourcePlay(m_source);
        while (!m_stop) {
            ALint processed = 0;
            alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
            while (processed-- > 0 && !m_stop) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(m_source, 1, &buffer);
                fill(buffer);
            }
            ALint state = AL_STOPPED;
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) alSourcePlay(m_source); // ran dry: start again
            // Half a block's playing time: with four blocks queued a wake-up always
            // finds at least two still to play, and the thread wakes some 86 times a
            // second instead of 200.
            std::this_thread::sleep_for(
                std::chrono::microseconds(kStreamFrames * 500000LL / std::max(m_options.sampleRate, 8000)));
        }
        alSourceStop(m_source);
        // Detaches the queued buffers first, since OpenAL refuses to delete a buffer that a source
        // still uses.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(kStreamBuffers, m_buffers);
    }

    IMidiNoticeSink& m_sink;
    FluidSynthOptions m_options;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
    float m_baseGain = 0.2f;
    std::vector<char> m_file;
    DWORD m_device = 0;
    DWORD m_lastDevice = 0;
    // True while the current play still owes the sink its one notice.
    bool m_notifyPending = false;
    std::atomic<DWORD> m_volume{kVolumeControlMax};
    std::mutex m_mutex;

    std::shared_ptr<OpenALOutput> m_output;
    ALuint m_source = 0;
    ALuint m_buffers[kStreamBuffers] = {};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

std::string ResolveSoundFont(const FluidSynthOptions& options)
{
    if (!options.soundFont.empty()) return options.soundFont;
    // A variable that is set but empty counts as unset and falls through to the default path.
    if (const char* env = std::getenv("RHM_SOUNDFONT"); env && *env) return env;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

std::unique_ptr<FluidSynthMusic> CreateFluidSynthMusic(IMidiNoticeSink& sink, const FluidSynthOptions& options)
{
    auto music = std::make_unique<FluidSynthMusicImpl>(sink, options);
    // Returning null destroys the object, and its destructor frees whatever Start had made.
    if (!music->Start()) return nullptr;
    return music;
}

} // namespace platform::audio
