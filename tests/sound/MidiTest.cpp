// MIDI music on the sequencer with a virtual clock: repeat, stop at the end, the
// notices, pause and resume with the application's activation, and the volume.
#include "DeviceFixture.h"

using namespace soundtest;
using namespace ysnd;

namespace {

// Runs the device's music calls against the fake music back-end, whose clock moves when a test
// calls Advance. SetUp puts a piece of 1000 ms at index 2 and one of 2000 ms at index 3. When a
// piece ends or is stopped, a notice is queued and has no effect until ProcessMidiNotices drains
// it. That gap lets a test place a stop, a status check or a new play between the end of a piece
// and the handling of its notice. The results are read both from the device and from the fake's
// record of opened names and open devices.
class MidiTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it builds the device and fills in the `music` pointer
        // that the lines below use.
        DeviceTest::SetUp();
        device->AssignMIDI("midi\\town.mid", 2);
        device->AssignMIDI("midi\\field.mid", 3);
        // Built with the platform's separator, although the names assigned above use backslashes.
        // The fake is given its pieces under these strings, so they must equal the path the device
        // opens.
        town = (dir.path() / "midi" / "town.mid").string();
        field = (dir.path() / "midi" / "field.mid").string();
        // The files hold an empty track; the lengths that the tests count on are the ones given to
        // AddPiece.
        WriteFile(town, MidiFile(96, {}));
        WriteFile(field, MidiFile(96, {}));
        music->AddPiece(town, 1000);
        music->AddPiece(field, 2000);
    }
    // Asks the back-end directly instead of calling IsMIDIPlaying, because that call closes a
    // device whose piece has ended and would change the state being checked. With no open device
    // it gives 0.
    DWORD Mode()
    {
        DWORD mode = 0;
        if (device->GetMIDIDevice() == 0) return 0;
        EXPECT_EQ(music->Status(device->GetMIDIDevice(), MidiStatusItem::Mode, mode), 0);
        return mode;
    }
    // Has no guard for a closed device, so call it while a piece is open.
    DWORD Position()
    {
        DWORD pos = 0;
        EXPECT_EQ(music->Status(device->GetMIDIDevice(), MidiStatusItem::Position, pos), 0);
        return pos;
    }
    std::string town, field;
};

TEST_F(MidiTest, OpensTheNameBelowTheBaseDirectory)
{
    EXPECT_EQ(device->PlayMIDI(2, 0, 0), 0);
    ASSERT_FALSE(music->opened.empty());
    EXPECT_EQ(music->opened.back(), town);
    EXPECT_EQ(device->GetCurrentMIDI(), 2);
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
    EXPECT_TRUE(device->IsMIDIPlaying());
}

TEST_F(MidiTest, ARepeatingPieceStartsAgainFromZeroAtItsEnd)
{
    // The arguments are the index, the stop-at-end flag and the start position. Starting at 300 of
    // 1000 leaves 700 to play, which is the step made below.
    ASSERT_EQ(device->PlayMIDI(2, 0, 300), 0);
    EXPECT_EQ(music->lastPlayFrom, 300u);
    const DWORD first = device->GetMIDIDevice();
    music->Advance(700);
    EXPECT_EQ(_YSOUNDDEVICE::ProcessMidiNotices(), 1);
    // A repeat opens the piece anew instead of rewinding the old device, so callers must not hold
    // on to a device id across the pump.
    EXPECT_NE(device->GetMIDIDevice(), first);
    EXPECT_EQ(music->lastPlayFrom, 0u);
    EXPECT_EQ(device->GetSavedMIDIPosition(), 0u);
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
    EXPECT_EQ(music->openDevices(), 1);

    music->Advance(1000); // and again
    EXPECT_EQ(_YSOUNDDEVICE::ProcessMidiNotices(), 1);
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
    // One open for the play and one for each of the two repeats.
    EXPECT_EQ(music->opened.size(), 3u);
}

TEST_F(MidiTest, AStopAtEndPieceClosesItsDeviceAtTheEnd)
{
    // The flag 1 asks for no repeat; apart from it and the piece, the steps match those of a
    // repeating play.
    ASSERT_EQ(device->PlayMIDI(3, 1, 0), 0);
    music->Advance(2000);
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(device->GetMIDIDevice(), 0u);
    EXPECT_EQ(music->openDevices(), 0);
    EXPECT_FALSE(device->IsMIDIPlaying());
    EXPECT_EQ(music->opened.size(), 1u) << "not repeated";
    EXPECT_EQ(device->GetCurrentMIDI(), 3) << "the current piece stays";
}

TEST_F(MidiTest, AStatusCheckClosesAnEndedPieceAndItsNoticeStillRepeatsIt)
{
    ASSERT_EQ(device->PlayMIDI(3, 1, 0), 0);
    music->Advance(2000);
    // The status check itself closes the ended device, before the pump has run.
    EXPECT_FALSE(device->IsMIDIPlaying()) << "checked before the notice is drained";
    EXPECT_EQ(music->openDevices(), 0);
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(music->openDevices(), 0) << "stop-at-end: stays closed";

    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    music->Advance(1000);
    // This closes the device while its end notice is still queued. The notice must therefore be
    // honoured even though the device it names is no longer open.
    EXPECT_FALSE(device->IsMIDIPlaying());
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY) << "a repeating piece repeats even so";
}

