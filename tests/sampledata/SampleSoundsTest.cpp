// The sample's sounds: wave and MIDI bytes as their formats lay them out, and every
// effect and music track the client registers there for it to play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "HobbySample.h"
#include "SampleCreatureSounds.h"
#include "SampleSounds.h"
#include "app/SoundFrontEnd.h"
#include "sound/WaveFile.h"

namespace {

using sampledata::Bytes;

std::filesystem::path Installed(const std::filesystem::path& root, const CString& name)
{
    std::string path = name.str();
    std::replace(path.begin(), path.end(), '\\', '/');
    return root / path;
}

} // namespace

TEST(SampleSounds, WaveAndMidiBytesByTheirFormats)
{
    const Bytes wave = sampledata::WaveFile({0x0102, -2}, 11025);
    const Bytes wantWave = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W',  'A',  'V',  'E', // 36 + the data
                            'f',  'm',  't', ' ', 16,   0,    0, 0, 1,    0,    1,    0,   // PCM, mono
                            0x11, 0x2B, 0,   0,   0x22, 0x56, 0, 0, 2,    0,    16,   0,   // 11025 Hz, 16 bits
                            'd',  'a',  't', 'a', 4,    0,    0, 0, 0x02, 0x01, 0xFE, 0xFF};
    EXPECT_EQ(wave, wantWave);

    // 200 ticks take two bytes of a variable-length number: 0x81 0x48.
    const Bytes midi = sampledata::MidiFile(500000, 19, 90, {{60, 96}, {67, 200}});
    const Bytes events[] = {
        {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}, // tempo: 500000 us a beat
        {0, 0xC0, 19},                        // the organ
        {0, 0xB0, 7, 90},                     // at volume 90
        {0, 0x90, 60, 0x70},                  // middle C on
        {96, 0x80, 60, 0x40},                 // and off a beat later
        {0, 0x90, 67, 0x70},
        {0x81, 0x48, 0x80, 67, 0x40},
        {0, 0xFF, 0x2F, 0}, // end of track
    };
    Bytes wantMidi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, // one track, 96 ticks a beat
                      'M', 'T', 'r', 'k', 0, 0, 0, 35};
    for (const Bytes& e : events) wantMidi.insert(wantMidi.end(), e.begin(), e.end());
    EXPECT_EQ(midi, wantMidi);
}

TEST(SampleSounds, EveryEffectAndTrackTheClientRegistersIsThere)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sounds-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteSoundSample(root, &error)) << error;
    ASSERT_TRUE(sampledata::WriteCreatureSoundSample(root, &error)) << error;
    ASSERT_TRUE(sampledata::WriteHobbySounds(root, &error)) << error;

    for (int id = 0; id < kEffectCount; ++id) {
        ysnd::YWaveFormat format;
        std::vector<BYTE> data;
        const auto path = Installed(root, EffectFileName(id));
        ASSERT_EQ(ysnd::ReadWaveFile(path, format, data), ysnd::WaveError::None) << path;
        EXPECT_EQ(format.formatTag, 1) << path;
        EXPECT_EQ(format.bitsPerSample, 16) << path;
        EXPECT_GE(data.size(), 2 * format.samplesPerSec / 20) << path << ": shorter than a twentieth of a second";
    }
    // The places' background music loops: two seconds at 11025 Hz, as long as a loop.
    ysnd::YWaveFormat format;
    std::vector<BYTE> data;
    ASSERT_EQ(ysnd::ReadWaveFile(Installed(root, EffectFileName(0)), format, data), ysnd::WaveError::None);
    EXPECT_EQ(data.size(), 2u * 2 * 11025);

    for (int track = 0; track < kMusicCount; ++track) {
        std::ifstream in(Installed(root, MusicFileName(track)), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.substr(0, 4), "MThd") << track;
        EXPECT_EQ(bytes.substr(14, 4), "MTrk") << track;
    }
    std::filesystem::remove_all(root);
}
