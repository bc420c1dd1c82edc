// The world list, the lighting keys, the object and scenery files and the mesh
// export against bytes written by hand from their layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "RecordingWorldFileSink.h"
#include "TempInstall.h"
#include "app/YStream.h"
#include "radedoziraze/KWException.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/WorldFiles.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies exactly n bytes and adds no terminator, which is how the 14-byte magic gets in without a
// zero after it.
void Raw(Bytes& b, const char* s, size_t n) { b.insert(b.end(), s, s + n); }
// The + 1 takes in the terminating zero, so an empty string still adds one byte. That is how the
// empty model and texture names below are written.
void Str(Bytes& b, const char* s) { Raw(b, s, std::strlen(s) + 1); }
// Low byte first: 10001 (0x2711) becomes 0x11, 0x27. The readers' 16-bit counts and coordinates
// are written in this order.
void U16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void I32(Bytes& b, int32_t v)
{
    // The value is made unsigned before the shift so that negative numbers give their two's
    // complement bytes: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}
void F32(Bytes& b, float f)
{
    uint32_t u;
    // Copies the bit pattern instead of converting the value, so a float lands in the file as its
    // own four bytes, in I32's byte order.
    std::memcpy(&u, &f, 4);
    I32(b, static_cast<int32_t>(u));
}

using Props = std::vector<std::pair<const char*, const char*>>;

// Tag 14, kind byte, item name, x y z angle and the three scales, the properties
// (tag 1 key, raw value), tag 15.
void Entry(Bytes& b, signed char kind, const char* name, float x, float scale, const Props& props = {})
{
    b.push_back(0x0E);
    b.push_back(static_cast<unsigned char>(kind));
    Str(b, name);
    // Only x and the scale vary between entries, so tests tell entries apart by x. The fixed y, z
    // and angle are the values RoomTakesOnlyPortals expects back.
    for (float f : {x, -64.0f, 8.0f, 1.5f, scale, scale, scale}) F32(b, f);
    for (auto [key, value] : props) {
        b.push_back(0x01);
        Str(b, key);
        Str(b, value);
    }
    b.push_back(0x0F);
}
// A token and the group mark 4, group name, model name, 16-bit count.
void Group(Bytes& b, const char* model, uint16_t count)
{
    b.push_back(0x09);
    b.push_back(0x04);
    Str(b, "group");
    Str(b, model);
    // The count is written as given and not tied to the Entry calls that follow, so each test must
    // keep the two in step itself.
    U16(b, count);
}
// The argument must have at least 14 characters, because Raw copies that many without looking for
// an end. Other magics are passed in to build world lists or files that must be refused.
Bytes Magic(const char* magic = "yworld 1018bin")
{
    Bytes b;
    Raw(b, magic, 14);
    return b;
}

// The templates the files below name.
class RecordingSink : public RecordingWorldFileSink {
public:
    RecordingSink()
    {
        // Names left out of this map, such as Ghost and Unknown, stand for items without a
        // template. The upper 16 bits of the ids matter to the entry rule: 0x14 passes in rooms,
        // while Tower, Vase and Vase2 have ids that are refused outdoors.
        ids = {{"Sofa", 0x30001}, {"Portal", 0x140002}, {"Tower", 0x110005},
               {"Vase", 0xC0077}, {"Vase2", 0xC00E6},   {"Tree", 0x50010}};
    }
};

// The warning hook is a plain function pointer, so its lambda cannot capture the fixture. The list
// therefore has static storage and outlives each test, which is why SetUp clears it.
std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

// GoogleTest builds a new fixture object for each test, so the sink, notices and install directory
// start fresh. The warning list and the global warning hook do not, and SetUp and TearDown look
// after those two.
class WorldFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Warnings().clear();
        // The old hook must be saved before the next line overwrites it, or TearDown would have
        // nothing to put back.
        m_oldWarning = gKWProcessWarning;
        gKWProcessWarning = [](const char* text) { Warnings().emplace_back(text); };
    }
    // Without this the recording lambda would stay installed for tests of other fixtures in the
    // same program.
    void TearDown() override { gKWProcessWarning = m_oldWarning; }

    // Parses from memory, with no file involved. Results add up in the one sink, so a test that
    // calls this repeatedly must clear the sink between calls.
    WorldFileStatus Objects(const Bytes& b, LONG world)
    {
        CYStream s;
        EXPECT_TRUE(s.OpenMemory(b.data(), b.size(), false));
        return ParseWorldObjects(s, "world.yb", world, sink);
    }
    // The scenery counterpart of Objects. It takes no world id, since scenery entries are not
    // filtered by world.
    WorldFileStatus Scenery(const Bytes& b)
    {
        CYStream s;
        EXPECT_TRUE(s.OpenMemory(b.data(), b.size(), false));
        return ParseWorldScenery(s, "static.yb", sink);
    }

    TempInstall install;
    RecordingNotices notices;
    RecordingSink sink;
    KWWarningProc m_oldWarning = nullptr;
};

