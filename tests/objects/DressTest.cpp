// Dress: default dress per slot, the slot rules between hair, hat, suit and the
// lower body, refusals, skin types, dress sets and the alternative-dress holder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "TemplateTable.h"

using namespace chartest;

namespace {

// One part of a dress: the name of the body node it covers and one texture for each of the three
// skin types. A texture of -1 means the part has nothing to show for that skin.
struct PartSpec {
    const char* name;
    LONG textures[3];
};

// Builds one dress template. The part count given to the constructor is the length of the list, so
// the indexes used below stay within it. Gender 0 and 1 tie the dress to one body, and 2 fits
// either.
CYDressItemObject* Dress(const char* name, LONG number, LONG gender, LONG slot, LONG flags, std::vector<PartSpec> parts)
{
    ItemAttachRecord a;
    a.gender = gender;
    auto* d = new CYDressItemObject(name, slot, flags, static_cast<LONG>(parts.size()), &a);
    d->id = MakeItemId(CLASS_DRESS, number);
    for (size_t i = 0; i < parts.size(); ++i) {
        d->SetPartName(static_cast<int>(i), parts[i].name);
        // Part first, then skin: entry k of the list is what a character of skin type k shows.
        for (int skin = 0; skin < 3; ++skin) d->SetPartTexture(static_cast<int>(i), skin, parts[i].textures[skin]);
    }
    return d;
}

// Gives all three skins the same texture, so a dress made with it looks alike whatever the skin
// type and a test sees just the effect of the slot rules.
PartSpec P(const char* name, LONG texture) { return {name, {texture, texture, texture}}; }

// Builds a dress set from the names of its members. The names are resolved to dresses later by
// LinkDressSets, so a set may be made before or after them. Of the four values the first carries
// the action flags that ActionFlags gives back.
CYSetDressItemObject* Set(const char* name, LONG number, std::vector<std::string> members, LONG actionFlags)
{
    const LONG values[4] = {actionFlags, 0, 0, 0};
    auto* s = new CYSetDressItemObject(name, 0, static_cast<LONG>(members.size()), std::move(members), values);
    s->id = MakeItemId(CLASS_SETDRESS, number);
    return s;
}

// The numbers start at 20 because the default dresses take slot + 1: the default hair of slot 1,
// for example, is dress 2. A new item needs a number clear of both groups.
constexpr LONG kHair02 = MakeItemId(CLASS_DRESS, 20), kHat = MakeItemId(CLASS_DRESS, 21),
               kCap = MakeItemId(CLASS_DRESS, 22), kShirt = MakeItemId(CLASS_DRESS, 23),
               kPants = MakeItemId(CLASS_DRESS, 24), kSuit = MakeItemId(CLASS_DRESS, 25),
               kSkirt = MakeItemId(CLASS_DRESS, 26), kCoat = MakeItemId(CLASS_DRESS, 27),
               kGown = MakeItemId(CLASS_DRESS, 28), kTail = MakeItemId(CLASS_DRESS, 29),
               kPale = MakeItemId(CLASS_DRESS, 30), kSet1 = MakeItemId(CLASS_SETDRESS, 1),
               kSet2 = MakeItemId(CLASS_SETDRESS, 2);

// Body 0's defaults: slot 0 the body, 1 the hair, 2 the arms, 6 the legs; the other
// slots' defaults show nothing. Two face expressions, one per body.
std::vector<CYItemObject*> Templates()
{
    // The order of the templates is free except where noted below; tests find them by id or by
    // name.
    std::vector<CYItemObject*> t;
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "M_NUDE%02d", static_cast<int>(slot)); // names match ignoring case
        std::vector<PartSpec> parts;
        // A slot that none of these lines matches gets a default dress with no parts, which can be
        // put on but shows nothing.
        if (slot == 0) parts = {P("m_body", 100)};
        if (slot == 1) parts = {P("m_hair", 101)};
        if (slot == 2) parts = {P("m_arm", 102)};
        if (slot == 6) parts = {P("m_leg", 106)};
        t.push_back(Dress(name, slot + 1, 0, slot, 0, parts));
    }
    t.push_back(Dress("hair02", 20, 0, 1, 0, {P("m_hair", 301)}));
    // The hat and the cap share slot 5 and the part m_hat. The hat carries flag 0x80 and is
    // expected to hide the hair, while the cap has no flags and leaves the hair visible.
    t.push_back(Dress("hat", 21, 0, 5, 0x80, {P("m_hat", 500)}));
    t.push_back(Dress("cap", 22, 2, 5, 0, {P("m_hat", 501)}));
    t.push_back(Dress("shirt", 23, 0, 3, 0, {P("m_arm", 303)}));
    t.push_back(Dress("pants", 24, 0, 4, 0, {P("m_leg", 304)}));
    // All three parts share texture 311, so a look tells at once which parts still belong to the
    // suit and which have gone back to the default 100, 102 and 106.
    t.push_back(Dress("suit", 25, 0, 11, 0x8000, {P("m_body", 311), P("m_arm", 311), P("m_leg", 311)}));
    t.push_back(Dress("skirt", 26, 0, 6, 0, {P("m_leg", 306)}));
    // The coat fills slot 2 but has no m_arm part. Since it replaces that slot's default dress,
    // the arms 102 disappear with it unless something else, such as the shirt, supplies them.
    t.push_back(Dress("coat", 27, 0, 2, 0x200, {P("m_body", 302)}));
    t.push_back(Dress("gown", 28, 1, 2, 0, {P("m_body", 402)}));
    // The part name is one that the body has no node for, which is what makes this dress
    // unwearable.
    t.push_back(Dress("tail", 29, 0, 7, 0, {P("tail", 9)}));
    // Skin 0 has no texture here, so the dress can be worn without changing the body; skins 1 and
    // 2 show 200 and 201.
    t.push_back(Dress("pale", 30, 0, 7, 0, {{"m_body", {-1, 200, 201}}}));
    // The set with the higher id goes in first on purpose: a lookup that took the first complete
    // set in table order would then give set 2, and the test of the lowest id would notice.
    t.push_back(Set("set_two", 2, {"hair02", "cap"}, 0x4));
    t.push_back(Set("set_one", 1, {"SHIRT", "pants"}, 0x2));
    for (LONG body = 0; body < 2; ++body) {
        ItemAttachRecord a;
        a.gender = body;
        auto* face = new CYBodyExpressionItemObject(body ? "f_face" : "m_face", "Face", 1, 1, &a);
        face->id = MakeItemId(CLASS_BODYEXPRESSION, body + 1);
        t.push_back(face);
    }
    return t;
}

