/*
 * Gives the world's furniture its way to the main window's dialogs, the loaded world, the render
 * view and the server client. Dialogs are looked up by place number on each call and not kept, so
 * a missing window or dialog turns the request into a no-op or a neutral value. Two things do last
 * between calls: the callbacks in m_answers, which wait for a message box to be answered, and
 * m_handedGold, which records that the travel services hold a pointer into the item box.
 * ReleaseWindows ends both and should run while the windows still exist.
 */
#include "ProgramFurnitureHost.h"

#include "TravelServices.h"
#include "app/BridgeCommands.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "app/WebPages.h"
#include "core/RHMClient.h"
#include "estate/FXEnterBox.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "estate/FXRoomInfoBox.h"
#include "estate/FXWorldMoveBox.h"
#include "hobby/AudioBox.h"
#include "items/FXItemBox.h"
#include "items/FXStorageBox.h"
#include "items/ItemBoxGame.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "platform/Trace.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"
#include "world/Frame.h"
#include "world/RenderView.h"

namespace {

// A room exit's question before the knock: the answer is not used.
constexpr int kRoomExitWarpKind = 0;

FXTarvoMainWindow* MainWindow() { return FXTarvoMainWindow::Instance(); }
CRenderView* LightView() { return g_renderView; }

} // namespace

CProgramFurnitureHost::CProgramFurnitureHost(CRHMClient& client, FXApp* app) : m_client(client), m_app(app) {}

// m_handedGold doubles as the sign that there is something left to take back: ReleaseWindows
// clears it, so a host already released does not go through the world and the travel services
// again.
CProgramFurnitureHost::~CProgramFurnitureHost()
{
    // The in-game window's end released what it lent.
    if (m_handedGold) ReleaseWindows();
}

void CProgramFurnitureHost::ReleaseWindows()
{
    // The storage boxes this host made are windows of the application, which goes
    // after them; the world's furniture that keeps them goes later still.
    if (CYWorld* world = LoadedWorld()) ReleaseStorageBoxes(world);
    // The travel services hold the address of the item box's gold, so it must be withdrawn before
    // that box is destroyed. It is withdrawn only if this host handed it over.
    if (auto* travel = dynamic_cast<CClientTravelServices*>(&TravelServices()); travel && m_handedGold)
        travel->SetInventoryGold(nullptr);
    m_handedGold = false;
    m_answers.clear();
}

// The application given at construction wins; without one, the game context's is used, and null
// comes back when neither exists.
FXApp* CProgramFurnitureHost::App() const
{
    if (m_app) return m_app;
    const CYGameContext* context = GetGameContext();
    return context ? context->app : nullptr;
}

// The kind that the dialog methods take is the same number as the place here. Null means either no
// main window or nothing at that place, and callers treat the two alike.
FXWindow* CProgramFurnitureHost::DialogAt(int place) const
{
    FXTarvoMainWindow* window = MainWindow();
    return window ? window->DialogAt(place) : nullptr;
}

bool CProgramFurnitureHost::DialogExists(int kind) const { return DialogAt(kind) != nullptr; }

bool CProgramFurnitureHost::DialogShown(int kind) const
{
    const FXWindow* dialog = DialogAt(kind);
    return dialog && dialog->shown();
}

void CProgramFurnitureHost::OpenDialog(int kind, DWORD objectId)
{
    FXWindow* dialog = DialogAt(kind);
    if (!dialog) return;
    // The object is set before the dialog is shown, so that it does not appear with the previous
    // furniture. Dialogs that do not implement IFurnitureDialog are simply shown.
    if (auto* shows = dynamic_cast<IFurnitureDialog*>(dialog)) shows->SetFurnitureObject(objectId);
    dialog->show();
}

// Null when the main window, its item box or the application is missing. The new box keeps to the
// item box it is built with, and the caller owns the result.
std::unique_ptr<IFurnitureStorageBox> CProgramFurnitureHost::CreateStorageBox()
{
    FXTarvoMainWindow* window = MainWindow();
    FXApp* app = App();
    if (!window || !window->GetItemBox() || !app) return nullptr;
    auto box = std::make_unique<FXStorageBox>(app, *window->GetItemBox(), ItemBoxGame());
    // FOX windows made after the application has started need create() before they can be shown.
    box->create();
    return box;
}

void CProgramFurnitureHost::HideDialog(int kind)
{
    if (FXWindow* dialog = DialogAt(kind); dialog && dialog->shown()) dialog->hide();
}

void CProgramFurnitureHost::SetJukeboxTracks(const std::vector<JukeboxTrack>& tracks)
{
    // dynamic_cast gives null both for an empty place and for a dialog of another type, and the
    // tracks are then dropped.
    if (auto* box = dynamic_cast<FXAudioBox*>(DialogAt(kJukeboxPlace))) box->SetTrackList(tracks);
}

