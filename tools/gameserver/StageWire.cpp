/*
 * Turns replicated objects into create, update and destroy packets, moves single member values
 * between an object and a packet, and builds the replicated object for an inventory row. Member
 * access runs through the class table: a wire index picks a MemberSpec, whose ref finds the
 * storage and whose kind decides the byte layout. ReadValue and WriteValue mirror each other, so a
 * change to the layout in one needs the same change in the other. Packets and objects are only
 * returned here; sending or keeping them is up to the caller.
 */
#include "StageWire.h"

#include <cmath>
#include <cstring>

#include "FishingState.h"
#include "InventoryState.h"
#include "radedoziraze/EOClientBase.h"
#include "radedoziraze/KWException.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "replica/Players.h"

namespace gameserver {

using namespace in_stage_client;

// The wire index of a member by its name; -1 when the class has none.
int WireIndex(const ClassTable& table, const char* name)
{
    for (int i = 0; i < table.WireCount(); ++i)
        if (std::strcmp(*table.Wire(i).name, name) == 0) return i;
    return -1;
}

// A client may set its cast's writable members, but not the name it is known by nor
// the private data it points to: those are the server's.
bool ClientMaySet(const MemberSpec& spec)
{
    return spec.writable && std::strcmp(*spec.name, "name") != 0 && std::strcmp(*spec.name, "privData") != 0;
}

// Consumes the value alone: the caller must already have read the member's index and picked the
// spec with it, since nothing in the value's bytes tells its type.
void ReadValue(const MemberSpec& spec, CReplicatedObject& object, CSSPacket& p)
{
    MemberRef r = spec.ref(object);
    if (spec.kind == MemberKind::deadReckoned) {
        C3DVector position{}, velocity{};
        wire::Codec<C3DVector>::Read(p, position);
        wire::Codec<C3DVector>::Read(p, velocity);
        // All six components are tested before SetByRemote, so one NaN or infinity throws while
        // the object still holds its former position and velocity.
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
            !std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
            throw CKWException("a position that is not a number");
        r.dr->dr.SetByRemote(&position, &velocity);
    } else {
        spec.ops->read(p, r.value);
    }
}

// A dead reckoned member goes out as position then velocity, six numbers in the order ReadValue
// takes them; other kinds leave the layout to their ops.
void WriteValue(const MemberSpec& spec, CReplicatedObject& object, CSSPacket& p)
{
    MemberRef r = spec.ref(object);
    if (spec.kind == MemberKind::deadReckoned) {
        wire::Codec<C3DVector>::Write(p, r.dr->dr.GetPosition());
        wire::Codec<C3DVector>::Write(p, r.dr->dr.GetVelocity());
    } else {
        spec.ops->write(p, r.value);
    }
}

// The class id precedes the state because the state's layout depends on the class.
CSSPacket CreateMessage(CReplicatedObject& object, SSMACHINEID subject, BYTE collection, EOOBJECTID id)
{
    CSSPacket p(CSSPacket::modeStore);
    p << static_cast<BYTE>(CEOClientBase::opCreate) << subject << object.Table().classId << collection << id;
    object.SerializeState(p, false);
    return p;
}

// Writes pairs of index byte and value in the order given. Values carry no length, so a reader
// needs the same class table to find where the next pair starts.
CSSPacket UpdateMessage(CReplicatedObject& object, EOOBJECTID id, const std::vector<int>& members)
{
    CSSPacket p(CSSPacket::modeStore);
    p << static_cast<BYTE>(CEOClientBase::opUpdate) << id;
    for (int index : members) {
        wire::Codec<BYTE>::Write(p, static_cast<BYTE>(index));
        WriteValue(object.Table().Wire(index), object, p);
    }
    // The member count ends the list, being one past the last valid index: with 12 wire members,
    // {0, 3} gives 0, value, 3, value, 12. An empty list gives the terminator alone. Count and
    // indexes must fit in a byte.
    wire::Codec<BYTE>::Write(p, static_cast<BYTE>(object.Table().WireCount()));
    return p;
}

CSSPacket DestroyMessage(EOOBJECTID id)
{
    CSSPacket p(CSSPacket::modeStore);
    p << static_cast<BYTE>(CEOClientBase::opDestroy) << id;
    return p;
}

GUID ItemCode(std::int64_t row)
{
    GUID g;
    // Keeps the low 32 bits of the row, so rows 5 and 4294967301 would get the same Data1.
    g.Data1 = static_cast<DWORD>(row);
    g.Data2 = 0x5354; // marks codes this server made
    return g;
}

// The replicated object of an item row, by the item's class name; null for a kind the
// inventory does not carry.
std::unique_ptr<CReplicatedObject> MakeItem(GameState& state, const CarriedItem& item, const std::string& owner)
{
    if (item.kind == "Fish") {
        // Type, length, ratio and durability come from the catch record, not the item's template;
        // a fish row without such a record also yields null.
        const std::optional<CaughtFish> caught = CaughtFishOf(state, item.id);
        if (!caught) return nullptr;
        auto f = std::make_unique<Fish>();
        f->m_DBCode.value = ItemCode(item.id);
        f->m_type.value = caught->type;
        f->m_existIn.value = static_cast<EXISTIN>(item.existIn);
        f->m_ownerUser.value = CString(owner);
        f->m_length.value = caught->length;
        f->m_fishingRandomRatio.value = caught->ratio;
        f->m_durability.value = caught->durability;
        return f;
    }
    // Fills the fields shared through CItemRecord, so it serves only classes derived from it; the
    // branches further down set their members themselves.
    auto fillRecord = [&](CItemRecord& r) {
        r.m_DBCode.value = ItemCode(item.id);
        r.m_durability.value = static_cast<float>(DurabilityOf(state, item.id));
        r.m_type.value = static_cast<DWORD>(item.templateId);
        r.m_existIn.value = static_cast<EXISTIN>(item.existIn);
        r.m_ownerUser.value = CString(owner);
    };
    // The explicit return type converts each concrete pointer to the base pointer and hands over
    // ownership.
    auto record = [&](auto made) -> std::unique_ptr<CReplicatedObject> {
        fillRecord(*made);
        return made;
    };
    if (item.kind == "Clothing") return record(std::make_unique<Clothing>());
    if (item.kind == "SkinCream") return record(std::make_unique<SkinCream>());
    if (item.kind == "TaroCard") return record(std::make_unique<TaroCard>());
    if (item.kind == "FoodItem") return record(std::make_unique<FoodItem>());
    if (item.kind == "Furniture") {
        auto f = std::make_unique<Furniture>();
        f->m_DBCode.value = ItemCode(item.id);
        f->m_type.value = static_cast<DWORD>(item.templateId);
        f->m_existIn.value = static_cast<EXISTIN>(item.existIn);
        f->m_ownerUser.value = CString(owner);
        return f;
    }
    if (item.kind == "FishingRod") {
        auto r = std::make_unique<FishingRod>();
        r->m_DBCode.value = ItemCode(item.id);
        r->m_type.value = static_cast<DWORD>(item.templateId);
        r->m_existIn.value = static_cast<EXISTIN>(item.existIn);
        r->m_ownerUser.value = CString(owner);
        r->m_durability.value = static_cast<float>(DurabilityOf(state, item.id));
        return r;
    }
    if (item.kind == "Money") {
        auto m = std::make_unique<Money>();
        m->m_DBCode.value = ItemCode(item.id);
        m->m_existIn.value = static_cast<EXISTIN>(item.existIn);
        // Money takes its amount from the row's count, and its template is not used.
        m->m_amount.value = static_cast<LONG>(item.count);
        m->m_ownerUser.value = CString(owner);
        return m;
    }
    return nullptr;
}

} // namespace gameserver
