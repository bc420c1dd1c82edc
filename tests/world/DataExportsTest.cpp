/*
 * Checks the export of item reference data as text. A fixed source supplies three kind names and
 * three items, and the export writes them to two tab-separated files under DBRef, which are
 * compared as whole strings. The second test blocks both files and expects one notice for each.
 */
#include <gtest/gtest.h>

#include "RecordingNotices.h"
#include "TempInstall.h"

#include <fstream>
#include <sstream>

#include "world/DataExports.h"

namespace {

class Source : public IDbReferenceSource {
public:
    std::vector<std::string> KindNames() override { return {"CLASS_NONE", "CLASS_PLAYER", "CLASS_LOCALPLAYER"}; }
    std::vector<DbReferenceItem> Items() override
    {
        // slot and dressType are not set for this item, and its expected row has 0 for both, so
        // the type's defaults matter here.
        DbReferenceItem sofa;
        sofa.itemId = 0xC0005;
        sofa.name = "Sofa";
        sofa.icon = "sofa";
        sofa.imageKind = 0;
        sofa.durability = 7.6f;
        sofa.price = 2500;
        sofa.level = 3;
        sofa.gender = 2;
        sofa.description = "soft";
        // Copied from the sofa, so price 2500, level 3 and gender 2 carry over into the rows of
        // the next two items.
        DbReferenceItem hat = sofa;
        hat.itemId = 0x60002;
        hat.name = "Hat";
        hat.icon = "hat";
        hat.imageKind = 1;
        hat.durability = 123.4f;
        hat.slot = 4;
        hat.dressType = 1;
        hat.description = "";
        DbReferenceItem life = hat;
        life.itemId = 0x5B0001;
        life.name = "_avartarlife_";
        life.icon = "life";
        return {sofa, hat, life};
    }
};

std::string ReadText(const std::filesystem::path& p)
{
    // A file that cannot be opened gives an empty string, so a missing export shows up as a failed
    // comparison.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(DataExports, KindsAndTemplatesAsTabbedText)
{
    TempInstall scratch;
    RecordingNotices notices;
    Source source;
    ExportDbReference(source, scratch.Root());
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(ReadText(scratch.Root() / "DBRef/class_enum.txt"),
              "0\tCLASS_NONE\n1\tCLASS_PLAYER\n2\tCLASS_LOCALPLAYER\n");
    // Ids come out in decimal (0xC0005 is 786437) and durability rounded and padded to three
    // places (7.6 gives two spaces and 8). Image kind 0 ends in .jpg and 1 in .gif; the last
    // item's icon also gains _ava.
    EXPECT_EQ(
        ReadText(scratch.Root() / "DBRef/ItemTemplate.txt"),
        "ItemID\tItemName\tItemIconFilename\tItemDurability\tPumpy\tReqLevel\tForGenderID\tBrandNO\tSlotUnit\tDressType\tDescription\n"
        "786437\tSofa\tsofa.jpg\t  8\t2500\t3\t2\t0\t0\t0\tsoft\n"
        "393218\tHat\that.gif\t123\t2500\t3\t2\t0\t4\t1\t\n"
        "5963777\t_avartarlife_\tlife_ava.gif\t123\t2500\t3\t2\t0\t4\t1\t\n");
}

TEST(DataExports, UnwritableFilesAreReported)
{
    // Folders in the files' places: no file can be created there, whoever runs this.
    TempInstall scratch;
    std::filesystem::create_directories(scratch.Root() / "DBRef/class_enum.txt");
    std::filesystem::create_directories(scratch.Root() / "DBRef/ItemTemplate.txt");
    RecordingNotices notices;
    Source source;
    ExportDbReference(source, scratch.Root());
    // Both notices arrive, so a failure on the first file does not keep the second from being
    // tried.
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].text, "error write to class file...");
    EXPECT_EQ(notices.notices[1].text, "error write to db file...");
}
