/*
 * Runs three kinds of sound entity from think callbacks and use requests: an ambient sound with
 * pitch, volume and wave changes, a zone that sets the local player's room type, and a loudspeaker
 * that makes timed announcements. Key values fill the fields, StartUp picks the think callback,
 * and each think sets the time of the next. The ambient sound recomputes its running state in
 * InitDynamics whenever it starts, then RampThink moves it in small steps and emits only what
 * changed. Zones compete through the one LocalSoundZone record, and speakers keep apart through
 * the shared nextAnnouncement time.
 */
#include "creatures/AmbientSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameRandom.h"
#include "creatures/SoundGroups.h"

namespace {

// Row n holds preset n + 1. The rows use the same units as the key values; InitDynamics turns them
// into ramp steps, volumes out of 100 and a scaled wave rate. A row left out would be filled with
// zeros without a compile error, so the row count must follow kAmbientPresetCount.
constexpr AmbientPreset kPresets[kAmbientPresetCount] = {
    {255, 75, 95, 95, 10, 1, 50, 95, 0, 0, 0, 0, 0},       {255, 85, 70, 88, 10, 1, 20, 88, 0, 0, 0, 0, 0},
    {255, 100, 50, 75, 10, 1, 10, 75, 0, 0, 0, 0, 0},      {100, 100, 0, 0, 10, 1, 90, 90, 0, 0, 0, 0, 0},
    {100, 100, 0, 0, 10, 1, 80, 80, 0, 0, 0, 0, 0},        {100, 100, 0, 0, 10, 1, 50, 70, 0, 0, 0, 0, 0},
    {100, 100, 0, 0, 5, 1, 40, 50, 1, 50, 0, 10, 0},       {100, 100, 0, 0, 5, 1, 40, 50, 1, 150, 0, 10, 0},
    {100, 100, 0, 0, 5, 1, 40, 50, 1, 750, 0, 10, 0},      {128, 100, 50, 75, 10, 1, 30, 40, 2, 8, 20, 0, 0},
    {128, 100, 50, 75, 10, 1, 30, 40, 2, 25, 20, 0, 0},    {128, 100, 50, 75, 10, 1, 30, 40, 2, 70, 20, 0, 0},
    {50, 50, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},          {70, 70, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},
    {90, 90, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},          {120, 120, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},
    {180, 180, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},        {255, 255, 0, 0, 10, 1, 20, 50, 0, 0, 0, 0, 0},
    {200, 75, 90, 90, 10, 1, 50, 90, 2, 100, 20, 0, 0},    {255, 75, 97, 90, 10, 1, 50, 90, 1, 40, 50, 0, 0},
    {100, 100, 0, 0, 10, 1, 30, 50, 3, 15, 20, 0, 0},      {160, 160, 0, 0, 10, 1, 50, 50, 3, 500, 25, 0, 0},
    {255, 75, 88, 0, 10, 1, 40, 0, 0, 0, 0, 0, 5},         {200, 20, 95, 70, 10, 1, 70, 70, 3, 20, 50, 0, 0},
    {180, 100, 50, 60, 10, 1, 40, 60, 2, 90, 100, 100, 0}, {60, 60, 0, 0, 10, 1, 40, 70, 3, 80, 20, 50, 0},
    {128, 90, 10, 10, 10, 1, 20, 40, 1, 5, 10, 20, 0},
};

// The period of RampThink. Ramp lengths are counted in these ticks, so changing it stretches or
// shortens each spin and fade.
constexpr float kRampInterval = 0.1f;
// Checked only inside RampThink, so a value below kRampInterval would not make the wave any
// faster.
constexpr float kLfoInterval = 0.2f;

LONG Clamp(LONG v, LONG lo, LONG hi) { return v < lo ? lo : v > hi ? hi : v; }
// A ramp of 1 to 100 becomes its step (101 - value) x 64; 0 stays "no ramp".
LONG RampStep(LONG value) { return value ? (101 - value) * 64 : 0; }
// The inverse of RampStep: 95 is stored as (101 - 95) * 64 = 384 and reads back as 101 - 384 / 64
// = 95.
LONG RampValue(LONG step) { return step ? 101 - step / 64 : 0; }
// The number of 0.1 s ticks a ramp step spreads its change over (at least one).
LONG RampTicks(LONG step) { return std::max<LONG>(1, step / 64); }
// atoi and atof must not be given null; a null value reads as empty text and so as 0.
const char* Text(const char* value) { return value ? value : ""; }

} // namespace

