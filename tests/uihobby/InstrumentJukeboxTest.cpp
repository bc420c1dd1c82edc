// The piano and the organ (sounds per key and Shift, indicators, place, closing) and
// the jukebox's panel (its rows, play and stop) with recording hosts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DialogHarness.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "hobby/AudioBox.h"
#include "hobby/Instruments.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

using Words = std::vector<std::string>;

// Plays the piano and the organ and works the jukebox panel by clicks, with hosts that write down
// each call instead of making sound. A key click should log a play and then a send of the same
// sound number, which depends on the key, the instrument and the Shift state taken at the last
// update pass. The jukebox panel is told its furniture object first and its track list second, and
// its buttons then pass that object and the chosen row to the host. The last test checks the wave
// files behind the note numbers.
class RecordingInstrumentHost : public IInstrumentHost {
public:
    bool ShiftHeld() override { return shift; }
    void PlayNote(int sound) override { log.push_back("play " + std::to_string(sound)); }
    void SendNote(int sound) override { log.push_back("send " + std::to_string(sound)); }
    void LeaveFurniture() override { log.push_back("leave"); }
    // Takes effect in an instrument only after the next Pump, since the update pass asks for it.
    bool shift = false;
    Words log;
};

class RecordingAudioHost : public IAudioBoxHost {
public:
    void PlaySong(DWORD jukebox, int index) override
    {
        log.push_back("play " + std::to_string(jukebox) + " " + std::to_string(index));
    }
    void StopSong(DWORD jukebox) override { log.push_back("stop " + std::to_string(jukebox)); }
    void OpenBanner(FXButton*, FXIcon*) override { log.push_back("banner"); }
    void SetLabelColorFromMainWindow(FXLabel*) override { log.push_back("banner colour"); }
    Words log;
};

// Piano and organ share one host and so one log; the jukebox has its own. Pointers stay null until
// Build, so TearDown also works for a test that never builds the widgets.
class InstrumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.LoggedOn()) << h.Failure(); }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        delete piano;
        delete organ;
        delete audio;
    }
    void Build()
    {
        piano = new FXBrightAcousticPiano(&h.App(), host);
        organ = new FXDrawbarOrgan(&h.App(), host);
        audio = new FXAudioBox(&h.App(), audioHost, FXDialogSkin{});
        // Called once all three are constructed, so that one create covers them all.
        h.App().create();
    }
    static Words Rows(const FXAudioBox& box)
    {
        Words rows;
        for (int i = 0; i < box.Tracks()->rowCount(); ++i) rows.push_back(box.Tracks()->retrieveItem(i)->getText(0));
        return rows;
    }

    dialogtest::DialogHarness h;
    RecordingInstrumentHost host;
    RecordingAudioHost audioHost;
    FXBrightAcousticPiano* piano = nullptr;
    FXDrawbarOrgan* organ = nullptr;
    FXAudioBox* audio = nullptr;
};

TEST_F(InstrumentTest, EachKeyPlaysItsSoundHereAndForEverybody)
{
    Build();
    struct Case {
        bool organ;
        FXuint key;
        bool shift;
        int sound;
    };
    // An unshifted piano key sounds its id less 6, Shift adds 36 and the organ adds 72. Key 140 on
    // the organ with Shift gives 134 + 36 + 72 = 242, the highest note; key 105 on the plain piano
    // gives 99, the lowest.
    const Case cases[] = {
        {false, 106, false, 100}, {false, 106, true, 136}, {false, 105, false, 99}, {false, 140, false, 134},
        {false, 140, true, 170},  {true, 105, false, 171}, {true, 140, false, 206}, {true, 140, true, 242},
    };
    for (const Case& c : cases) {
        // The cast gives both branches the common base type. The other instrument is hidden next,
        // as it could lie over the key to be clicked.
        FXInstrument* instrument = c.organ ? static_cast<FXInstrument*>(organ) : piano;
        (c.organ ? static_cast<FXInstrument*>(piano) : organ)->hide();
        instrument->show();
        host.shift = c.shift;
        h.Pump(); // the update pass reads the shift key
        // Cleared after the showing and the update, so the comparison sees only what the click
        // caused.
        host.log.clear();
        EXPECT_TRUE(h.Click(instrument, c.key)) << "key " << c.key << " is covered";
        h.Pump();
        EXPECT_EQ(host.log, (Words{"play " + std::to_string(c.sound), "send " + std::to_string(c.sound)}))
            << c.organ << " " << c.key << " " << c.shift;
    }
}

TEST_F(InstrumentTest, AClickOnABlackKeyPlaysItAndShiftFollowsTheUpdates)
{
    Build();
    piano->show();
    EXPECT_EQ(piano->getX(), 0);
    EXPECT_EQ(piano->getY(), 0);
    h.Pump();
    // The primary indicator is enabled while Shift is held and the alternative one while it isn't;
    // exactly one of them is on.
    EXPECT_FALSE(piano->PrimaryIndicator()->isEnabled());
    EXPECT_TRUE(piano->AlternativeIndicator()->isEnabled());
    // The black key lies over its two white neighbours.
    ASSERT_TRUE(h.Click(piano, 106));
    h.Pump();
    EXPECT_EQ(host.log, (Words{"play 100", "send 100"}));

    // No click happens between the changes below: a pump alone must carry Shift to the indicators,
    // in both directions.
    host.shift = true;
    h.Pump();
    EXPECT_TRUE(piano->Shifted());
    EXPECT_TRUE(piano->PrimaryIndicator()->isEnabled());
    EXPECT_FALSE(piano->AlternativeIndicator()->isEnabled());
    host.shift = false;
    h.Pump();
    EXPECT_FALSE(piano->PrimaryIndicator()->isEnabled());
    EXPECT_TRUE(piano->AlternativeIndicator()->isEnabled());
}