// ---- object and scenery files -------------------------------------------------------

TEST_F(WorldFilesTest, GroupOfCountZeroAddsNothingAndTheBodyGoesOn)
{
    const Bytes b = {'y',  'w',  'o', 'r',  'l',  'd', ' ', '1', '0',  '1',  '8',
                     'b',  'i',  'n', 0x09, 0x04, 'g', 0,   0,   0x00, 0x00, // a group of count 0
                     0x0E, 0x07,                                             // a token and a byte that is no group mark
                     0xFF};
    EXPECT_EQ(Objects(b, 0), WorldFileStatus::kRead);
    EXPECT_TRUE(sink.objects.empty());
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_TRUE(Warnings().empty());
}

// World 10001 is a room, where an entry needs a portal id to be kept. The refused Sofa carries a
// property, so the Portal after it is read correctly only if the skipped entry's properties are
// consumed too.
TEST_F(WorldFilesTest, RoomTakesOnlyPortals)
{
    Bytes b = Magic();
    Group(b, "", 3);
    Entry(b, -1, "Sofa", 10, 1, {{"Type", "3"}});
    Entry(b, -1, "Portal", 20, 1, {{"Target", "0"}, {"Spot", "2"}});
    Entry(b, -1, "Unknown", 30, 1); // no template, no portal: silently nothing
    b.push_back(0xFF);
    EXPECT_EQ(Objects(b, 10001), WorldFileStatus::kRead);
    ASSERT_EQ(sink.objects.size(), 1u);
    EXPECT_EQ(sink.objects[0].id, 0x140002);
    const WorldFileEntry& e = sink.objects[0].entry;
    EXPECT_EQ(e.itemName, "Portal");
    EXPECT_FLOAT_EQ(e.x, 20);
    EXPECT_FLOAT_EQ(e.y, -64);
    EXPECT_FLOAT_EQ(e.z, 8);
    EXPECT_FLOAT_EQ(e.angle, 1.5f);
    ASSERT_EQ(e.properties.size(), 2u);
    EXPECT_EQ(e.properties[1].first, "Spot");
    EXPECT_EQ(e.properties[1].second, "2");
    EXPECT_TRUE(notices.notices.empty());
}

