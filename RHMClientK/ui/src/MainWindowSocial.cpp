// The main window's social dialogs: the avatar profile (its place 31 of the dialog
// table, where a double click on an avatar finds it), the party, the skills, the
// location card, the jail box and the character editor, over the running client.
#include "ui/MainWindowSocial.h"
#include "ui/DialogPlaces.h"
#include "ui/MainWindowFlowers.h"

#include <cstring>
#include <ctime>
#include <random>

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXHandPhone.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "objects/CameraControl.h"
#include "objects/Character.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureHost.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectKinds.h"
#include "objects/OtherPlayers.h"
#include "replica/Players.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "social/FXAvatarInfoBox.h"
#include "social/FXPartyDialogBox.h"
#include "social/FXSkillBox.h"
#include "social/LocationBoxes.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPhone.h"
#include "ui/MainWindowPicking.h"
#include "ui/ServerConnection.h"
#include "widgets/WidgetPictures.h"

namespace {

// Reads at most 50 characters, so a label without a terminating zero does not run on into the next
// field.
std::string Name(const CYCharacter& c) { return std::string(c.labelText, strnlen(c.labelText, 50)); }

// The profile box as the main window's double click reaches it.
class FXProgramAvatarInfoBox : public FXAvatarInfoBox, public IAvatarProfileBox {
public:
    using FXAvatarInfoBox::FXAvatarInfoBox;
    void SetAvatar(void* object) override
    {
        SocialAvatar avatar;
        // An object that is no known avatar leaves the box showing whatever it showed before.
        if (CProgramSocialHost::AvatarOfObject(object, avatar)) SetShownAvatar(avatar.machine, avatar.own);
    }
};

} // namespace

// The pointer is only compared with the known characters, never read through, so an object of any
// kind may be passed. The local character is tried first, then the other players; false means it
// is neither, and avatar is then not filled.
bool CProgramSocialHost::AvatarOfObject(const void* object, SocialAvatar& avatar)
{
    if (!object) return false;
    if (object == g_localCharacter) {
        CProgramSocialHost host;
        return host.LocalAvatar(avatar);
    }
    for (const auto& [machine, character] : g_playerCharacters)
        if (character == object) {
            CProgramSocialHost host;
            // The lookup goes on by machine number, so FindAvatar stays the one place that fills
            // in another player's values.
            return host.FindAvatar(static_cast<SSMACHINEID>(machine), avatar);
        }
    return false;
}

CRHMClient& CProgramSocialHost::Client() { return ServerClient(); }

std::string CProgramSocialHost::UserName() { return std::string(ServerClient().m_userName.str()); }

bool CProgramSocialHost::LocalAvatar(SocialAvatar& avatar)
{
    if (!g_localCharacter) return false;
    // Starting from a fresh value matters when the caller reuses its struct: fields not set below
    // would otherwise keep the last avatar's data.
    avatar = SocialAvatar{};
    avatar.own = true;
    avatar.machine = ServerClient().GetThisMachineId();
    avatar.name = Name(*g_localCharacter);
    avatar.nickname = g_localCharacter->LabelName();
    avatar.statusFlags = g_localCharacter->statusFlags;
    avatar.objectFlags = g_localCharacter->flags;
    return true;
}

bool CProgramSocialHost::FindAvatar(SSMACHINEID machine, SocialAvatar& avatar)
{
    const auto it = g_playerCharacters.find(static_cast<DWORD>(machine));
    // A machine may be listed with a null character, which counts as not present.
    if (it == g_playerCharacters.end() || !it->second) return false;
    const CYRemoteCharacter& c = *it->second;
    // The own mark is left at its default here; only LocalAvatar sets it.
    avatar = SocialAvatar{};
    avatar.machine = machine;
    avatar.name = Name(c);
    avatar.nickname = c.LabelName();
    // Other players carry this in avatarStatusFlags, while the local character uses statusFlags.
    avatar.statusFlags = c.avatarStatusFlags;
    avatar.objectFlags = c.flags;
    return true;
}

