// The sound device plays MIDI music through the OS layer's sequencer; the library
// knows that sequencer, its notices and its codes by these names.
#pragma once

#include "platform/audio/MusicOutput.h"

namespace ysnd {

using platform::audio::IMidiNoticeSink;
using platform::audio::IMusicBackend;
using platform::audio::MidiNotice;
using platform::audio::MidiStatusItem;

using platform::audio::MIDI_NOTIFY_ABORTED;
using platform::audio::MIDI_NOTIFY_FAILURE;
using platform::audio::MIDI_NOTIFY_SUCCESSFUL;
using platform::audio::MIDI_NOTIFY_SUPERSEDED;

using platform::audio::MIDI_MODE_NOT_READY;
using platform::audio::MIDI_MODE_PAUSE;
using platform::audio::MIDI_MODE_PLAY;
using platform::audio::MIDI_MODE_STOP;

using platform::audio::MIDI_ERR_CANNOT_LOAD_DRIVER;
using platform::audio::MIDI_ERR_FILE_NOT_FOUND;
using platform::audio::MIDI_ERR_HARDWARE;
using platform::audio::MIDI_ERR_INVALID_DEVICE_ID;
using platform::audio::MIDI_ERR_INVALID_FILE;
using platform::audio::MIDI_ERR_OUTOFRANGE;

} // namespace ysnd
