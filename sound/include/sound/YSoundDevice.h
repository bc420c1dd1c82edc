// The sound device: a process-wide singleton with 300 sound-effect slots loaded
// lazily from WAVE files and played through an audio back-end, and up to ten MIDI
// pieces played one at a time through a sequencer back-end.
//
// All members run on the thread that created the device. Sequencer notices reach
// it through ProcessMidiNotices(), which the application's message pump calls;
// activation changes of the application come in through OnActivateApp().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Types.h"
#include "sound/AudioBackend.h"
#include "sound/MidiNoticeQueue.h"
#include "sound/MusicBackend.h"

#if defined(TARVOYSND_BUILD)
#define YSND_API __attribute__((visibility("default")))
#else
#define YSND_API
#endif

inline constexpr int YSND_SLOT_COUNT = 300;
inline constexpr int YSND_MAX_COPIES = 7;
inline constexpr int YSND_FILENAME_SIZE = 52;
inline constexpr int YSND_MIDI_COUNT = 10;
inline constexpr int YSND_MIDINAME_SIZE = 50;
inline constexpr DWORD YSND_NO_INSTANCE = 0xFFFFFFFFu;

enum : BYTE {
    SOUND_EMPTY = 0,
    SOUND_ASSIGNED = 1,
    SOUND_READY = 2,
    SOUND_FAILED = 3,
};

struct _YSOUNDDATA {
    char fileName[YSND_FILENAME_SIZE] = {};
    INT copies = 0;
    std::unique_ptr<ysnd::IAudioBuffer> buffers[YSND_MAX_COPIES];
    float volume = 0.0f;
    BYTE state = SOUND_EMPTY;
};

// The back-ends a new device is built with. Either may be null: without audio the
// device is not initialized (effects do nothing), without music PlayMIDI fails.
struct YSoundBackends {
    std::unique_ptr<ysnd::IAudioBackend> audio;
    std::unique_ptr<ysnd::IMusicBackend> music;
};
using YSoundBackendFactory = std::function<YSoundBackends(ysnd::IMidiNoticeSink& notices)>;

class YSND_API _YSOUNDDEVICE {
public:
    // The caller's window and instance handles are taken as the client passes them and
    // not kept: the back-ends need no window to play through, and the sequencer's
    // notices come through the notice queue rather than to a window.
    static _YSOUNDDEVICE* Instance(void* window, void* instance);
    static void Release();

    ~_YSOUNDDEVICE();
    _YSOUNDDEVICE(const _YSOUNDDEVICE&) = delete;
    _YSOUNDDEVICE& operator=(const _YSOUNDDEVICE&) = delete;

    // Effects.
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return soundVolume; }
    void AssignSound(const char* fileName, int slot, float volume, int copies);
    void AdjustMultiInSoundData(int slot, int copies);
    void AdjustVolumeInSoundData(int slot, float volume);
    DWORD PlaySoundA(int slot, float volume, bool loop);
    DWORD PlaySoundByPosition(int slot, DWORD position, float volume, bool loop);
    void StopSound(int slot);
    void StopSoundByID(DWORD id);
    bool IsSoundPlaying(int slot);
    bool IsSoundPlayingByID(DWORD id);
    void SetVolumeByID(DWORD id, float volume);
    DWORD GetSoundPositionByID(DWORD id);
    void Mute(bool mute) { muted = mute; }

    // MIDI music.
    void AssignMIDI(const char* fileName, int index);
    LONG PlayMIDI(int index, UINT stopAtEndFlag, DWORD from);
    void StopMIDI();
    bool IsMIDIPlaying();
    void SetMIDIVolume(float fraction);
    float GetMIDIVolume() const { return midiVolume; }
    static void MIDIActive(bool active);
    static void MIDIMCINotify(UINT flag);

    // The hooks the application shell wires to its own loop.
    // A notice from the sequencer for one device (stale notices are dropped).
    static void MIDIMCINotify(UINT flag, DWORD device);
    // Drains the notice queue on the calling thread; returns how many were handled.
    static int ProcessMidiNotices();
    // The application was activated (true) or deactivated (false).
    static void OnActivateApp(bool active);
    // Called from the sequencer's thread when a notice waits, so the loop can wake
    // and call ProcessMidiNotices; it may only signal, never call the device.
    // Applies to the device that exists (call it after Instance); empty for none.
    static void SetMidiNoticeWakeup(std::function<void()> wakeup);

    // The back-ends the next created device uses; empty restores the system ones.
    static void SetBackendFactory(YSoundBackendFactory factory);
    // Where diagnostic lines go (the debugger output of this library); null: nowhere.
    static void SetDebugSink(void (*sink)(const char* line));

    // Read access for the shell and for tests.
    bool IsInitialized() const { return initialized; }
    bool IsMuted() const { return muted; }
    BYTE GetSlotState(int slot) const;
    int GetCurrentMIDI() const { return currentMidi; }
    bool IsMIDIPaused() const { return paused; }
    DWORD GetSavedMIDIPosition() const { return savedPosition; }
    UINT GetStopAtEnd() const { return stopAtEnd; }
    DWORD GetMIDIDevice() const { return mciDevice; }
    const std::string& GetBaseDirectory() const { return baseDirectory; }
    void SetBaseDirectory(const std::string& dir) { baseDirectory = dir; }

private:
    _YSOUNDDEVICE();

    bool PrepareSound(int slot, float volume);
    void Load2Memory(int slot);
    DWORD PlayOn(int slot, bool setPosition, DWORD position, float volume, bool loop);
    ysnd::IAudioBuffer* BufferOf(DWORD id);
    _YSOUNDDATA* ReadySlot(int slot);
    void ReleaseSlotBuffers(_YSOUNDDATA& data);
    LONG FindVolumeControl();
    void CloseMusicDevice();

    float soundVolume = 1.0f;
    float midiVolume = 1.0f;
    DWORD mixerBaseVolume = 0;
    bool muted = false;
    std::unique_ptr<_YSOUNDDATA[]> sounds;
    bool initialized = false;
    std::string baseDirectory;
    DWORD mciDevice = 0;
    bool paused = false;
    DWORD savedPosition = 0;
    char midiNames[YSND_MIDI_COUNT][YSND_MIDINAME_SIZE] = {};
    UINT stopAtEnd = 0;
    INT currentMidi = -1;

    LONG volumeControl = -1; // cached synthesizer volume control id
    DWORD endedDevice = 0;   // a device closed because its piece had ended
    // Declared before the back-ends so it outlives them: they post into it.
    ysnd::CMidiNoticeQueue notices;
    std::unique_ptr<ysnd::IAudioBackend> audio;
    std::unique_ptr<ysnd::IMusicBackend> music;

    static _YSOUNDDEVICE* _instance;
};

namespace ysnd {
// The attenuation in hundredths of a decibel for a slot volume, the device volume
// and a call volume.
LONG Attenuation(float slotVolume, float deviceVolume, float callVolume);
// Clamps a volume to 0..1; anything not above 0 (or not a number) gives 0.
float ClampVolume(float volume);
} // namespace ysnd