TEST_F(InstrumentTest, ClosingLeavesTheInstrumentAndTheNextShowIsWhereItWas)
{
    Build();
    organ->show();
    organ->move(120, 80);
    host.log.clear();
    ASSERT_TRUE(h.Click(organ, FXInstrument::ID_CLOSE));
    h.Pump();
    EXPECT_FALSE(organ->shown());
    EXPECT_EQ(host.log, (Words{"leave"}));
    // Moved while hidden, to show that the next show goes back to the place held at closing,
    // 120,80, and not to wherever the window stands now.
    organ->move(0, 0);
    organ->show();
    EXPECT_EQ(organ->getX(), 120);
    EXPECT_EQ(organ->getY(), 80);
}

TEST_F(InstrumentTest, TheJukeboxListsItsSongsAndPlaysTheSelectedOne)
{
    Build();
    Words intro;
    // Before any track list arrives the panel shows these six strings as its rows.
    for (int i = 349; i <= 354; ++i) intro.push_back(GetUiString(i));
    EXPECT_EQ(Rows(*audio), intro);
    const auto press = [&](FXuint id) {
        EXPECT_TRUE(h.Click(audio, id)) << "no button " << id << " to click";
        h.Pump();
    };
    audio->show();
    // Nothing is listed yet: play and stop have no jukebox.
    press(FXAudioBox::ID_PLAY);
    EXPECT_TRUE(audioHost.log.empty());

    audio->SetFurnitureObject(0x3001);
    // A song without a name still gets its row, so row indexes keep matching the list.
    audio->SetTrackList({{40, "Rain"}, {41, ""}, {42, "Waltz"}});
    EXPECT_EQ(Rows(*audio), (Words{"Rain", "", "Waltz"}));
    press(FXAudioBox::ID_PLAY);
    EXPECT_TRUE(audioHost.log.empty()); // no row chosen
    // Play passes the row's index, 2, and not the song's number, 42. The jukebox 0x3001 appears in
    // the log as 12289. The double click colours the banner and plays as well, hence the repeated
    // pair.
    ASSERT_TRUE(h.ClickTableRow(audio->Tracks(), 2));
    press(FXAudioBox::ID_PLAY);
    ASSERT_TRUE(h.DoubleClickTableRow(audio->Tracks(), 2));
    h.Pump();
    press(FXAudioBox::ID_STOP);
    // A click on a row gives the banner the main window's colour.
    EXPECT_EQ(audioHost.log, (Words{"banner colour", "play 12289 2", "banner colour", "play 12289 2", "stop 12289"}));

    // The same jukebox again keeps its rows and selection; another one replaces them.
    audio->SetFurnitureObject(0x3001);
    // Ignored because the jukebox is the one already listed: its rows stay and so does the
    // selection on row 2. A new list is taken only after SetFurnitureObject names another object.
    audio->SetTrackList({{50, "Other"}});
    EXPECT_EQ(Rows(*audio), (Words{"Rain", "", "Waltz"}));
    EXPECT_EQ(audio->Tracks()->getSelected(), 2);
    audio->SetFurnitureObject(0x3002);
    audio->SetTrackList({{50, "Other"}});
    EXPECT_EQ(Rows(*audio), (Words{"Other"}));
    EXPECT_EQ(audio->ListedJukebox(), 0x3002u);
}

// Every note an instrument plays is a sound file of the sample where the client looks
// for it: a short 16-bit mono wave.
TEST_F(InstrumentTest, TheSampleHasAWaveForEveryNote)
{
    // The range is that of both instruments together: 36 keys, with and without Shift, on two
    // instruments make 144 notes, 99 to 242.
    for (int id = 99; id <= 242; ++id) {
        std::string name = EffectFileName(id).str();
        // The client's names use backslashes, which separate folders only on Windows; forward
        // slashes work there too.
        for (char& c : name)
            if (c == '\\') c = '/';
        std::ifstream in(h.Installation() / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 44 bytes is the length of a plain PCM wave header, so a longer file has something after
        // it.
        ASSERT_GT(bytes.size(), 44u) << name;
        // "RIFF", size, "WAVE", "fmt ", 16, PCM 1, mono 1, 11025 Hz, 22050 bytes/s, block 2, 16 bits.
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // Bytes 4 to 7 hold the size, which differs by file, and are skipped. The length 28 must
        // be given because the literal contains zero bytes, and the string would otherwise end at
        // the first one.
        EXPECT_EQ(bytes.substr(8, 28),
                  std::string("WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x22\x56\0\0\x02\0\x10\0", 28))
            << name;
    }
}

} // namespace