// The visible parts with their textures, in the body's order.
std::string Look(const CYCharacter& c)
{
    // A part that has no node and a part that is hidden are both left out, so a bare body gives an
    // empty string. The order comes from kPartNames and not from the order of dressing, which
    // keeps the expected strings stable.
    std::string out;
    for (const char* part : kPartNames) {
        const CYGraphicObject* node = c.FindGraphicNode(part);
        if (node && node->visible)
            out += std::string(out.empty() ? "" : " ") + part + ":" + std::to_string(GetNodeTexture(node));
    }
    return out;
}

// Makes an avatar whose skinned parts are hidden, to be copied by the tests. The default dress
// comes with the copy, so checks of a dressed look belong on a copy and not on this base.
std::unique_ptr<CYCharacter> Base(LONG body)
{
    auto base = MakeCharacter(body);
    base->ResetNodeFlags();
    return base;
}

} // namespace

TEST(Dress, ACopyOfABaseAvatarShowsTheDefaultDressAndItsOwnFace)
{
    TemplateTable table(Templates());
    auto base = Base(0);
    EXPECT_EQ(Look(*base), ""); // every skinned part hidden
    CYCharacter c(*base, false);
    EXPECT_EQ(Look(c), "m_body:100 m_arm:102 m_leg:106 m_hair:101");
    // One child and no sibling: of the two face templates just the one made for body 0 is
    // attached.
    ASSERT_NE(c.firstChild, nullptr);
    EXPECT_EQ(c.firstChild->name, CString("m_face"));
    EXPECT_EQ(c.firstChild->nextSibling, nullptr); // the other body's face stays out
    EXPECT_EQ(c.position.x, 100);
    // A quarter turn, pi / 2 in radians.
    EXPECT_FLOAT_EQ(c.azimuth, 1.5707964f);
}

