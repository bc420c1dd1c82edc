// Construction, the effect slots and the volume rule.
#include "sound/YSoundDevice.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

#include "SoundInternal.h"
#include "platform/PathResolver.h"
#include "sound/WaveFile.h"

_YSOUNDDEVICE* _YSOUNDDEVICE::_instance = nullptr;

namespace {
// Created on first use, so a factory may be set before any device exists, even during static
// initialization. While it is empty, the constructor uses CreateDefaultBackends.
YSoundBackendFactory& Factory()
{
    static YSoundBackendFactory factory;
    return factory;
}
} // namespace

namespace ysnd {

void (*g_debugSink)(const char*) = nullptr;

void DebugLine(const char* line)
{
    if (g_debugSink) g_debugSink(line);
}

float ClampVolume(float volume)
{
    // `!(v > 0)` also catches a volume that is not a number.
    if (!(volume > 0.0f)) return 0.0f;
    if (volume >= 1.0f) return 1.0f;
    return volume;
}

// Squares each volume and maps the product linearly from 0..1 to -2000..0. With slot and device at
// 1 and a call volume of 0.5 the level is 0.25, which gives 500 - 2000 = -1500.
LONG Attenuation(float slotVolume, float deviceVolume, float callVolume)
{
    const float level = slotVolume * slotVolume * deviceVolume * deviceVolume * callVolume * callVolume;
    const double att = 2000.0 * static_cast<double>(level) - 2000.0;
    // Volumes above 1 would give a gain above full level, outside the output's
    // range; a level that is not a number is silence.
    if (std::isnan(att) || att <= -2000.0) return kVolumeMin;
    if (att >= 0.0) return kVolumeMax;
    return static_cast<LONG>(att); // truncation toward zero
}

std::filesystem::path ResolveSoundName(const std::string& base, const char* name)
{
    std::filesystem::path p(name);
    if (p.is_absolute()) return p;
    auto resolved = platform::ResolveInstallPath(base, name);
    return resolved ? *resolved : std::filesystem::path();
}

} // namespace ysnd

using namespace ysnd;

_YSOUNDDEVICE* _YSOUNDDEVICE::Instance(void* /*window*/, void* /*instance*/)
{
    if (_instance) return _instance;
    // A device whose constructor returned early is kept too; its slot methods then do nothing,
    // because initialized was not set.
    _instance = new (std::nothrow) _YSOUNDDEVICE();
    return _instance;
}

void _YSOUNDDEVICE::Release()
{
    // Cleared first, so that nothing the destructor triggers can reach the device
    // being destroyed, and a later Instance builds a new one.
    _YSOUNDDEVICE* device = _instance;
    _instance = nullptr;
    delete device;
}

void _YSOUNDDEVICE::SetBackendFactory(YSoundBackendFactory factory) { Factory() = std::move(factory); }

void _YSOUNDDEVICE::SetDebugSink(void (*sink)(const char*)) { g_debugSink = sink; }

_YSOUNDDEVICE::_YSOUNDDEVICE()
{
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec) baseDirectory = cwd.string();

    YSoundBackends backends = Factory() ? Factory()(notices) : CreateDefaultBackends(notices);
    audio = std::move(backends.audio);
    music = std::move(backends.music);
    // Music is already stored at this point, and the MIDI methods test music rather than
    // initialized, so they can work without an effects back-end.
    if (!audio) return;
    sounds.reset(new (std::nothrow) _YSOUNDDATA[YSND_SLOT_COUNT]);
    if (!sounds) return;
    initialized = true;
}

_YSOUNDDEVICE::~_YSOUNDDEVICE()
{
    StopMIDI();
    // A fraction of 1 puts the mixer back to its base volume; this needs music, so it must run
    // before the reset below.
    SetMIDIVolume(1.0f);
    if (sounds) {
        for (int i = 0; i < YSND_SLOT_COUNT; ++i) ReleaseSlotBuffers(sounds[i]);
        sounds.reset();
    }
    music.reset();
    audio.reset();
}

void _YSOUNDDEVICE::SetSoundVolume(float volume) { soundVolume = ClampVolume(volume); }

// Leaves data.state alone, so a caller that keeps the slot must set a state that no longer
// promises buffers.
void _YSOUNDDEVICE::ReleaseSlotBuffers(_YSOUNDDATA& data)
{
    // Duplicates first: they share the data of place 0.
    for (int i = YSND_MAX_COPIES - 1; i >= 0; --i) data.buffers[i].reset();
}

