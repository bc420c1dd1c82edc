/*
 * Synthesises two one-second chirping sounds as 16-bit samples and writes them as wave files,
 * stopping at the first that fails.
 */
#include "SampleCreatureSounds.h"

#include <cmath>

namespace sampledata {

namespace {

// One second of chirps: a tone of `pitch` Hz switched on `chirps` times.
std::vector<std::int16_t> Chirps(double pitch, int chirps)
{
    constexpr std::uint32_t kRate = 22050;
    std::vector<std::int16_t> s(kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = std::fmod(t * chirps, 1.0);
        // A half sine over the first 30% of each chirp's period starts and ends at zero, avoiding
        // clicks; with 3 chirps each sounds 0.1 s, then rests about 0.23 s.
        const double envelope = phase < 0.3 ? std::sin(phase / 0.3 * 3.14159265) : 0.0;
        s[i] = static_cast<std::int16_t>(6000.0 * envelope * std::sin(2 * 3.14159265 * pitch * t));
    }
    return s;
}

} // namespace

bool WriteCreatureSoundSample(const std::filesystem::path& folder, std::string* error)
{
    return WriteBytes(folder / "wav" / "S_FLY_0.wav", WaveFile(Chirps(660, 3), 22050), error) &&
           WriteBytes(folder / "wav" / "S_CRIC_0.wav", WaveFile(Chirps(4200, 8), 22050), error);
}

} // namespace sampledata
