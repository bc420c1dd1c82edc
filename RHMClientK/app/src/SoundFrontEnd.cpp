/*
 * Maps numeric sound ids to effect and music files and plays them through one sound device.
 * InitSoundDevice must run first: it gets the device and assigns a file to each slot, and until
 * then the play, stop and volume calls have no effect. The scaled play functions check the
 * installed sound options, work out a volume and pass on to a common Play, which tells effects
 * from music by the size of the id. Some functions take such an id and others the handle that a
 * play call returned, and the two must not be mixed up.
 */
#include "app/SoundFrontEnd.h"

#include <cstdio>

#include "app/GameContext.h"
#include "platform/Seam.h"
#include "sound/YSoundDevice.h"

namespace {

// Effects 0 to 98 by name; 99 to 242 are four runs of "S_GM" names; 243 to 248 follow.
constexpr const char* kFirstEffects[99] = {
    "S_BGM_OUT_0",  "S_BGM_OUT_1", "S_BGM_OUT_2", "S_BGM_OUT_3", "S_BGM_IN_0",  "S_BGM_IN_1",   "S_BGM_IN_2",
    "S_BGM_IN_3",   "S_DROP_0",    "S_RAIN_0",    "S_RAIN_1",    "S_THUN_0",    "S_THUN_1",     "S_STRE_0",
    "S_BIRD_0",     "S_FROG_0",    "S_CRIC_0",    "S_FLY_0",     "S_BUTT_0",    "S_BUTT_1",     "S_CURS_0",
    "S_CURS_1",     "S_WARN_0",    "S_WARN_1",    "S_INFO_0",    "S_INFO_1",    "S_INFO_2",     "S_JOIN_0",
    "S_END_0",      "S_MESS_0",    "S_MESS_1",    "S_CONN_0",    "S_PHON_0",    "S_PHON_1",     "S_PHON_2",
    "S_PHON_3",     "S_PHON_4",    "S_INTE_0",    "S_INTE_1",    "S_PICT_0",    "S_WRIT_0",     "S_WATE_0",
    "S_WATE_1",     "S_SIT_0",     "S_SIT_1",     "S_STRI_0",    "S_WEAR_0",    "S_JUMP_M0",    "S_JUMP_W0",
    "S_GIFT_0",     "S_DUMP_0",    "S_MONE_0",    "S_MONE_2",    "S_MONE_3",    "S_BLAN_0",     "S_PU_HE_0",
    "S_PU_MI_0",    "S_PU_LI_0",   "S_PU_TH_0",   "S_OPEN_0",    "S_OPEN_1",    "S_BELL_0",     "S_EXPE_0",
    "S_SWIT_1",     "S_DELE_0",    "S_CONS_0",    "S_SCRE_0",    "S_COUR_0",    "S_COUR_1",     "S_PIANO_01",
    "S_PIANO_02",   "S_PIANO_03",  "S_FUSION_01", "S_FUSION_02", "S_FUSION_03", "S_JAZZ_01",    "S_RNB_01",
    "S_RNB_02",     "S_RNB_03",    "S_RNB_04",    "S_ROCK_01",   "S_ROCK_02",   "S_ROCK_03",    "S_POP_01",
    "S_POP_02",     "S_BLUES_01",  "S_DANCE_01",  "S_FLOWER_0",  "S_THRO_0",    "S_PLOP_0",     "S_PLOP_1",
    "S_TUG",        "S_TAKE",      "S_RANG",      "S_WARN_2",    "S_RING_IN_0", "S_RING_OUT_0", "S_FISHRING_0",
    "S_FISHRING_1",
};
// The first number of each run of 36 names; the digits are printed in hexadecimal.
constexpr unsigned kGmRunStarts[4] = {0x0130, 0x01B0, 0x1030, 0x10B0};
constexpr const char* kLastEffects[6] = {"S_BARK1",          "S_WEAR_DRESS",    "S_WEDDING",
                                         "S_UNION_PROGRESS", "S_UNION_SUCCESS", "S_UNION_FAIL"};

CString EffectName(int id)
{
    if (id < 0 || id >= kEffectCount) return CString();
    if (id < 99) return CString(kFirstEffects[id]);
    if (id < 243) {
        // Id 99 gives run 0, index 0 and "S_GM0130"; 134 gives index 35 and "S_GM0153"; 135 starts
        // run 1 with "S_GM01B0"; 242 ends run 3 with "S_GM10D3".
        const int run = (id - 99) / 36, index = (id - 99) % 36;
        CString name;
        name.Format("S_GM%04X", kGmRunStarts[run] + static_cast<unsigned>(index));
        return name;
    }
    // The ids left are 243 to 248. kEffectCount must not go above 249, or this would read past the
    // table.
    return CString(kLastEffects[id - 243]);
}

_YSOUNDDEVICE* g_device = nullptr;
ISoundOptions* g_options = nullptr;

// Returns 0 when there is no device or the id is negative. For an effect the result is the
// device's own handle, for music it is the id itself.
DWORD Play(LONG id, float volume, bool loop, bool positional)
{
    if (id < 0 || !g_device) return 0;
    // Ids below 0x10000 are effect slots. Above that the upper 16 bits hold the track number plus
    // one, so 0x10000 is track 0 and 0x30000 is track 2. Music ignores loop and positional.
    if (id < 0x10000) {
        return positional ? g_device->PlaySoundByPosition(id, 0, volume, loop) : g_device->PlaySoundA(id, volume, loop);
    }
    g_device->StopMIDI();
    g_device->SetMIDIVolume(volume);
    g_device->PlayMIDI((id >> 16) - 1, 0, 0);
    return static_cast<DWORD>(id);
}

ISoundOptions& Options() { return platform::InstalledSeam(g_options, "the sound options (SetSoundOptions)"); }

} // namespace