// Presets count from 1. Null for 0 or anything outside the table tells InitDynamics to keep the
// values set by key.
const AmbientPreset* AmbientPresetAt(LONG preset)
{
    return preset >= 1 && preset <= kAmbientPresetCount ? &kPresets[preset - 1] : nullptr;
}

// ---- the ambient sound ----

CAmbientGeneric::CAmbientGeneric() : KindOf("AmbientGeneric") { CAmbientGeneric::StartUp(); }

// Numbers out of range are clamped, not refused, and text that is no number counts as 0. Keys not
// known here go to the base class, whose answer is returned.
bool CAmbientGeneric::SetKeyValue(const char* key, const char* v)
{
    if (!key) return CYItemObject::SetKeyValue(key, v);
    const LONG n = std::atoi(Text(v));
    struct Ramp {
        const char* key;
        LONG* value;
        LONG* saved;
    };
    // Entries with a saved field are ramps and are stored as steps; those without keep the plain 0
    // to 100 value.
    const Ramp ramps[] = {{"spinup", &spinUp, &spinUpSaved},        {"spindown", &spinDown, &spinDownSaved},
                          {"fadein", &fadeIn, &fadeInSaved},        {"fadeout", &fadeOut, &fadeOutSaved},
                          {"lfomodpitch", &lfoPitchDepth, nullptr}, {"lfomodvol", &lfoVolumeDepth, nullptr},
                          {"cspinup", &cycleSpinUp, nullptr}};
    for (const Ramp& r : ramps)
        if (std::strcmp(key, r.key) == 0) {
            *r.value = Clamp(n, 0, 100);
            // The saved copy is what InitDynamics restores, because switching off clears the
            // working spinUp and fadeIn.
            if (r.saved) *r.saved = *r.value = RampStep(*r.value);
            return true;
        }
    if (std::strcmp(key, "preset") == 0) preset = n;
    else if (std::strcmp(key, "pitch") == 0) pitch = Clamp(n, 0, 255);
    else if (std::strcmp(key, "pitchstart") == 0) pitchStart = Clamp(n, 0, 255);
    else if (std::strcmp(key, "volstart") == 0) volumeStart = Clamp(n, 0, 10) * 10;
    else if (std::strcmp(key, "lfotype") == 0) lfoType = n > 4 ? 2 : n;
    else if (std::strcmp(key, "lforate") == 0) lfoRate = Clamp(n, 0, 1000) * 256;
    else return CYItemObject::SetKeyValue(key, v);
    return true;
}

bool CAmbientGeneric::GetKeyValue(const char* key, char* out)
{
    if (!key || !out) return CYItemObject::GetKeyValue(key, out);
    LONG value = 0;
    if (std::strcmp(key, "preset") == 0) value = preset;
    else if (std::strcmp(key, "pitch") == 0) value = pitch;
    else if (std::strcmp(key, "pitchstart") == 0) value = pitchStart;
    else if (std::strcmp(key, "spinup") == 0) value = RampValue(spinUp);
    else if (std::strcmp(key, "spindown") == 0) value = RampValue(spinDown);
    else if (std::strcmp(key, "fadein") == 0) value = RampValue(fadeIn);
    else if (std::strcmp(key, "fadeout") == 0) value = RampValue(fadeOut);
    else if (std::strcmp(key, "lfomodpitch") == 0) value = lfoPitchDepth;
    else if (std::strcmp(key, "lfomodvol") == 0) value = lfoVolumeDepth;
    else if (std::strcmp(key, "cspinup") == 0) value = cycleSpinUp;
    else if (std::strcmp(key, "volstart") == 0) value = volumeStart / 10;
    else if (std::strcmp(key, "lfotype") == 0) value = lfoType;
    else if (std::strcmp(key, "lforate") == 0) value = lfoRate;
    else return CYItemObject::GetKeyValue(key, out);
    // The caller's buffer must hold 64 bytes.
    std::snprintf(out, 64, "%d", static_cast<int>(value));
    return true;
}