// Runs each case on a new copy of the same bare base, so nothing worn in one case reaches the
// next. RemoveDress both puts on and takes off, depending on whether the id is zero.
TEST(Dress, SlotRulesBetweenHairHatSuitAndTheLowerBody)
{
    struct Case {
        const char* what;
        // Applied in the order given, which matters: suit then shirt leaves the shirt, shirt then
        // suit leaves the suit.
        std::vector<std::pair<LONG, LONG>> wear; // slot, item id (0: take off)
        std::string look;
        // Slots holding a worn item, in rising order as the check below collects them. A default
        // dress does not count, so a plain avatar has none.
        std::vector<LONG> filled;
    };
    // The look depends on the path and not just on what is worn. Two cases end with the coat alone
    // in slot 2: after a skirt was taken off under it there are no legs, but when it went on over
    // the default legs and a shirt came and went, m_leg:106 is still there.
    const Case cases[] = {
        {"a hat hides the default hair", {{5, kHat}}, "m_body:100 m_arm:102 m_leg:106 m_hat:500", {5}},
        {"a hat hides worn hair", {{1, kHair02}, {5, kHat}}, "m_body:100 m_arm:102 m_leg:106 m_hat:500", {1, 5}},
        {"a cap keeps worn hair",
         {{1, kHair02}, {5, kCap}},
         "m_body:100 m_arm:102 m_leg:106 m_hair:301 m_hat:501",
         {1, 5}},
        {"a cap keeps the default hair", {{5, kCap}}, "m_body:100 m_arm:102 m_leg:106 m_hair:101 m_hat:501", {5}},
        {"a shirt takes the suit off: the body under it again",
         {{11, kSuit}, {3, kShirt}},
         "m_body:100 m_arm:303 m_leg:106 m_hair:101",
         {3}},
        {"a suit takes shirt and pants off",
         {{3, kShirt}, {4, kPants}, {11, kSuit}},
         "m_body:311 m_arm:311 m_leg:311 m_hair:101",
         {11}},
        {"a skirt takes a full suit off: body and arms again",
         {{11, kSuit}, {6, kSkirt}},
         "m_body:100 m_arm:102 m_leg:306 m_hair:101",
         {6}},
        {"a coat over a skirt (its slot's default arms go)",
         {{6, kSkirt}, {2, kCoat}},
         "m_body:302 m_leg:306 m_hair:101",
         {2, 6}},
        {"the coat covers slot 6: no default legs", {{6, kSkirt}, {2, kCoat}, {6, 0}}, "m_body:302 m_hair:101", {2}},
        {"without the coat the default legs return",
         {{6, kSkirt}, {6, 0}},
         "m_body:100 m_arm:102 m_leg:106 m_hair:101",
         {}},
        {"the coat off: the body under it, the arms and the legs again",
         {{2, kCoat}, {2, 0}},
         "m_body:100 m_arm:102 m_leg:106 m_hair:101",
         {}},
        {"the shirt off: the default arms again",
         {{3, kShirt}, {3, 0}},
         "m_body:100 m_arm:102 m_leg:106 m_hair:101",
         {}},
        {"the suit off: the whole body again", {{11, kSuit}, {11, 0}}, "m_body:100 m_arm:102 m_leg:106 m_hair:101", {}},
        {"the shirt off under a coat: the coat keeps the body",
         {{2, kCoat}, {3, kShirt}, {3, 0}},
         "m_body:302 m_leg:106 m_hair:101",
         {2}},
        {"a part without a texture for the skin stays", {{7, kPale}}, "m_body:100 m_arm:102 m_leg:106 m_hair:101", {7}},
        {"the other body's dress is refused", {{2, kGown}}, "m_body:100 m_arm:102 m_leg:106 m_hair:101", {}},
        {"a dress for parts the body lacks is refused", {{7, kTail}}, "m_body:100 m_arm:102 m_leg:106 m_hair:101", {}},
        {"an id without a template shows the default",
         {{1, MakeItemId(CLASS_DRESS, 99)}},
         "m_body:100 m_arm:102 m_leg:106 m_hair:101",
         {}},
    };
    TemplateTable table(Templates());
    auto base = Base(0);
    for (const Case& c : cases) {
        CYCharacter ch(*base, false);
        for (const auto& [slot, id] : c.wear) ch.RemoveDress(slot, id);
        EXPECT_EQ(Look(ch), c.look) << c.what;
        // The look alone cannot tell a refused dress from one that is worn without showing. The
        // gown and the pale dress both leave the default look, yet slot 2 stays empty for the
        // first and slot 7 is filled for the second.
        std::vector<LONG> filled;
        for (LONG s = 0; s < kDressSlotCount; ++s)
            if (ch.dress[static_cast<size_t>(s)]) filled.push_back(s);
        EXPECT_EQ(filled, c.filled) << c.what;
    }
}