// The handler is static, so it finds the host through FurnitureHost() and the callback through the
// box's address. The middle argument is ignored: the callback runs whatever was answered and is
// not told which answer it was.
int CProgramFurnitureHost::Answered(FXObject*, int, FXTarvoMessageBox* box)
{
    auto* host = dynamic_cast<CProgramFurnitureHost*>(&FurnitureHost());
    if (!host) return 0;
    const auto it = host->m_answers.find(box);
    if (it == host->m_answers.end()) return 0;
    // The callback is moved out and its entry erased before it runs. It may call ShowMessage,
    // which changes m_answers and could even use the same box address; erasing afterwards could
    // remove the new entry or use a stale iterator.
    const std::function<void()> run = std::move(it->second);
    host->m_answers.erase(it);
    if (run) run();
    return 0;
}

void CProgramFurnitureHost::ShowMessage(const char* text, const char* title, UINT style, std::function<void()> onAnswer)
{
    // A style of 0 asks for the plain OK box, and null strings are shown as empty ones. The
    // handler is passed along only when there is a callback to run.
    const FXuint shownStyle = style ? style : MBOX_OK;
    FXTarvoMessageBox* box = ShowMessageBox(MainWindow(), title ? title : "", text ? text : "",
                                            onAnswer ? &Answered : nullptr, shownStyle, 0, 0, 1, 0, 0, nullptr, 0);
    // With no box there is nothing to answer, so onAnswer is dropped without being run.
    if (!box) return;
    // A new box may take the address of one that went unanswered: its entry is replaced.
    if (onAnswer) m_answers[box] = std::move(onAnswer);
    else m_answers.erase(box);
}

bool CProgramFurnitureHost::Waiting() const
{
    const FXTarvoMainWindow* window = MainWindow();
    return window && window->IsWaiting();
}

void CProgramFurnitureHost::HideShopMenu()
{
    if (FXWindow* menu = DialogAt(kShopMenuPlace); menu && menu->shown()) menu->hide();
}

// Returns 0 while no world is loaded.
DWORD CProgramFurnitureHost::PlaceCode() const
{
    const CYWorld* world = g_loadedWorld;
    return world ? static_cast<DWORD>(world->placeCode) : 0;
}

FXEnterBox* CProgramFurnitureHost::EnterBox() { return dynamic_cast<FXEnterBox*>(DialogAt(kEnterBoxPlace)); }

FXWorldMoveBox* CProgramFurnitureHost::TravelBox()
{
    // The taxi journeys (home among them) pay from the inventory's gold: the travel
    // services read it from the main window's item box while this host lives.
    if (auto* travel = dynamic_cast<CClientTravelServices*>(&TravelServices())) {
        FXTarvoMainWindow* window = MainWindow();
        FXItemBox* items = window ? window->GetItemBox() : nullptr;
        // The address is passed, not the amount, so later changes of the gold are seen. It is set
        // again on each call because the item box may have appeared or gone since; without one,
        // null replaces the old pointer and m_handedGold becomes false.
        travel->SetInventoryGold(items ? &items->gold : nullptr);
        m_handedGold = items != nullptr;
    }
    return dynamic_cast<FXWorldMoveBox*>(DialogAt(kTravelBoxPlace));
}

void CProgramFurnitureHost::HideTravelBox()
{
    if (FXWindow* box = DialogAt(kTravelBoxPlace); box && box->shown()) box->hide();
}

bool CProgramFurnitureHost::EnterBoxShown() const
{
    const FXWindow* box = DialogAt(kEnterBoxPlace);
    return box && box->shown();
}

// EnterBox() is not const, so this const method does the lookup and cast itself. An absent box
// gives an empty code.
std::string CProgramFurnitureHost::EnterBoxRoomCode() const
{
    const auto* box = dynamic_cast<const FXEnterBox*>(DialogAt(kEnterBoxPlace));
    return box ? box->buildingCode() : std::string();
}

void CProgramFurnitureHost::SetEnterBoxRoomCode(const std::string& code)
{
    if (FXEnterBox* box = EnterBox()) box->setBuildingCode(code);
}

void CProgramFurnitureHost::HideEnterBox()
{
    if (FXEnterBox* box = EnterBox(); box && box->shown()) box->hide();
}

void CProgramFurnitureHost::RefreshEnterBoxRooms()
{
    if (FXEnterBox* box = EnterBox()) box->RefreshRooms();
}

void CProgramFurnitureHost::ShowEnterBoxFloor(int floor)
{
    if (FXEnterBox* box = EnterBox()) box->ShowFloor(floor);
}

void CProgramFurnitureHost::ShowEnterBox()
{
    if (FXEnterBox* box = EnterBox()) box->show();
}

void CProgramFurnitureHost::CanWarpInto(const std::string& building)
{
    (void)m_client.CanWarpInto(kRoomExitWarpKind, building.c_str());
}

void CProgramFurnitureHost::LocalLeaveFurniture()
{
    if (CYLocalCharacter* local = g_localCharacter) local->LeaveFurniture();
}

