// World sound entities for creatures: a looping or one-shot sound with pitch and
// volume ramps and an oscillator, a zone that sets the local player's room acoustics,
// and a loudspeaker that announces random lines of a sound group. The client creates
// none of them, and every sound they would play goes to the empty emitters.
#pragma once

#include <string>

#include "creatures/Creatures.h"

// A preset row: pitch, start pitch, spin-up, spin-down, volume, start volume, fade-in,
// fade-out, oscillator type, rate, pitch depth, volume depth, cycle spin-up, as a
// level designer writes them (volumes 0 to 10, ramps 0 to 100).
struct AmbientPreset {
    LONG pitch, pitchStart, spinUp, spinDown, volume, volumeStart, fadeIn, fadeOut, lfoType, lfoRate, lfoPitchDepth,
        lfoVolumeDepth, cycleSpinUp;
};
inline constexpr int kAmbientPresetCount = 27;
// Presets 1 to 27; null for any other number.
const AmbientPreset* AmbientPresetAt(LONG preset);

class CAmbientGeneric : public KindOf<CYItemObject, CLASS_AMBIENT_GENERIC> {
    RHM_ITEM_CLONE(CAmbientGeneric)
public:
    CAmbientGeneric();
    CAmbientGeneric(const CAmbientGeneric&) = default;
    LONG GetCapabilityFlags() const override { return 0; }
    // Keys compared exactly; values clamped as they come in.
    bool SetKeyValue(const char* key, const char* value) override;
    // out holds at least 64 bytes.
    bool GetKeyValue(const char* key, char* out) override;
    void StartUp() override;
    void LoadResources() override;
    LONG Use(LONG activator, LONG caller, LONG useType, LONG valueBits) override;
    // The dynamic values from the preset (or the keys with preset 0).
    void InitDynamics();
    void RampThink();
    void RemoveSelfThink();

    // Keyed values (ramps hold their per-tick steps; 0 = no ramp).
    LONG preset = 0;
    LONG pitch = 0, pitchStart = 0;
    LONG spinUp = 0, spinDown = 0;
    LONG volume = 0, volumeStart = 0;
    LONG fadeIn = 0, fadeOut = 0;
    LONG lfoType = 0, lfoRate = 0, lfoPitchDepth = 0, lfoVolumeDepth = 0;
    LONG cycleSpinUp = 0, cycleCount = 0;
    // The ramps' saved steps, restored when the sound restarts.
    LONG spinUpSaved = 0, spinDownSaved = 0, fadeInSaved = 0, fadeOutSaved = 0;
    // Running values: current pitch and volume in 1/256 steps and their steps.
    LONG pitchRun = 0, pitchStep = 0, volumeRun = 0, volumeStep = 0;
    LONG lfoPhase = 0, lfoStep = 0;
    float lfoNext = 0;
    float attenuation = 0;
    BYTE active = 0;
    BYTE looping = 0;
    // Record values of the item: spawn flags and the sound name (its message).
    DWORD spawnFlags = 0;
    std::string message;
    // How often the sound was (re-)emitted and with which values, for whoever listens.
    int emitCount = 0;
    LONG emittedPitch = 0, emittedVolume = 0;

private:
    void Emit();
    void Stop();
};

// A zone that sets the local player's room acoustics while the player is in its range.
class CEnvSound : public KindOf<CPointEntity, CLASS_ENVIRONMENT_SOUND> {
    RHM_ITEM_CLONE(CEnvSound)
public:
    CEnvSound();
    CEnvSound(const CEnvSound&) = default;
    // "radius" and "roomtype", exact case; read back with "%.4f" (out holds 64 bytes).
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    void ZoneThink();
    // Clear sight from the zone's eye point to the player's, within the radius.
    bool InRange(CYBaseObject& player, float& distance);

    float radius = 0;
    float roomType = 0;
};

// The local player's sound-zone values the zones share.
struct PlayerSoundZone {
    CEnvSound* zone = nullptr;
    float roomType = 0;
    float range = 0;
};
PlayerSoundZone& LocalSoundZone();

// A loudspeaker: announces a random line of its preset's group now and then.
class CSpeaker : public KindOf<CYItemObject, CLASS_SPEAKER> {
    RHM_ITEM_CLONE(CSpeaker)
public:
    explicit CSpeaker(const char* objectName);
    CSpeaker(const CSpeaker&) = default;
    LONG GetCapabilityFlags() const override { return 0; }
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    void StartUp() override;
    void LoadResources() override;
    LONG Use(LONG activator, LONG caller, LONG useType, LONG valueBits) override;
    void AnnounceThink();
    void RemoveSelfThink();
    // The group of preset 1 to 12; null for any other.
    static const char* GroupOfPreset(LONG preset);
    // When the next announcement of any speaker may come.
    static float nextAnnouncement;

    LONG preset = 0;
    DWORD spawnFlags = 0;
    std::string message;
};