// Seven entries go in and one comes out. Kind 0 drops the first Sofa, the id rule drops Tower,
// Vase and Vase2, and the two Ghosts have no template, which leaves the Sofa at x = 6.
TEST_F(WorldFilesTest, OutdoorEntriesByKindByteAndId)
{
    Bytes b = Magic();
    Group(b, "", 2);
    Entry(b, 0, "Sofa", 1, 1, {{"Type", "9"}}); // kind 0: nothing, properties skipped
    Entry(b, -1, "Tower", 2, 1);
    Group(b, "", 5);
    Entry(b, -1, "Vase", 3, 1);
    Entry(b, -1, "Vase2", 4, 1);
    Entry(b, -1, "Ghost", 5, 1, {{"a", "b"}}); // no template: skipped with one message
    Entry(b, -1, "Sofa", 6, 1, {{"LightOn", "1"}});
    Entry(b, -1, "Ghost2", 7, 1);
    b.push_back(0xFF);
    EXPECT_EQ(Objects(b, 0), WorldFileStatus::kRead);
    ASSERT_EQ(sink.objects.size(), 1u);
    EXPECT_EQ(sink.objects[0].id, 0x30001);
    EXPECT_FLOAT_EQ(sink.objects[0].entry.x, 6);
    ASSERT_EQ(sink.objects[0].entry.properties.size(), 1u);
    EXPECT_EQ(sink.objects[0].entry.properties[0].first, "LightOn");
    // Two entries lack a template, yet one notice is shown. The single warning carries the total,
    // hence the "2 entries" below.
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no item whose id is 0...\r\n");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("2 entries"), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("Ghost"), std::string::npos) << Warnings()[0];
}

TEST_F(WorldFilesTest, EntryRuleByWorldKindAndId)
{
    // Each row gives a world id, a kind byte and an item id with the expected answer. The pairs
    // sit on the edges of the rule: world 9998 still takes a Sofa while 9999 takes only the portal
    // id, and 0xC0078 passes outdoors although 0xC0077 does not.
    struct Case {
        LONG world;
        signed char kind;
        LONG id;
        bool wanted;
    } const cases[] = {
        {0, -1, 0x30001, true},    {0, 0, 0x30001, false},     {0, 1, 0x140002, false},    {0, -1, 0x110005, false},
        {0, -1, 0xC0077, false},   {0, -1, 0xC00E6, false},    {0, -1, 0xC0078, true},     {9998, -1, 0x110000, false},
        {9998, -1, 0x30001, true}, {9999, -1, 0x30001, false}, {9999, -1, 0x140000, true}, {10001, -1, 0x110005, false},
        {-1, -1, 0x140001, true},  {-1, -1, 0x30001, false},   {20005, -1, 0, false},
    };
    // The failure text prints world, kind and id, because the line number is the same for all
    // rows. The kind is cast to int so that it prints as a number and not as a character.
    for (const Case& c : cases)
        EXPECT_EQ(WorldObjectEntryWanted(c.world, c.kind, c.id), c.wanted)
            << c.world << " " << static_cast<int>(c.kind) << " " << std::hex << c.id;
}

// The first group names a model and the second has an empty name, so the sink gets one model for
// two groups. Entries with kind 0 and kind 7 are both kept, unlike in object files.
TEST_F(WorldFilesTest, SceneryGroupsSetTheModelAndKeepTheScale)
{
    Bytes b = Magic();
    Group(b, "Tree.zm", 1);
    Entry(b, 0, "Tree", 40, 2, {{"k", "v"}}); // the kind byte is ignored here
    Group(b, "", 2);
    Entry(b, 7, "Tree", 50, 1);
    Entry(b, -1, "Ghost", 60, 1);
    b.push_back(0xFF);
    EXPECT_EQ(Scenery(b), WorldFileStatus::kRead);
    ASSERT_EQ(sink.models.size(), 1u);
    EXPECT_EQ(sink.models[0], "Tree.zm");
    ASSERT_EQ(sink.scenery.size(), 2u);
    EXPECT_EQ(sink.scenery[0].id, 0x50010);
    for (float s : sink.scenery[0].entry.scale) EXPECT_FLOAT_EQ(s, 2);
    ASSERT_EQ(sink.scenery[0].entry.properties.size(), 1u);
    EXPECT_FLOAT_EQ(sink.scenery[1].entry.x, 50);
    EXPECT_EQ(notices.notices.size(), 1u); // the one entry without a template
}