void CProgramFurnitureHost::SetBridgeCommand(int index, const std::vector<std::string>& args)
{
    if (!::SetBridgeCommand(index, args)) platform::Trace("no bridge command at index %d\n", index);
}

// The leading :: picks the free function. Without it the name would resolve to this member, which
// would call itself without end.
void CProgramFurnitureHost::SetWarpOriginRoomCode(DWORD code) { ::SetWarpOriginRoomCode(static_cast<int>(code)); }

void CProgramFurnitureHost::ShowTravelPage(const std::string& page, int index)
{
    // Going through TravelBox() hands over the inventory's gold before the page is chosen and
    // shown; a bare DialogAt would skip that.
    FXWorldMoveBox* box = TravelBox();
    if (!box) return;
    box->ChangePage(page, index);
    box->show();
}

bool CProgramFurnitureHost::OpenPresentBox(DWORD objectId, bool& ok, LONG& first, LONG& amount)
{
    // The results are cleared first, so a call that fails before filling them leaves false, 0 and
    // 0. The return value says only whether the call itself went through; the server's answer is
    // in ok.
    ok = false;
    first = amount = 0;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.OpenPresentBox(SSMACHINEID::None, SSMACHINEID::None, MakeObjectId(objectId), ok, first, amount);
    });
    return r == rhmrpc::RPC_OK;
}

bool CProgramFurnitureHost::IsSelected(const CYBaseObject* object) const
{
    const FXTarvoMainWindow* window = MainWindow();
    // The null test on object matters: with nothing selected, a null object would otherwise
    // compare equal and count as selected.
    return window && object && window->GetSelectedObject() == object;
}

void CProgramFurnitureHost::DeselectObject()
{
    if (FXTarvoMainWindow* window = MainWindow()) window->DeselectObject();
}

std::string CProgramFurnitureHost::UserName() const { return m_client.m_userName.c_str(); }

void CProgramFurnitureHost::ShowRoomInfo(int mode)
{
    FXTarvoMainWindow* window = MainWindow();
    if (!window || !window->GetRoomInfoBox()) return;
    window->GetRoomInfoBox()->SetMode(mode);
    window->GetRoomInfoBox()->show();
}

void CProgramFurnitureHost::SendEnvironmentMusic(DWORD track)
{
    FXTarvoMainWindow* window = MainWindow();
    if (!window || !window->GetEnvironmentBox()) return;
    // SendEnvironment takes no arguments, so the track has to be in the box before it is called.
    window->GetEnvironmentBox()->SetMusic(track);
    window->GetEnvironmentBox()->SendEnvironment();
}

void CProgramFurnitureHost::PlaySound(LONG id, float volume, bool scaled)
{
    if (scaled) PlaySoundScaled(id, volume, false, false);
    else PlaySoundId(id, volume, false, false);
}

bool CProgramFurnitureHost::IsRoomStaff(const char* name) const { return name && IsNameListed(CString(name)); }

LONG CProgramFurnitureHost::WorldNumber() const { return LoadedWorld() ? LoadedWorld()->WorldNumber() : 0; }
// Without a world this gives -1, while WorldNumber gives 0.
LONG CProgramFurnitureHost::CurrentMusicId() const { return LoadedWorld() ? LoadedWorld()->musicTrack : -1; }
bool CProgramFurnitureHost::MusicIsPlacesOwn() const { return LoadedWorld() && LoadedWorld()->IsMusicTrackValid(); }

void CProgramFurnitureHost::StopMusic()
{
    if (LoadedWorld()) LoadedWorld()->StopMusic();
}

void CProgramFurnitureHost::PlayMusic(LONG soundId, bool keep)
{
    if (LoadedWorld()) LoadedWorld()->PlayMusic(soundId, keep);
}

void CProgramFurnitureHost::InvalidateBackground() { ::InvalidateBackground(); }

// With no render view no light is added and the caller receives 200.
int CProgramFurnitureHost::AddLight(const LightSlot& light) { return LightView() ? LightView()->AddLight(light) : 200; }

void CProgramFurnitureHost::RemoveLight(int slot)
{
    if (LightView()) LightView()->RemoveLight(slot);
}

void CProgramFurnitureHost::SetLightEnabled(int slot, bool on)
{
    if (LightView()) LightView()->SetLightEnabled(slot, on);
}

Vec3 CProgramFurnitureHost::LocalPosition() const
{
    const CYLocalCharacter* local = g_localCharacter;
    return local ? local->position : Vec3{};
}

LONG CProgramFurnitureHost::LanguageIndex() const { return GetGameContext()->languageIndex; }
void CProgramFurnitureHost::OpenUrl(const char* address) { ::OpenUrl(nullptr, address); }

// Only the local character is looked up here; an id belonging to anyone else gives null.
CYBaseObject* CProgramFurnitureHost::UserOf(LONG id) const
{
    CYBaseObject* local = g_localCharacter;
    return local && local->id == id ? local : nullptr;
}