// Settles attenuation from the spawn flags, where the lowest set bit of 1, 2, 4 and 8 wins and
// none of them gives 1.25. Without a message there is nothing to play, so the entity only
// schedules its own removal.
void CAmbientGeneric::StartUp()
{
    if (spawnFlags & 1) attenuation = 0.0f;
    else if (spawnFlags & 2) attenuation = 2.0f;
    else if ((spawnFlags & 4) || !(spawnFlags & 8)) attenuation = 1.25f;
    else attenuation = 0.8f;
    if (message.empty()) {
        thinkCallback = static_cast<ThinkFn>(&CAmbientGeneric::RemoveSelfThink);
        nextThinkTime = GetGameTime() + 0.1f;
        return;
    }
    entity->solid = 0;
    entity->moveType = 0;
    thinkCallback = static_cast<ThinkFn>(&CAmbientGeneric::RampThink);
    nextThinkTime = GetGameTime();
    active = 0;
    looping = (spawnFlags & 0x20) ? 0 : 1;
    LoadResources();
}

void CAmbientGeneric::LoadResources()
{
    InitDynamics();
    // Flag 0x10 keeps a looping sound silent until Use switches it on; a sound that does not loop
    // (flag 0x20) waits for Use as well.
    if (looping && !(spawnFlags & 0x10)) {
        active = 1;
        Emit();
    }
    nextThinkTime = GetGameTime() + kRampInterval;
}

// Resets the running state for a fresh start. Pitch and volume run in 1/256 units so that small
// steps add up. For example, spin-up 95 is 6 ticks; from pitch 75 to 255 the step is 180 * 256 / 6
// = 7680, or 30 per tick, and the target is reached after 0.6 s.
void CAmbientGeneric::InitDynamics()
{
    if (const AmbientPreset* p = AmbientPresetAt(preset)) {
        pitch = p->pitch;
        pitchStart = p->pitchStart;
        spinUpSaved = spinUp = RampStep(p->spinUp);
        spinDownSaved = spinDown = RampStep(p->spinDown);
        volume = p->volume * 10;
        volumeStart = p->volumeStart * 10;
        fadeInSaved = fadeIn = RampStep(p->fadeIn);
        fadeOutSaved = fadeOut = RampStep(p->fadeOut);
        lfoType = p->lfoType;
        lfoRate = p->lfoRate * 256;
        lfoPitchDepth = p->lfoPitchDepth;
        lfoVolumeDepth = p->lfoVolumeDepth;
        cycleSpinUp = p->cycleSpinUp;
    } else {
        // Without a preset the entity's health is the volume on a scale of 10: health 7 gives 70.
        volume = Clamp(static_cast<LONG>(entity->health * 10), 0, 100);
    }
    // Use clears spinUp and fadeIn when it ramps down, so without this a restarted sound would
    // skip its opening ramps.
    spinUp = spinUpSaved;
    spinDown = spinDownSaved;
    fadeIn = fadeInSaved;
    fadeOut = fadeOutSaved;
    cycleCount = cycleSpinUp;
    // A ramp starts from its start value; without one the target holds at once.
    if (spinUp) {
        // The running pitch starts at 1 or more, the lowest value that is ever emitted.
        pitchRun = std::max<LONG>(pitchStart, 1) * 256;
        pitchStep = (pitch - pitchStart) * 256 / RampTicks(spinUp);
    } else {
        pitchRun = Clamp(pitch, 1, 255) * 256;
        pitchStep = 0;
    }
    if (fadeIn) {
        volumeRun = volumeStart * 256;
        volumeStep = (volume - volumeStart) * 256 / RampTicks(fadeIn);
    } else {
        volumeRun = volume * 256;
        volumeStep = 0;
    }
    lfoPhase = 0;
    // The rate is stored times 256, so a rate of 8 gives a phase step of 8. Any rate from 1 up
    // moves the phase by at least 1; rate 0 turns the wave off.
    lfoStep = lfoRate ? std::max<LONG>(1, lfoRate / 256) : 0;
    lfoNext = GetGameTime() + kLfoInterval;
}

// Sends the running values without any wave offset and records them as emitted; the hook takes
// volume as a fraction, so 70 becomes 0.7.
void CAmbientGeneric::Emit()
{
    emittedPitch = Clamp(pitchRun / 256, 1, 255);
    emittedVolume = Clamp(volumeRun / 256, 0, 100);
    ++emitCount;
    EntityNullHook(this, message.c_str(), static_cast<float>(emittedVolume) * 0.01f, attenuation, 0, emittedPitch);
}