// An entry is handed to the sink only once it is complete. Removing the last byte takes away the
// second entry's closing tag, so only the first entry arrives, and the warning counts from zero
// and calls the cut one entry 1.
TEST_F(WorldFilesTest, DataEndingInsideAnEntryKeepsTheEntriesBefore)
{
    Bytes b = Magic();
    Group(b, "", 2);
    Entry(b, -1, "Sofa", 1, 1);
    Entry(b, -1, "Sofa", 2, 1, {{"Type", "1"}});
    b.pop_back(); // no closing tag and no end
    EXPECT_EQ(Objects(b, 0), WorldFileStatus::kTruncated);
    ASSERT_EQ(sink.objects.size(), 1u);
    EXPECT_FLOAT_EQ(sink.objects[0].entry.x, 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("ends inside entry 1"), std::string::npos) << Warnings()[0];

    // Every cut of a whole file stops at the end of the data.
    Bytes whole = Magic();
    Group(whole, "M", 3);
    for (float x : {1.0f, 2.0f, 3.0f}) Entry(whole, -1, "Sofa", x, 1, {{"Type", "1"}});
    whole.push_back(0xFF);
    // Starting at 14 keeps the magic whole, so each cut falls in the body. The status is not
    // checked; the loop asks only that parsing returns and never yields more than the three
    // entries written.
    for (size_t n = 14; n < whole.size(); ++n) {
        sink.objects.clear();
        Objects(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), 0);
        EXPECT_LE(sink.objects.size(), 3u);
    }
}

// The first bad file has a world list magic, which the object reader refuses. The second is two
// bytes long, too short to hold a magic, and gets the same status and notice.
TEST_F(WorldFilesTest, MagicsAndMissingFiles)
{
    Bytes bad = Magic("yworld 1215bin");
    bad.push_back(0xFF);
    EXPECT_EQ(Objects(bad, 0), WorldFileStatus::kBadMagic);
    EXPECT_EQ(Scenery(Bytes{'y', 'w'}), WorldFileStatus::kBadMagic);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].text, "Invalid World File\r\n");
    EXPECT_EQ(notices.notices[1].text, "Invalid World File\r\n");
    notices.notices.clear();

    // The third argument decides whether a missing file is reported: 0 stays silent here, and 1
    // below shows a notice. The status is kMissing either way.
    EXPECT_EQ(ReadWorldObjects("World_Common\\world3.yb", 3, 0, sink), WorldFileStatus::kMissing);
    EXPECT_EQ(ReadWorldScenery("World3\\world_static_m.yb", sink), WorldFileStatus::kMissing);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(ReadWorldObjects("World_Common\\world3.yb", 3, 1, sink), WorldFileStatus::kMissing);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no World File!!\r\n");

    // Installed files are found by their case-insensitive names and read whole.
    Bytes b = Magic();
    Group(b, "", 1);
    Entry(b, -1, "Portal", 5, 1);
    b.push_back(0xFF);
    install.Write("world_common/WORLD3.yb", b);
    // The same bytes serve as an object file and as a scenery file, since both share one layout.
    // The Portal therefore turns up once in each of the sink's lists.
    install.Write("World3/world_static_m.yb", b);
    EXPECT_EQ(ReadWorldObjects("World_Common\\world3.yb", 3, 0, sink), WorldFileStatus::kRead);
    EXPECT_EQ(ReadWorldScenery("World3\\world_static_m.yb", sink), WorldFileStatus::kRead);
    EXPECT_EQ(sink.objects.size(), 1u);
    EXPECT_EQ(sink.scenery.size(), 1u);
}

// The sink inherits the template ids, so the Portal passes the entry rule and reaches the throwing
// call in the middle of the read. The exception must get through to the caller and the shared
// stream must still end up closed.
TEST_F(WorldFilesTest, SinkThrowingLeavesTheSharedStreamClosed)
{
    class ThrowingSink : public RecordingSink {
    public:
        void AddWorldObject(LONG, const WorldFileEntry&) override { throw std::runtime_error("clone failed"); }
    } throwing;
    Bytes b = Magic();
    Group(b, "", 1);
    Entry(b, -1, "Portal", 5, 1);
    b.push_back(0xFF);
    install.Write("World_Common/world4.yb", b);
    EXPECT_THROW(ReadWorldObjects("World_Common\\world4.yb", 4, 0, throwing), std::runtime_error);
    EXPECT_FALSE(g_sharedStream.IsOpen());
}