// Only records the assignment; Load2Memory opens the file on the first play request that passes
// PrepareSound's checks. Assigning again drops the slot's buffers and lets a failed slot be tried
// again.
void _YSOUNDDEVICE::AssignSound(const char* fileName, int slot, float volume, int copies)
{
    if (!initialized) return;
    // A slot number may come from the server; the name must fit its buffer and the
    // copies the slot's places.
    if (slot < 0 || slot >= YSND_SLOT_COUNT || !fileName) return;
    if (copies < 1 || copies > YSND_MAX_COPIES) return;
    const size_t len = std::strlen(fileName);
    // Equality is refused too, leaving room for the terminating zero that the memset supplies.
    if (len >= static_cast<size_t>(YSND_FILENAME_SIZE)) return;
    _YSOUNDDATA& data = sounds[slot];
    ReleaseSlotBuffers(data);
    std::memset(data.fileName, 0, sizeof data.fileName);
    std::memcpy(data.fileName, fileName, len);
    data.volume = volume;
    data.copies = copies;
    data.state = SOUND_ASSIGNED;
}

// Changes the count only. A slot already loaded gets no new buffers, and places beyond a lowered
// count are passed over by play, stop and id lookups.
void _YSOUNDDEVICE::AdjustMultiInSoundData(int slot, int copies)
{
    if (!initialized || slot < 0 || slot >= YSND_SLOT_COUNT) return;
    if (copies < 1 || copies > YSND_MAX_COPIES) return;
    sounds[slot].copies = copies;
}

// A sound already playing keeps its level; the new volume counts from the next play or
// SetVolumeByID.
void _YSOUNDDEVICE::AdjustVolumeInSoundData(int slot, float volume)
{
    if (!initialized || slot < 0 || slot >= YSND_SLOT_COUNT) return;
    sounds[slot].volume = ClampVolume(volume);
}

BYTE _YSOUNDDEVICE::GetSlotState(int slot) const
{
    if (!initialized || slot < 0 || slot >= YSND_SLOT_COUNT) return SOUND_EMPTY;
    return sounds[slot].state;
}

// Loads the slot on its first audible request, so that call waits for the file read and decoding.
// A muted or silent request returns before loading. A failed slot is not tried again until
// AssignSound resets it.
bool _YSOUNDDEVICE::PrepareSound(int slot, float volume)
{
    if (muted) return false;
    if (slot < 0) return false;
    if (!(volume > 0.0f)) return false;
    if (!initialized) return false;
    if (slot >= YSND_SLOT_COUNT) return false;
    if (sounds[slot].state == SOUND_ASSIGNED) Load2Memory(slot);
    return sounds[slot].state == SOUND_READY;
}

void _YSOUNDDEVICE::Load2Memory(int slot)
{
    _YSOUNDDATA& data = sounds[slot];
    // Set first, so that each early return below leaves the slot failed; only the last line makes
    // it ready.
    data.state = SOUND_FAILED;
    ReleaseSlotBuffers(data);

    std::error_code ec;
    // Taken at load time, while relative MIDI names resolve against the baseDirectory stored by
    // the constructor.
    auto cwd = std::filesystem::current_path(ec);
    if (ec) return;
    const std::filesystem::path path = ResolveSoundName(cwd.string(), data.fileName);
    if (path.empty()) return;

    YWaveFormat format;
    std::vector<BYTE> bytes;
    if (ReadWaveFile(path, format, bytes) != WaveError::None) return;
    if (format.formatTag != WAVE_FORMAT_PCM) {
        YWaveFormat pcmFormat;
        std::vector<BYTE> pcm;
        if (!ConvertToPcm(format, bytes, pcmFormat, pcm)) return;
        format = std::move(pcmFormat);
        bytes = std::move(pcm);
    }
    data.buffers[0] = audio->CreateBuffer(format, bytes);
    if (!data.buffers[0]) return;
    for (int place = 1; place < data.copies; ++place) {
        data.buffers[place] = audio->DuplicateBuffer(*data.buffers[0]);
        if (!data.buffers[place]) {
            ReleaseSlotBuffers(data);
            return;
        }
    }
    data.state = SOUND_READY;
}

