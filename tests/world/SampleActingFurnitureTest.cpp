// The sample furniture that acts, read by the client's item reader: one template of
// each kind with the shape the furniture tests rely on, under the ids the studio's
// server lines name, and the studio's portals of every type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeItemResources.h"
#include "RecordingNotices.h"
#include "RecordingWorldFileSink.h"
#include "SampleActingFurniture.h"
#include "SampleInstall.h"
#include "SampleItemNames.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "platform/PathResolver.h"
#include "scene/ItemFiles.h"
#include "world/WorldFiles.h"

namespace {

// The sample installation is written once for the whole suite, while the item tables are loaded
// again for each test, so a test gets template objects of its own.
class SampleActingFurniture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's directory.
        root = std::filesystem::temp_directory_path() / ("rhm-sample-acting-" + std::to_string(::getpid()));
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(root, {}, &error)) << error;
        platform::SetInstallationRoot(root);
    }
    static void TearDownTestSuite()
    {
        // The global root is cleared before the directory goes, so nothing resolves paths into a
        // removed installation.
        platform::SetInstallationRoot({});
        // With an error_code, remove_all reports a failure through ec and does not throw out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The ids are the ones a program's first load gives: its running numbers start at 0.
    void SetUp() override
    {
        // The running numbers are global. Without this reset the second test's load would go on
        // counting from the first, and the ids would no longer match the sample's constants.
        g_itemNumbering = {};
        count = LoadItemTables(res, table.data());
    }
    void TearDown() override
    {
        // The fixture owns the loaded templates, and the vector of plain pointers does not free
        // them. Only the first count entries were filled by the load.
        for (LONG i = 0; i < count; ++i) delete table[static_cast<size_t>(i)];
    }
    // The template of an id, named as the sample names the key to a player.
    template <class T>
    T* Template(unsigned id, const char* key)
    {
        for (LONG i = 0; i < count; ++i) {
            CYItemObject* t = table[static_cast<size_t>(i)];
            if (static_cast<unsigned>(t->id) == id) {
                // EXPECT lets the search go on to return the template, so a wrong name does not
                // hide the shape checks that follow.
                EXPECT_EQ(std::string(t->name), sampledata::SampleItemName(key));
                return dynamic_cast<T*>(t);
            }
        }
        ADD_FAILURE() << "no template " << std::hex << id;
        return nullptr;
    }

    static std::filesystem::path root;
    RecordingNotices notices;
    FakeItemResources res;
    // Sized for the largest number of templates because LoadItemTables gets only a bare pointer to
    // the first entry.
    std::vector<CYItemObject*> table = std::vector<CYItemObject*>(kMaxItemTemplates, nullptr);
    LONG count = 0;
};
std::filesystem::path SampleActingFurniture::root;

// The studio's portals are its only template.
class PortalSink : public RecordingWorldFileSink {
public:
    // Gives the base sink a single known name, door, with the id 20 << 16 = 0x140000.
    PortalSink() { ids = {{"door", 20 << 16}}; }
};

} // namespace

TEST_F(SampleActingFurniture, OneTemplateOfEachKindWithItsShape)
{
    // The tables were loaded in SetUp, with notices already recording, so this shows that the load
    // raised no error box.
    ASSERT_TRUE(notices.notices.empty());
    auto* walls = Template<CYWallSetFurnitureItemObject>(sampledata::kSampleWallSet3Template, "wall_set3");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->VariantCount(), 3);

    // These four share one class and are told apart by interfaceKind alone, so the kind is checked
    // for each.
    const struct {
        unsigned id;
        const char* name;
        int kind;
    } boxes[] = {{sampledata::kSampleWardrobeTemplate, "wardrobe", 1},
                 {sampledata::kSampleChestTemplate, "chest", 1}, // storage that opens, as the wardrobe
                 {sampledata::kSampleNoticeStandTemplate, "notice_stand", 6},
                 {sampledata::kSampleShopCounterTemplate, "shop_counter", 8}};
    for (const auto& b : boxes) {
        auto* box = Template<CYInterfaceFurnitureItemObject>(b.id, b.name);
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->interfaceKind, b.kind) << b.name;
    }

    auto* menu = Template<CYMenuFurnitureItemObject>(sampledata::kSampleMenuSignTemplate, "menu_sign");
    ASSERT_NE(menu, nullptr);
    // Stops the test before elements[0] is read from an empty list.
    ASSERT_FALSE(menu->elements.empty());
    EXPECT_EQ(menu->elements[0].setCount, 4);

    auto* piano = Template<CYInstrumentFurnitureItemObject>(sampledata::kSampleGrandPianoTemplate, "grand_piano");
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->interfaceKind, 37);
    EXPECT_EQ(piano->positions.count, 2);

    // Only the class is checked here: a non-null result means that the id exists and the cast
    // succeeded.
    EXPECT_NE((Template<CYURLFurnitureItemObject>(sampledata::kSampleUrlPictureTemplate, "url_picture")), nullptr);

    auto* bench = Template<CYChairFurnitureItemObject>(sampledata::kSampleBenchTemplate, "bench");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->seats.count, 3);

    auto* lamp = Template<CYStandFurnitureItemObject>(sampledata::kSampleTwinLampTemplate, "twin_lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->lightPositions[1].x, 15.0f);
    EXPECT_FLOAT_EQ(lamp->lightPositions[2].z, -1.0f); // no third bulb

    auto* jukebox = Template<CYAudioFurnitureItemObject>(sampledata::kSampleJukeboxTemplate, "jukebox");
    ASSERT_NE(jukebox, nullptr);
    // ASSERT, because tracks[2] below needs all three tracks to be there.
    ASSERT_EQ(jukebox->tracks.size(), 3u);
    EXPECT_EQ(jukebox->tracks[2].title, "Night");
}

TEST_F(SampleActingFurniture, TheStudioHasAPortalOfEachType)
{
    PortalSink sink;
    ASSERT_EQ(ReadWorldObjects("World_Common\\world10002.yb", sampledata::kSampleStudioWorld, 1, sink),
              WorldFileStatus::kRead);
    // Collects the PortalType of each recorded object that has one; objects without that property
    // add nothing.
    std::vector<std::string> types;
    for (const auto& [id, e] : sink.objects)
        for (const auto& [key, value] : e.properties)
            if (key == "PortalType") types.push_back(value);
    // The comparison is ordered and counts duplicates, so the portals have to come out of
    // sink.objects in just this sequence, with no type missing or repeated.
    EXPECT_EQ(types, (std::vector<std::string>{"0", "30000", "40000", "10000"}));
    EXPECT_TRUE(notices.notices.empty());
}
