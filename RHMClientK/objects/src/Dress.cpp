/*
 * Dresses a character by switching named nodes of the body's own model on and off and setting
 * their textures; the item's own graphic is hidden while worn. AttachTo clears conflicting slots,
 * shows the dress's parts and then records it in the character's slot array, while Detach hides
 * those parts and lets other slots show theirs again. Dress sets are linked once on the templates,
 * so that worn dresses can be grouped by set id and checked for completeness. Default dresses are
 * looked up by template name for a body and slot, and a found id is cached until reset.
 */
#include <algorithm>
#include <cstdio>
#include <map>

#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/ByteText.h"
#include "platform/CString.h"
#include "world/GraphicObject.h"

namespace {

bool ValidSkin(LONG skin) { return skin >= 0 && skin < 3; }

// Gives null for an empty slot or an item of another class, so callers can pass a raw slot entry
// or a template lookup straight in.
CYDressItemObject* DressOf(CYItemObject* item)
{
    return item && item->IsKindOf(CLASS_DRESS) ? static_cast<CYDressItemObject*>(item) : nullptr;
}

bool AnyWornHas(const CYCharacter& c, LONG flag)
{
    for (CYItemObject* item : c.dress)
        if (const CYDressItemObject* d = DressOf(item); d && (d->dressFlags & flag)) return true;
    return false;
}

bool SharesPart(const CYDressItemObject& a, const CYDressItemObject& b)
{
    for (const CYDressItemObject::Part& p : a.parts)
        for (const CYDressItemObject::Part& q : b.parts)
            if (platform::EqualsNoCase(p.name, q.name)) return true;
    return false;
}

// A dress shows and textures parts of the body's own model, and another slot's dress
// may show the same part (a shirt over the torso that the body's default shows): when
// `gone` comes off, whatever else covers one of its parts shows again, so the body
// stays whole. The slot rules still hold: no default legs under a dress that covers
// them, no default hair under a hat that hides it.
void ShowWhatElseCovers(CYCharacter& c, const CYDressItemObject& gone)
{
    for (LONG s = 0; s < kDressSlotCount; ++s) {
        // The slot being left is skipped, so its own default dress is not brought back here.
        if (s == gone.slot) continue;
        if (CYDressItemObject* worn = c.DressAt(s)) {
            if (SharesPart(*worn, gone)) worn->ShowOnCharacter(c);
            // A worn dress fills its slot even when it shares no part, so the slot's default is
            // not considered.
            continue;
        }
        // Detach empties the slot before calling this, so the flags of the dress coming off no
        // longer count.
        if (s == 6 && AnyWornHas(c, CYDressItemObject::kCoversSlot6)) continue;
        if (s == 1 && AnyWornHas(c, CYDressItemObject::kHidesHair)) continue;
        const LONG id = FindDefaultDressId(c.body, s);
        const CYDressItemObject* d = id > 0 ? DressOf(FindItemTemplate(id)) : nullptr;
        if (d && SharesPart(*d, gone)) c.ShowDefaultDress(s);
    }
}

} // namespace

// A negative part count gives an empty part list; otherwise the parts are made here and filled in
// by SetPartName and SetPartTexture, which ignore an index outside the list.
CYDressItemObject::CYDressItemObject(const char* objectName, LONG dressSlot, LONG flagsWord, LONG partCount,
                                     const ItemAttachRecord* a)
    : KindOf(objectName, a), slot(dressSlot), dressFlags(flagsWord),
      parts(static_cast<size_t>(partCount < 0 ? 0 : partCount))
{
}

void CYDressItemObject::SetPartName(int part, const char* partName)
{
    if (part >= 0 && static_cast<size_t>(part) < parts.size())
        platform::CopyText(parts[static_cast<size_t>(part)].name, kPartNameBytes, partName);
}

void CYDressItemObject::SetPartTexture(int part, int skinType, LONG texture)
{
    if (part >= 0 && static_cast<size_t>(part) < parts.size() && ValidSkin(skinType))
        parts[static_cast<size_t>(part)].textures[skinType] = texture;
}

// With the part list emptied, HasParts holds for any character and ShowParts changes nothing.
void CYDressItemObject::ReleaseGraphics()
{
    parts.clear();
    KindOf::ReleaseGraphics();
}

// Gender 2 fits both bodies; any other value has to equal the character's body number.
bool CYDressItemObject::FitsBody(const CYCharacter& c) const
{
    const LONG sex = AttachInfo().gender;
    return sex == 2 || sex == c.body;
}

