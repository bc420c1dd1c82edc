// The builders of the item template records: each reads one record body from the
// shared stream and makes the template. A record is bad when it ends early, when a
// count or a float count cannot be right, or when a value selects nothing; a bad
// record's template is freed and nothing of it is kept.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/YStream.h"
#include "creatures/Creatures.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "platform/ByteText.h"
#include "scene/ItemFiles.h"

// BuildItemTemplate, at the end, is the way in: it picks a builder by kind code, and each builder
// takes its fields through a RecordReader in the exact order they lie in the record. Icons,
// textures, models and sounds are fetched through IItemResources while the record is read, with
// PrefixScope steering the texture lookups. Sets of dresses and of walls find their members by
// name in the table of earlier templates, so those records must come first. A finished template
// gets its id from this numbering, which holds the next free number for each id group and moves on
// only when a record succeeds.
ItemNumbering g_itemNumbering;

namespace {

const char* const kBaseCharacters[2] = {"M1_CHARACTER", "F1_CHARACTER"};

// These kinds share one id group and are sent to BuildFurniture by the default case of
// BuildItemTemplate. Kind 17 is also built there, but it is not listed here and so keeps an id
// group of its own. Adding a kind changes both its numbering and its builder.
bool IsFurnitureKind(LONG k)
{
    switch (k) {
    case 12:
    case 13:
    case 14:
    case 15:
    case 18:
    case 19:
    case 21:
    case 24:
    case 25:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 36:
    case 38:
    case 83:
    case 86: return true;
    default: return false;
    }
}

// Failure is sticky: a bad value sets a flag and reading goes on, so a builder can take several
// fields in a row and ask Ok() once. BuildItemTemplate asks it a last time, which is why some
// builders return a template without checking. The reader starts wherever the stream stands and
// does not rewind it.
class RecordReader {
public:
    RecordReader(CYStream& s, IItemResources& r) : stream(s), res(r) {}

    std::string Str(size_t max = kItemNameChars)
    {
        std::string t = stream.ReadString();
        // The whole string has already been taken from the stream here, so cutting a long one does
        // not shift the fields after it.
        if (t.size() > max) t.resize(max);
        return t;
    }
    LONG I8() { return stream.ReadChar(); }
    LONG U8() { return stream.ReadByte(); }
    SHORT I16() { return static_cast<SHORT>(stream.ReadShort()); }
    LONG I32() { return stream.ReadInt(); }
    float F32() { return stream.ReadFloat(); }
    // Whole numbers that the record stores as floats. The range is tested before the cast because
    // converting a float that does not fit the integer type is undefined.
    LONG F32Int()
    {
        const float f = stream.ReadFloat();
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // turned down as well.
        if (!(f >= kF32IntLow && f < kF32IntHigh)) {
            bad = true;
            return 0;
        }
        return static_cast<LONG>(f);
    }
    LONG Remaining() const { return stream.Length() - stream.Position(); }
    // A count of items of at least minBytes each must fit in what remains.
    bool Fits(LONG n, LONG minBytes)
    {
        // The product is taken in 64 bits, so a huge count cannot wrap round to a small size and
        // pass. With 40 bytes left, 10 items of 4 bytes fit and 11 do not. A count of zero passes.
        if (n < 0 || static_cast<long long>(n) * minBytes > Remaining()) {
            bad = true;
            return false;
        }
        return true;
    }
    // Covers both ways of failing: a value refused by this reader and a read past the end of the
    // stream.
    bool Ok() const { return !bad && !stream.IsOverrun(); }

    // An icon name with its extension: ".gif" (any case) after the first '.' is a
    // GIF icon, anything else a JPEG; the name is cut at that '.'.
    FXIcon* IconByExtension(const std::string& file)
    {
        if (file.empty()) return nullptr;
        // The first dot decides, not the last: "hat.GIF" loads "hat" as a GIF, while "hat.v2.gif"
        // leaves "v2.gif" to compare and loads "hat" as a JPEG.
        const size_t dot = file.find('.');
        if (dot == std::string::npos) return res.LoadInterfaceIcon(file.c_str(), false);
        const bool gif = platform::EqualsNoCase(file.substr(dot + 1), "gif");
        return res.LoadInterfaceIcon(file.substr(0, dot).c_str(), gif);
    }
    FXIcon* Icon(const std::string& file, bool gif)
    {
        return file.empty() ? nullptr : res.LoadInterfaceIcon(file.c_str(), gif);
    }

    LONG Model(const std::string& model, const char* folder = "Furniture\\")
    {
        // An empty name is allowed and means no model; -1 stands for that, and the resources are
        // not asked.
        if (model.empty()) return -1;
        return res.LoadZModelByPath(model.c_str(), folder);
    }