void CAmbientGeneric::Stop()
{
    active = 0;
    EntityNullHook(this, message.c_str(), 0, 0, 0x20, 0);
}

// Type 2 sets the volume, 3 toggles, 1 switches on and any other type switches off. A request for
// the state the sound already has does nothing.
LONG CAmbientGeneric::Use(LONG, LONG, LONG useType, LONG valueBits)
{
    if (useType == 2) {
        float value = 0;
        // For type 2 the integer argument carries the bits of a float, so they are copied rather
        // than converted.
        std::memcpy(&value, &valueBits, sizeof value);
        value = std::clamp(value, 0.01f, 1.0f);
        volume = static_cast<LONG>(value * 255.0f);
        volumeRun = Clamp(volume, 0, 100) * 256;
        Emit();
        return 0;
    }
    const bool on = useType == 3 ? !active : useType == 1;
    if (on && !active) {
        InitDynamics();
        active = 1;
        Emit();
        nextThinkTime = GetGameTime() + kRampInterval;
    } else if (!on && active) {
        // Each off request first uses up one count. With cycleSpinUp at 5, five requests leave the
        // sound playing and the sixth ends it.
        if (cycleCount > 0) {
            --cycleCount;
        } else if (fadeOut || spinDown) {
            // Ramp down from where the sound is now; the spin-down ends at the start pitch.
            volumeStep = fadeOut ? -volumeRun / RampTicks(fadeOut) : 0;
            // Without a spin-down the step becomes 0, which also halts a spin-up still under way.
            pitchStep = spinDown ? (pitchStart * 256 - pitchRun) / RampTicks(spinDown) : 0;
            fadeIn = spinUp = 0;
            nextThinkTime = GetGameTime() + kRampInterval;
        } else {
            Stop();
        }
    }
    return 0;
}

// One tick of an active sound: move pitch, move volume, add the wave, emit on change. While
// inactive it only sets its next think time.
void CAmbientGeneric::RampThink()
{
    if (!active) {
        nextThinkTime = GetGameTime() + kRampInterval;
        return;
    }
    // Taken before the steps so that a tick is emitted only when a whole unit changes; a volume
    // step of 64 shows on every fourth tick.
    const LONG pitchBefore = pitchRun / 256, volumeBefore = volumeRun / 256;
    bool spinningDown = false;
    if (pitchStep) {
        pitchRun += pitchStep;
        // A rising pitch ends at pitch and goes on playing; a falling one ends at pitchStart and
        // stops the sound.
        const LONG target = (pitchStep > 0 ? pitch : pitchStart) * 256;
        spinningDown = pitchStep < 0;
        if ((pitchStep > 0 && pitchRun >= target) || (pitchStep < 0 && pitchRun <= target)) {
            pitchRun = target;
            pitchStep = 0;
            if (spinningDown) {
                // Returns without a new think time; Use sets one when it starts the sound again.
                Stop();
                return;
            }
        }
        pitchRun = Clamp(pitchRun, 256, 255 * 256);
    }
    if (volumeStep) {
        volumeRun += volumeStep;
        // A fade-out aims for 0, not volumeStart. Division drops the remainder: from 100 over 6
        // ticks the step is -25600 / 6 = -4266, which leaves 4 after six ticks, so the seventh
        // reaches the target and is set to exactly 0.
        const LONG target = volumeStep > 0 ? volume * 256 : 0;
        if ((volumeStep > 0 && volumeRun >= target) || (volumeStep < 0 && volumeRun <= target)) {
            volumeRun = target;
            const bool fadedOut = volumeStep < 0;
            volumeStep = 0;
            // With a spin-down set, the end of the fade does not stop the sound; the end of the
            // pitch ramp does.
            if (fadedOut && !spinDown) {
                Stop();
                return;
            }
        }
        volumeRun = Clamp(volumeRun, 0, 100 * 256);
    }
    LONG pitchWave = 0, volumeWave = 0;
    if (lfoType && lfoStep && GetGameTime() >= lfoNext) {
        lfoNext = GetGameTime() + kLfoInterval;
        // The phase wraps at 256. A step of 8 needs 32 updates for a full turn, about 6.4 s.
        lfoPhase = (lfoPhase + lfoStep) % 256;
        LONG wave = 0; // -128 .. 127
        // Type 1 is a square wave, type 2 a triangle (phase 0 gives -128, 64 gives 0, 128 gives
        // 127), and other non-zero types draw a random value.
        if (lfoType == 1) wave = lfoPhase < 128 ? 127 : -128;
        else if (lfoType == 2) wave = lfoPhase < 128 ? lfoPhase * 2 - 128 : 383 - lfoPhase * 2;
        else wave = static_cast<LONG>(RandomInt(0, 255)) - 128;
        // Depth is the largest swing: depth 20 with wave 127 adds 127 * 20 / 128 = 19. The offset
        // is added to the emitted value only, so it never builds up in pitchRun or volumeRun.
        pitchWave = wave * lfoPitchDepth / 128;
        volumeWave = wave * lfoVolumeDepth / 128;
    }
    const LONG pitchNow = Clamp(pitchRun / 256 + pitchWave, 1, 255);
    const LONG volumeNow = Clamp(volumeRun / 256 + volumeWave, 0, 100);
    if (pitchNow != pitchBefore || volumeNow != volumeBefore) {
        emittedPitch = pitchNow;
        emittedVolume = volumeNow;
        ++emitCount;
        EntityNullHook(this, message.c_str(), static_cast<float>(volumeNow) * 0.01f, attenuation, 0x10 | 0x40,
                       pitchNow);
    }
    nextThinkTime = GetGameTime() + kRampInterval;
}