// ---- lighting keys ------------------------------------------------------------------

TEST_F(WorldFilesTest, LightingFileReplacesEveryKey)
{
    Bytes b;
    for (int k = 0; k < 12; ++k) {
        // Word w of key k holds k * 100 + w - 5, so each number shows where it came from. Key 11
        // starts at 1095, its word 5 is 1100 (tintRed) and its word 11 is 1106 (night).
        for (int w = 0; w < 12; ++w) I32(b, k * 100 + w - 5);
        F32(b, 0.25f * static_cast<float>(k));
    }
    // Twelve keys of twelve 32-bit integers and one float make 12 * 52 = 624 bytes.
    ASSERT_EQ(b.size(), 624u);
    install.Write("world7/World_Env.yb", b);
    LightKeys keys{};
    EXPECT_EQ(ReadLightKeys(7, keys), 12);
    EXPECT_EQ(keys[0].fogStart, -5);
    EXPECT_EQ(keys[0].night, 6);
    EXPECT_EQ(keys[11].fogStart, 1095);
    EXPECT_EQ(keys[11].tintRed, 1100);
    EXPECT_EQ(keys[11].night, 1106);
    EXPECT_FLOAT_EQ(keys[11].keySpare, 2.75f);
    EXPECT_TRUE(Warnings().empty());
}

// The result is the number of keys taken from the file; the others get built-in values. The array
// starts zeroed, so the numbers checked after the first call can only have come from
// ReadLightKeys.
TEST_F(WorldFilesTest, MissingOrShortLightingFileKeepsAllTwelveKeys)
{
    LightKeys keys{};
    EXPECT_EQ(ReadLightKeys(8, keys), 0);
    EXPECT_EQ(keys[0].fogStart, 947);
    EXPECT_EQ(keys[0].keyReserved, 74);
    EXPECT_EQ(keys[3].fogBlue, 215);
    EXPECT_EQ(keys[3].tintRed, -2);
    EXPECT_EQ(keys[5].tintMode, 3);
    EXPECT_FLOAT_EQ(keys[5].keySpare, 0.5f);
    EXPECT_EQ(keys[10].tintGreen, -1);
    EXPECT_EQ(keys[11].night, 1);

    // Two whole keys and a piece of a third.
    Bytes b;
    for (int k = 0; k < 2; ++k)
        for (int w = 0; w < 13; ++w) I32(b, 7000 + k);
    // Two keys of 52 bytes plus these 4 make 108 bytes. The remainder is too short for a key and
    // is dropped, so key 2 keeps its built-in fogStart of 947.
    I32(b, 1);
    install.Write("World8/world_env.yb", b);
    EXPECT_EQ(ReadLightKeys(8, keys), 2);
    EXPECT_EQ(keys[1].fogStart, 7001);
    EXPECT_EQ(keys[2].fogStart, 947);
    EXPECT_EQ(keys[11].fogStart, 979);
    // The missing file and the short file together raise one warning.
    EXPECT_EQ(Warnings().size(), 1u);
    // A null buffer of length zero is accepted, counts as no keys read and leaves the built-in
    // values in place.
    EXPECT_EQ(ParseLightKeys(nullptr, 0, keys), 0);
    EXPECT_EQ(keys[6].fogStart, 1500);
}

// ---- the world list -----------------------------------------------------------------

