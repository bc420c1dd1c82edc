/*
 * Plays effects and music without hardware by keeping positions in memory and moving them on only
 * in Advance. Creating an effect buffer puts its voice in the back-end's list and destroying it
 * takes it out, so the back-end must outlive its buffers. Music works by device id: Open looks a
 * path up among the added pieces, and Play, Advance and Close change the device's entry and post
 * notices to the sink from inside the call.
 */
#include "sound/FakeAudio.h"

#include <algorithm>

namespace ysnd {

struct FakeAudioBackend::Voice {
    // Shared between a buffer and its duplicates, so the samples live until the last of them is
    // gone.
    std::shared_ptr<const std::vector<BYTE>> data;
    YWaveFormat format;
    bool playing = false;
    bool looping = false;
    ULONGLONG frame = 0;    // play position in frames
    ULONGLONG fraction = 0; // thousandths of a frame not yet played
    LONG volume = 0;

    ULONGLONG Frames() const { return data->size() / format.blockAlign; }
};

class FakeAudioBuffer final : public IAudioBuffer {
public:
    FakeAudioBuffer(FakeAudioBackend& owner, std::shared_ptr<const std::vector<BYTE>> data, const YWaveFormat& f)
        : m_owner(owner)
    {
        m_voice.data = std::move(data);
        m_voice.format = f;
        // The list keeps the address of a member, so a buffer must stay at one address for its
        // whole life.
        m_owner.m_voices.push_back(&m_voice);
    }
    ~FakeAudioBuffer() override
    {
        auto& v = m_owner.m_voices;
        // The later voices close up in order, so their indices in VolumeAt and LoopingAt drop by
        // one.
        v.erase(std::remove(v.begin(), v.end(), &m_voice), v.end());
    }
    bool IsPlaying() override { return m_voice.playing; }
    void Play(bool loop) override
    {
        // The position is left alone: a stopped buffer resumes where it was.
        m_voice.playing = true;
        m_voice.looping = loop;
    }
    void Stop() override { m_voice.playing = false; }
    void SetVolume(LONG v) override { m_voice.volume = std::clamp(v, kVolumeMin, kVolumeMax); }
    void SetPosition(DWORD bytes) override
    {
        // Rounds down to a whole frame: with 4-byte frames, byte 10 becomes frame 2 and reads back
        // as 8.
        m_voice.frame = std::min<ULONGLONG>(bytes / m_voice.format.blockAlign, m_voice.Frames());
        m_voice.fraction = 0;
    }
    bool GetPosition(DWORD& bytes) override
    {
        bytes = static_cast<DWORD>(m_voice.frame * m_voice.format.blockAlign);
        return true;
    }