void CAmbientGeneric::RemoveSelfThink() { RemoveEntity(this); }

// ---- the sound zone ----

PlayerSoundZone& LocalSoundZone()
{
    // One record for the whole program; ZoneThink of each zone reads and replaces it.
    static PlayerSoundZone zone;
    return zone;
}

CEnvSound::CEnvSound() : KindOf("EnvSound")
{
    thinkCallback = static_cast<ThinkFn>(&CEnvSound::ZoneThink);
    // The random delay spreads the first checks of zones created together.
    nextThinkTime = GetGameTime() + RandomFloat(0, 0.5f);
}

bool CEnvSound::SetKeyValue(const char* key, const char* value)
{
    float* field = !key                                ? nullptr
                   : std::strcmp(key, "radius") == 0   ? &radius
                   : std::strcmp(key, "roomtype") == 0 ? &roomType
                                                       : nullptr;
    if (!field) return CPointEntity::SetKeyValue(key, value);
    *field = static_cast<float>(std::atof(Text(value)));
    return true;
}

bool CEnvSound::GetKeyValue(const char* key, char* out)
{
    const float* field = !key || !out                        ? nullptr
                         : std::strcmp(key, "radius") == 0   ? &radius
                         : std::strcmp(key, "roomtype") == 0 ? &roomType
                                                             : nullptr;
    if (!field) return CPointEntity::GetKeyValue(key, out);
    // Reads back with four decimals; the buffer must hold 64 bytes.
    std::snprintf(out, 64, "%.4f", static_cast<double>(*field));
    return true;
}

// True when the line from the zone's view point to the player's eye is free and no longer than
// radius. distance is written only when the line is free, so callers must not use it after a
// blocked trace.
bool CEnvSound::InRange(CYBaseObject& player, float& distance)
{
    const CYEntityRecord& r = *entity;
    const Vec3 from{r.origin.x + r.viewOffset.x, r.origin.y + r.viewOffset.y, r.origin.z + r.viewOffset.z};
    const Vector eye = EyePointOf(player);
    const Vec3 to{eye.x, eye.y, eye.z};
    TraceQuery trace;
    TraceSegment(from, to, 1, this, trace);
    if (trace.nearest < 1.0f || LastTraceHitObject()) return false;
    distance = Vec3Distance(to, from);
    return distance <= radius;
}

// A zone takes over when no range is recorded or the player is nearer to it than the recorded
// range. If the holder took over at 300, a second zone in clear view at 250 replaces it.
void CEnvSound::ZoneThink()
{
    CYBaseObject* player = y_local_player_if_near(*this);
    if (!player) {
        nextThinkTime = GetGameTime() + 0.75f;
        return;
    }
    PlayerSoundZone& zone = LocalSoundZone();
    float distance = 0;
    if (zone.zone == this) {
        if (InRange(*player, distance) && zone.range > 0) {
            nextThinkTime = GetGameTime() + 0.25f;
            return;
        }
        // The holder has lost the player, so the record goes back to its defaults and another zone
        // can claim it at its next think.
        zone = PlayerSoundZone{};
        nextThinkTime = GetGameTime() + 0.75f;
        return;
    }
    if (InRange(*player, distance) && (zone.range == 0 || distance < zone.range)) {
        zone.zone = this;
        zone.roomType = roomType;
        zone.range = distance;
    }
    nextThinkTime = GetGameTime() + 0.25f;
}