// A dress item that tells when it is deleted.
class TrackedDress : public CYDressItemObject {
public:
    // Copies the template's dress data and keeps a reference to the caller's flag, so the flag has
    // to outlive the item.
    TrackedDress(const CYDressItemObject& t, bool& gone) : CYDressItemObject(t), m_gone(gone) {}
    ~TrackedDress() override { m_gone = true; }
    // A copy would share the flag and set it when it died, reporting the first item as deleted too
    // early.
    TrackedDress(const TrackedDress&) = delete;
    TrackedDress& operator=(const TrackedDress&) = delete;

private:
    bool& m_gone;
};

// A slot emptied for another item (a suit over a shirt) detaches the item there and
// keeps it: whoever holds the pointer may put it on again; it goes with the character.
TEST(Dress, AClearedSlotsItemIsDetachedAndKept)
{
    TemplateTable table(Templates());
    auto base = Base(0);
    // Declared outside the block because the item writes to it while the character is being
    // destroyed at the block's end.
    bool gone = false;
    {
        CYCharacter ch(*base, false);
        auto* shirt = new TrackedDress(*static_cast<const CYDressItemObject*>(FindItemTemplate(kShirt)), gone);
        // Attached directly rather than by RemoveDress, which takes an id and would leave the test
        // without its own tracked item in the slot.
        ASSERT_TRUE(shirt->AttachTo({&ch, {}}));
        ASSERT_EQ(ch.DressAt(3), shirt);

        ch.RemoveDress(11, kSuit);
        EXPECT_EQ(ch.DressAt(3), nullptr);
        EXPECT_FALSE(gone);
        // The item must forget its wearer as well as leave the slot, or it would still count as
        // worn when it is attached again.
        EXPECT_EQ(shirt->Wearer(), nullptr);
        EXPECT_EQ(Look(ch), "m_body:311 m_arm:311 m_leg:311 m_hair:101");

        // On again: the suit goes off in its turn, the shirt is worn as before.
        ASSERT_TRUE(shirt->AttachTo({&ch, {}}));
        EXPECT_EQ(ch.DressAt(3), shirt);
        EXPECT_EQ(ch.DressAt(11), nullptr);
        EXPECT_EQ(Look(ch), "m_body:100 m_arm:303 m_leg:106 m_hair:101");
        // Leaves the shirt detached when the character ends, so the last check covers an item that
        // is in no slot at that moment.
        ch.ClearDressSlot(3);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone) << "the character's items go with it";
}