    FakeAudioBackend::Voice m_voice;

private:
    FakeAudioBackend& m_owner;
};

FakeAudioBackend::~FakeAudioBackend() = default;

std::unique_ptr<IAudioBuffer> FakeAudioBackend::CreateBuffer(const YWaveFormat& pcm, std::span<const BYTE> data)
{
    if (refuseCreate || !IsPlayablePcm(pcm) || data.size() < pcm.blockAlign) return nullptr;
    auto copy = std::make_shared<const std::vector<BYTE>>(data.begin(), data.end());
    lastFormat = pcm;
    lastData = *copy;
    ++createdBuffers;
    return std::make_unique<FakeAudioBuffer>(*this, std::move(copy), pcm);
}

std::unique_ptr<IAudioBuffer> FakeAudioBackend::DuplicateBuffer(IAudioBuffer& original)
{
    if (duplicatesBeforeRefusal == 0) return nullptr;
    // A negative count is never lowered, so it means no limit.
    if (duplicatesBeforeRefusal > 0) --duplicatesBeforeRefusal;
    // The cast is unchecked: the original must come from a FakeAudioBackend. The copy starts
    // stopped at frame 0, with volume 0.
    auto& o = static_cast<FakeAudioBuffer&>(original);
    ++duplicatedBuffers;
    return std::make_unique<FakeAudioBuffer>(*this, o.m_voice.data, o.m_voice.format);
}

void FakeAudioBackend::Advance(DWORD ms)
{
    for (Voice* v : m_voices) {
        if (!v->playing) continue;
        // Counted in thousandths of a frame, so short steps lose nothing: 1 ms at 22050 Hz gives
        // 22 frames and carries 50, and twenty such steps make exactly 441 frames.
        const ULONGLONG total = v->fraction + static_cast<ULONGLONG>(ms) * v->format.samplesPerSec;
        ULONGLONG frames = v->frame + total / 1000;
        v->fraction = total % 1000;
        const ULONGLONG length = v->Frames();
        if (frames >= length) {
            if (v->looping && length > 0) {
                // The remainder covers several laps in one step: frame 250 of a 100-frame loop
                // becomes 50.
                frames %= length;
            } else {
                // A play without looping ends by itself and goes back to the start.
                v->playing = false;
                frames = 0;
                v->fraction = 0;
            }
        }
        v->frame = frames;
    }
}

LONG FakeAudioBackend::VolumeAt(size_t i) const { return m_voices.at(i)->volume; }
bool FakeAudioBackend::LoopingAt(size_t i) const { return m_voices.at(i)->looping; }

LONG FakeMusicBackend::Open(const std::string& path, DWORD& device)
{
    // Noted before the lookup, so failed opens are listed too.
    opened.push_back(path);
    auto it = m_pieces.find(path);
    if (it == m_pieces.end()) return MIDI_ERR_FILE_NOT_FOUND;
    device = m_nextId++;
    m_devices[device] = Device{path, it->second, 0, false};
    return 0;
}

LONG FakeMusicBackend::Play(DWORD device, DWORD from)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end()) return MIDI_ERR_INVALID_DEVICE_ID;
    // An injected error returns before any state changes or notice is posted.
    if (playError != 0) return playError;
    lastPlayFrom = from;
    if (it->second.playing) m_sink.PostMidiNotice({MIDI_NOTIFY_SUPERSEDED, device});
    it->second.position = std::min(from, it->second.length);
    it->second.playing = true;
    return 0;
}

LONG FakeMusicBackend::Status(DWORD device, MidiStatusItem item, DWORD& value)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end()) return MIDI_ERR_INVALID_DEVICE_ID;
    value = item == MidiStatusItem::Mode ? (it->second.playing ? MIDI_MODE_PLAY : MIDI_MODE_STOP) : it->second.position;
    return 0;
}

LONG FakeMusicBackend::Close(DWORD device)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end()) return MIDI_ERR_INVALID_DEVICE_ID;
    // Read before the erase, which invalidates the iterator. A piece that has already ended closes
    // without a notice.
    const bool wasPlaying = it->second.playing;
    m_devices.erase(it);
    if (wasPlaying) m_sink.PostMidiNotice({MIDI_NOTIFY_ABORTED, device});
    return 0;
}

void FakeMusicBackend::Advance(DWORD ms)
{
    for (auto& [id, d] : m_devices) {
        if (!d.playing) continue;
        const ULONGLONG pos = static_cast<ULONGLONG>(d.position) + ms;
        if (pos >= d.length) {
            d.position = d.length;
            d.playing = false;
            // Posted while the map is being walked, so the sink must not close this device from
            // within the call.
            m_sink.PostMidiNotice({MIDI_NOTIFY_SUCCESSFUL, id});
        } else {
            d.position = static_cast<DWORD>(pos);
        }
    }
}

bool FakeMusicBackend::GetVolumeControl(LONG control, DWORD& value)
{
    if (!hasVolumeControl || control != 7) return false;
    value = volumeControlValue;
    return true;
}

bool FakeMusicBackend::SetVolumeControl(LONG control, DWORD value)
{
    if (!hasVolumeControl || control != 7) return false;
    volumeControlValue = value;
    volumeWrites.push_back(value);
    if (volumeLog) volumeLog->push_back(value);
    return true;
}

} // namespace ysnd
