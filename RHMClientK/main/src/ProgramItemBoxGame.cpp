/*
 * Lets the item box act on the running game: it dresses the local character, opens the work boxes
 * and other windows, looks up other players, and builds the dressed figures shown as previews.
 * Most calls go straight to g_localCharacter or the main window and do nothing, or give an empty
 * value, while these are absent. Two members own objects between calls: m_skin holds the skin
 * cream being worn, and m_previews holds the preview characters until ReleasePreviewAvatar is
 * given their graphic.
 */
#include "ProgramItemBoxGame.h"

#include <cstring>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "core/RHMClient.h"
#include "hobby/FlowerBox.h"
#include "items/FXUnionBox.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/OtherPlayers.h"
#include "replica/Players.h"
#include "scene/GamePass.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowHobbies.h"
#include "ui/MainWindowHost.h"
#include "world/GraphicObject.h"

namespace {

FXTarvoMainWindow* Window() { return g_mainWindow; }

// Both boxes are handled through their FXItemWorkBox base, so the union and repair methods share
// this lookup. Null means no main window or no such box.
FXItemWorkBox* WorkBox(bool repair)
{
    FXTarvoMainWindow* w = Window();
    if (!w) return nullptr;
    return repair ? static_cast<FXItemWorkBox*>(w->GetRepairBox()) : static_cast<FXItemWorkBox*>(w->GetUnionBox());
}

void Describe(DWORD machineId, const CYCharacter& ch, AvatarRef& avatar)
{
    avatar.machineId = machineId;
    // strnlen stops at 50 characters, so a label that fills that length without a terminator is
    // not read beyond it.
    avatar.userId.assign(ch.labelText, strnlen(ch.labelText, 50));
    avatar.displayName = ch.LabelName();
}

} // namespace

void CProgramItemBoxGame::PlayUiSound(int id) { ::PlayUiSound(id, false, false); }

void CProgramItemBoxGame::PlaySoundScaled(int id, float volume) { ::PlaySoundScaled(id, volume, false, false); }

bool CProgramItemBoxGame::HasAvatar() { return g_localCharacter != nullptr; }

LONG CProgramItemBoxGame::AvatarSex() { return GameServices().LocalSex(); }

DWORD CProgramItemBoxGame::AvatarLevel() { return g_localCharacter ? static_cast<DWORD>(g_localCharacter->level) : 0; }

CYItemObject* CProgramItemBoxGame::WornDress(int slot)
{
    return g_localCharacter ? g_localCharacter->DressAt(slot) : nullptr;
}

void CProgramItemBoxGame::AttachDress(CYItemObject* item)
{
    if (g_localCharacter && item) item->AttachTo({g_localCharacter, {}});
}

CYItemObject* CProgramItemBoxGame::DetachDress(int slot)
{
    // The pointer is fetched before Detach, since the slot may no longer name the item afterwards.
    // The detached item is returned, or null if nothing was worn there.
    CYDressItemObject* worn = g_localCharacter ? g_localCharacter->DressAt(slot) : nullptr;
    if (worn) worn->Detach();
    return worn;
}

void CProgramItemBoxGame::ShowDefaultDress(int part)
{
    if (g_localCharacter) g_localCharacter->ShowDefaultDress(part);
}

void CProgramItemBoxGame::ShowDressOnAvatar(CYItemObject* dress)
{
    if (auto* d = dynamic_cast<CYDressItemObject*>(dress); d && g_localCharacter) d->ShowOnCharacter(*g_localCharacter);
}

void CProgramItemBoxGame::SyncWornItems()
{
    if (g_localCharacter) UpdateItemSlots(*g_localCharacter);
}

LONG CProgramItemBoxGame::CompletedDressSet()
{
    LONG set = 0;
    // The && binds tighter than the ?:, so set is returned only when there is a character and the
    // check succeeds; otherwise the result is 0.
    return g_localCharacter && CheckCompleteDressSet(set, *g_localCharacter) ? set : 0;
}

std::string CProgramItemBoxGame::AvatarName() { return g_localCharacter ? g_localCharacter->LabelName() : ""; }

