// The client's one way to play sound: one integer id for both kinds, an effect slot
// below 0x10000 (0 to 248) or a music track above it (track t is (t + 1) << 16); a
// negative id means no sound. The scaled forms apply one of the options dialog's four
// volume channels and most stay silent while its sound switch is off.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

inline constexpr int kEffectCount = 249;
inline constexpr int kMusicCount = 7;

enum SoundChannel : int {
    kChannelWorldMusic = 0, // the looping background effects 0 to 7
    kChannelEffects = 1,
    kChannelInterface = 2,
    kChannelMusic = 3,
};

// What the play operations need of the main window and its options dialog. The
// program installs the main window while it lives and, before and after it, an object
// that says there is none; a play asked for before anything was installed stops the
// program naming the seam.
class ISoundOptions {
public:
    virtual ~ISoundOptions() = default;
    virtual bool HasMainWindow() = 0;
    virtual bool SoundSwitchOn() = 0;
    virtual float GetSoundValue(int channel) = 0; // 0.0 to 1.0
    // The toolkit application exists and its state flag is clear.
    virtual bool ToolkitReadyForSound() = 0;
};
void SetSoundOptions(ISoundOptions* options);

// The installation file of an effect id ("wav\S_RAIN_0.wav") or a music track
// ("midi\MIDI_SONG1.mid"); empty outside the tables.
CString EffectFileName(int id);
CString MusicFileName(int track);

// Creates the device and registers every effect and track. Once, at scene creation.
void InitSoundDevice(void* window, void* instance);
// Releases the device at exit.
void ReleaseSoundDevice();

DWORD PlaySoundId(LONG id, float volume, bool loop, bool positional);
DWORD PlayEffectScaled(LONG id, bool loop, bool positional);
DWORD PlaySoundScaled(LONG id, float volume, bool loop, bool positional);
void PlayMusicScaled(LONG id, bool loop, bool positional);
void PlayUiSound(LONG id, bool loop, bool positional);
LONG StopSoundId(LONG id);
LONG SoundIdByName(const char* name);
void SetSoundVolume(LONG handle, float volume, bool music);
void StopSoundOrMusic(LONG handle, bool music);
bool IsEffectPlaying(LONG slot);
bool IsSoundIdPlaying(LONG handle, bool music);