TEST_F(WorldFilesTest, WorldListWithEitherMagic)
{
    for (const char* magic : {"yworld 1215bin", "yworld 0927bin"}) {
        Bytes b = Magic(magic);
        // The numbers are spelled out byte by byte, so this checks the byte order without relying
        // on I32: 0x11 0x27 0x00 0x00 is 10001.
        const Bytes entries = {0x01, 'T',  'o',  'w',  'n',  0,                // name
                               0x00, 0x00, 0x00, 0x00,                         // id 0
                               0x00, 0x01, 0x00, 0x00,                         // width 256
                               0x80, 0x00, 0x00, 0x00,                         // height 128
                               0x01, 'R',  'o',  'o',  'm',  0,                //
                               0x11, 0x27, 0x00, 0x00,                         // id 10001
                               0x10, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, //
                               0xFF};
        b.insert(b.end(), entries.begin(), entries.end());
        install.Write("World_Common/world.lst", b);
        WorldList list;
        EXPECT_TRUE(LoadWorldList(list)) << magic;
        ASSERT_EQ(list.worldCount, 2);
        EXPECT_STREQ(list.worldNames[0], "Town");
        EXPECT_EQ(list.worldWidths[0], 256);
        EXPECT_EQ(list.worldHeights[0], 128);
        EXPECT_EQ(list.worldIds[1], 10001);
        EXPECT_EQ(list.worldWidths[1], 16);
        EXPECT_EQ(list.FindWorldIndex(10001), 1);
        // Each lookup has its own answer for a miss: -1 for the index, 0xFFFF for the id by name
        // and a null pointer for the name by id. The search by name ignores case.
        EXPECT_EQ(list.FindWorldIndex(-1), -1);
        EXPECT_EQ(list.FindWorldIdByName("rOOM"), 10001);
        EXPECT_EQ(list.FindWorldIdByName("Nowhere"), 0xFFFF);
        EXPECT_STREQ(list.FindWorldEntryById(0), "Town");
        EXPECT_EQ(list.FindWorldEntryById(5), nullptr);
    }
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(WorldFilesTest, WorldListFaults)
{
    WorldList list;
    EXPECT_FALSE(LoadWorldList(list));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no World lst File!!\r\n");

    // This magic is valid for object files but not for the world list, so the load fails and
    // leaves the list empty.
    install.Write("World_Common/world.lst", Magic("yworld 1018bin"));
    EXPECT_FALSE(LoadWorldList(list));
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[1].text, "Invalid World File\r\n");
    EXPECT_EQ(list.worldCount, 0);

    // 60 entries, a name of 120 characters, and an entry the data ends inside.
    Bytes b = Magic("yworld 1215bin");
    const std::string longName(120, 'n');
    // No end byte follows the 60 entries, and the load still succeeds. Entries past kMaxWorlds are
    // dropped, and entry i has id i, so worldIds[49] shows that the first ones are kept in order.
    for (int i = 0; i < 60; ++i) {
        b.push_back(0x01);
        Str(b, i == 1 ? longName.c_str() : "W");
        I32(b, i);
        I32(b, 8);
        I32(b, 8);
    }
    install.Write("World_Common/world.lst", b);
    EXPECT_TRUE(LoadWorldList(list));
    EXPECT_EQ(list.worldCount, kMaxWorlds);
    EXPECT_EQ(list.worldIds[49], 49);
    // The name of 120 characters is cut to its first 99 instead of running into the next name.
    EXPECT_EQ(std::string(list.worldNames[1]), longName.substr(0, 99));
    EXPECT_EQ(Warnings().size(), 2u);

    Bytes cut = Magic("yworld 1215bin");
    cut.push_back(0x01);
    Str(cut, "A");
    I32(cut, 3);
    I32(cut, 8);
    I32(cut, 8);
    cut.push_back(0x01);
    Str(cut, "B");
    // Entry B stops after its id, without width and height, so it is dropped and the load still
    // returns true.
    I32(cut, 4);
    install.Write("World_Common/world.lst", cut);
    EXPECT_TRUE(LoadWorldList(list));
    // The list was full from the load before, so a count of 1 also shows that loading starts over
    // and does not append.
    EXPECT_EQ(list.worldCount, 1);
    EXPECT_EQ(list.worldIds[0], 3);
}