// ---- the loudspeaker ----

float CSpeaker::nextAnnouncement = 0;

// StartUp runs here before SetKeyValue can have been called on the object, so it sees only the
// values the fields begin with.
CSpeaker::CSpeaker(const char* objectName) : KindOf(objectName) { CSpeaker::StartUp(); }

bool CSpeaker::SetKeyValue(const char* key, const char* value)
{
    if (!key || std::strcmp(key, "preset") != 0) return CYItemObject::SetKeyValue(key, value);
    preset = std::atoi(Text(value));
    return true;
}

bool CSpeaker::GetKeyValue(const char* key, char* out)
{
    if (!key || !out || std::strcmp(key, "preset") != 0) return CYItemObject::GetKeyValue(key, out);
    std::snprintf(out, 64, "%d", static_cast<int>(preset));
    return true;
}

// A speaker needs a preset or a message; with neither it removes itself after 0.1 s. A null
// thinkCallback stands for "switched off", which is also what Use tests.
void CSpeaker::StartUp()
{
    if (preset == 0 && message.empty()) {
        thinkCallback = static_cast<ThinkFn>(&CSpeaker::RemoveSelfThink);
        nextThinkTime = GetGameTime() + 0.1f;
        return;
    }
    entity->solid = 0;
    entity->moveType = 0;
    thinkCallback = nullptr;
    LoadResources();
}

void CSpeaker::LoadResources()
{
    if (spawnFlags & 1) return; // starts silent until switched on
    thinkCallback = static_cast<ThinkFn>(&CSpeaker::AnnounceThink);
    nextThinkTime = GetGameTime() + RandomFloat(5, 15);
}

// Null for a preset outside 1 to 12, which makes AnnounceThink fall silent.
const char* CSpeaker::GroupOfPreset(LONG preset)
{
    static constexpr const char* kGroups[12] = {"C1A0_", "C1A1_", "C1A2_", "C1A3_", "C1A4_", "C2A1_",
                                                "C2A2_", "C2A3_", "C2A4_", "C2A5_", "C3A1_", "C3A2_"};
    return preset >= 1 && preset <= 12 ? kGroups[preset - 1] : nullptr;
}

// Speaks one announcement and plans the next 15 to 135 s later, taking health as the volume on a
// scale of 10.
void CSpeaker::AnnounceThink()
{
    const float now = GetGameTime();
    // The time is shared by all speakers. If one speaks at 100, the others are held until 105, and
    // one that wakes at 102 tries again between 110 and 115.
    if (nextAnnouncement > now) {
        nextThinkTime = nextAnnouncement + RandomFloat(5, 10);
        return;
    }
    const float volume = entity->health * 0.1f;
    const char* group = preset == 0 ? message.c_str() : GroupOfPreset(preset);
    if (!group || !group[0]) {
        // Nothing to announce: the speaker stays silent.
        thinkCallback = nullptr;
        return;
    }
    // A message starting with "!" names a single line, not a group: it is sent once and the
    // speaker then switches itself off until Use.
    if (group[0] == '!') {
        EntityNullHook(this, group, volume, 0.3f, 0, 100);
        thinkCallback = nullptr;
        return;
    }
    y_emit_sentence(this, group, volume, 0.3f, 0, 100);
    nextThinkTime = now + RandomFloat(15, 135);
    nextAnnouncement = now + 5.0f;
}

LONG CSpeaker::Use(LONG, LONG, LONG useType, LONG)
{
    const bool on = useType == 3 ? thinkCallback == nullptr : useType == 1;
    if (!on) {
        thinkCallback = nullptr;
        return 0;
    }
    thinkCallback = static_cast<ThinkFn>(&CSpeaker::AnnounceThink);
    nextThinkTime = GetGameTime() + 0.1f;
    return 0;
}

void CSpeaker::RemoveSelfThink() { RemoveEntity(this); }