// Plays on the first place that is loaded and idle, and returns slot and place packed in one id:
// slot 3, place 2 gives 0x00030002. When all places are busy the request is dropped and nothing is
// cut off.
DWORD _YSOUNDDEVICE::PlayOn(int slot, bool setPosition, DWORD position, float volume, bool loop)
{
    if (!PrepareSound(slot, volume)) return YSND_NO_INSTANCE;
    _YSOUNDDATA& data = sounds[slot];
    for (int place = 0; place < data.copies && place < YSND_MAX_COPIES; ++place) {
        IAudioBuffer* buffer = data.buffers[place].get();
        // Places raised after the load hold no buffer.
        if (!buffer || buffer->IsPlaying()) continue;
        if (setPosition) buffer->SetPosition(position);
        buffer->SetVolume(Attenuation(data.volume, soundVolume, volume));
        buffer->Play(loop);
        return (static_cast<DWORD>(slot & 0xFFFF) << 16) | static_cast<DWORD>(place & 0xFFFF);
    }
    return YSND_NO_INSTANCE;
}

DWORD _YSOUNDDEVICE::PlaySoundA(int slot, float volume, bool loop) { return PlayOn(slot, false, 0, volume, loop); }

DWORD _YSOUNDDEVICE::PlaySoundByPosition(int slot, DWORD position, float volume, bool loop)
{
    return PlayOn(slot, true, position, volume, loop);
}

_YSOUNDDATA* _YSOUNDDEVICE::ReadySlot(int slot)
{
    if (!initialized || slot < 0 || slot >= YSND_SLOT_COUNT) return nullptr;
    _YSOUNDDATA& data = sounds[slot];
    return data.state == SOUND_READY ? &data : nullptr;
}

// Unpacks an id made by PlayOn. The id names a place, not one playback, so once that place is
// reused an old id reaches the new sound. The slot keeps ownership of the buffer, and the pointer
// is dead after ReleaseSlotBuffers.
IAudioBuffer* _YSOUNDDEVICE::BufferOf(DWORD id)
{
    _YSOUNDDATA* data = ReadySlot(static_cast<int>(id >> 16));
    const DWORD place = id & 0xFFFF;
    if (!data || place >= static_cast<DWORD>(data->copies) || place >= YSND_MAX_COPIES) return nullptr;
    return data->buffers[place].get();
}

void _YSOUNDDEVICE::StopSound(int slot)
{
    _YSOUNDDATA* data = ReadySlot(slot);
    if (!data) return;
    for (int place = 0; place < data->copies && place < YSND_MAX_COPIES; ++place) {
        IAudioBuffer* buffer = data->buffers[place].get();
        if (buffer && buffer->IsPlaying()) buffer->Stop();
    }
}

void _YSOUNDDEVICE::StopSoundByID(DWORD id)
{
    IAudioBuffer* buffer = BufferOf(id);
    if (buffer && buffer->IsPlaying()) buffer->Stop();
}

bool _YSOUNDDEVICE::IsSoundPlaying(int slot)
{
    _YSOUNDDATA* data = ReadySlot(slot);
    if (!data) return false;
    for (int place = 0; place < data->copies && place < YSND_MAX_COPIES; ++place) {
        IAudioBuffer* buffer = data->buffers[place].get();
        if (buffer && buffer->IsPlaying()) return true;
    }
    return false;
}

bool _YSOUNDDEVICE::IsSoundPlayingByID(DWORD id)
{
    IAudioBuffer* buffer = BufferOf(id);
    return buffer && buffer->IsPlaying();
}

void _YSOUNDDEVICE::SetVolumeByID(DWORD id, float volume)
{
    IAudioBuffer* buffer = BufferOf(id);
    if (!buffer || !buffer->IsPlaying()) return;
    // BufferOf has already checked the slot number, so the index is in range.
    const _YSOUNDDATA& data = sounds[id >> 16];
    buffer->SetVolume(Attenuation(data.volume, soundVolume, ClampVolume(volume)));
}

// Returns 0 both for a sound at its start and for an id without a buffer.
DWORD _YSOUNDDEVICE::GetSoundPositionByID(DWORD id)
{
    IAudioBuffer* buffer = BufferOf(id);
    DWORD position = 0;
    if (!buffer || !buffer->GetPosition(position)) return 0;
    return position;
}