// Needs every named part in the character's model. AttachTo asks this before its first change, so
// a refused dress leaves the character as it was.
bool CYDressItemObject::HasParts(const CYCharacter& c) const
{
    return std::all_of(parts.begin(), parts.end(), [&](const Part& p) { return c.FindGraphicNode(p.name) != nullptr; });
}

void CYDressItemObject::ShowParts(CYCharacter& c)
{
    // A skin type outside the three columns shows nothing rather than reading past them.
    if (!ValidSkin(c.skinType)) return;
    for (const Part& p : parts) {
        const LONG texture = p.textures[c.skinType];
        // A texture of -1 leaves the node as it is for this skin type; it does not hide it.
        if (texture == -1) continue;
        if (CYGraphicObject* node = c.FindGraphicNode(p.name)) {
            node->visible = 1;
            SetNodeTexture(node, texture);
        }
    }
}

namespace {

// A hat that keeps the hair's textures off: the hair's own textures stay unused.
bool HairTexturesBlocked(const CYDressItemObject& item, const CYCharacter& c)
{
    // Slot 1 is the hair and slot 5 the hat; a dress of another slot is not blocked.
    if (item.slot != 1) return false;
    const CYDressItemObject* hat = c.DressAt(5);
    return hat && (hat->dressFlags & CYDressItemObject::kKeepsHairTextures);
}

// The argument is the new visibility itself: AttachTo passes 0 to hide the item's graphic, Detach
// passes 1 to show it again.
void HideGraphic(CYBaseObject& o, BYTE visible)
{
    if (o.graphic) o.graphic->visible = visible;
}

} // namespace

// A holder that is not a player takes the plain item path. For a player all refusals come first,
// then the conflicting slots are cleared, the parts shown and the dress recorded; the slot tests
// on the way therefore see only what was worn before.
bool CYDressItemObject::AttachTo(const ItemPlacement& placement)
{
    if (!placement.holder || !placement.holder->IsKindOf(CLASS_PLAYER)) return CYItemObject::AttachTo(placement);
    auto& c = *static_cast<CYCharacter*>(placement.holder);
    if (slot < 0 || slot >= kDressSlotCount) return false;
    if (!FitsBody(c) || !HasParts(c)) return false;
    // Slots are cleared before ShowParts runs below, so whatever clearing does to shared nodes is
    // overwritten by this dress's own parts.
    c.ClearDressSlot(slot);
    switch (slot) {
    case 5:
        // The hat decides about the hair. With kHidesHair a worn hair dress is hidden but keeps
        // slot 1, and without one the slot is cleared; a hat lacking the flag shows the worn hair
        // or else the default.
        if (CYDressItemObject* hair = c.DressAt(1)) {
            if (dressFlags & kHidesHair) hair->HideOnCharacter(c);
            else hair->ShowOnCharacter(c);
        } else if (dressFlags & kHidesHair) {
            c.ClearDressSlot(1);
        } else {
            c.ShowDefaultDress(1);
        }
        break;
    case 6:
        // Counterpart of the full suit rule under slot 11: whichever of the two goes on last
        // pushes out the other.
        if (AnyWornHas(c, kFullSuit)) c.ClearDressSlot(11);
        break;
    case 3:
    // Slots 3 and 4 exclude slot 11, and case 11 clears both in return.
    case 4: c.ClearDressSlot(11); break;
    case 11:
        c.ClearDressSlot(3);
        c.ClearDressSlot(4);
        if (dressFlags & kFullSuit) c.ClearDressSlot(6);
        break;
    default: break;
    }
    // This dress is not in the slot array yet, so only the others' flags count. ShowParts follows,
    // so nodes shared with slot 6 end up with this dress's textures.
    if (!AnyWornHas(c, kCoversSlot6)) {
        if (CYDressItemObject* six = c.DressAt(6)) six->ShowOnCharacter(c);
        else c.ShowDefaultDress(6);
    }
    if (!HairTexturesBlocked(*this, c)) ShowParts(c);
    wearer = &c;
    c.ReleaseTakenOff(this);
    c.dress[static_cast<size_t>(slot)] = this;
    HideGraphic(*this, 0);
    return true;
}

// The wearer is set only by a successful attach to a player, so null means the plain item path
// applies. The parts are hidden first and other dresses shown afterwards; the reverse order would
// leave shared nodes hidden.
bool CYDressItemObject::Detach()
{
    if (!wearer) return CYItemObject::Detach();
    CYCharacter& c = *wearer;
    for (const Part& p : parts)
        if (CYGraphicObject* node = c.FindGraphicNode(p.name)) node->visible = 0;
    // The slot is emptied only while it still holds this dress, so a replacement already recorded
    // there stays.
    if (slot >= 0 && slot < kDressSlotCount && c.dress[static_cast<size_t>(slot)] == this)
        c.dress[static_cast<size_t>(slot)] = nullptr;
    if (dressFlags & kCoversSlot6) {
        if (CYDressItemObject* six = c.DressAt(6)) six->ShowOnCharacter(c);
        else c.ShowDefaultDress(6);
    }
    ShowWhatElseCovers(c, *this);
    HideGraphic(*this, 1);
    wearer = nullptr;
    return true;
}

