// What a MIDI sequencer of the system offers the sound library: open by file, play
// from a position with an end notice, mode and position queries, close, and a volume
// control that can be read back. Notices travel through a sink; the sequencer may post
// them from its own thread. The system's sequencer (SystemAudio.h) and the tests'
// virtual-clock one implement it.
#pragma once

#include <string>

#include "platform/Types.h"

namespace platform::audio {

// Notice flags of a finished play.
inline constexpr UINT MIDI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr UINT MIDI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr UINT MIDI_NOTIFY_ABORTED = 0x0004;
inline constexpr UINT MIDI_NOTIFY_FAILURE = 0x0008;

// Modes a status query reports.
inline constexpr DWORD MIDI_MODE_NOT_READY = 524;
inline constexpr DWORD MIDI_MODE_STOP = 525;
inline constexpr DWORD MIDI_MODE_PLAY = 526;
inline constexpr DWORD MIDI_MODE_PAUSE = 529;

// Error codes of the sequencer commands (0 is success).
inline constexpr LONG MIDI_ERR_INVALID_DEVICE_ID = 257;
inline constexpr LONG MIDI_ERR_HARDWARE = 262;
inline constexpr LONG MIDI_ERR_CANNOT_LOAD_DRIVER = 266;
inline constexpr LONG MIDI_ERR_FILE_NOT_FOUND = 275;
inline constexpr LONG MIDI_ERR_OUTOFRANGE = 282;
inline constexpr LONG MIDI_ERR_INVALID_FILE = 296;

struct MidiNotice {
    UINT flag = 0;
    DWORD device = 0; // the device whose play ended
};

class IMidiNoticeSink {
public:
    virtual ~IMidiNoticeSink() = default;
    // May be called from any thread.
    virtual void PostMidiNotice(const MidiNotice& notice) = 0;
};

enum class MidiStatusItem { Mode, Position };

class IMusicBackend {
public:
    virtual ~IMusicBackend() = default;
    // Opens a MIDI file; on success `device` gets a non-zero id. Returns 0 or an error.
    virtual LONG Open(const std::string& path, DWORD& device) = 0;
    // Plays from a position (the sequencer's own units); when the play ends, is
    // closed or is replaced, one notice for it goes to the sink.
    virtual LONG Play(DWORD device, DWORD from) = 0;
    virtual LONG Status(DWORD device, MidiStatusItem item, DWORD& value) = 0;
    // Closes the device; a play still running posts MIDI_NOTIFY_ABORTED.
    virtual LONG Close(DWORD device) = 0;

    // The synthesizer volume control: its id, or -1 when there is none.
    virtual LONG FindVolumeControl() = 0;
    virtual bool GetVolumeControl(LONG control, DWORD& value) = 0;
    virtual bool SetVolumeControl(LONG control, DWORD value) = 0;
};

} // namespace platform::audio
