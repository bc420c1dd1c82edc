// Each class's member list and types, its texts, which members the client may set
// by name, and access by name.
#include "ReplicaTestSupport.h"

#include <set>

namespace replica_test {
namespace {

// "type name" of every described member, in description order.
std::vector<std::string> Described(WORD classId, std::string* className = nullptr)
{
    std::unique_ptr<CEOClientObject> o(CreateObject(classId));
    ObjectDesc d;
    // Thirty is more than the 21 members of the largest class, so entries DescribeMembers failed
    // to drop would show up as surplus.
    d.members.resize(30); // a description that held more entries before
    o->DescribeMembers(d);
    if (className) *className = d.className;
    std::vector<std::string> out;
    for (const MemberDesc& m : d.members) out.push_back(std::string(m.typeText) + " " + m.name);
    return out;
}

// One row per class, holding what the tests below expect of it. The type texts are the class's own
// wording and not C++ type names: a member described as UUID is looked up as GUID.
struct ClassCase {
    WORD classId;
    const char* className;
    std::vector<std::string> members; // "type name" in description order
    // These are names for access by name and can differ from the described ones. PlayerCast
    // describes one "position" but is set through position_position and position_velocity.
    std::set<std::string> settable;   // names SetMemberValue accepts
};

// Clothing, SkinCream, TaroCard, AvatarLife and FoodItem share this list and differ in what may be
// set by name, so a change here touches five rows.
const std::vector<std::string> kItemMembers = {"COleDateTime lastUpdatedTime",
                                               "UUID DBCode",
                                               "DWORD type",
                                               "C3DVector position_position",
                                               "float az",
                                               "EXISTIN existIn",
                                               "int price",
                                               "float durability",
                                               "COleDateTime birth",
                                               "CString ownerUser",
                                               "EOOBJECTID container"};

// Positions in a row are not always wire indexes. Where the first member is local
// (lastUpdatedTime, localData or m_lastPositionScopeUpdated), it has no wire index and the rest
// count from 0 after it. In SkinCream the container is at position 10 but is member 9 on the wire,
// with end mark 10. Money has no local member, so there both numbers agree.
const ClassCase kClasses[] = {
    {1000,
     "PlayerCast",
     {"DWORD m_lastPositionScopeUpdated", "float az", "float vaz", "C3DVector cameraFrom", "C3DVector cameraTo",
      "int actionIndex", "long avatarSex", "long skinType", "LONG_VECTOR wearingItemTypes", "LONG_VECTOR havings",
      "CString name", "CString nickName", "CString pubInform", "EOOBJECTID privData", "DWORD AvatarStatusFlags",
      "drvector position"},
     {"m_lastPositionScopeUpdated", "az", "vaz", "cameraFrom", "cameraTo", "actionIndex", "havings", "name", "privData",
      "position_position", "position_velocity"}},
    {1001,
     "PlayerPrivData",
     {"EOOBJECTIDSET inventory",
      "UUID_VECTOR2 wearingItemCodes",
      "CString ownerUserName",
      "long noofAffordableFlower0s",
      "long noofAffordableFlower1s",
      "long noofAffordableFlower2s",
      "long noofAffordableFlower3s",
      "long likePoint",
      "long beautyPoint",
      "long cutePoint",
      "long funPoint",
      "long loverPoint",
      "long friendPoint",
      "long level",
      "long sociality",
      "short rank",
      "float nextExpRatio",
      "CString role",
      "CString AvatarMate",
      "CString NewlywedHouse",
      "LONG_VECTOR noofAffordableskills"},
     {}},
    {1002,
     "Clothing",
     kItemMembers,
     {"lastUpdatedTime", "type", "position_position", "az", "price", "birth", "ownerUser", "container"}},
    {1003,
     "Furniture",
     {"COleDateTime lastUpdatedTime",
      "UUID DBCode",
      "CString ownerUser",
      "DWORD type",
      "DWORD type2",
      "C3DVector position_position",
      "float az",
      "EXISTIN existIn",
      "EOOBJECTID placedUpon",
      "EOOBJECTIDSET contained",
      "EOOBJECTID container",
      "int price",
      "float durability",
      "COleDateTime birth",
      "CAppearance appearance",
      "long flowerTypeInVase",
      "int noofFlowersInVase",
      "COleDateTime flowerDeathTimeInVase",
      "CString URLLink",
      "CBuildingRoomCode warpTo",
      "int moneyAmount"},
     {"lastUpdatedTime", "type2", "placedUpon", "price", "appearance", "URLLink", "warpTo"}},
    {1004,
     "Building",
     {"CBuildingLocalData localData", "CString name", "int type", "C3DVector position_position", "D3DVALUE az",
      "EXISTIN existIn"},
     {"localData", "name", "type", "position_position", "az"}},
    {1005,
     "Merchant",
     {"CMerchantLocalData localData", "float az", "int actionIndex", "UUID DBCode", "CString ownerUser", "DWORD type",
      "EOOBJECTIDSET sales", "CFreshSales freshSales", "CString name", "C3DVector position_position", "EXISTIN existIn",
      "CString URLLink"},
     {"localData"}},
    {1006,
     "Money",
     {"UUID DBCode", "C3DVector position_position", "EXISTIN existIn", "long amount", "CString ownerUser", "DWORD type",
      "EOOBJECTID container"},
     {"position_position", "type", "container"}},
    {1007,
     "Flower",
     {"COleDateTime lastUpdatedTime", "UUID DBCode", "CString ownerUser", "DWORD type", "BOOL bSeed",
      "C3DVector position_position", "EXISTIN existIn", "COleDateTime odtGrowingTime", "COleDateTime odtHarvestingTime",
      "EXISTFLOWERIN eWhere", "float GrowingRate", "GROWINGRESULT eFlowerState", "EOOBJECTID container"},
     {"lastUpdatedTime", "type", "bSeed", "position_position", "odtGrowingTime", "odtHarvestingTime", "eWhere",
      "GrowingRate", "eFlowerState", "container"}},
    {1008,
     "WarpGate",
     {"UUID DBCode", "C3DVector position_position", "EXISTIN existIn", "CString ownerUser", "CBuildingRoomCode warpTo",
      "EOOBJECTID container"},
     {"position_position", "warpTo", "container"}},
    {1009,
     "FishingRod",
     {"COleDateTime lastUpdatedTime", "UUID DBCode", "CString ownerUser", "DWORD type", "C3DVector position_position",
      "float az", "EXISTIN existIn", "EOOBJECTID container", "int price", "float durability", "COleDateTime birth",
      "CString URLLink"},
     {"lastUpdatedTime", "type"}},
    {1010,
     "Fish",
     {"COleDateTime lastUpdatedTime", "UUID DBCode", "CString ownerUser", "DWORD type", "C3DVector position_position",
      "float az", "EXISTIN existIn", "EOOBJECTID container", "int price", "float durability", "COleDateTime birth",
      "float length", "long FishingRandomRatio"},
     {"lastUpdatedTime"}},
    {1011,
     "DealSession",
     {"SSMACHINEID ssmDealer1", "EOOBJECTID dealer1", "EOOBJECTIDSET itemList1", "EOOBJECTID eoUser1ExtraMoney",
      "bool confirmed1", "SSMACHINEID ssmDealer2", "EOOBJECTID dealer2", "EOOBJECTIDSET itemList2",
      "EOOBJECTID eoUser2ExtraMoney", "bool confirmed2"},
     {"ssmDealer1", "dealer1", "itemList1", "eoUser1ExtraMoney", "confirmed1", "ssmDealer2", "dealer2", "itemList2",
      "eoUser2ExtraMoney", "confirmed2"}},
    {1012, "SkinCream", kItemMembers, {"lastUpdatedTime", "container"}},
    {1013, "TaroCard", kItemMembers, {"lastUpdatedTime", "container"}},
    {1014, "AvatarLife", kItemMembers, {"lastUpdatedTime", "container"}},
    {1015, "FoodItem", kItemMembers, {"lastUpdatedTime", "container"}},
};

// Keeps failure output to the class name; the whole row would print as long lists.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.className; }

// Each TEST_P below runs once for each row of kClasses. A new class is covered as soon as it has a
// row, and a changed member list has to be changed there too.
class EveryClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(EveryClass, DescribesItsMembersInOrderWithTheirTypes)
{
    std::string className;
    EXPECT_EQ(Described(GetParam().classId, &className), GetParam().members);
    EXPECT_EQ(className, GetParam().className);
    std::unique_ptr<CEOClientObject> o(CreateObject(GetParam().classId));
    EXPECT_EQ(o->GetClassDescriptor()->GetClassId(), GetParam().classId);
    // typeid applied to a reference to a polymorphic class gives the type of the actual object, so
    // this checks that the descriptor belongs to the class that CreateObject really built.
    const CEOClientObject& object = *o;
    EXPECT_EQ(*o->GetClassDescriptor()->m_typeInfo, typeid(object));
    std::unique_ptr<CEOClientObjectData> d(CreateObjectData(GetParam().classId));
    // Pointers are compared: the object and its separately created data must share one descriptor,
    // not hold equal copies.
    EXPECT_EQ(d->GetClassDescriptor(), o->GetClassDescriptor());
}

TEST_P(EveryClass, AcceptsBySetMemberValueExactlyItsWritableAndLocalMembers)
{
    std::unique_ptr<CEOClientObject> o(CreateObject(GetParam().classId));
    // The reference cast throws if the object is not a CReplicatedObject, which fails the test
    // before the member table is used.
    auto& obj = dynamic_cast<CReplicatedObject&>(*o);
    std::set<std::string> accepted;
    // The loop covers the names of all classes, so it also tries names this class does not have.
    // An entry points to the variable holding the interned pointer, hence the double dereference;
    // a copy of the text would not be recognised.
    for (const char** const* name = g_memberNameTable; name != g_memberNameTable + kMemberNameCount; ++name) {
        const char* n = **name;
        const std::type_info& type = o->LookupMemberType(n);
        // A type of void means the class has no member of that name. Setting it must then be
        // refused, and there is no value to try.
        if (type == typeid(void)) {
            LONG any = 0;
            EXPECT_FALSE(o->SetMemberValue(typeid(LONG), n, &any)) << n;
            continue;
        }
        // The member's own current value, of the member's own type.
        C3DVector half;
        // This zero vector remains the value for a name that matches no table entry. That suits
        // the parts of a player's position, which have names and the type C3DVector, while the
        // table lists the position as a whole.
        const void* value = &half;
        for (int i = 0; i < obj.Table().memberCount; ++i)
            if (*obj.Table().members[i].name == n) value = obj.Table().members[i].ref(obj).value;
        // A wrong type is refused whatever the member.
        EXPECT_FALSE(o->SetMemberValue(typeid(double), n, value)) << n;
        // The offered value is the one the member already holds, so going through the names does
        // not disturb the members still to come.
        if (o->SetMemberValue(type, n, value)) accepted.insert(n);
    }
    // Comparing whole sets catches both a member that became settable and one that no longer is.
    EXPECT_EQ(accepted, GetParam().settable);
}

TEST_P(EveryClass, DumpWritesOneLabelledLinePerMemberThenTheBaseLine)
{
    std::unique_ptr<CEOClientObject> o(CreateObject(GetParam().classId));
    CDumpContext dc;
    o->Dump(dc);
    std::string text = dc.GetText().str();
    std::vector<std::string> labels;
    size_t start = 0;
    // Splitting relies on a newline after every line, the last one included, because start moves
    // to the character behind it.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // The base line "ID=0, Subject=0" has no spaces around its equals signs, so " = " is not
        // found there and the line is kept whole as its own label.
        labels.push_back(line.substr(0, line.find(" = ")));
        start = end + 1;
    }
    // One more than the members, for the base line. This must be an ASSERT, since the loop below
    // indexes labels by member.
    ASSERT_EQ(labels.size(), GetParam().members.size() + 1);
    for (size_t i = 0; i < GetParam().members.size(); ++i) {
        const std::string& m = GetParam().members[i];
        // A row entry is the type, one space and the name, so cutting after the first space leaves
        // the name: "DWORD type" gives "type". A type text containing a space would break this.
        EXPECT_EQ(labels[i], m.substr(m.find(' ') + 1));
    }
    EXPECT_EQ(labels.back(), "ID=0, Subject=0");
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryClass, ::testing::ValuesIn(kClasses),
                         [](const auto& testInfo) { return std::string(testInfo.param.className); });

TEST(Texts, PlayerCastDumpShowsEachValueInItsTypesForm)
{
    PlayerCast p;
    // The update gives values to a few members of different types. The one-element havings list
    // still prints as its type, the id 42 appears in brackets, and the DWORD 0xFFFFFFFF prints as
    // -1 because it is formatted as a signed number.
    ReadUpdate(
        p, B().u8(2).vec(1, 2, 3).u8(8).i32(1).i32(-1).u8(9).text("kim").u8(12).u32(42).u8(13).u32(0xFFFFFFFF).u8(15));
    CDumpContext dc;
    p.Dump(dc);
    EXPECT_EQ(dc.GetText().str(), "m_lastPositionScopeUpdated = 0\n"
                                  "az = 0.000000\n"
                                  "vaz = 0.000000\n"
                                  "cameraFrom = (1.000000,2.000000,3.000000)\n"
                                  "cameraTo = (0.000000,0.000000,0.000000)\n"
                                  "actionIndex = 0\n"
                                  "avatarSex = 0\n"
                                  "skinType = 0\n"
                                  "wearingItemTypes = <LONG_VECTOR>\n"
                                  "havings = <LONG_VECTOR>\n"
                                  "name = \"kim\"\n"
                                  "nickName = \"\"\n"
                                  "pubInform = \"\"\n"
                                  "privData = (42)\n"
                                  "AvatarStatusFlags = -1\n"
                                  "position = (pos=(0.000000,0.000000,0.000000),vel=(0.000000,0.000000,0.000000))\n"
                                  "ID=0, Subject=0\n");
}

TEST(Texts, DescriptionValuesOfTheOwnTypes)
{
    Merchant m;
    Furniture f;
    // Wire index 0 is the DBCode and 18 the room code. Below they are found at description
    // positions 1 and 19, because lastUpdatedTime comes first in the description and is not on the
    // wire.
    ReadUpdate(f, B().u8(0).raw(GuidBytes(Guid(0x12345678, 0xAB))).u8(18).text("R01").u8(20));
    ObjectDesc dm, df;
    m.DescribeMembers(dm);
    f.DescribeMembers(df);
    EXPECT_STREQ(dm.members[0].valueText, "<CMerchantLocalData>");
    EXPECT_STREQ(dm.members[7].valueText, "<CFreshSales>");
    // Member 6 is the set of sales: an id set has no text form, and the description says so
    // instead of leaving the value out.
    EXPECT_STREQ(dm.members[6].valueText, "<UNSUPPORTED>");
    EXPECT_STREQ(df.members[1].valueText, "12345678-0000-0000-0000-0000000000ab");
    EXPECT_STREQ(df.members[14].valueText, "<CAppearance>");
    EXPECT_STREQ(df.members[19].valueText, "\"R01\"");
    // existIn is an enumeration and is shown as its number, not its name.
    EXPECT_STREQ(df.members[7].valueText, "1");
}

TEST(ByName, LookupGivesTheMembersValueTypes)
{
    RegisterClasses();
    PlayerCast p;
    EXPECT_EQ(p.LookupMemberType(nm::az), typeid(float));
    EXPECT_EQ(p.LookupMemberType(nm::position_position), typeid(C3DVector));
    EXPECT_EQ(p.LookupMemberType(nm::position_velocity), typeid(C3DVector));
    // The whole position has no type by name; just its two parts do. Code that walks names must
    // not expect "position" to be readable or settable.
    EXPECT_EQ(p.LookupMemberType(nm::position), typeid(void));
    EXPECT_EQ(p.LookupMemberType(nm::name), typeid(CString));
    EXPECT_EQ(p.LookupMemberType(nm::m_lastPositionScopeUpdated), typeid(DWORD));
    // DBCode is a known name, but PlayerCast has no such member, so knowing the name is not
    // enough. Furniture below does have it.
    EXPECT_EQ(p.LookupMemberType(nm::DBCode), typeid(void));
    Furniture f;
    EXPECT_EQ(f.LookupMemberType(nm::warpTo), typeid(CBuildingRoomCode));
    EXPECT_EQ(f.LookupMemberType(nm::appearance), typeid(CAppearance));
    EXPECT_EQ(f.LookupMemberType(nm::DBCode), typeid(GUID));
    Flower w;
    EXPECT_EQ(w.LookupMemberType(nm::eWhere), typeid(tagEXISTFLOWERIN));
    EXPECT_EQ(w.LookupMemberType(nm::bSeed), typeid(BOOL));
    Merchant m;
    EXPECT_EQ(m.LookupMemberType(nm::freshSales), typeid(CFreshSales));
    // GetMemberType is given the text here, while LookupMemberType above gets the interned
    // pointers.
    EXPECT_EQ(m.GetMemberType("localData"), typeid(CMerchantLocalData));
}

TEST(ByName, ATextThatIsNotTheInternedPointerFindsNothing)
{
    PlayerCast p;
    // The array has the same letters as nm::az but its own address. Lookup compares addresses, so
    // a text from elsewhere must first go through EOFindMemberName to get the interned pointer.
    char copy[] = "az";
    EXPECT_EQ(p.LookupMemberType(copy), typeid(void));
    float v = 1.0f;
    EXPECT_FALSE(p.SetMemberValue(typeid(float), copy, &v));
    // The refused set must leave the facing at its default.
    EXPECT_EQ(p.GetAz(), 0.0f);
}

TEST(ByName, SetAndGetThroughTheSameTypeOnly)
{
    Flower w;
    // 0.75 is exact in binary, so the value read back can be compared for equality.
    const float rate = 0.75f;
    EXPECT_TRUE(w.SetMemberValue(typeid(float), nm::GrowingRate, &rate));
    const LONG asInt = 3;
    EXPECT_FALSE(w.SetMemberValue(typeid(LONG), nm::GrowingRate, &asInt));
    float got = 0;
    EXPECT_TRUE(w.GetMemberValue(typeid(float), nm::GrowingRate, &got));
    EXPECT_EQ(got, 0.75f);
    // The marker 99 shows that a refused read leaves the caller's variable alone. Callers must
    // check the result before they use the value.
    LONG wrong = 99;
    EXPECT_FALSE(w.GetMemberValue(typeid(LONG), nm::GrowingRate, &wrong));
    EXPECT_EQ(wrong, 99);

    PlayerCast p;
    // The nines make sure that the zeros compared next were written by the call and were not there
    // before.
    C3DVector pos(9, 9, 9);
    EXPECT_TRUE(p.GetMemberValue(typeid(C3DVector), nm::position_position, &pos));
    EXPECT_EQ(pos, C3DVector(0, 0, 0));
    EXPECT_FALSE(p.GetMemberValue(typeid(C3DVector), nm::position, &pos));
    const C3DVector vel(1, 0, 0);
    EXPECT_TRUE(p.SetMemberValue(typeid(C3DVector), nm::position_velocity, &vel));
    // Setting one half by name counts as a local change of the whole position: a fresh player's is
    // stateUnset and becomes stateLocal here.
    EXPECT_EQ(p.Position().GetState(), CDRVector::stateLocal);
    EXPECT_EQ(p.Position().GetVelocity(), vel);
    const LONG sex = 2;
    // The type is right and avatarSex can be looked up, but the client may not set it, so the call
    // fails and the value stays 0.
    EXPECT_FALSE(p.SetMemberValue(typeid(LONG), nm::avatarSex, &sex));
    EXPECT_EQ(p.GetAvatarSex(), 0);

    Building b;
    CBuildingLocalData local;
    EXPECT_TRUE(b.SetMemberValue(typeid(CBuildingLocalData), nm::localData, &local));
    // The pointer is the same as in the call above; the type passed with it is what gets it
    // refused, as each class's localData has its own type.
    EXPECT_FALSE(b.SetMemberValue(typeid(CMerchantLocalData), nm::localData, &local));
    EXPECT_TRUE(b.GetMemberValue(typeid(CBuildingLocalData), nm::localData, &local));
}

TEST(ByName, TheLocalTimeIsSetWithoutAMark)
{
    Fish f;
    const COleDateTime t(7.0);
    // lastUpdatedTime has no wire index, so setting it succeeds but gives the writer nothing to
    // send, just Fish's end mark 12.
    EXPECT_TRUE(f.SetMemberValue(typeid(COleDateTime), nm::lastUpdatedTime, &t));
    EXPECT_EQ(f.m_lastUpdatedTime.value.m_dt, 7.0);
    EXPECT_EQ(WriteChanges(f).bytes, Bytes{12});
}

TEST(Defaults, FreshObjectsHoldTheirClassDefaults)
{
    Clothing c;
    EXPECT_EQ(c.GetDurability(), 100.0f);
    EXPECT_EQ(c.GetExistIn(), EXISTIN_WORLD);
    // The exact time cannot be known in advance, so the test asks only for a date that has been
    // filled in.
    EXPECT_GT(c.GetBirth().m_dt, 0.0);
    EXPECT_GT(c.GetLastUpdatedTime().m_dt, 0.0);
    Money m;
    EXPECT_EQ(m.GetAmount(), 1);
    Flower w;
    EXPECT_EQ(w.m_eWhere.value, 1);
    EXPECT_EQ(w.m_eFlowerState.value, 7);
    EXPECT_EQ(w.m_bSeed.value, 0);
    EXPECT_EQ(w.m_odtGrowingTime.value.m_dt, 0.0);
    Fish f;
    // Unlike Clothing, a fresh Fish leaves its birth date at zero, although both start with a
    // durability of 100.
    EXPECT_EQ(f.m_birth.value.m_dt, 0.0);
    EXPECT_EQ(f.m_durability.value, 100.0f);
    Merchant t;
    // Throttle timing belongs to the member of a class, not to the mechanism: the merchant's
    // facing waits 300 ms between sends, the player's vaz 500.
    EXPECT_EQ(t.m_az.throttle.interval, 300);
    EXPECT_EQ(t.m_az.throttle.window, 1500);
    PlayerCast p;
    // Until something local or received sets it, the position is in neither role; the by-name test
    // above shows the step to stateLocal.
    EXPECT_EQ(p.Position().GetState(), CDRVector::stateUnset);
    EXPECT_EQ(p.m_vaz.throttle.interval, 500);
}

} // namespace
} // namespace replica_test
