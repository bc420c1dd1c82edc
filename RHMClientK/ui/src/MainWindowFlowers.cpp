// The flower box's host in the running client: the main window's selected world
// object as a target, the two flower calls over the client's connection, the vase's
// own flower and the clocks and sounds of the game.
#include "ui/MainWindowFlowers.h"

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "items/FXItemBox.h"
#include "objects/Character.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/ServerConnection.h"
#include "widgets/UDNDManager.h"

namespace {

constexpr SSMACHINEID kFlowersNone = SSMACHINEID::None;

// Finds the first flower template whose flowerKind equals the slot, or null. The filter and the
// walk's position are kept outside this function, so starting another template walk inside the
// loop would disturb this one.
CYFlowerItemObject* FlowerTemplateOf(int slot)
{
    SetTemplateKindFilter(CLASS_FLOWER);
    for (CYItemObject* t = FirstTemplateOfKind(); t; t = NextTemplateOfKind())
        if (auto* f = dynamic_cast<CYFlowerItemObject*>(t); f && f->flowerKind == slot) return f;
    return nullptr;
}

} // namespace

bool CMainWindowFlowerHost::SelectedTarget(FlowerTarget& target)
{
    void* object = m_window.GetSelectedObject();
    if (!object) return false;
    target = TargetOf(object);
    return true;
}

// The pointer must have been a CYBaseObject* when it became void*, since the cast back cannot
// check it. Null gives a default target.
FlowerTarget CMainWindowFlowerHost::TargetOf(void* picked)
{
    FlowerTarget target;
    auto* object = static_cast<CYBaseObject*>(picked);
    if (!object) return target;
    target.type = object->GetTypeCode();
    target.object = object;
    target.objectId = object->eoInstanceId;
    // Any character is reported as a player, whatever its own type code says.
    if (auto* avatar = dynamic_cast<CYCharacter*>(object)) {
        target.type = CLASS_PLAYER;
        // The length is bounded because the label may fill its 50 bytes without a terminator.
        target.userId.assign(avatar->labelText, strnlen(avatar->labelText, 50));
        target.displayName = avatar->LabelName();
    }
    return target;
}

// True means only that the call went through; the outcome of the move itself is in result.
bool CMainWindowFlowerHost::CallMoveFlowerToVase(LONG kind, DWORD vase, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               return ServerClient().MoveFlowerToVase(kFlowersNone, kFlowersNone, kind, MakeObjectId(vase), result);
           }) == RPC_OK;
}

bool CMainWindowFlowerHost::CallSendFlowerToTarget(const std::string& user, LONG kind, DWORD& result)
{
    // Needed by the call's signature; its value is not handed on to the caller.
    int first = 0;
    return CRHMClient::Guarded([&] {
               return ServerClient().SendFlowerToTarget(kFlowersNone, kFlowersNone, CString(user.c_str()), kind,
                                                        CString(""), first, result);
           }) == RPC_OK;
}

// The vase receives a clone, so the shared template stays available for other vases. Vase and
// template are both checked before cloning, so no clone is made that nothing could take.
void CMainWindowFlowerHost::PutFlowerIntoVase(void* vase, int slot)
{
    auto* v = dynamic_cast<CYVaseItemObject*>(static_cast<CYBaseObject*>(vase));
    CYFlowerItemObject* t = FlowerTemplateOf(slot);
    if (!v || !t) return;
    if (auto* flower = dynamic_cast<CYFlowerItemObject*>(CloneItemObject(*t))) v->PutFlower(flower);
}

float CMainWindowFlowerHost::TickSeconds() const { return GetGameContext()->gameTime; }

void CMainWindowFlowerHost::PlaySound(LONG id) { PlaySoundScaled(id, 1.0f, false, false); }

void CMainWindowFlowerHost::ShowErrorBox(const std::string& text) { ::ShowErrorBox("%s", text.c_str()); }

// An unknown slot gives an empty name and 0, so the outputs are always written.
void CMainWindowFlowerHost::FlowerTemplate(int slot, std::string& name, LONG& field)
{
    const CYFlowerItemObject* t = FlowerTemplateOf(slot);
    name = t ? t->name.c_str() : "";
    field = t ? t->requiredLevel : 0;
}

bool CMainWindowServicesUi::PointerItemInItemBox() const
{
    const auto* item = static_cast<const CYBaseObject*>(m_window.GetDraggedObject());
    const FXItemBox* box = m_window.GetItemBox();
    if (!item || !box || !item->IsKindOf(CLASS_ITEM)) return false;
    // A matching id is not enough: the box must hold the very object being dragged.
    return box->FindItemByObject(static_cast<const CYItemObject*>(item)->eoInstanceId) == item;
}

void CMainWindowServicesUi::CancelDrag() { DndManager().CancelDrag(); }

void CMainWindowServicesUi::SetUniformFlag(int slot)
{
    // Slots 2 to 5 map to flags 0 to 3, so slot 4 sets flag 2. Other slots are ignored, and a flag
    // is only raised here, not cleared.
    if (slot >= 2 && slot <= 5) ServerClient().m_itemSlotFlags[slot - 2] = true;
}

// Does nothing while the window has no flower box.
void CMainWindowServicesUi::SetFlower(int index, LONG count)
{
    if (FXFlowerBox* box = m_window.GetFlowerBox()) box->SetFlower(index, static_cast<int>(count));
}