    // An i8 count n then n i32 values, stored with a 0 after the last; n of 0 or
    // less stores no list, except for dresses, where a negative n stores {n, 0}.
    std::optional<std::vector<LONG>> IdList(bool dress = false)
    {
        const LONG n = I8();
        if (n <= 0) {
            // With a count of -1 a dress stores {-1, 0} and reads no ids, which keeps it apart
            // from a dress with a count of 0, which stores no list.
            if (dress && n < 0) return std::vector<LONG>{n, 0};
            return std::nullopt;
        }
        if (!Fits(n, 4)) return std::nullopt;
        std::vector<LONG> v;
        for (LONG i = 0; i < n; ++i) v.push_back(I32());
        // The ids 5, 6 and 7 become {5, 6, 7, 0}, so a reader of the list can stop at the 0
        // without knowing the count.
        v.push_back(0);
        return v;
    }

    CYStream& stream;
    IItemResources& res;
    bool bad = false;
};

// Sets the context's texturePrefix for the duration of a few lookups, under the lock
// shared with the icon maker, and restores it.
class PrefixScope {
public:
    PrefixScope(IItemResources& res, const std::string& prefix, bool extend) : res_(res)
    {
        // The lock is taken before the old prefix is saved. Saving first could pick up a value
        // that another holder of the lock has set for a moment, and the destructor would then put
        // that back for good.
        res_.LockTexturePrefix();
        char* p = GetGameContext()->texturePrefix;
        saved_ = p;
        // Extending appends to the prefix in force, otherwise it is replaced: with "A\\" in force
        // and "B\\" given, the lookups see "A\\B\\" or just "B\\".
        const std::string value = extend ? saved_ + prefix : prefix;
        platform::CopyText(p, sizeof GetGameContext()->texturePrefix, value.c_str());
    }
    ~PrefixScope()
    {
        // The old prefix goes back while the lock is still held, so the next holder does not see
        // the temporary one.
        platform::CopyText(GetGameContext()->texturePrefix, sizeof GetGameContext()->texturePrefix, saved_.c_str());
        res_.UnlockTexturePrefix();
    }
    // A copy would restore the prefix and release the lock a second time.
    PrefixScope(const PrefixScope&) = delete;
    PrefixScope& operator=(const PrefixScope&) = delete;

private:
    IItemResources& res_;
    std::string saved_;
};

struct Header {
    std::string name, icon, description;
    float durability = 0;
    LONG price = 0, level = 0;
};

// The opening fields shared by dresses, furniture and the kinds of BuildHeaderOnly. Each read is
// its own statement because the order of the statements is the order in the record. Durability is
// a 16-bit integer kept as a float, and the price is a float kept as an integer. Nothing is
// checked here; the callers ask the reader.
Header ReadHeader(RecordReader& r)
{
    Header h;
    h.name = r.Str();
    h.icon = r.Str();
    h.durability = r.I16();
    h.price = r.F32Int();
    h.level = r.I16();
    h.description = r.Str(kItemDescriptionChars);
    return h;
}

// Closes the icon list with a null, as IdList closes its lists with a 0. An icon with an empty
// name is itself null, so a list of one such icon holds two nulls.
ItemAttachRecord AttachWithIcons(std::vector<FXIcon*> icons)
{
    ItemAttachRecord a;
    icons.push_back(nullptr);
    a.icons = std::move(icons);
    return a;
}

template <class T>
void ApplyHeader(T& item, const Header& h)
{
    item.durability = h.durability;
    item.price = h.price;
    item.requiredLevel = h.level;
    item.SetUserText(h.description.c_str());
}

// The first template read earlier whose name matches (without case) and which is
// a kind of the code.
template <class T>
const T* FindEarlier(CYItemObject* const* table, LONG count, const std::string& name, LONG kind)
{
    // The table may have empty slots, which are passed over. The order of the table decides
    // between two templates of the same name: the lower index wins.
    for (LONG i = 0; i < count; ++i)
        if (table[i] && table[i]->IsKindOf(kind) && table[i]->name.CompareNoCase(name.c_str()) == 0)
            return dynamic_cast<const T*>(table[i]);
    return nullptr;
}

using Built = std::unique_ptr<CYItemObject>;

// The icon is fetched before the texture prefix is set, and the prefix is dropped again before the
// id list is read. Each part has a name and then three textures, one for each skin.
Built BuildDress(RecordReader& r)
{
    const Header h = ReadHeader(r);
    const LONG gender = r.I8();
    const LONG slot = r.I8();
    const LONG dressFlags = r.I32();
    const LONG partCount = r.I8();
    // The gender is used below as an index into kBaseCharacters, so any other value has to be
    // refused before that.
    if (gender != 0 && gender != 1) return nullptr; // selects the base character's folder
    // A part is four strings, a name and three textures, counted here at one byte each at the
    // least. The test comes before the dress is made with that part count.
    if (partCount < 0 || !r.Fits(partCount, 4)) return nullptr;
    ItemAttachRecord a = AttachWithIcons({r.IconByExtension(h.icon)});
    a.gender = gender;
    auto dress = std::make_unique<CYDressItemObject>(h.name.c_str(), slot, dressFlags, partCount, &a);
    {
        PrefixScope prefix(r.res, std::string(kBaseCharacters[gender]) + "\\Texture\\", false);
        for (LONG p = 0; p < partCount && r.Ok(); ++p) {
            dress->SetPartName(p, r.Str(kItemPartNameChars).c_str());
            for (int skin = 0; skin < 3; ++skin) {
                const std::string tex = r.Str();
                // Any name that begins with "null" in lower case, "null2" as well, means no
                // texture for that skin and stores -1 without a lookup.
                dress->SetPartTexture(p, skin,
                                      tex.compare(0, 4, "null") == 0 ? -1 : r.res.FindOrAddTexture(tex.c_str()));
            }
        }
    }
    dress->attach.secondIds = r.IdList(true);
    ApplyHeader(*dress, h);
    return dress;
}

// Its fields come in another form than those of ReadHeader: the price is a 16-bit integer and
// there is no level. Members are looked up by name among the dresses read so far; a name not found
// there is set as null and does not make the record bad.
Built BuildDressSet(RecordReader& r, CYItemObject* const* table, LONG count)
{
    const std::string name = r.Str();
    const std::string icon = r.Str();
    const float durability = r.I16();
    const LONG price = r.I16();
    const std::string description = r.Str(kItemDescriptionChars);
    const LONG members = r.I8();
    ItemAttachRecord a = AttachWithIcons({r.Icon(icon, false)});
    auto set = std::make_unique<CYDressSetItemObject>(name.c_str(), members);
    set->attach = a;
    for (LONG i = 0; i < members && r.Ok(); ++i) {
        const std::string member = r.Str();
        // Members past the set's room are read and dropped so the file stays in step.
        if (i < CYDressSetItemObject::kMaxMembers)
            set->SetMember(i, FindEarlier<CYDressItemObject>(table, count, member, CLASS_DRESS));
    }
    set->durability = durability;
    set->price = price;
    set->SetUserText(description.c_str());
    return set;
}

// After the two counts come one float for each column and then the texture names row by row. With
// 2 rows and 3 columns that is 12 bytes of timings followed by 6 names.
Built BuildBodyExpression(RecordReader& r)
{
    const std::string name = r.Str();
    const LONG gender = r.I8();
    const std::string second = r.Str();
    const LONG rows = r.I8();
    const LONG columns = r.I8();
    if (gender != 0 && gender != 1) return nullptr;
    // Both tests are made before anything is built or read from the table. They are lower bounds,
    // so a record can pass and still end early; the reader's overrun test catches that.
    if (rows < 0 || columns < 0 || !r.Fits(columns, 4) || !r.Fits(rows * columns, 1)) return nullptr;
    ItemAttachRecord a;
    a.gender = gender;
    auto ex = std::make_unique<CYBodyExpressionItemObject>(name.c_str(), second.c_str(), rows, columns, &a);
    for (LONG c = 0; c < columns; ++c) ex->SetTiming(c, r.F32());
    PrefixScope prefix(r.res, std::string(kBaseCharacters[gender]) + "\\Texture\\", false);
    for (LONG row = 0; row < rows && r.Ok(); ++row)
        for (LONG c = 0; c < columns; ++c) {
            const std::string tex = r.Str();
            ex->SetTableValue(row, c, r.res.FindOrAddTexture(tex.c_str()));
        }
    return ex;
}

// The class is chosen by the effect code inside the record, not by the kind the record was filed
// under, so the five kinds sent here share one reading path. An effect other than the three below
// makes the record bad.
Built BuildParticle(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string icon = r.Str();
    const std::string model = r.Str();
    const LONG effect = r.I16();
    // A record already cut short stops here, before its model is loaded.
    if (!r.Ok()) return nullptr;
    Built item;
    const LONG slot = r.Model(model);
    if (effect == CLASS_TWINKLE) {
        const LONG n = r.F32Int();
        // Each entry takes 8 bytes, a float in each of two lists. The lists lie one after the
        // other, not in pairs: for 10 entries, 40 bytes of the first and then 40 of the second.
        if (!r.Fits(n, 8)) return nullptr;
        std::vector<float> first, second;
        for (LONG i = 0; i < n; ++i) first.push_back(r.F32());
        for (LONG i = 0; i < n; ++i) second.push_back(r.F32());
        const LONG last = r.F32Int();
        item = std::make_unique<CYTwinkle>(name.c_str(), slot, n, std::move(first), std::move(second), last);
    } else if (effect == CLASS_SMOKE || effect == CLASS_BUBBLE) {
        const std::string tex = r.Str();
        LONG texture = -1;
        {
            // The folder is added to the prefix in force for this one lookup. The block ends the
            // scope before the icon is fetched below.
            PrefixScope prefix(r.res, "Material\\", true);
            texture = r.res.FindOrAddTexture(tex.c_str());
        }
        if (effect == CLASS_SMOKE) item = std::make_unique<CYSmoke>(name.c_str(), slot, texture);
        else item = std::make_unique<CYBubbles>(name.c_str(), slot, texture);
    } else {
        return nullptr;
    }
    item->attach = AttachWithIcons({r.Icon(icon, true)});
    return item;
}

// The four kinds share the same three strings. The model is loaded for each of them, though only
// the present box is given its slot, and the money item does not take the name either.
Built BuildSimple(RecordReader& r, LONG kind)
{
    const std::string name = r.Str();
    const std::string icon = r.Str();
    const std::string model = r.Str();
    const LONG slot = r.Model(model);
    Built item;
    switch (kind) {
    case CLASS_PRESENTBOX: item = std::make_unique<CYPresentBoxItemObject>(name.c_str(), slot); break;
    case CLASS_MONEY: item = std::make_unique<CYMoneyItemObject>(); break;
    case CLASS_ZMESHITEM: item = std::make_unique<CYZMeshItemObject>(name.c_str()); break;
    default: item = std::make_unique<CY2DSpriteItemObject>(name.c_str()); break;
    }
    item->attach = AttachWithIcons({r.Icon(icon, true)});
    return item;
}

// The header is followed by a short tail that depends on the kind: two small numbers for the skin
// cream, nothing for the tarot card, and for the set dress a sex, a list of names and four
// integers. The last branch takes whatever kind is not one of the first two.
Built BuildHeaderOnly(RecordReader& r, LONG kind)
{
    const Header h = ReadHeader(r);
    const ItemAttachRecord a = AttachWithIcons({r.IconByExtension(h.icon)});
    Built item;
    if (kind == CLASS_SKINCREAM) {
        const LONG skin = r.I8();
        const LONG effect = r.I8();
        item = std::make_unique<CYSkinCreamItemObject>(h.name.c_str(), skin, effect);
        item->attach = a;
    } else if (kind == CLASS_TAROCARD) {
        item = std::make_unique<CYTaroCardItemObject>(h.name.c_str(), &a);
    } else {
        const LONG sex = r.I8();
        const LONG n = r.I32();
        if (!r.Fits(n, 1)) return nullptr;
        std::vector<std::string> names;
        for (LONG i = 0; i < n && r.Ok(); ++i) names.push_back(r.Str());
        LONG values[4];
        for (LONG& v : values) v = r.I32();
        item = std::make_unique<CYSetDressItemObject>(h.name.c_str(), sex, n, std::move(names), values);
        item->attach = a;
    }
    ApplyHeader(*item, h);
    return item;
}

// This kind has no fields in its record: nothing is read from the stream and the values are fixed
// here.
Built BuildAvatarLife()
{
    auto item = std::make_unique<CYAvatarLifeItemObject>("_avartarlife_");
    item->durability = -1.0f;
    item->price = 0;
    item->requiredLevel = 1;
    item->SetUserText("__avartarlife__");
    return item;
}

Built BuildFlock(RecordReader& r)
{
    const std::string name = r.Str();
    const LONG memberKind = r.I8();
    const std::string icon = r.Str();
    const std::string model = r.Str();
    const std::string sound = r.Str();
    // Called only for the loading of the model; the slot it returns is not kept.
    r.Model(model);
    // -1 means the record names no sound, which is different from a name that is not found.
    LONG soundIndex = -1;
    if (!sound.empty()) {
        soundIndex = r.res.SoundIndexByName(sound.c_str());
        if (soundIndex < 0) soundIndex = 0; // an unknown sound plays the first one
    }
    auto flock = std::make_unique<CButterflyFlock>(name.c_str(), memberKind, soundIndex);
    flock->attach = AttachWithIcons({r.Icon(icon, true)});
    return flock;
}

// Four stages follow the name and icon, each with a model and five base names. The names of a
// stage are read before the prefix is set, and the scope ends with each stage, so the next model
// and the closing icon are looked up under the old prefix.
Built BuildTree(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string icon = r.Str();
    LONG models[4];
    LONG textures[CYTreeItemObject::kLeafTextures];
    for (int stage = 0; stage < 4; ++stage) {
        models[stage] = r.Model(r.Str(), "World_Tree\\");
        std::string bases[5];
        for (std::string& b : bases) b = r.Str();
        PrefixScope prefix(r.res, "World_Tree\\", true);
        for (int b = 0; b < 5; ++b)
            for (int i = 1; i <= 4; ++i) {
                char file[128];
                std::snprintf(file, sizeof file, "%s%d.gif", bases[b].c_str(), i);
                // Twenty textures for each stage and four for each base name, 80 in all. Stage 2,
                // base 3, picture 4 lands at 2 * 20 + 3 * 4 + 3 = 55. A base name "oak" gives the
                // files "oak1.gif" to "oak4.gif".
                textures[stage * 20 + b * 4 + (i - 1)] = r.res.FindOrAddTexture(file);
            }
    }
    auto tree = std::make_unique<CYTreeItemObject>(name.c_str());
    tree->SetGrowthRange(models);
    tree->SetStageTable(textures);
    tree->SetAge(19);
    tree->attach = AttachWithIcons({r.Icon(icon, true)});
    return tree;
}

// The class made here must agree with the casts in ReadFurnitureTail and BuildFurniture, which go
// by the same kind code and are not checked at run time. Of the kinds this file sends, only 12
// reaches the default and becomes plain furniture.
std::unique_ptr<CYFurnitureItemObject> MakeFurniture(LONG kind, const char* name, LONG slot, LONG elements,
                                                     const ItemAttachRecord* a)
{
    switch (kind) {
    case 13: return std::make_unique<CYChairFurnitureItemObject>(name, slot, elements, a);
    case 14: return std::make_unique<CYStandFurnitureItemObject>(name, slot, elements, a);
    case 15: return std::make_unique<CYBedFurnitureItemObject>(name, slot, elements, a);
    case 17: return std::make_unique<CYADTowerItemObject>(name, slot, elements);
    case 18: return std::make_unique<CYMenuFurnitureItemObject>(name, slot, elements, a);
    case 19: return std::make_unique<CYInterfaceFurnitureItemObject>(name, slot, elements, a);
    case 21: return std::make_unique<CYAudioFurnitureItemObject>(name, slot, elements, a);
    case 24: return std::make_unique<CYWallFurnitureItemObject>(name, slot, elements, a);
    case 25: return std::make_unique<CYWallSetFurnitureItemObject>(name, slot, elements, a);
    case 30: return std::make_unique<CYVaseItemObject>(name, slot, elements, a);
    case 31: return std::make_unique<CYFlowerpotItemObject>(name, slot, elements, a);
    case 32: return std::make_unique<CYTableFurnitureItemObject>(name, slot, elements, a);
    case 33: return std::make_unique<CYInteriorFurnitureItemObject>(name, slot, elements, a);
    case 34: return std::make_unique<CYSoundItemObject>(name, slot, elements, a, -1);
    case 36: return std::make_unique<CYInterfaceChairFurnitureItemObject>(name, slot, elements, a);
    case 38: return std::make_unique<CYURLFurnitureItemObject>(name, slot, elements, a);
    case 83: return std::make_unique<CYWindWingFurnitureItemObject>(name, slot, elements, a);
    case 86: return std::make_unique<CYInstrumentFurnitureItemObject>(name, slot, elements, a);
    default: return std::make_unique<CYFurnitureItemObject>(name, slot, elements, a);
    }
}

// Up to three positions; more are read and dropped so the file stays in step.
void ReadPositions(RecordReader& r, SeatPositions& seats, LONG n)
{
    if (!r.Fits(n, 12)) return;
    // The count kept is cut to the room there is, while the loop below still reads the full
    // number: with 5 positions in the record, 60 bytes are consumed and the first three are
    // stored.
    seats.count = static_cast<BYTE>(n < SeatPositions::kMax ? n : SeatPositions::kMax);
    for (LONG i = 0; i < n; ++i) {
        // Initialisers in one declaration run from left to right, so x, y and z come off the
        // stream in order. As arguments of one call their order would be open.
        const float x = r.F32(), y = r.F32(), z = r.F32();
        if (i < SeatPositions::kMax) seats.positions[i] = {x, y, z};
    }
}

// Reads the fields that only some kinds have, between the elements and the id lists. A kind
// without a case reads nothing. An early return after a failed Fits leaves the item half filled,
// but the reader is then marked bad and BuildItemTemplate frees it.
void ReadFurnitureTail(RecordReader& r, LONG kind, CYFurnitureItemObject& f, CYItemObject* const* table, LONG count)
{
    switch (kind) {
    case 13:
    case 36: ReadPositions(r, static_cast<CYChairFurnitureItemObject&>(f).seats, r.U8()); break;
    case 86: ReadPositions(r, static_cast<CYInstrumentFurnitureItemObject&>(f).positions, r.U8()); break;
    case 14: {
        auto& lamp = static_cast<CYStandFurnitureItemObject&>(f);
        const LONG n = r.I8();
        if (!r.Fits(n, 12)) return;
        for (LONG i = 0; i < n; ++i) {
            const float x = r.F32(), y = r.F32(), z = r.F32();
            if (i < 3) lamp.SetLightPosition(i, x, y, z);
        }
        break;
    }
    case 15: {
        auto& bed = static_cast<CYBedFurnitureItemObject&>(f);
        bed.ResetIterators();
        const LONG n = r.I8();
        if (!r.Fits(n, 12)) return;
        for (LONG i = 0; i < n; ++i) {
            const float x = r.F32(), y = r.F32(), z = r.F32();
            bed.AddPlace(x, y, z);
        }
        break;
    }
    case 21: {
        auto& audio = static_cast<CYAudioFurnitureItemObject&>(f);
        const LONG n = r.I8();
        if (!r.Fits(n, 2)) return;
        for (LONG i = 0; i < n && r.Ok(); ++i) {
            const std::string sound = r.Str();
            const std::string title = r.Str();
            audio.AddSong(sound.c_str(), title.c_str());
        }
        break;
    }
    case 25: {
        auto& walls = static_cast<CYWallSetFurnitureItemObject&>(f);
        const LONG n = r.I8();
        // A variant takes at least 3 bytes: one for its name and two for its value.
        if (!r.Fits(n, 3)) return;
        walls.SetVariantCount(n);
        for (LONG i = 0; i < n && r.Ok(); ++i) {
            const std::string variant = r.Str();
            const SHORT value = r.I16();
            // Only furniture built from earlier records can be found, so a wall set has to follow
            // its walls. A name that is not found is passed on as null.
            walls.SetVariant(i, FindEarlier<CYFurnitureItemObject>(table, count, variant, CLASS_FURNITURE), value);
        }
        walls.SetCurrentType(0);
        break;
    }
    case 34: {
        auto& sound = static_cast<CYSoundItemObject&>(f);
        sound.SetSoundKey(r.Str().c_str());
        sound.range = r.F32();
        sound.volume = r.F32();
        // The message is in the record only when this flag is 1; reading it regardless would eat
        // into the id lists that follow.
        if (r.I32() == 1) sound.SetSoundMessage(r.Str().c_str());
        break;
    }
    default: break;
    }
}

// The record runs: header, model, elements with their texture sets, the tail of the kind, two id
// lists and, for a few kinds, one closing byte. The steps below must keep that order.
Built BuildFurniture(RecordReader& r, LONG kind, CYItemObject* const* table, LONG count)
{
    const Header h = ReadHeader(r);
    const std::string model = r.Str();
    const LONG elements = r.I8();
    // An element needs at least 3 bytes: one for its name and one for each of its two counts.
    if (!r.Ok() || elements < 0 || !r.Fits(elements, 3)) return nullptr;
    const LONG slot = r.Model(model);
    const ItemAttachRecord a = AttachWithIcons({r.IconByExtension(h.icon)});
    std::unique_ptr<CYFurnitureItemObject> f = MakeFurniture(kind, h.name.c_str(), slot, elements, &a);
    // MakeFurniture hands this kind no attach record, so it is set afterwards. The icon would be
    // lost without this line.
    if (kind == CLASS_ADTOWER) f->attach = a;
    for (LONG e = 0; e < elements && r.Ok(); ++e) {
        const std::string element = r.Str();
        const LONG sets = r.I8();
        const LONG perSet = r.I8();
        // A texture takes at least 2 bytes, a name and the GIF flag, and each set ends with a
        // 2-byte default. Two sets of three textures therefore need 2 * (3 * 2 + 2) = 16 bytes.
        // The test stands before SetElement, which is given both counts.
        if (sets < 0 || perSet < 0 || !r.Fits(sets * (perSet * 2 + 2), 1)) return nullptr;
        f->SetElement(e, element.c_str(), sets, perSet);
        for (LONG s = 0; s < sets && r.Ok(); ++s) {
            for (LONG t = 0; t < perSet; ++t) {
                const std::string tex = r.Str();
                const LONG gif = r.U8();
                f->SetElementTexture(e, s, t, r.res.LoadZMaterial(tex.c_str(), gif != 0 ? 1 : 0));
            }
            f->SetElementDefault(e, s, r.I16());
        }
    }
    ReadFurnitureTail(r, kind, *f, table, count);
    f->attach.firstIds = r.IdList();
    f->attach.secondIds = r.IdList();
    // The cast for kind 86 relies on the instrument class being derived from the interface
    // furniture class. Kind 36 is a chair and keeps the same sort of byte in a field of its own.
    if (kind == 19 || kind == 86)
        static_cast<CYInterfaceFurnitureItemObject&>(*f).SetInterfaceKind(static_cast<BYTE>(r.U8()));
    if (kind == 36) static_cast<CYInterfaceChairFurnitureItemObject&>(*f).interfaceKind = static_cast<BYTE>(r.U8());
    ApplyHeader(*f, h);
    return f;
}

Built BuildCreature(RecordReader& r, LONG kind)
{
    const std::string name = r.Str();
    const std::string icon = r.Str();
    // The next three fields are read and dropped; without these reads the model name would be
    // taken from the wrong place.
    r.I16();
    r.F32();
    r.Str(kItemDescriptionChars);
    const std::string model = r.Str();
    Built item;
    switch (kind) {
    case 49: item = std::make_unique<CYAnimatingItemObject>(name.c_str(), model.c_str()); break;
    case 81: item = std::make_unique<CLocust>(name.c_str(), model.c_str()); break;
    case 82: item = std::make_unique<CCrab>(name.c_str(), model.c_str()); break;
    // Kinds 56 and 57 both come here. These classes are given the name of the model and not a
    // loaded slot.
    default: item = std::make_unique<CButterfly>(name.c_str(), model.c_str()); break;
    }
    item->attach = AttachWithIcons({r.Icon(icon, true)});
    return item;
}

Built BuildPortal(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string model = r.Str();
    // The record has no icon field: the portal's own name serves as the icon's name, without a
    // look at any extension.
    const ItemAttachRecord a = AttachWithIcons({r.Icon(name, false)});
    return std::make_unique<CYPortalItemObject>(name.c_str(), r.Model(model), &a);
}

// Here the description comes before the numbers, and durability is stored as a float, unlike in
// ReadHeader. The fish, rod and flower records begin in much the same way, but each has its own
// fields in between.
Built BuildFood(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string description = r.Str(kItemDescriptionChars);
    const float durability = static_cast<float>(r.F32Int());
    const LONG price = r.F32Int();
    const LONG level = r.I16();
    const std::string icon = r.Str();
    const std::string model = r.Str();
    const LONG foodKind = r.F32Int();
    ItemAttachRecord a = AttachWithIcons({r.IconByExtension(icon)});
    a.firstIds = r.IdList();
    a.secondIds = r.IdList();
    auto food = std::make_unique<CYFoodItemObject>(foodKind, name.c_str(), r.Model(model), &a);
    food->durability = durability;
    food->price = price;
    food->requiredLevel = level;
    food->SetUserText(description.c_str());
    return food;
}

// The number is the one the template will take in its id, so a fish's number follows from how many
// fish records were accepted before it.
Built BuildFish(RecordReader& r, LONG number)
{
    const std::string name = r.Str();
    const std::string description = r.Str(kItemDescriptionChars);
    const float durability = static_cast<float>(r.F32Int());
    const LONG price = r.F32Int();
    const LONG level = r.I16();
    const LONG value = r.I32();
    const std::string icon = r.Str();
    const std::string model = r.Str();
    const LONG frames = r.F32Int();
    if (!r.Ok() || !r.Fits(frames, 1)) return nullptr;
    // The item's own icon comes first and the frames follow, then the closing null: 3 frames give
    // a list of 5.
    std::vector<FXIcon*> icons{r.IconByExtension(icon)};
    for (LONG i = 0; i < frames && r.Ok(); ++i) icons.push_back(r.IconByExtension(r.Str()));
    const ItemAttachRecord a = AttachWithIcons(std::move(icons));
    // The word "null" in any case counts as no model, just like an empty name.
    const LONG slot = model.empty() || platform::EqualsNoCase(model, "null") ? -1 : r.Model(model);
    auto fish = std::make_unique<CYFishItemObject>(name.c_str(), frames, &a, slot);
    fish->fishValue = value;
    fish->fishNumber = number;
    fish->fishPower = r.F32Int();
    for (LONG& p : fish->fishTable) p = r.F32Int();
    fish->durability = durability;
    fish->price = price;
    fish->requiredLevel = level;
    fish->SetUserText(description.c_str());
    return fish;
}

Built BuildFishRod(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string description = r.Str(kItemDescriptionChars);
    const float durability = static_cast<float>(r.F32Int());
    const LONG price = r.F32Int();
    const LONG level = r.I16();
    std::vector<FXIcon*> icons;
    for (int i = 0; i < 4; ++i) icons.push_back(r.IconByExtension(r.Str()));
    const std::string model1 = r.Str();
    const std::string model2 = r.Str();
    const ItemAttachRecord a = AttachWithIcons(std::move(icons));
    auto rod = std::make_unique<CYFishRodItemObject>(name.c_str(), r.Model(model1), r.Model(model2), &a);
    rod->rodParams.first = r.F32Int();
    rod->rodParams.second = r.F32();
    rod->rodParams.third = r.F32Int();
    rod->minCastCells = r.F32Int();
    rod->maxCastCells = r.F32Int();
    const LONG n = r.F32Int();
    // A count of zero or less is accepted and means no bait list, without making the record bad.
    if (n >= 1) {
        if (!r.Fits(n, 4)) return nullptr;
        for (LONG i = 0; i < n; ++i) rod->baitList.push_back(r.F32Int());
    }
    // Taken from the list itself, so a negative count in the record becomes 0 here.
    rod->baitCount = static_cast<LONG>(rod->baitList.size());
    rod->durability = durability;
    rod->price = price;
    rod->requiredLevel = level;
    rod->SetUserText(description.c_str());
    return rod;
}

Built BuildFishBait(RecordReader& r)
{
    const std::string name = r.Str();
    const std::string description = r.Str(kItemDescriptionChars);
    FXIcon* first = r.IconByExtension(r.Str());
    FXIcon* second = r.IconByExtension(r.Str());
    const ItemAttachRecord a = AttachWithIcons({first, second});
    auto bait = std::make_unique<CYFishBaitItemObject>(name.c_str(), &a);
    bait->SetUserText(description.c_str());
    return bait;
}

// The number of the record among the accepted flowers selects its flower kind, so moving or
// removing a flower record changes the kind of those after it. The first of the two plain numbers
// goes to the constructor and is also the price.
Built BuildFlower(RecordReader& r, LONG number)
{
    const std::string name = r.Str();
    const std::string message = r.Str();
    const std::string description = r.Str(kItemDescriptionChars);
    const float durability = static_cast<float>(r.F32Int());
    const LONG a = r.F32Int();
    const LONG b = r.F32Int();
    const LONG level = r.I16();
    const LONG n = r.I8();
    std::vector<FXIcon*> icons;
    // With no icons, or a count that cannot fit, the list holds only its closing null; in the
    // second case the record is bad as well.
    if (n > 0 && r.Fits(n, 1))
        for (LONG i = 0; i < n && r.Ok(); ++i) icons.push_back(r.Icon(r.Str(), true));
    const ItemAttachRecord attach = AttachWithIcons(std::move(icons));
    auto flower = std::make_unique<CYFlowerItemObject>(name.c_str(), a, b, &attach);
    flower->SetMessage(message.c_str());
    flower->SetUserText(description.c_str());
    flower->durability = durability;
    flower->price = a;
    flower->requiredLevel = level;
    flower->flowerKind = FlowerKindOfNumber(number);
    return flower;
}

} // namespace

