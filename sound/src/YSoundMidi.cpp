// MIDI music: one piece at a time through the sequencer back-end, repeated or
// stopped at its end, paused while the application is inactive.
#include <cmath>
#include <cstring>

#include "SoundInternal.h"
#include "sound/YSoundDevice.h"

using namespace ysnd;

void _YSOUNDDEVICE::AssignMIDI(const char* fileName, int index)
{
    // The index may come from the server; the name must fit its entry.
    if (!fileName || index < 0 || index >= YSND_MIDI_COUNT) return;
    const size_t len = std::strlen(fileName);
    if (len >= static_cast<size_t>(YSND_MIDINAME_SIZE)) return;
    std::memset(midiNames[index], 0, sizeof midiNames[index]);
    std::memcpy(midiNames[index], fileName, len);
}

void _YSOUNDDEVICE::StopMIDI()
{
    // Whatever ended before, the client wants no music now.
    endedDevice = 0;
    CloseMusicDevice();
}

void _YSOUNDDEVICE::CloseMusicDevice()
{
    if (mciDevice == 0) return;
    if (music) music->Close(mciDevice);
    mciDevice = 0;
}

LONG _YSOUNDDEVICE::PlayMIDI(int index, UINT stopAtEndFlag, DWORD from)
{
    if (muted) return 0;
    if (index < 0 || index >= YSND_MIDI_COUNT) return MIDI_ERR_OUTOFRANGE;
    currentMidi = index;
    savedPosition = from;
    stopAtEnd = stopAtEndFlag;
    StopMIDI();
    if (!music) return MIDI_ERR_CANNOT_LOAD_DRIVER;

    const auto path = ResolveSoundName(baseDirectory, midiNames[index]);
    if (path.empty()) return MIDI_ERR_FILE_NOT_FOUND;
    DWORD device = 0;
    LONG result = music->Open(path.string(), device);
    if (result != 0 || device == 0) {
        StopMIDI();
        return result != 0 ? result : MIDI_ERR_HARDWARE;
    }
    mciDevice = device;
    return music->Play(mciDevice, savedPosition);
}

bool _YSOUNDDEVICE::IsMIDIPlaying()
{
    if (currentMidi < 0) return false;
    if (mciDevice != 0 && music) {
        DWORD mode = 0;
        if (music->Status(mciDevice, MidiStatusItem::Mode, mode) == 0) {
            if (mode == MIDI_MODE_PLAY) {
                DebugLine("MCI_MODE_PLAY\n");
                return true;
            }
            if (mode == MIDI_MODE_PAUSE) {
                DebugLine("MCI_MODE_PAUSE\n");
                return true;
            }
        }
        // The piece has ended (or failed): its end notice may still be on its way
        // and must be able to repeat it.
        endedDevice = mciDevice;
    }
    CloseMusicDevice();
    return false;
}

LONG _YSOUNDDEVICE::FindVolumeControl()
{
    if (volumeControl != -1) return volumeControl;
    if (!music) return -1;
    volumeControl = music->FindVolumeControl();
    return volumeControl;
}

void _YSOUNDDEVICE::SetMIDIVolume(float fraction)
{
    const LONG control = FindVolumeControl();
    if (music) {
        if (mixerBaseVolume == 0) {
            DWORD value = 0;
            if (music->GetVolumeControl(control, value)) mixerBaseVolume = value;
        }
        // The fraction is not clamped; the product is kept inside the control's
        // unsigned range.
        double level = static_cast<double>(mixerBaseVolume) * static_cast<double>(fraction);
        if (std::isnan(level) || level < 0.0) level = 0.0;
        if (level > 4294967295.0) level = 4294967295.0;
        music->SetVolumeControl(control, static_cast<DWORD>(level));
    }
    midiVolume = fraction;
}

void _YSOUNDDEVICE::MIDIActive(bool active)
{
    // Never creates a device: a notice or an activation after Release finds none.
    _YSOUNDDEVICE* d = _instance;
    if (!d || d->currentMidi < 0) return;
    if (!active) {
        if (d->IsMIDIPlaying() && d->mciDevice != 0) {
            DWORD position = 0;
            if (d->music && d->music->Status(d->mciDevice, MidiStatusItem::Position, position) == 0)
                d->savedPosition = position;
            d->StopMIDI();
            d->paused = true;
            DebugLine("MIDI Pause \n");
        }
        return;
    }
    if (d->IsMIDIPlaying()) return;
    if (d->paused) {
        d->PlayMIDI(d->currentMidi, d->stopAtEnd, d->savedPosition);
        d->paused = false;
        DebugLine("MIDI Resume \n");
    }
}

void _YSOUNDDEVICE::MIDIMCINotify(UINT flag)
{
    _YSOUNDDEVICE* d = _instance;
    if (!d) return;
    if (d->IsMIDIPlaying()) return;
    if (!(flag & MIDI_NOTIFY_SUCCESSFUL)) return;
    if (d->stopAtEnd != 0) d->StopMIDI();
    else d->PlayMIDI(d->currentMidi, 0, 0);
}

void _YSOUNDDEVICE::MIDIMCINotify(UINT flag, DWORD device)
{
    _YSOUNDDEVICE* d = _instance;
    if (!d) return;
    // An end notice of a device the client has closed itself (StopMIDI, another
    // piece, a pause) arrives late; it must not start that music again.
    if (device != 0 && device != d->mciDevice && device != d->endedDevice) return;
    MIDIMCINotify(flag);
}

int _YSOUNDDEVICE::ProcessMidiNotices()
{
    _YSOUNDDEVICE* d = _instance;
    if (!d) return 0;
    int handled = 0;
    for (const MidiNotice& n : d->notices.TakeAll()) {
        switch (n.flag) {
        case MIDI_NOTIFY_SUCCESSFUL: DebugLine("\nMCI_NOTIFY_SUCCESSFUL \n"); break;
        case MIDI_NOTIFY_SUPERSEDED: DebugLine("\nMCI_NOTIFY_SUPERSEDED \n"); break;
        case MIDI_NOTIFY_ABORTED: DebugLine("\nMCI_NOTIFY_ABORTED \n"); break;
        case MIDI_NOTIFY_FAILURE: DebugLine("\nMCI_NOTIFY_FAILURE \n"); break;
        default: break;
        }
        MIDIMCINotify(n.flag, n.device);
        ++handled;
        // A handler may have released the device.
        if (_instance != d) break;
    }
    return handled;
}

void _YSOUNDDEVICE::OnActivateApp(bool active)
{
    DebugLine(active ? "\nActivate MIDI Wnd \n" : "\nDeactivate MIDI Wnd \n");
    MIDIActive(active);
}

void _YSOUNDDEVICE::SetMidiNoticeWakeup(std::function<void()> wakeup)
{
    if (_instance) _instance->notices.SetWakeup(std::move(wakeup));
}