bool CProgramSocialHost::OwnProfile(ProfileValues& v)
{
    // The values come from the replicated private data of the own player. Until that has arrived
    // the answer is false and v is untouched.
    const in_stage_client::PlayerPrivData* d = CollectReplicatedPlayers().ownPrivData;
    if (!d) return false;
    v.level = d->m_level.value;
    v.rank = d->m_rank.value;
    v.ratio = d->m_nextExpRatio.value;
    v.role = d->m_role.value.str();
    // The order is fixed: like, beauty, cute, fun. Whoever reads flowers by row depends on it.
    v.flowers = {d->m_likePoint.value, d->m_beautyPoint.value, d->m_cutePoint.value, d->m_funPoint.value};
    v.lover = d->m_loverPoint.value;
    v.friends = d->m_friendPoint.value;
    v.mate = d->m_avatarMate.value.str();
    v.houses = d->m_newlywedHouse.value.str();
    return true;
}

int CProgramSocialHost::StaffRank() { return static_cast<int>(ServerClient().m_roomStaffValue); }

int CProgramSocialHost::SpecialDressCount()
{
    int n = 0;
    for (bool set : ServerClient().m_itemSlotFlags) n += set ? 1 : 0;
    return n;
}

std::string CProgramSocialHost::FlowerName(int row)
{
    // The filter must be set before the walk, as First and Next take no kind themselves. The
    // walk's position is likewise kept outside this function, so nothing in the loop may start
    // another walk.
    SetTemplateKindFilter(CLASS_FLOWER);
    for (CYItemObject* t = FirstTemplateOfKind(); t; t = NextTemplateOfKind())
        if (auto* f = dynamic_cast<CYFlowerItemObject*>(t); f && f->flowerKind == row) return f->name.c_str();
    return std::string();
}

bool CProgramSocialHost::IsNotFriend()
{
    FXHandPhone* phone = MainWindowHandPhone();
    return phone && phone->IsNotFriend();
}

// Returns 1 when a phone was there to ask and 0 when not; it does not tell whether the request
// succeeded.
long CProgramSocialHost::RequestFriend()
{
    FXHandPhone* phone = MainWindowHandPhone();
    if (!phone) return 0;
    phone->RequestFriend();
    return 1;
}

void CProgramSocialHost::HistoryLine(const std::string& text)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    if (CMainWindowChat* chat = w ? w->GetChat() : nullptr)
        chat->History()->AddLine(chat::kSystemSender, text, std::nullopt);
}

float CProgramSocialHost::TickSeconds() { return GetGameContext()->gameTime; }

void CProgramSocialHost::PlaySound(int id) { PlaySoundScaled(id, 1.0f, false, false); }

bool CProgramSocialHost::SelectedTarget(SocialAvatar& target, bool& avatar)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    void* selected = w ? w->GetSelectedObject() : nullptr;
    if (!selected) return false;
    // The return value says that something is selected, while avatar says whether it is a
    // character. A selected chair gives true with avatar false.
    avatar = AvatarOfObject(selected, target);
    return true;
}

// Until the world keeps its own day, the game clock is the local time.
void CProgramSocialHost::GameClock(int& year, int& month, int& day, int& hour, int& minute)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
}

int CProgramSocialHost::WorldNumber()
{
    const CYWorld* world = g_loadedWorld;
    return world ? static_cast<int>(world->worldNumber) : 0;
}

std::string CProgramSocialHost::AreaName()
{
    const CYWorld* world = g_loadedWorld;
    const char* name = world ? world->GetAreaName() : nullptr;
    return name ? name : "";
}

std::string CProgramSocialHost::RoomCode()
{
    const CYWorld* world = g_loadedWorld;
    char code[16];
    // Pads with zeros to ten digits: place 42 becomes 0000000042, and no world gives ten zeros.
    // The longest int, a sign and ten digits, fits in the 16 bytes.
    std::snprintf(code, sizeof code, "%.10d", world ? static_cast<int>(world->placeCode) : 0);
    return code;
}

int CProgramSocialHost::Random(int count)
{
    // Seeded once, at the first call; seeding on each call would repeat the same number within a
    // second.
    static std::minstd_rand pick{static_cast<unsigned>(std::time(nullptr))};
    // A count of 4 gives 0 to 3. Zero or less gives 0, which also avoids dividing by zero.
    return count > 0 ? static_cast<int>(pick() % static_cast<unsigned>(count)) : 0;
}

void CProgramSocialHost::ShowQuitDialog() { ::ShowQuitDialog(); }

// The program's travel box: the main window's place, or the one the furniture host
// builds while that place is empty.
void CProgramSocialHost::ShowTravelPage(const std::string& page) { FurnitureHost().ShowTravelPage(page, 0); }

namespace {
// The social dialogs' host: the window's boxes are its only users, so it is handed to
// them, not installed process-wide.
CProgramSocialHost& WindowSocialHost()
{
    static CProgramSocialHost host;
    return host;
}
} // namespace