// Kinds in one group draw their numbers from one sequence: a chair (13) and a bed (15) read one
// after the other get neighbouring numbers under CLASS_FURNITURE. A kind outside both groups
// counts for itself.
LONG ItemIdGroup(LONG kind)
{
    if (IsFurnitureKind(kind)) return CLASS_FURNITURE;
    if (kind == 39 || kind == 40 || kind == 41 || kind == 42 || kind == 48) return CLASS_PARTICLESYSTEM;
    return kind;
}

void OnItemTemplateBuilt(CYItemObject*) {}

// The shared stream must stand at the start of the record body. The caller owns the template
// returned; null means an unknown kind or a bad record, and the stream is then left wherever
// reading stopped.
CYItemObject* BuildItemTemplate(LONG kind, IItemResources& resources, CYItemObject* const* table, LONG count)
{
    // The kind also serves as an index into the numbering, so it is checked before the lookup
    // below.
    if (kind < 0 || kind >= kKindCodeCount) return nullptr;
    const LONG group = ItemIdGroup(kind);
    const LONG number = g_itemNumbering.next[static_cast<size_t>(group)];
    RecordReader r(g_sharedStream, resources);
    Built item;
    switch (kind) {
    case 6: item = BuildDress(r); break;
    case 7: item = BuildDressSet(r, table, count); break;
    case 10: item = BuildBodyExpression(r); break;
    case 39:
    case 40:
    case 41:
    case 42:
    case 48: item = BuildParticle(r); break;
    case 16:
    case 22:
    case 28:
    case 47: item = BuildSimple(r, kind); break;
    case 84:
    case 85:
    case 92: item = BuildHeaderOnly(r, kind); break;
    case 91: item = BuildAvatarLife(); break;
    case 55: item = BuildFlock(r); break;
    case 27: item = BuildTree(r); break;
    case 17: item = BuildFurniture(r, kind, table, count); break;
    case 49:
    case 56:
    case 57:
    case 81:
    case 82: item = BuildCreature(r, kind); break;
    case 20: item = BuildPortal(r); break;
    case 29: item = BuildFood(r); break;
    case 43: item = BuildFish(r, number); break;
    case 44: item = BuildFishRod(r); break;
    case 45: item = BuildFishBait(r); break;
    case 23: item = BuildFlower(r, number); break;
    default:
        if (IsFurnitureKind(kind)) item = BuildFurniture(r, kind, table, count);
        break;
    }
    // The last test for builders that do not check after their final reads; leaving here frees the
    // item.
    if (!item || !r.Ok()) return nullptr;
    item->id = MakeItemId(group, number);
    // Only an accepted record uses up a number. With 7 next, a good record gets 7 and leaves 8,
    // while a bad one leaves 7 for the record after it.
    g_itemNumbering.next[static_cast<size_t>(group)] = number + 1;
    OnItemTemplateBuilt(item.get());
    return item.release();
}