// Shows the parts without touching the slot array or the wearer, which lets AttachTo call it on a
// dress that is already worn. It returns true even when a hat keeps the hair's textures off.
bool CYDressItemObject::ShowOnCharacter(CYCharacter& c)
{
    if (!FitsBody(c) || !HasParts(c)) return false;
    if (!HairTexturesBlocked(*this, c)) {
        const CYDressItemObject* ride = c.DressAt(10);
        const bool handHeld = slot == 10 && ride && ride->AttachInfo().secondIds &&
                              !ride->AttachInfo().secondIds->empty() && ride->AttachInfo().secondIds->front() == -4;
        if (handHeld && ValidSkin(c.skinType)) {
            LONG index = 0;
            for (const Part& p : parts) {
                const LONG texture = p.textures[c.skinType];
                CYGraphicObject* node = c.FindGraphicNode(p.name);
                if (texture != -1 && node) {
                    // Each part stands for one hand mode: with three parts and handAttachMode 1,
                    // part 1 shows and parts 0 and 2 are hidden.
                    node->visible = index == c.handAttachMode ? 1 : 0;
                    if (node->visible) SetNodeTexture(node, texture);
                }
                // Counts skipped parts too, so the index stays in step with handAttachMode.
                ++index;
            }
        } else {
            ShowParts(c);
        }
    }
    HideGraphic(*this, 0);
    return true;
}

// Changes visibility only; the dress keeps its slot and wearer, so ShowOnCharacter can bring it
// back.
bool CYDressItemObject::HideOnCharacter(CYCharacter& c)
{
    if (!FitsBody(c)) return false;
    for (const Part& p : parts)
        if (CYGraphicObject* node = c.FindGraphicNode(p.name)) node->visible = 0;
    return true;
}

// ---- alternative dress of one slot ----

CYDressSetItemObject::CYDressSetItemObject(const char* objectName, LONG count)
    : KindOf(objectName), memberCount(count < 0 || count > kMaxMembers ? 0 : count)
{
}

CYDressSetItemObject::CYDressSetItemObject(const CYDressSetItemObject& source)
    : KindOf(source), memberCount(source.memberCount), slot(source.slot), currentMember(source.currentMember)
{
    // Each copy of the set owns its own clones of the members, since the destructor deletes them.
    for (size_t i = 0; i < members.size(); ++i)
        if (const CYDressItemObject* m = source.members[i]) members[i] = static_cast<CYDressItemObject*>(m->Clone());
}

CYDressSetItemObject::~CYDressSetItemObject()
{
    for (CYDressItemObject*& m : members) {
        // A member that is being worn has to leave its character before it is freed, or the slot
        // would keep a dangling pointer.
        if (m) m->Detach();
        delete m;
        m = nullptr;
    }
}

// Stores a clone, so the caller keeps its own dress; null empties the place. Member 0 also gives
// the whole set its slot and gender.
void CYDressSetItemObject::SetMember(int index, const CYDressItemObject* dress)
{
    if (index < 0 || index >= memberCount) return;
    if (index == 0 && dress) {
        slot = dress->slot;
        attach.gender = dress->AttachInfo().gender;
    }
    CYDressItemObject*& m = members[static_cast<size_t>(index)];
    delete m;
    m = dress ? static_cast<CYDressItemObject*>(dress->Clone()) : nullptr;
}

void CYDressSetItemObject::SelectMember(int index)
{
    if (index < 0 || index >= memberCount || index == currentMember) return;
    // The character owns what it wears: it puts on its own clone of the new member in
    // place of the old one, and the set keeps its members.
    if (parent && parent->IsKindOf(CLASS_PLAYER))
        if (const CYDressItemObject* now = members[static_cast<size_t>(index)])
            static_cast<CYCharacter*>(parent)->RemoveDress(now->slot, now->id);
    currentMember = index;
}

// A set is refused by a player, who wears single members instead; other holders take the plain
// item path.
bool CYDressSetItemObject::AttachTo(const ItemPlacement& placement)
{
    if (placement.holder && placement.holder->IsKindOf(CLASS_PLAYER)) return false;
    return CYItemObject::AttachTo(placement);
}

