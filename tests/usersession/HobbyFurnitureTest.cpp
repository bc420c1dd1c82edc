// The piano, the organ and the jukebox opened from their furniture through the running
// client's furniture host on the dialog harness: the main window's boxes at places 13,
// 37 and 38, a key's note going out as a chat line, and the jukebox's songs, play and
// stop reaching the furniture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "ProgramFurnitureHost.h"
#include "ProgramItemBoxGame.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "chat/ChatCodes.h"
#include "hobby/AudioBox.h"
#include "hobby/Instruments.h"
#include "objects/FurnitureObject.h"
#include "scene/World.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowHobbies.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// The program's host, with the room's music and environment recorded.
class MusicRecordingHost : public CProgramFurnitureHost {
public:
    using CProgramFurnitureHost::CProgramFurnitureHost;
    // Fixed answers here and in MusicIsPlacesOwn keep the jukebox's steps independent of the track
    // the loaded world would report.
    LONG CurrentMusicId() const override { return 0; }
    bool MusicIsPlacesOwn() const override { return false; }
    void StopMusic() override { log.push_back("stop music"); }
    // The second argument is left out of the log, so a test can check which sound was asked for
    // but not how it was to be played.
    void PlayMusic(LONG sound, bool) override { log.push_back("music " + std::to_string(sound)); }
    void SendEnvironmentMusic(DWORD music) override { log.push_back("environment " + std::to_string(music)); }
    std::vector<std::string> log;
};

// The main window comes from the harness, while the world and the furniture host are the fixture's
// own and are reached by the furniture through g_loadedWorld and SetFurnitureHost.
class HobbyFurnitureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
        world = std::make_unique<CYWorld>(worldHost);
        world->placeCode = 1010100001;
        g_loadedWorld = world.get();
        host = std::make_unique<MusicRecordingHost>(h.Client(), &h.App());
        SetFurnitureHost(host.get());
    }
    // The seam is cleared before its host is deleted and g_loadedWorld before its world, so
    // neither global is left pointing at a dead object. The window goes last of these, while the
    // harness still lives.
    void TearDown() override
    {
        SetFurnitureHost(nullptr);
        host.reset();
        g_loadedWorld = nullptr;
        world.reset();
        mainWindow.reset();
    }

    dialogtest::DialogHarness h;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    RecordingWorldHost worldHost;
    std::unique_ptr<CYWorld> world;
    std::unique_ptr<MusicRecordingHost> host;
};

TEST_F(HobbyFurnitureTest, ThePianoOpensFromItsFurnitureAndSendsItsNotes)
{
    // The cast gives null when place 37 is empty or holds another kind of box, so the assertion
    // checks the type as well as the presence.
    auto* piano = dynamic_cast<FXBrightAcousticPiano*>(window->DialogAt(37));
    ASSERT_NE(piano, nullptr);
    ASSERT_NE(dynamic_cast<FXDrawbarOrgan*>(window->DialogAt(38)), nullptr);
    CYInstrumentFurnitureItemObject furniture("piano", -1, 0);
    furniture.OpenKindDialog(37);
    ASSERT_TRUE(piano->shown());
    EXPECT_EQ(piano->getX(), 0);
    EXPECT_EQ(piano->getY(), 0);
    h.Pump();
    ASSERT_TRUE(h.Click(piano, 106));
    // The note reaches the server only as events are pumped, so the test waits for call 10049
    // before reading its first argument.
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Received(10049).empty(); }));
    EXPECT_EQ(h.Received(10049).at(0).args.at(0), chat::NoteCode(100));
}

TEST_F(HobbyFurnitureTest, TheJukeboxListsTheSongsOfTheFurnitureUsedAndPlaysThem)
{
    auto* box = dynamic_cast<FXAudioBox*>(window->DialogAt(13));
    ASSERT_NE(box, nullptr);
    auto* jukebox = new CYAudioFurnitureItemObject("jukebox", -1, 0);
    // The list shows the second argument: row 1, counted from 0, reads "Waltz".
    jukebox->AddSong("no_such_song", "Rain");
    jukebox->AddSong("no_such_song_either", "Waltz");
    jukebox->eoInstanceId = 0x30000007;
    world->AttachChild(jukebox);
    jukebox->OpenJukebox();
    ASSERT_TRUE(box->shown());
    ASSERT_EQ(box->Tracks()->rowCount(), 2);
    EXPECT_EQ(box->Tracks()->retrieveItem(1)->getText(0), "Waltz");
    // Play takes the selected row, so choosing row 1 first is what makes songIndex 1.
    ASSERT_TRUE(h.ClickTableRow(box->Tracks(), 1));
    ASSERT_TRUE(h.Click(box, FXAudioBox::ID_PLAY));
    EXPECT_EQ(jukebox->songIndex, 1);
    // Whatever opening and playing logged is dropped, so the comparison below holds just the calls
    // made by stop, in their order.
    host->log.clear();
    ASSERT_TRUE(h.Click(box, FXAudioBox::ID_STOP));
    EXPECT_EQ(host->log, (std::vector<std::string>{"stop music", "music -1", "environment 0"}));
}

// Using a tarot card in the inventory shows the deck at its first page.
TEST_F(HobbyFurnitureTest, ATarotCardShowsTheDeck)
{
    // The item box game is built from the client alone, so the window is supplied through this
    // global. It is cleared again before TearDown deletes the window.
    g_mainWindow = window;
    CProgramItemBoxGame items(h.Client());
    FXTaroCardDeckBox* deck = window->GetHobbies()->TarotDeck();
    ASSERT_NE(deck, nullptr);
    items.ShowTarotDeck();
    EXPECT_TRUE(deck->shown());
    EXPECT_EQ(deck->Page(), 0);
    g_mainWindow = nullptr;
}

} // namespace