TEST_F(WorldFilesTest, WorldListInsertAndDelete)
{
    WorldList list;
    const struct {
        const char* name;
        LONG id;
    } start[] = {{"A", 0}, {"B", 1}, {"R1", 10001}, {"R2", 10002}, {"S1", 20001}};
    for (const auto& e : start) {
        std::strcpy(list.worldNames[list.worldCount], e.name);
        // The count is the index of the free slot for both the name and the id, so it may go up
        // only after both are written.
        list.worldIds[list.worldCount++] = e.id;
    }
    // Group 1 goes before the first entry of group 2.
    EXPECT_EQ(list.InsertWorldEntry(1, "R3", 4, 5), 10003);
    // The new id is one more than that of the entry before the insertion point: R3 follows R2
    // (10002) and becomes 10003. S1 moves from index 4 to index 5.
    EXPECT_EQ(list.worldCount, 6);
    EXPECT_STREQ(list.worldNames[4], "R3");
    EXPECT_EQ(list.worldIds[5], 20001);
    EXPECT_EQ(list.InsertWorldEntry(7, "Z", 1, 1), 20002); // no group 8: at the end
    // Deleting index 0 moves the rest down, so B comes first. The indices -1 and 50 are outside
    // the list and change nothing, which takes the count from 7 to 6.
    list.DeleteWorldEntry(0);
    list.DeleteWorldEntry(-1);
    list.DeleteWorldEntry(50);
    EXPECT_EQ(list.worldCount, 6);
    EXPECT_STREQ(list.worldNames[0], "B");
    while (list.worldCount < kMaxWorlds) list.InsertWorldEntry(9, "F", 1, 1);
    // A full list refuses the insertion with -1 and stays as it was.
    EXPECT_EQ(list.InsertWorldEntry(9, "G", 1, 1), -1);
    EXPECT_EQ(list.worldCount, kMaxWorlds);
}

// ---- the mesh export ----------------------------------------------------------------

class MeshExportTest : public WorldFilesTest {
protected:
    // The base SetUp has to be called by hand because this one overrides it; without it the
    // warning hook would not be installed.
    void SetUp() override
    {
        WorldFilesTest::SetUp();
        rv = CreateRenderView();
    }
    void TearDown() override
    {
        // Teardown runs in the opposite order to SetUp. The texture name index is cleared as well,
        // so that names registered by one test are not found by the next.
        DestroyRenderView();
        ClearTextureNameIndex();
        WorldFilesTest::TearDown();
    }
    // The caller owns the returned node, and an empty pointer means the data was refused. The
    // stream ends with this function, and the tests go on using the node after that.
    std::unique_ptr<CYNode> Parse(const Bytes& b)
    {
        CYStream s;
        EXPECT_TRUE(s.OpenMemory(b.data(), b.size(), false));
        return std::unique_ptr<CYNode>(ParseMeshExport(s, "Data\\box.ase", *rv));
    }
    // A plain pointer that the fixture does not own through a smart pointer; CreateRenderView and
    // DestroyRenderView control its lifetime.
    CRenderView* rv = nullptr;
};