TEST_F(MidiTest, NoticesOtherThanSuccessNeverStartMusic)
{
    for (UINT flag : {MIDI_NOTIFY_SUPERSEDED, MIDI_NOTIFY_ABORTED, MIDI_NOTIFY_FAILURE, 0u, 0x10u}) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
        const DWORD d = device->GetMIDIDevice();
        device->StopMIDI(); // posts the aborted notice of this play
        // Carries the id of the play just stopped, with the flag under test, 0 and 0x10 among
        // them.
        noticeSink->PostMidiNotice({flag, d});
        _YSOUNDDEVICE::MIDIMCINotify(flag); // the one-argument form as well
        _YSOUNDDEVICE::ProcessMidiNotices();
        EXPECT_EQ(device->GetMIDIDevice(), 0u);
        EXPECT_EQ(music->openDevices(), 0);
    }
}

TEST_F(MidiTest, AnEndNoticeArrivingAfterTheClientStoppedTheMusicIsDropped)
{
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    music->Advance(1000); // ends; its notice waits in the queue
    // Stopping has to cancel the repeat that the queued end notice would otherwise cause.
    device->StopMIDI();   // the client stops the music before the pump runs
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(music->openDevices(), 0);
    EXPECT_EQ(music->opened.size(), 1u);

    // Also when a status check had closed the ended device first.
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    music->Advance(1000);
    EXPECT_FALSE(device->IsMIDIPlaying());
    // No device is open by now, yet the stop must still cancel the pending repeat; returning early
    // because nothing is open would let the music come back.
    device->StopMIDI();
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(music->openDevices(), 0);
}

TEST_F(MidiTest, ANewPieceReplacesTheOldOneWhoseNoticeIsIgnored)
{
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    ASSERT_EQ(device->PlayMIDI(3, 0, 0), 0);
    // The second play closed the first device before the pump ran, so two pieces are not open
    // together.
    EXPECT_EQ(music->openDevices(), 1);
    _YSOUNDDEVICE::ProcessMidiNotices(); // the aborted notice of the first
    EXPECT_EQ(music->opened.back(), field);
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
}

TEST_F(MidiTest, DeactivationPausesAndActivationResumesTheSamePiece)
{
    ASSERT_EQ(device->PlayMIDI(3, 1, 0), 0);
    music->Advance(400);
    // Deactivation saves the position and then gives up the device, so a pause is a close and a
    // later reopen.
    _YSOUNDDEVICE::OnActivateApp(false);
    EXPECT_TRUE(device->IsMIDIPaused());
    EXPECT_EQ(device->GetSavedMIDIPosition(), 400u);
    EXPECT_EQ(device->GetMIDIDevice(), 0u);
    EXPECT_EQ(music->openDevices(), 0);
    _YSOUNDDEVICE::ProcessMidiNotices(); // the aborted notice changes nothing
    EXPECT_EQ(music->openDevices(), 0);

    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_FALSE(device->IsMIDIPaused());
    EXPECT_EQ(music->opened.back(), field);
    EXPECT_EQ(music->lastPlayFrom, 400u);
    EXPECT_EQ(device->GetStopAtEnd(), 1u) << "with its own stop-at-end flag";
    EXPECT_EQ(Position(), 400u);
    // 400 already played and 1600 more make the full 2000.
    music->Advance(1600);
    _YSOUNDDEVICE::ProcessMidiNotices();
    EXPECT_EQ(music->openDevices(), 0) << "and it still stops at its end";
}

TEST_F(MidiTest, ActivationChangesNothingBeforeAnyPieceOrAfterAStop)
{
    _YSOUNDDEVICE::OnActivateApp(false);
    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_TRUE(music->opened.empty());
    EXPECT_FALSE(device->IsMIDIPaused());
    EXPECT_EQ(device->GetCurrentMIDI(), -1);

    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    // After a stop there is nothing to pause, so the next activation finds no paused piece to
    // resume.
    device->StopMIDI();
    _YSOUNDDEVICE::OnActivateApp(false);
    EXPECT_FALSE(device->IsMIDIPaused());
    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_EQ(music->opened.size(), 1u) << "a stopped piece is not restarted";

    // A second activation while playing does nothing either.
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    _YSOUNDDEVICE::OnActivateApp(true);
    EXPECT_EQ(music->opened.size(), 2u);
}

TEST_F(MidiTest, MutedPlayReturnsZeroAndLeavesTheMusicAlone)
{
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    device->Mute(true);
    // Muting is checked before the current piece is replaced. The result 0 is the same as for a
    // successful play, so it does not tell a caller that music started.
    EXPECT_EQ(device->PlayMIDI(3, 0, 0), 0);
    EXPECT_EQ(device->GetCurrentMIDI(), 2);
    EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
    EXPECT_EQ(music->opened.size(), 1u);
}