TEST(Dress, SkinTypesPickTheTexturesAndStrayOnesShowNothing)
{
    TemplateTable table(Templates());
    auto base = Base(0);
    struct Case {
        LONG skin;
        std::string look;
    };
    // Skins 1 and 2 pick textures 200 and 201. Types 7 and -1 lie outside the three entries, so
    // the dress changes nothing and the default 100 remains.
    for (const Case& c :
         {Case{1, "m_body:200"}, Case{2, "m_body:201"}, Case{7, "m_body:100"}, Case{-1, "m_body:100"}}) {
        CYCharacter ch(*base, false);
        // Set before the dress goes on, so that its textures are chosen for this skin. The default
        // dress was put on earlier, but its textures are the same for every skin.
        ch.skinType = c.skin;
        ch.RemoveDress(7, kPale);
        // Compares just the start of the look, which is m_body because that part comes first in
        // the order of kPartNames.
        EXPECT_EQ(Look(ch).substr(0, c.look.size()), c.look) << c.skin;
        EXPECT_NE(ch.dress[7], nullptr) << c.skin; // worn, whatever the skin shows
    }
}

TEST(Dress, WornFlagsAddUpAndSetsCompleteByTheLowestId)
{
    TemplateTable table(Templates());
    // Writes the set ids into the dress templates, so it runs before anything is worn. The shirt
    // is listed as SHIRT in its set and is still found, since the names match ignoring case.
    LinkDressSets();
    EXPECT_EQ(static_cast<CYDressItemObject*>(FindItemTemplate(kShirt))->setId, kSet1);
    EXPECT_EQ(static_cast<CYDressItemObject*>(FindItemTemplate(kCap))->setId, kSet2);
    auto base = Base(0);
    CYCharacter ch(*base, false);
    struct Step {
        LONG slot, id;
        bool complete;
        LONG set;
    };
    // The steps build on each other. After the fourth, shirt and pants complete set 1 while hair02
    // and the cap complete set 2; taking the shirt off breaks the first, and taking the cap off
    // breaks the second.
    const Step steps[] = {
        {3, kShirt, false, 0},     {4, kPants, true, kSet1},
        {1, kHair02, true, kSet1}, {5, kCap, true, kSet1}, // two complete sets: the lower id
        {3, 0, true, kSet2},                               // the shirt off: only the second
        {5, 0, false, 0},
    };
    for (const Step& s : steps) {
        ch.RemoveDress(s.slot, s.id);
        LONG set = 0;
        EXPECT_EQ(CheckCompleteDressSet(set, ch), s.complete) << s.id;
        EXPECT_EQ(set, s.set) << s.id;
    }
    CYCharacter hatted(*base, false);
    hatted.RemoveDress(5, kHat);
    hatted.RemoveDress(11, kSuit);
    // The flags of worn items are joined bit by bit: 0x80 of the hat and 0x8000 of the suit give
    // 0x8080.
    EXPECT_EQ(hatted.actionFlags, 0x80u | 0x8000u);

    const auto& set = *static_cast<CYSetDressItemObject*>(FindItemTemplate(kSet1));
    EXPECT_FALSE(set.IsComplete({}));
    // Neither the order nor an extra item matters, as long as each member is among the ids.
    EXPECT_TRUE(set.IsComplete({kPants, kHat, kShirt}));
    EXPECT_EQ(set.ActionFlags(), 0x2u);
}