std::string CProgramItemBoxGame::PartnerName()
{
    const in_stage_client::PlayerPrivData* own = CollectReplicatedPlayers().ownPrivData;
    if (!own) return {};
    std::string name = own->GetAvatarMate().str();
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Cuts the padding at both ends: for two spaces, Ann and one space, first is 2 and the last
    // letter is at 4, so 4 - 2 + 1 = 3 characters are kept. A name of spaces alone has already
    // returned empty.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool CProgramItemBoxGame::InMountedAction() { return g_localCharacter && g_localCharacter->IsInMountedAction(); }

bool CProgramItemBoxGame::HoldingFishRod() { return g_localCharacter && g_localCharacter->IsHoldingFishRod(); }

CYItemObject* CProgramItemBoxGame::HeldRod() { return g_localCharacter ? g_localCharacter->HeldRod() : nullptr; }

void CProgramItemBoxGame::StartFishing(CYItemObject* rod)
{
    // The kind test also covers the static_cast below, which does no check of its own.
    if (!g_localCharacter || !rod || !rod->IsKindOf(CLASS_FISHROD)) return;
    // The character is put into the standing action and its speed set to 0 before the rod is
    // prepared. It receives a clone, so the rod passed in remains the item box's own.
    g_localCharacter->ChangeAction(kStandAction, true);
    g_localCharacter->speed = 0;
    g_localCharacter->Prepare2Fish(static_cast<CYFishRodItemObject*>(CloneItemObject(*rod)));
}

void CProgramItemBoxGame::HideFishingBox()
{
    if (FXTarvoMainWindow* w = Window())
        if (FXWindow* box = w->FishBox(); box && box->shown()) box->hide();
}

// Before there is a main window, the base class keeps the waiting state; SetWaiting makes the same
// choice, so both use the same place.
bool CProgramItemBoxGame::Waiting() { return Window() ? Window()->IsWaiting() : CClientItemBoxGame::Waiting(); }

void CProgramItemBoxGame::SetWaiting(bool on)
{
    if (Window()) Window()->SetWaiting(on);
    else CClientItemBoxGame::SetWaiting(on);
}

bool CProgramItemBoxGame::SelectedAvatar(AvatarRef& avatar)
{
    // The selection is compared by address only. Each character is converted to CYBaseObject
    // first, because a base part can lie at another address than the whole object and the void
    // pointers would then not match.
    const void* selected = Window() ? Window()->GetSelectedObject() : nullptr;
    if (!selected) return false;
    for (const auto& [machine, ch] : g_playerCharacters)
        if (ch && static_cast<const void*>(static_cast<const CYBaseObject*>(ch)) == selected) {
            Describe(machine, *ch, avatar);
            return true;
        }
    return false;
}

bool CProgramItemBoxGame::FindAvatar(DWORD machineId, AvatarRef& avatar)
{
    // find does not add an entry for an unknown machine, as operator[] would. An entry may also
    // hold a null character, which counts as not found.
    const auto it = g_playerCharacters.find(machineId);
    if (it == g_playerCharacters.end() || !it->second) return false;
    Describe(machineId, *it->second, avatar);
    return true;
}

int CProgramItemBoxGame::UnionItemCount()
{
    FXItemWorkBox* b = WorkBox(false);
    return b ? b->ItemCount() : 0;
}

void CProgramItemBoxGame::AddToUnion(CYItemObject* item)
{
    if (FXItemWorkBox* b = WorkBox(false)) b->AddItem(item, -1);
}

void CProgramItemBoxGame::AddToRepair(CYItemObject* item)
{
    if (FXItemWorkBox* b = WorkBox(true)) b->AddItem(item, -1);
}

void CProgramItemBoxGame::ShowUnionBox(bool repair, FXint x, FXint y)
{
    FXItemWorkBox* b = WorkBox(repair);
    if (!b) return;
    b->show();
    b->move(x, y);
    b->SetMessage(GetUiString(repair ? 1023 : 1019), true, false, false);
}

void CProgramItemBoxGame::HideItemWindows()
{
    for (bool repair : {false, true})
        if (FXItemWorkBox* b = WorkBox(repair); b && b->shown()) b->hide();
}

void CProgramItemBoxGame::ShowTarotDeck()
{
    FXTarvoMainWindow* window = g_mainWindow;
    CMainWindowHobbies* hobbies = window ? window->GetHobbies() : nullptr;
    if (FXTaroCardDeckBox* deck = hobbies ? hobbies->TarotDeck() : nullptr; deck && !deck->shown()) deck->show();
}

int CProgramItemBoxGame::LanguageIndex() { return static_cast<int>(GetGameContext()->languageIndex); }

void CProgramItemBoxGame::OpenInterior(CYBaseObject* furniture)
{
    if (FXTarvoMainWindow* window = FXTarvoMainWindow::Instance()) window->OpenInterior(furniture);
}

void CProgramItemBoxGame::AttachSkin(CYItemObject* cream)
{
    // Takes ownership at once, so the cream is deleted on each path that does not store it: no
    // local character, or a refused AttachTo.
    std::unique_ptr<CYItemObject> kept(cream);
    if (!g_localCharacter || !kept) return;
    // The earlier cream is detached before the assignment below deletes it, so the character is
    // not left wearing a deleted item.
    if (m_skin) m_skin->Detach();
    ItemPlacement on;
    on.holder = g_localCharacter;
    if (kept->AttachTo(on)) m_skin = std::move(kept);
}

void CProgramItemBoxGame::RestartAvatarAction()
{
    if (g_localCharacter) g_localCharacter->RestartAction();
}

void CProgramItemBoxGame::ShowFlowerBox()
{
    if (FXTarvoMainWindow* w = Window())
        if (FXWindow* box = w->GetFlowerBox(); box && !box->shown()) box->show();
}

void CProgramItemBoxGame::ShowOwnProfile()
{
    if (FXTarvoMainWindow* w = Window()) w->ShowOwnProfile();
}

CProgramItemBoxGame::~CProgramItemBoxGame() = default;

// Copies the base model for the local character's body, then sets skin, size, pose and dress on
// the copy, so the real avatar is not touched. An empty result means no character or no model. The
// graphic returned belongs with a character kept in m_previews, and the caller must give it back
// through ReleasePreviewAvatar.
PreviewAvatar CProgramItemBoxGame::MakePreviewAvatar(const std::array<CYItemObject*, 12>& dress, CYItemObject* skin,
                                                     const PreviewPose& pose)
{
    CYCharacter* base = g_localCharacter ? g_baseAvatarModels[g_localCharacter->body == 1 ? 1 : 0] : nullptr;
    if (!base || !base->graphic) return {};
    auto avatar = std::make_unique<CYCharacter>(*base, true);
    // A tried skin cream of the body shows its skin on every part worn.
    avatar->skinType = g_localCharacter->skinType;
    if (skin && skin->IsKindOf(CLASS_SKINCREAM)) {
        const LONG sex = skin->AttachInfo().gender, type = static_cast<const CYSkinCreamItemObject*>(skin)->skinType;
        // A cream of gender 2 fits either body; otherwise it must equal the body. For example,
        // gender 1 with type 2 changes a body of 1 and leaves a body of 0 as it was. Types outside
        // 0 to 2 are ignored.
        if ((sex == 2 || sex == avatar->body) && type >= 0 && type < 3) avatar->skinType = type;
    }
    avatar->bodySize = g_localCharacter->bodySize;
    if (CYNode* root = AsNode(avatar->graphic)) {
        root->SetScale(pose.scale, pose.scale, pose.scale);
        root->SetPosition(0, 0, 0);
        root->SetRotationZ(pose.turn);
    }
    // Copies of the shop's copies: the avatar owns what it wears.
    avatar->ResetNodeFlags();
    // An empty slot, a failed clone and a refused attachment all end in the default dress, so no
    // part is left bare. Deleting a null copy does nothing.
    auto wear = [&](int slot) {
        CYItemObject* item = dress[static_cast<size_t>(slot)];
        CYItemObject* copy = item ? CloneItemObject(*item) : nullptr;
        if (copy && copy->AttachTo({avatar.get(), {}})) return;
        delete copy;
        avatar->ShowDefaultDress(slot);
    };
    // With hairLast, slot 1 is skipped here and put on after the rest. The dress array has 12
    // places, so kDressSlotCount must not exceed that.
    for (int slot = 0; slot < kDressSlotCount; ++slot)
        if (!pose.hairLast || slot != 1) wear(slot);
    if (pose.hairLast) wear(1);
    avatar->ChangeAction(kStandAction, false);
    // The action is started first, then moved on by the wanted seconds, so the figure stands at
    // that moment of it. The bounds are taken after this and describe the final pose.
    if (avatar->animator) avatar->animator->Advance(pose.seconds);
    const Matrix4x4 standing = Matrix4x4::Identity();
    avatar->UpdateBounds(&standing);
    // Read before the move below, which leaves avatar null. The height given is the top of the box
    // computed with an identity matrix.
    const PreviewAvatar made{avatar->graphic, avatar->worldBox.max.z};
    m_previews.push_back(std::move(avatar));
    return made;
}

void CProgramItemBoxGame::ReleasePreviewAvatar(CYGraphicObject* graphic)
{
    // The graphic is the key: erasing the entry destroys the character made for it. An unknown
    // graphic removes nothing.
    std::erase_if(m_previews, [graphic](const std::unique_ptr<CYCharacter>& c) { return c->graphic == graphic; });
}

void CProgramItemBoxGame::ClearSpecialDressFlag(int part)
{
    // Parts 2 to 5 map to flags 0 to 3, so part 4 clears flag 2. Other parts have no flag, and the
    // range test keeps the index inside those four.
    if (part >= 2 && part <= 5) m_client.m_itemSlotFlags[part - 2] = false;
}

bool CProgramItemBoxGame::OnRodlessTerrain()
{
    const CYLocalCharacter* local = g_localCharacter;
    return local && local->inWater != 0;
}

bool CProgramItemBoxGame::IsNameMarked(const std::string& userId)
{
    const FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    return w && w->IsNameMarkedA(userId);
}

void CProgramItemBoxGame::ShowNotice(const std::string& text)
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->ShowNotice(0, text);
}

// The room staff name list keeps names only, and a trade changes none of them.
void CProgramItemBoxGame::UpdateNameList() {}
