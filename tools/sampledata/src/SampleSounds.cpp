#include "SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sampledata {

Bytes WaveFile(const std::vector<std::int16_t>& samples, std::uint32_t rate)
{
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    Put32(b, 36 + data);
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    tag("data");
    Put32(b, data);
    for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

namespace midi {

// Big-endian values and variable-length numbers, as standard MIDI files store them.
void PutBig(Bytes& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutVariable(Bytes& out, std::uint32_t v)
{
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

} // namespace midi

Bytes MidiFile(std::uint32_t microsPerBeat, std::uint8_t program, std::uint8_t volume,
               const std::vector<MidiNote>& notes)
{
    using midi::PutBig;
    using midi::PutVariable;
    Bytes track;
    const auto event = [&](std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        PutVariable(track, delta);
        track.insert(track.end(), bytes);
    };
    event(0, {0xFF, 0x51, 0x03});
    PutBig(track, microsPerBeat, 3);
    event(0, {0xC0, program});
    event(0, {0xB0, 0x07, volume}); // the channel's volume
    for (const MidiNote& n : notes) {
        event(0, {0x90, n.key, 0x70});
        event(n.ticks, {0x80, n.key, 0x40});
    }
    event(0, {0xFF, 0x2F, 0x00});

    Bytes b{'M', 'T', 'h', 'd'};
    PutBig(b, 6, 4);
    PutBig(b, 0, 2); // one track
    PutBig(b, 1, 2);
    PutBig(b, 96, 2);
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    PutBig(b, static_cast<std::uint32_t>(track.size()), 4);
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

// Named rather than anonymous: the sample's files are compiled together.
namespace synth {

constexpr std::uint32_t kRate = 11025;
constexpr double kPi = std::numbers::pi;

// The shapes the effects are made of.
enum class Voice {
    Loop,  // 2 s: a chord swelling and fading once, the same at its end as at its start
    Click, // 60 ms: a knock of noise over a short tone
    Blip,  // 150 ms: one soft tone
    Chime, // 350 ms: a tone, then its fifth
    Ring,  // 500 ms: two tones trilling
    Noise, // 400 ms: noise, the brighter the higher the pitch
    Tune,  // 600 ms: four notes rising
};

struct Effect {
    const char* name;
    Voice voice;
    double pitch; // Hz; whole numbers for loops, so that every partial repeats in 2 s
};

// The effects of the world and the interface, by the names the program registers them
// under (the flocks' and the instruments' sounds are written with their own samples).
constexpr Effect kEffects[] = {
    // The places' background music: four outdoors, four in rooms.
    {"S_BGM_OUT_0", Voice::Loop, 220},
    {"S_BGM_OUT_1", Voice::Loop, 196},
    {"S_BGM_OUT_2", Voice::Loop, 247},
    {"S_BGM_OUT_3", Voice::Loop, 262},
    {"S_BGM_IN_0", Voice::Loop, 175},
    {"S_BGM_IN_1", Voice::Loop, 165},
    {"S_BGM_IN_2", Voice::Loop, 294},
    {"S_BGM_IN_3", Voice::Loop, 330},
    // Weather and nature.
    {"S_DROP_0", Voice::Blip, 880},
    {"S_RAIN_0", Voice::Noise, 3000},
    {"S_RAIN_1", Voice::Noise, 4500},
    {"S_THUN_0", Voice::Noise, 120},
    {"S_THUN_1", Voice::Noise, 90},
    {"S_STRE_0", Voice::Noise, 1500},
    {"S_BIRD_0", Voice::Chime, 2100},
    {"S_FROG_0", Voice::Ring, 180},
    // Buttons, the pointer, notices.
    {"S_BUTT_0", Voice::Click, 1200},
    {"S_BUTT_1", Voice::Click, 900},
    {"S_CURS_0", Voice::Blip, 1500},
    {"S_CURS_1", Voice::Blip, 1700},
    {"S_WARN_0", Voice::Chime, 330},
    {"S_WARN_1", Voice::Chime, 294},
    {"S_INFO_0", Voice::Chime, 660},
    {"S_INFO_1", Voice::Chime, 740},
    {"S_INFO_2", Voice::Chime, 830},
    // Chat and messages.
    {"S_JOIN_0", Voice::Chime, 523},
    {"S_END_0", Voice::Chime, 392},
    {"S_MESS_0", Voice::Chime, 988},
    {"S_MESS_1", Voice::Chime, 880},
    {"S_CONN_0", Voice::Chime, 587},
    // The hand phone.
    {"S_PHON_0", Voice::Ring, 1320},
    {"S_PHON_1", Voice::Ring, 1100},
    {"S_PHON_2", Voice::Blip, 1400},
    {"S_PHON_3", Voice::Blip, 1250},
    {"S_PHON_4", Voice::Ring, 950},
    {"S_INTE_0", Voice::Blip, 1050},
    {"S_INTE_1", Voice::Blip, 950},
    {"S_PICT_0", Voice::Click, 2000},
    {"S_WRIT_0", Voice::Click, 2600},
    // The avatar.
    {"S_WATE_0", Voice::Noise, 900},
    {"S_WATE_1", Voice::Noise, 700},
    {"S_SIT_0", Voice::Blip, 220},
    {"S_SIT_1", Voice::Blip, 200},
    {"S_STRI_0", Voice::Noise, 2400},
    {"S_WEAR_0", Voice::Noise, 3500},
    {"S_JUMP_M0", Voice::Blip, 330},
    {"S_JUMP_W0", Voice::Blip, 440},
    // Items and money.
    {"S_GIFT_0", Voice::Chime, 1047},
    {"S_DUMP_0", Voice::Noise, 400},
    {"S_MONE_0", Voice::Chime, 1568},
    {"S_MONE_2", Voice::Chime, 1760},
    {"S_MONE_3", Voice::Chime, 1976},
    {"S_BLAN_0", Voice::Blip, 600},
    {"S_PU_HE_0", Voice::Blip, 500},
    {"S_PU_MI_0", Voice::Blip, 560},
    {"S_PU_LI_0", Voice::Blip, 630},
    {"S_PU_TH_0", Voice::Blip, 700},
    {"S_OPEN_0", Voice::Chime, 440},
    {"S_OPEN_1", Voice::Chime, 494},
    {"S_BELL_0", Voice::Ring, 1568},
    {"S_EXPE_0", Voice::Chime, 1175},
    {"S_SWIT_1", Voice::Click, 1600},
    {"S_DELE_0", Voice::Noise, 600},
    {"S_CONS_0", Voice::Chime, 659},
    {"S_SCRE_0", Voice::Click, 3000},
    {"S_COUR_0", Voice::Blip, 1900},
    {"S_COUR_1", Voice::Blip, 2100},
    // The jukebox's songs.
    {"S_PIANO_01", Voice::Tune, 262},
    {"S_PIANO_02", Voice::Tune, 294},
    {"S_PIANO_03", Voice::Tune, 330},
    {"S_FUSION_01", Voice::Tune, 349},
    {"S_FUSION_02", Voice::Tune, 392},
    {"S_FUSION_03", Voice::Tune, 440},
    {"S_JAZZ_01", Voice::Tune, 247},
    {"S_RNB_01", Voice::Tune, 220},
    {"S_RNB_02", Voice::Tune, 233},
    {"S_RNB_03", Voice::Tune, 208},
    {"S_RNB_04", Voice::Tune, 196},
    {"S_ROCK_01", Voice::Tune, 165},
    {"S_ROCK_02", Voice::Tune, 175},
    {"S_ROCK_03", Voice::Tune, 185},
    {"S_POP_01", Voice::Tune, 523},
    {"S_POP_02", Voice::Tune, 587},
    {"S_BLUES_01", Voice::Tune, 156},
    {"S_DANCE_01", Voice::Tune, 494},
    // Flowers and fishing.
    {"S_FLOWER_0", Voice::Chime, 1319},
    {"S_THRO_0", Voice::Noise, 2000},
    {"S_PLOP_0", Voice::Blip, 260},
    {"S_PLOP_1", Voice::Blip, 310},
    {"S_TUG", Voice::Click, 300},
    {"S_TAKE", Voice::Chime, 784},
    {"S_RANG", Voice::Chime, 1397},
    {"S_WARN_2", Voice::Chime, 262},
    {"S_RING_IN_0", Voice::Ring, 1480},
    {"S_RING_OUT_0", Voice::Ring, 1175},
    {"S_FISHRING_0", Voice::Ring, 1661},
    {"S_FISHRING_1", Voice::Ring, 1865},
    // The rest: a bark, dressing up, a wedding, item unions.
    {"S_BARK1", Voice::Blip, 250},
    {"S_WEAR_DRESS", Voice::Noise, 3200},
    {"S_WEDDING", Voice::Tune, 392},
    {"S_UNION_PROGRESS", Voice::Ring, 700},
    {"S_UNION_SUCCESS", Voice::Chime, 1047},
    {"S_UNION_FAIL", Voice::Blip, 150},
};

// A repeatable noise source, seeded per effect.
class Noise {
public:
    explicit Noise(const char* seed)
    {
        for (const char* c = seed; *c; ++c) m_state = m_state * 31u + static_cast<unsigned char>(*c);
    }
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t m_state = 2166136261u;
};

std::int16_t Sample(double v) { return static_cast<std::int16_t>(std::clamp(v, -32000.0, 32000.0)); }

std::vector<std::int16_t> Synthesize(const Effect& e)
{
    const auto seconds = [](Voice v) {
        switch (v) {
        case Voice::Loop: return 2.0;
        case Voice::Click: return 0.06;
        case Voice::Blip: return 0.15;
        case Voice::Chime: return 0.35;
        case Voice::Ring: return 0.5;
        case Voice::Noise: return 0.4;
        case Voice::Tune: return 0.6;
        }
        return 0.0;
    }(e.voice);
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * kRate));
    Noise noise(e.name);
    const double f = e.pitch;
    double low = 0; // the noise's low-pass state
    const double smoothing = 1.0 - std::exp(-2 * kPi * f / kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(2 * kPi * f * t);
        double v = 0;
        switch (e.voice) {
        case Voice::Loop: {
            const double swell = 0.75 - 0.25 * std::cos(2 * kPi * t / seconds);
            v = 2000 * swell * (tone + 0.7 * std::sin(2 * kPi * 1.5 * f * t) + 0.5 * std::sin(4 * kPi * f * t));
            break;
        }
        case Voice::Click: v = 14000 * std::exp(-t * 70) * (0.6 * noise.Next() + 0.4 * tone); break;
        case Voice::Blip: v = 10000 * std::sin(kPi * t / seconds) * tone; break;
        case Voice::Chime: {
            const bool second = t >= seconds / 2;
            const double local = second ? t - seconds / 2 : t;
            v = 9000 * std::exp(-local * 10) * std::sin(2 * kPi * f * (second ? 1.5 : 1.0) * t);
            break;
        }
        case Voice::Ring: {
            const bool high = static_cast<int>(t * 20) % 2 == 1;
            v = 8000 * std::min(1.0, (seconds - t) * 20) * std::sin(2 * kPi * f * (high ? 1.25 : 1.0) * t);
            break;
        }
        case Voice::Noise:
            low += smoothing * (noise.Next() - low);
            v = 12000 * std::sin(kPi * t / seconds) * low / std::max(0.2, std::sqrt(smoothing));
            break;
        case Voice::Tune: {
            static constexpr double kSteps[4] = {1.0, 1.25, 1.5, 2.0};
            const int note = std::min(3, static_cast<int>(t / 0.15));
            const double local = t - note * 0.15;
            v = 8000 * std::exp(-local * 8) * std::sin(2 * kPi * f * kSteps[note] * t);
            break;
        }
        }
        s[i] = Sample(v);
    }
    return s;
}

// The seven music tracks: a tempo, an instrument, a channel volume and a short phrase
// each; the program repeats a track until it is stopped. The instruments sound louder
// or softer at one volume (the sustained strings four times the organ), so each
// track's volume levels it with the others, as heard from the running client; the
// synthesizer's loudness goes with the square of the volume.
struct Track {
    std::uint32_t microsPerBeat;
    std::uint8_t program, volume;
    std::vector<MidiNote> notes;
};

std::vector<Track> Tracks()
{
    return {
        {500000, 19, 119, {{60, 96}, {64, 96}, {67, 96}, {72, 192}, {67, 96}, {64, 96}, {60, 192}}}, // organ
        {600000, 24, 114, {{57, 96}, {60, 96}, {64, 96}, {69, 192}, {64, 96}, {60, 192}}},           // guitar
        {450000, 73, 90, {{72, 48}, {74, 48}, {76, 96}, {79, 96}, {76, 48}, {74, 48}, {72, 192}}},   // flute
        {550000, 11, 94, {{67, 96}, {71, 96}, {74, 96}, {79, 96}, {74, 96}, {71, 192}}},             // vibraphone
        {700000, 48, 48, {{55, 192}, {59, 192}, {62, 192}, {67, 384}}},                              // strings
        {400000, 4, 89, {{64, 48}, {67, 48}, {71, 48}, {76, 96}, {71, 48}, {67, 48}, {64, 192}}},    // electric piano
        {520000, 56, 114, {{60, 96}, {65, 96}, {69, 96}, {72, 192}, {69, 96}, {65, 192}}},           // trumpet
    };
}

} // namespace synth

bool WriteSoundSample(const std::filesystem::path& folder, std::string* error)
{
    for (const synth::Effect& e : synth::kEffects)
        if (!WriteBytes(folder / "wav" / (std::string(e.name) + ".wav"), WaveFile(synth::Synthesize(e), synth::kRate),
                        error))
            return false;
    const std::vector<synth::Track> tracks = synth::Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string name = "MIDI_SONG" + std::to_string(i) + ".mid";
        if (!WriteBytes(folder / "midi" / name,
                        MidiFile(tracks[i].microsPerBeat, tracks[i].program, tracks[i].volume, tracks[i].notes), error))
            return false;
    }
    return true;
}

} // namespace sampledata