// The lookup goes by a name made from body and slot, then checks that the dress found really has
// that slot and fits that body. All three templates are made for slot 4, whatever their names say.
TEST(Dress, DefaultDressLookupChecksSlotAndBody)
{
    TemplateTable table(
        {Dress("m_nude03", 1, 0, 4, 0, {}), Dress("m_nude04", 2, 0, 4, 0, {}), Dress("f_nude04", 3, 2, 4, 0, {})});
    EXPECT_EQ(FindDefaultDressId(0, 3), -1); // named for slot 3, made for slot 4
    EXPECT_EQ(FindDefaultDressId(0, 4), MakeItemId(CLASS_DRESS, 2));
    EXPECT_EQ(FindDefaultDressId(1, 4), MakeItemId(CLASS_DRESS, 3)); // fits either body
    EXPECT_EQ(FindDefaultDressId(1, 5), -1);
    // A gender of 2 on a template means either body, but 2 is not itself a body to ask for.
    EXPECT_EQ(FindDefaultDressId(2, 0), -1);
    EXPECT_EQ(FindDefaultDressId(0, 12), -1);
}

TEST(Dress, AlternativeDressHoldersRefuseCharactersAndTooManyMembers)
{
    TemplateTable table(Templates());
    CYDressSetItemObject holder("hairs", 2);
    holder.SetMember(0, static_cast<CYDressItemObject*>(FindItemTemplate(kHair02)));
    holder.SetMember(1, static_cast<CYDressItemObject*>(FindItemTemplate(kCap)));
    holder.SetMember(2, static_cast<CYDressItemObject*>(FindItemTemplate(kHat))); // past the count
    // The slot is that of the first member, hair02, and stays so although the cap belongs to slot
    // 5.
    EXPECT_EQ(holder.slot, 1);
    EXPECT_EQ(holder.members[2], nullptr);
    ASSERT_NE(holder.members[1], nullptr);
    EXPECT_EQ(holder.members[1]->id, kCap); // a clone of the template
    EXPECT_NE(holder.members[1], FindItemTemplate(kCap));
    std::unique_ptr<CYItemObject> copy(holder.Clone()); // clones its members in turn
    EXPECT_NE(static_cast<CYDressSetItemObject&>(*copy).members[0], holder.members[0]);
    holder.SelectMember(1);
    EXPECT_EQ(holder.currentMember, 1);
    // An index past the members leaves the selection as it was.
    holder.SelectMember(5);
    EXPECT_EQ(holder.currentMember, 1);

    auto base = Base(0);
    CYCharacter ch(*base, false);
    EXPECT_FALSE(holder.AttachTo({&ch, {}}));
    CYObject shelf("shelf");
    EXPECT_TRUE(holder.AttachTo({&shelf, {}}));
    // Holder and shelf are both locals, so the link between them is undone while both still exist.
    holder.Detach();

    // Held by a character, the selection dresses it.
    auto* worn = new CYDressSetItemObject("hairs", 2);
    worn->SetMember(0, static_cast<CYDressItemObject*>(FindItemTemplate(kHair02)));
    worn->SetMember(1, static_cast<CYDressItemObject*>(FindItemTemplate(MakeItemId(CLASS_DRESS, 2)))); // M_NUDE01
    // AttachChild hangs the holder on the character directly, without the refusal that AttachTo
    // gives above.
    ch.AttachChild(worn);
    worn->SelectMember(1);
    ASSERT_NE(ch.DressAt(1), nullptr);
    EXPECT_EQ(ch.DressAt(1)->id, MakeItemId(CLASS_DRESS, 2));
    worn->SelectMember(0);
    EXPECT_EQ(ch.DressAt(1)->id, kHair02);
    EXPECT_EQ(Look(ch), "m_body:100 m_arm:102 m_leg:106 m_hair:301");

    // A count above 15 is not cut down to 15: the holder then has no members at all.
    EXPECT_EQ(CYDressSetItemObject("many", 16).memberCount, 0);
    EXPECT_EQ(CYDressSetItemObject("full", 15).memberCount, 15);
}