// ---- dress sets ----

CYSetDressItemObject::CYSetDressItemObject(const char* objectName, LONG fitsSex, LONG count,
                                           std::vector<std::string> names, const LONG values[4])
    : KindOf(objectName), sex(fitsSex), memberCount(count), memberNames(std::move(names))
{
    for (int i = 0; i < 4; ++i) setValues[i] = values[i];
}

// Resolves the member names once and stamps this set's id on each dress template found. A dress
// named by two sets keeps the id of the one linked last.
void CYSetDressItemObject::LinkMembers()
{
    if (linked) return;
    linked = true;
    memberIds.clear();
    for (const std::string& member : memberNames) {
        const LONG memberId = FindItemIdByName(member.c_str());
        // An unknown name stays in the list as 0, so IsComplete still asks for it.
        memberIds.push_back(memberId);
        if (memberId == 0) continue;
        if (CYDressItemObject* d = DressOf(FindItemTemplate(memberId))) d->setId = id;
    }
}

// Reads the ids from the template, because LinkMembers is run on templates. Extra worn ids do no
// harm: members 5 and 6 are complete with 6, 9, 5 worn but not with 5 alone.
bool CYSetDressItemObject::IsComplete(const std::vector<LONG>& worn) const
{
    if (worn.empty()) return false;
    const std::vector<LONG>& ids = Template().IsKindOf(CLASS_SETDRESS)
                                       ? static_cast<const CYSetDressItemObject&>(Template()).memberIds
                                       : memberIds;
    return std::all_of(ids.begin(), ids.end(),
                       [&](LONG m) { return std::find(worn.begin(), worn.end(), m) != worn.end(); });
}

// Groups the worn dresses by set and reports the complete set with the lowest id; setId is left
// untouched when none is complete.
bool CheckCompleteDressSet(LONG& setId, const CYCharacter& c)
{
    std::map<LONG, std::vector<LONG>> groups; // ascending set id
    for (CYItemObject* item : c.dress) {
        const CYDressItemObject* d = DressOf(item);
        if (!d) continue;
        // The set id is read from the template, where LinkMembers writes it, and not from the worn
        // clone.
        const LONG set = static_cast<const CYDressItemObject&>(d->Template()).setId;
        if (set != 0) groups[set].push_back(d->id);
    }
    for (const auto& [set, ids] : groups) {
        CYItemObject* t = FindItemTemplate(set);
        if (t && t->IsKindOf(CLASS_SETDRESS) && static_cast<CYSetDressItemObject*>(t)->IsComplete(ids)) {
            setId = set;
            return true;
        }
    }
    return false;
}

// Run this once the templates are loaded: a linked set does not look its names up again, so a
// dress added later would not be joined to it.
void LinkDressSets()
{
    for (LONG i = 0; g_itemTemplates.templates && i < g_itemTemplates.templateCount; ++i)
        if (CYItemObject* t = g_itemTemplates.templates[i]; t && t->IsKindOf(CLASS_SETDRESS))
            static_cast<CYSetDressItemObject*>(t)->LinkMembers();
}

// ---- default dress ----

namespace {

struct DefaultDressEntry {
    LONG id = -1;
};
DefaultDressEntry g_defaultDress[2][kDressSlotCount];

} // namespace

void ResetDefaultDressIds()
{
    for (auto& body : g_defaultDress)
        for (DefaultDressEntry& d : body) d.id = -1;
}

// Builds a name such as m_nude06 for body 0 and slot 6 and searches the dress templates for it,
// ignoring case. Only a hit is cached, so a failed search is repeated on the next call.
LONG FindDefaultDressId(LONG body, LONG slot)
{
    if (body < 0 || body > 1 || slot < 0 || slot >= kDressSlotCount) return -1;
    DefaultDressEntry& entry = g_defaultDress[body][slot];
    if (entry.id != -1) return entry.id;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%s_nude%02d", body == 0 ? "m" : "f", static_cast<int>(slot));
    for (LONG i = 0; g_itemTemplates.templates && i < g_itemTemplates.templateCount; ++i) {
        CYItemObject* t = g_itemTemplates.templates[i];
        if (!t || !t->IsKindOf(CLASS_DRESS) || t->name.CompareNoCase(wanted) != 0) continue;
        const auto* d = static_cast<const CYDressItemObject*>(t);
        const LONG sex = d->AttachInfo().gender;
        // The first template with the name decides; if its slot or gender disagrees, the search
        // ends without a default.
        if (d->slot != slot || (sex != 2 && sex != body)) return -1;
        entry.id = d->id;
        return entry.id;
    }
    return -1;
}
