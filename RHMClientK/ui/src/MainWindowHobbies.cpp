// The tarot boxes in the running client: the selected avatar and the avatars present
// come from the scene's players (by machine), the two tarot calls go over the
// client's connection, and the draw is seeded from the system clock.
#include "ui/MainWindowHobbies.h"

#include <cstring>

#include "app/AvatarActions.h"
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/GameKeys.h"
#include "app/SoundFrontEnd.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "core/RHMClient.h"
#include "hobby/TarotTableBoxes.h"
#include "objects/Character.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectKinds.h"
#include "objects/OtherPlayers.h"
#include "platform/ByteText.h"
#include "platform/Clock.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/ServerConnection.h"
#include "ui/SwearWords.h"
#include "widgets/WidgetPictures.h"

namespace {

constexpr SSMACHINEID kHobbiesNone = SSMACHINEID::None;

// Reads at most 50 bytes, so a label without a terminator is not overrun.
std::string UserIdOf(const CYCharacter& c) { return std::string(c.labelText, strnlen(c.labelText, 50)); }

TarotAvatar AvatarOf(DWORD machine, const CYCharacter& c) { return TarotAvatar{machine, UserIdOf(c), c.LabelName()}; }

// Wrapped as a plain function so that it can be handed to the tarot table as its clock. The count
// wraps to 0 after about 49.7 days, so compare times by unsigned difference.
DWORD SystemMilliseconds() { return timeGetTime(); }

} // namespace

bool CMainWindowTarotHost::SelectedAvatar(TarotAvatar& avatar)
{
    const void* selected = m_window.GetSelectedObject();
    if (!selected) return false;
    for (const auto& [machine, player] : g_playerCharacters) {
        // The player is converted to its base before the comparison, because the selection is an
        // untyped pointer and a base may lie at another address than the whole object. A null
        // player cannot match, as the selection is not null, so the dereference below holds.
        if (static_cast<const void*>(static_cast<CYBaseObject*>(player)) != selected) continue;
        avatar = AvatarOf(machine, *player);
        return true;
    }
    return false;
}

// Takes the first player whose id matches without regard to case, and leaves avatar untouched when
// there is none.
bool CMainWindowTarotHost::AvatarOfUser(const std::string& userId, TarotAvatar& avatar)
{
    for (const auto& [machine, player] : g_playerCharacters) {
        if (!player || !platform::EqualsNoCase(UserIdOf(*player), userId)) continue;
        avatar = AvatarOf(machine, *player);
        return true;
    }
    return false;
}

// True when the call went through, which does not tell whether the other player accepted the card.
bool CMainWindowTarotHost::SendTaroCard(DWORD machine, int card, bool reversed, int kind, const std::string& text)
{
    return CRHMClient::Guarded([&] {
               return ServerClient().SendTaroCardToTarget(kHobbiesNone, kHobbiesNone, static_cast<SSMACHINEID>(machine),
                                                          card, reversed, kind, CString(text.c_str()));
           }) == RPC_OK;
}

bool CMainWindowTarotHost::SendOKSignal(DWORD machine)
{
    return CRHMClient::Guarded([&] {
               return ServerClient().SendOKSignalToOrigin(kHobbiesNone, kHobbiesNone,
                                                          static_cast<SSMACHINEID>(machine));
           }) == RPC_OK;
}

bool CMainWindowTarotHost::HasSwearWord(const std::string& text)
{
    // The filter takes a string it may change, so it works on a copy and the caller's text stays
    // as typed.
    std::string copy = text;
    return m_window.FilterSwearWords(copy);
}

DWORD CMainWindowTarotHost::Milliseconds() { return SystemMilliseconds(); }

void CMainWindowTarotHost::ShowErrorBox(const std::string& text) { ::ShowErrorBox("%s", text.c_str()); }

bool CMainWindowInstrumentHost::ShiftHeld()
{
    // The cast to unsigned short keeps a negative state from spreading its sign bit. The high byte
    // must be exactly 0x80: 0x8001 counts as held, 0x0001 does not.
    return ((static_cast<unsigned>(static_cast<unsigned short>(GetGameKeyState(VK_SHIFT))) >> 8) & 0xFF) == 0x80;
}

void CMainWindowInstrumentHost::PlayNote(int sound) { PlaySoundId(sound, 1.0f, false, false); }

// Notes travel through the chat bar's line as codes; without a chat bar of that type, or without
// its line, the note is not sent.
void CMainWindowInstrumentHost::SendNote(int sound)
{
    if (auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_window.GetChatBar()))
        if (FXChattingText* line = bar->getLine()) line->SendCode(sound);
}

void CMainWindowInstrumentHost::LeaveFurniture()
{
    if (!g_localCharacter) return;
    // The furniture is left first, and only then is the avatar made to stand.
    g_localCharacter->LeaveFurniture();
    g_localCharacter->ChangeAction(kStandAction, true);
}