void SetSoundOptions(ISoundOptions* options) { g_options = options; }

CString EffectFileName(int id)
{
    const CString name = EffectName(id);
    // An empty name is passed through, so an unknown id does not turn into the path "wav\.wav".
    return name.IsEmpty() ? name : "wav\\" + name + ".wav";
}

CString MusicFileName(int track)
{
    if (track < 0 || track >= kMusicCount) return CString();
    CString name;
    name.Format("midi\\MIDI_SONG%d.mid", track);
    return name;
}

void InitSoundDevice(void* window, void* instance)
{
    g_device = _YSOUNDDEVICE::Instance(window, instance);
    // The context gets the pointer even when it is null, so both places agree on whether there is
    // a device.
    GetGameContext()->sound = g_device;
    if (!g_device) return;
    // The slot number equals the effect id, which is why Play can hand an id straight to the
    // device.
    for (int i = 0; i < kEffectCount; ++i) g_device->AssignSound(EffectFileName(i), i, 1.0f, 2);
    for (int j = 0; j < kMusicCount; ++j) g_device->AssignMIDI(MusicFileName(j), j);
}

void ReleaseSoundDevice()
{
    if (!g_device) return;
    _YSOUNDDEVICE::Release();
    // Both pointers are cleared after the release, so later calls return early and do not touch a
    // device that is gone.
    g_device = nullptr;
    GetGameContext()->sound = nullptr;
}

// Plays at the given volume without asking the options, so neither the sound switch nor a volume
// setting applies.
DWORD PlaySoundId(LONG id, float volume, bool loop, bool positional) { return Play(id, volume, loop, positional); }

DWORD PlayEffectScaled(LONG id, bool loop, bool positional)
{
    ISoundOptions& options = Options();
    // Only the main window is required here; unlike the functions below, this one does not look at
    // the sound switch.
    if (!options.HasMainWindow()) return 0;
    return Play(id, options.GetSoundValue(kChannelWorldMusic), loop, positional);
}

DWORD PlaySoundScaled(LONG id, float volume, bool loop, bool positional)
{
    ISoundOptions& options = Options();
    if (!options.HasMainWindow() || !options.SoundSwitchOn()) return 0;
    // The setting and the caller's volume multiply, so 0.5 and 0.5 play at 0.25.
    return Play(id, options.GetSoundValue(kChannelEffects) * volume, loop, positional);
}

void PlayMusicScaled(LONG id, bool loop, bool positional)
{
    ISoundOptions& options = Options();
    if (!options.HasMainWindow() || !options.SoundSwitchOn()) return;
    Play(id, options.GetSoundValue(kChannelMusic), loop, positional);
}

void PlayUiSound(LONG id, bool loop, bool positional)
{
    ISoundOptions& options = Options();
    // Interface sounds depend on the toolkit being ready, not on the main window.
    if (!options.ToolkitReadyForSound() || !options.SoundSwitchOn()) return;
    Play(id, options.GetSoundValue(kChannelInterface), loop, positional);
}

// Takes a sound id, not a play handle. An effect's id comes back as the result, music gives 0, and
// a negative id is returned unchanged.
LONG StopSoundId(LONG id)
{
    if (id < 0) return id;
    if (id > 0xFFFF) {
        if (g_device) g_device->StopMIDI();
        return 0;
    }
    if (g_device) g_device->StopSound(id);
    return id;
}

// Builds and compares the names one by one without regard to case, and the lowest matching id
// wins. A null or unknown name gives -1.
LONG SoundIdByName(const char* name)
{
    if (!name) return -1;
    for (int i = 0; i < kEffectCount; ++i)
        if (EffectName(i).CompareNoCase(name) == 0) return i;
    return -1;
}

void SetSoundVolume(LONG handle, float volume, bool music)
{
    if (handle < 0 || !g_device) return;
    // There is one music volume, so for music the handle only has to be non-negative.
    if (music) g_device->SetMIDIVolume(volume);
    else g_device->SetVolumeByID(static_cast<DWORD>(handle), volume);
}

void StopSoundOrMusic(LONG handle, bool music)
{
    if (handle < 0 || !g_device) return;
    if (music) g_device->StopMIDI();
    else g_device->StopSoundByID(static_cast<DWORD>(handle));
}

// Asks by effect slot, whereas IsSoundIdPlaying asks by the handle of one play call.
bool IsEffectPlaying(LONG slot)
{
    if (slot < 0 || slot > 0xFFFF || !g_device) return false;
    return g_device->IsSoundPlaying(slot);
}

bool IsSoundIdPlaying(LONG handle, bool music)
{
    // Music is reported as not playing in every case, since only effect handles can be asked
    // about.
    if (handle < 0 || music || !g_device) return false;
    return g_device->IsSoundPlayingByID(static_cast<DWORD>(handle));
}