TEST_F(MidiTest, FailuresReturnTheSequencerError)
{
    device->AssignMIDI("midi\\none.mid", 4);
    // The index and position are stored before the open is tried, so they stay changed when it
    // fails.
    EXPECT_EQ(device->PlayMIDI(4, 1, 50), MIDI_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(device->GetMIDIDevice(), 0u);
    EXPECT_EQ(device->GetCurrentMIDI(), 4) << "the new values are kept";
    EXPECT_EQ(device->GetSavedMIDIPosition(), 50u);

    music->playError = MIDI_ERR_HARDWARE;
    EXPECT_EQ(device->PlayMIDI(2, 0, 0), MIDI_ERR_HARDWARE);
    // The order of these checks matters: the id is read first, because the IsMIDIPlaying call
    // after it closes the device.
    EXPECT_NE(device->GetMIDIDevice(), 0u) << "a failed play leaves the device open";
    EXPECT_FALSE(device->IsMIDIPlaying()) << "until a status check closes it";
    EXPECT_EQ(music->openDevices(), 0);
}

TEST_F(MidiTest, RefusesIndexesAndNamesOutsideTheTable)
{
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0);
    for (int index : {-1, 10, 1 << 20}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(device->PlayMIDI(index, 0, 0), MIDI_ERR_OUTOFRANGE);
        EXPECT_EQ(device->GetCurrentMIDI(), 2);
        EXPECT_EQ(Mode(), MIDI_MODE_PLAY);
        // An assignment reports nothing back; with a bad index it must leave the table and the
        // playing piece as they were.
        device->AssignMIDI("midi\\x.mid", index);
    }
    // 5 characters for the folder, 40 for the name and 4 for the extension make 49, the longest
    // name this test expects to be stored.
    const std::string name49 = "midi\\" + std::string(40, 'a') + ".mid";
    ASSERT_EQ(name49.size(), 49u);
    const std::string name50 = "midi\\" + std::string(41, 'a') + ".mid";
    device->AssignMIDI(name49.c_str(), 5);
    device->AssignMIDI(name50.c_str(), 6);
    device->AssignMIDI(nullptr, 7);
    const std::string p49 = (dir.path() / "midi" / std::string(40, 'a').append(".mid")).string();
    music->AddPiece(p49, 100);
    EXPECT_EQ(device->PlayMIDI(5, 0, 0), 0);
    EXPECT_EQ(music->opened.back(), p49);
    EXPECT_NE(device->PlayMIDI(6, 0, 0), 0) << "the long name was not stored";
}

TEST_F(MidiTest, VolumeIsAFractionOfTheLevelCapturedOnFirstUse)
{
    // The device owns the fake, so the level written during Release is read from a log that
    // belongs to the test.
    std::vector<DWORD> log;
    music->volumeLog = &log;
    music->volumeControlValue = 40000;
    // The first call captures 40000 as the full level, and later fractions are taken of it: 0.5
    // gives 20000 and 0.25 gives 10000.
    device->SetMIDIVolume(0.5f);
    EXPECT_EQ(music->volumeWrites.back(), 20000u);
    EXPECT_EQ(device->GetMIDIVolume(), 0.5f);
    device->SetMIDIVolume(1.0f);
    EXPECT_EQ(music->volumeWrites.back(), 40000u);
    EXPECT_EQ(device->GetMIDIVolume(), 1.0f);
    device->SetMIDIVolume(2.0f);
    EXPECT_EQ(music->volumeWrites.back(), 80000u) << "the fraction is not clamped";
    device->SetMIDIVolume(-1.0f);
    EXPECT_EQ(music->volumeWrites.back(), 0u);
    device->SetMIDIVolume(0.25f);
    EXPECT_EQ(log.back(), 10000u);
    _YSOUNDDEVICE::Release();
    EXPECT_EQ(log.back(), 40000u) << "release gives the synthesizer its level back";
}

TEST_F(MidiTest, AZeroLevelIsReadAgainUntilOneIsCaptured)
{
    music->volumeControlValue = 0;
    // A captured 0 would make every later product 0, so it does not count as a capture and the
    // control is read again at the next call.
    device->SetMIDIVolume(0.5f);
    EXPECT_EQ(music->volumeWrites.back(), 0u);
    music->volumeControlValue = 30000;
    device->SetMIDIVolume(0.5f);
    EXPECT_EQ(music->volumeWrites.back(), 15000u);
    // Changing the control now has no effect: 1.0 gives the captured 30000, not 60000.
    music->volumeControlValue = 60000;
    device->SetMIDIVolume(1.0f);
    EXPECT_EQ(music->volumeWrites.back(), 30000u) << "captured once, then kept";
}

TEST_F(MidiTest, WithoutAVolumeControlOnlyTheFractionIsKept)
{
    music->hasVolumeControl = false;
    device->SetMIDIVolume(0.5f);
    EXPECT_TRUE(music->volumeWrites.empty());
    EXPECT_EQ(device->GetMIDIVolume(), 0.5f);
    ASSERT_EQ(device->PlayMIDI(2, 0, 0), 0) << "the music still plays";
}

} // namespace