void FXTarvoMainWindow::buildSocialBoxes()
{
    // The character editor is handed this stage, so it is static and outlasts the function.
    static CProgramCharacterStage stage;
    ISocialHost& h = WindowSocialHost();
    // The jail and party boxes come first because the profile box below is given both, and the
    // skill box needs the party box too.
    m_jailBox = new FXGoToJailBox(m_app, h, FXDialogSkin{LoadWidgetPicture("new_room_header")});
    m_partyBox = new FXPartyDialogBox(m_app, h, FXDialogSkin{LoadWidgetPicture("party_header")});
    FXDialogSkin profileSkin{LoadWidgetPicture("new_ava_header"), LoadWidgetPicture("new_ava_minititle")};
    // The title bar's close button, as on the other boxes.
    profileSkin.close = LoadWidgetPicture("steel_xi");
    profileSkin.closePressed = LoadWidgetPicture("steel_xi_");
    auto* profile = new FXProgramAvatarInfoBox(m_app, h, profileSkin);
    profile->SetPartyDialog(m_partyBox);
    profile->SetJailBox(m_jailBox);
    // Party and profile refer to each other, so this half of the link can be set only once the
    // profile exists.
    m_partyBox->SetProfileBox(profile);
    m_profileBox = profile;
    // A dialog already in that place is kept; the profile is then reached through m_profileBox
    // only.
    if (!m_dialogTable[dialogplace::kProfile]) m_dialogTable[dialogplace::kProfile] = profile;
    m_skillBox = new FXSkillBox(m_app, h, FXDialogSkin{LoadWidgetPicture("skillbox_head")});
    m_skillBox->SetPartyDialog(m_partyBox);
    m_locationBox = new FXLoginInfoBox(m_app, h);
    m_characterEditor = new FXCharacterEditDialog(m_app, h, stage);
}

void FXTarvoMainWindow::ShowOwnProfile()
{
    SocialAvatar me;
    if (!m_profileBox || !WindowSocialHost().LocalAvatar(me)) return;
    m_profileBox->SetShownAvatar(me.machine, true);
    m_profileBox->show();
    // Opened by its key, it takes the keyboard as the bar's dialogs do: Escape closes it.
    if (m_profileBox->shown()) m_profileBox->setFocus();
}

void FXTarvoMainWindow::destroySocialBoxes()
{
    // Clears the place before the box is deleted, so the table never holds a dead pointer. Another
    // dialog that took the place is left there.
    if (m_dialogTable[dialogplace::kProfile] == m_profileBox) m_dialogTable[dialogplace::kProfile] = nullptr;
    // The list type is spelled out because the members have different pointer types. Deleting a
    // null one does nothing, so this also works if the boxes were never built.
    for (FXWindow* w : std::initializer_list<FXWindow*>{m_profileBox, m_partyBox, m_skillBox, m_locationBox, m_jailBox,
                                                        m_characterEditor})
        delete w;
    // With the pointers cleared, later checks such as the one in ShowOwnProfile see no box, and a
    // second call deletes nothing twice.
    m_profileBox = nullptr;
    m_partyBox = nullptr;
    m_skillBox = nullptr;
    m_locationBox = nullptr;
    m_jailBox = nullptr;
    m_characterEditor = nullptr;
}

std::string CMainWindowChat::PartyName()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXPartyDialogBox* party = w ? w->GetPartyBox() : nullptr;
    // A party goes by its leader's name; with no window or party box the name is empty.
    return party ? party->LeaderName() : std::string();
}

int MainWindowDropGame::UseSkill(CYBaseObject* target, int skill)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXSkillBox* box = w ? w->GetSkillBox() : nullptr;
    if (!box) return 0;
    SocialAvatar avatar;
    const bool isAvatar = CProgramSocialHost::AvatarOfObject(target, avatar);
    // The skill box can tell three cases apart: no target gives null, a character gives its filled
    // avatar with isAvatar true, and any other object gives an unfilled avatar with isAvatar
    // false.
    box->UseSkill(target ? &avatar : nullptr, isAvatar, skill);
    // Tells that the skill box took the request, not that the skill worked.
    return 1;
}

void CMainWindowServicesUi::SetSkill(int index, LONG count)
{
    if (FXSkillBox* box = m_window.GetSkillBox()) box->SetSkill(index, static_cast<int>(count));
}