// Header, one material without a texture file, one triangle with three uvs.
Bytes TriangleExport(uint16_t vertexCount = 3, unsigned char lastIndex = 2)
{
    Bytes b;
    for (uint16_t v : {9, 1, 1, 9, 9, 9}) U16(b, v);
    Str(b, "Skin");
    b.push_back(0x10); // c1
    b.push_back(0x20); // c2
    b.push_back(0x30); // c3
    Str(b, "");
    Str(b, "Tri");
    // Only the written count changes; the data below always holds three vertices. Passing another
    // number is how the tests make a count that disagrees with the data.
    U16(b, vertexCount);
    // Coordinates are 16-bit integers in steps of 1/32: 32, 64, -96 reads back as 1, 2, -3, and 16
    // as 0.5.
    for (int16_t c : {32, 64, -96, 0, 0, 0, 16, 0, 0}) U16(b, static_cast<uint16_t>(c));
    U16(b, 1);
    for (unsigned char c :
         {static_cast<unsigned char>(0), static_cast<unsigned char>(1), lastIndex, static_cast<unsigned char>(7)})
        b.push_back(c); // byte indices, material 7
    U16(b, 3);
    // Texture coordinates use steps of 1/1024, so 512 reads back as 0.5, 1024 as 1 and -256 as
    // -0.25.
    for (int16_t c : {512, 1024, 0, 0, -256, 0}) U16(b, static_cast<uint16_t>(c));
    U16(b, 0);
    // The face's uv indices run backwards, 2 1 0, so they cannot be mistaken for its vertex
    // indices 0 1 2.
    for (unsigned char c : {2, 1, 0}) b.push_back(c);
    return b;
}

TEST_F(MeshExportTest, TriangleWithMaterial)
{
    auto node = Parse(TriangleExport());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->name, "Data\\box.ase");
    CYGraphicObject* graphic = node->GetChild();
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->IsKindOf(kGraphicZMesh));
    // The result is a chain: the node named after the file, a graphic object as its child, and the
    // mesh as that object's child.
    auto* mesh = dynamic_cast<CYMesh*>(graphic->GetChild());
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->name, "Tri");
    ASSERT_EQ(mesh->VertexCount(), 3);
    EXPECT_FLOAT_EQ(mesh->arrays->vertices[0].x, 1);
    EXPECT_FLOAT_EQ(mesh->arrays->vertices[0].y, 2);
    EXPECT_FLOAT_EQ(mesh->arrays->vertices[0].z, -3);
    EXPECT_FLOAT_EQ(mesh->arrays->vertices[2].x, 0.5f);
    ASSERT_EQ(mesh->FaceCount(), 1);
    EXPECT_EQ(mesh->arrays->faces[2], 2);
    EXPECT_EQ(mesh->arrays->faceMaterials[0], 7);
    ASSERT_EQ(mesh->arrays->uvs.size(), 6u);
    EXPECT_FLOAT_EQ(mesh->arrays->uvs[0], 0.5f);
    EXPECT_FLOAT_EQ(mesh->arrays->uvs[1], 1.0f);
    EXPECT_FLOAT_EQ(mesh->arrays->uvs[4], -0.25f);
    EXPECT_EQ(mesh->arrays->uvFaces[0], 2);
    // The material took the first automatic slot with its colour packed c3 c2 c1.
    EXPECT_EQ(rv->FindTexture("skin"), 0);
    // The first colour byte in the file, 0x10, ends up in colour[0] and the third, 0x30, in
    // colour[2], each divided by 255.
    EXPECT_FLOAT_EQ(rv->textures[0].colour[0], 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(rv->textures[0].colour[2], 0x30 / 255.0f);
}

TEST_F(MeshExportTest, BrokenCountsAndIndicesGiveNoNode)
{
    // With three vertices the valid indices are 0 to 2, so 3 is the first one that must be
    // refused.
    EXPECT_EQ(Parse(TriangleExport(3, 3)), nullptr);      // a face index past the vertices
    EXPECT_EQ(Parse(TriangleExport(2000, 2)), nullptr);   // more vertices than bytes
    // Read as a signed 16-bit number, 0x8001 is -32767.
    EXPECT_EQ(Parse(TriangleExport(0x8001, 2)), nullptr); // a negative count
    const Bytes whole = TriangleExport();
    // Each shorter prefix, from empty data up to one byte missing, must give no node, so a mesh
    // cut off partway is never returned half built.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_EQ(Parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(n))), nullptr) << n;
    EXPECT_EQ(ReadMeshExport("Data\\none.ase", *rv), nullptr);
}

} // namespace
