// The sample's sounds: the effects a player hears in the world and the interface, and
// the music tracks, each a short sound synthesized here (tones, chords and noise) and
// written as the installation's wave and standard MIDI files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleFiles.h"

namespace sampledata {

// A RIFF wave of 16-bit mono PCM samples at the rate.
Bytes WaveFile(const std::vector<std::int16_t>& samples, std::uint32_t rate);

// One note of a tune: its key (60 is middle C) and its length in ticks (96 a beat).
struct MidiNote {
    std::uint8_t key;
    std::uint16_t ticks;
};
// A standard MIDI file of one track (format 0, 96 ticks a beat): the tempo in
// microseconds a beat, the instrument (General MIDI program) on channel 0, then the
// notes one after the other.
Bytes MidiFile(std::uint32_t microsPerBeat, std::uint8_t program, std::uint8_t volume,
               const std::vector<MidiNote>& notes);

// "wav\<name>.wav" for every effect below, and the seven tracks "midi\MIDI_SONG<n>.mid".
bool WriteSoundSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