namespace {

// Looked up by id at each call instead of keeping a pointer, so a jukebox that has left the world,
// or a world not loaded, yields null and the song calls do nothing.
CYAudioFurnitureItemObject* JukeboxOf(DWORD id)
{
    CYWorld* world = g_loadedWorld;
    return world ? dynamic_cast<CYAudioFurnitureItemObject*>(world->FindByInstanceId(id)) : nullptr;
}

} // namespace

void CMainWindowAudioHost::PlaySong(DWORD jukebox, int index)
{
    if (CYAudioFurnitureItemObject* j = JukeboxOf(jukebox)) j->PlaySong(index);
}

void CMainWindowAudioHost::StopSong(DWORD jukebox)
{
    if (CYAudioFurnitureItemObject* j = JukeboxOf(jukebox)) j->StopSong();
}

void CMainWindowAudioHost::OpenBanner(FXButton* banner, FXIcon* picture) { OpenAdvertBanner(banner, {picture}, 1, 0); }

void CMainWindowAudioHost::SetLabelColorFromMainWindow(FXLabel* banner) { ::SetLabelColorFromMainWindow(banner); }

// The index is a place in the template walk, not a flowerKind: index 2 is the third flower
// template. A negative index or one past the end gives false and leaves flower untouched.
bool CMainWindowFlowerRecordHost::FlowerAt(int index, FlowerCardFlower& flower)
{
    // Must come before FirstTemplateOfKind, as the filter decides which templates are walked.
    SetTemplateKindFilter(CLASS_FLOWER);
    int position = 0;
    for (CYItemObject* t = FirstTemplateOfKind(); t; t = NextTemplateOfKind(), ++position) {
        if (position != index) continue;
        flower.name = t->name.c_str();
        // A template of another class leaves the default message as the caller had it.
        if (const auto* f = dynamic_cast<const CYFlowerItemObject*>(t)) flower.defaultMessage = f->flowerMessage;
        const std::vector<FXIcon*>& icons = t->AttachInfo().icons;
        flower.picture = icons.empty() ? nullptr : icons.front();
        return true;
    }
    return false;
}

void CMainWindowFlowerRecordHost::PlaySound(LONG id) { PlaySoundScaled(id, 1.0f, false, false); }

CMainWindowHobbies::CMainWindowHobbies(FXTarvoMainWindow& window, FXApp* app)
    : m_tarotHost(window), m_instrumentHost(window)
{
    // With no application no box is built. The destructor and DialogPlaces still read the
    // pointers, so they must be null by default.
    if (!app) return;
    // One skin serves the deck, the receiving box and the receiver, so the three share its
    // pictures.
    const FXDialogSkin taro{LoadWidgetPicture("taro_header"), nullptr, LoadWidgetPicture("taro_x")};
    m_deck = new FXTaroCardDeckBox(app, m_tarotHost, taro);
    m_receiveBox = new FXTaroCardRecvBox(app, m_tarotHost, taro);
    m_receiver = std::make_unique<CTarotReceiver>(app, m_tarotHost, taro);
    m_table = new FXTaroTableBox(
        app, SystemMilliseconds,
        FXDialogSkin{LoadWidgetPicture("taro_table_main_header"), nullptr, LoadWidgetPicture("taro_x")});
    // The intro box takes the table by reference, so the table has to exist first and be deleted
    // after it.
    m_tableIntro = new FXTaroTableInitBox(
        app, *m_table,
        FXDialogSkin{LoadWidgetPicture("taro_table_intro_header"), nullptr, LoadWidgetPicture("taro_x")});
    m_piano = new FXBrightAcousticPiano(app, m_instrumentHost);
    m_organ = new FXDrawbarOrgan(app, m_instrumentHost);
    m_audio = new FXAudioBox(app, m_audioHost, FXDialogSkin{LoadWidgetPicture("audiobox_head")});
    const FXDialogSkin card{LoadWidgetPicture("flower_rec_head"), nullptr, LoadWidgetPicture("flower_rec_close")};
    FXIcon* body = LoadWidgetPicture("flower_rec_body", false);
    m_flowerRecord = new FXFlowerRecBox(app, card, body);
    // Uses the same skin and body picture as the single record box above.
    m_flowerRecords = std::make_unique<CFlowerRecords>(app, m_flowerRecordHost, card, body);
}

std::vector<std::pair<int, FXWindow*>> CMainWindowHobbies::DialogPlaces() const
{
    // The audio box is created after the piano and the organ, so once it is set the other two are
    // as well. Keep that order, or test all three.
    if (!m_audio) return {};
    return {{13, m_audio}, {37, m_piano}, {38, m_organ}};
}

// Runs before the host members are destroyed, so the hosts outlive the boxes that were given them.
// Deleting a null pointer does nothing, which covers a window built without an application.
CMainWindowHobbies::~CMainWindowHobbies()
{
    // Both owners go before the plain boxes; left to their members' own destruction they would
    // outlive all of them.
    m_receiver.reset();
    m_flowerRecords.reset();
    delete m_flowerRecord;
    delete m_audio;
    delete m_organ;
    delete m_piano;
    // Before the table it refers to.
    delete m_tableIntro;
    delete m_table;
    delete m_receiveBox;
    delete m_deck;
}
