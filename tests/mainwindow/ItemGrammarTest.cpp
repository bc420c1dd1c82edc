// The editor's class grammar read from a hand-written file: fields inherited from
// the base class, choice lists, each error text, and the class names that have no
// record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SampleItemGrammar.h"
#include "app/YStream.h"
#include "objects/ObjectKinds.h"
#include "ui/ItemEditGrammar.h"

namespace {

// The result of one parse, with the success flag and the error lines kept apart because they are
// independent: a grammar can report an error and still be accepted.
struct Read {
    bool ok = false;
    std::vector<std::string> errors;
    ItemEditTables tables;
};

Read ReadText(const std::string& text)
{
    Read r;
    CYStream s;
    // This is EXPECT and not ASSERT because ASSERT_TRUE returns without a value, which does not
    // compile in a function that returns Read.
    EXPECT_TRUE(s.OpenMemory(reinterpret_cast<const BYTE*>(text.data()), text.size(), true));
    // Each message is copied into a std::string, so the list does not depend on how long the
    // reader keeps its text.
    r.ok = ReadItemGrammar(s, r.tables, [&r](const char* e) { r.errors.emplace_back(e); });
    return r;
}

TEST(ItemGrammar, ClassesInheritTheirBasesFields)
{
    // The second class name is in lower case on purpose: the checks below find its fields under
    // CLASS_FURNITURE, so names match regardless of case.
    const Read r = ReadText("CLASS_ITEM : CLASS_NONE [ name string price integer ]\n"
                            "class_furniture : CLASS_ITEM [ colour choices [ 1 red 2 blue ] flags flags ]\n");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(ItemFieldCount(r.tables, CLASS_FURNITURE), 4u);
    const struct {
        // Inherited fields come first: 0 and 1 are from CLASS_ITEM, 2 and 3 are the class's own.
        size_t n;
        const char* name;
        BYTE type;
    } fields[] = {{0, "name", kFieldString},
                  {1, "price", kFieldInteger},
                  {2, "colour", kFieldChoices},
                  {3, "flags", kFieldFlags}};
    for (const auto& f : fields) {
        std::string name;
        BYTE type = 9;
        ASSERT_TRUE(ItemField(r.tables, CLASS_FURNITURE, f.n, name, type)) << f.n;
        EXPECT_EQ(name, f.name);
        EXPECT_EQ(type, f.type);
    }
    std::string name;
    BYTE type = 0;
    // Field numbers start at 0, so 4 is one past the last of the four fields.
    EXPECT_FALSE(ItemField(r.tables, CLASS_FURNITURE, 4, name, type));
    ASSERT_EQ(r.tables.choices.at("colour").size(), 2u);
    EXPECT_EQ(r.tables.choices.at("colour")[1], (std::pair<LONG, std::string>{2, "blue"}));
    // A class the text does not mention keeps -1 as its base.
    EXPECT_EQ(r.tables.classes[CLASS_CHAIR].base, -1);
}

TEST(ItemGrammar, TheSampleInstallationsGrammarReadsWithoutErrors)
{
    const Read r = ReadText(sampledata::ItemGrammarText());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(ItemFieldCount(r.tables, CLASS_CHAIR), 5u);
    EXPECT_EQ(r.tables.choices.at("texture").size(), 3u);
}

TEST(ItemGrammar, ReadingAgainOffersEachChoiceOnce)
{
    const std::string text = sampledata::ItemGrammarText();
    ItemEditTables tables;
    // Both passes fill the same tables, which ReadText cannot do because it makes new ones. A
    // reader that simply appended would leave six textures instead of three.
    for (int pass = 0; pass < 2; ++pass) {
        CYStream s;
        ASSERT_TRUE(s.OpenMemory(reinterpret_cast<const BYTE*>(text.data()), text.size(), true));
        ASSERT_TRUE(ReadItemGrammar(s, tables, [](const char*) {}));
    }
    EXPECT_EQ(tables.choices.at("texture"),
              (std::vector<std::pair<LONG, std::string>>{{0, "wood"}, {1, "stone"}, {2, "cloth"}}));
}

TEST(ItemGrammar, ErrorsNameWhatWasMissing)
{
    // Some errors end the reading and others do not. An unknown field type is reported but ok
    // stays true, while a missing bracket makes it false. The list "[ x a ]" gives its message
    // twice, and the whole vector is compared, so count and order matter.
    const struct {
        const char* text;
        bool ok;
        std::vector<std::string> errors;
    } cases[] = {
        {"CLASS_ITEM CLASS_NONE [ ]", false, {"Error in :"}},
        {"CLASS_ITEM : [ ]", false, {"Error in Base Class Name"}},
        {"CLASS_ITEM : CLASS_NONE name string ]", false, {"Error No LB"}},
        {"CLASS_ITEM : CLASS_NONE [ name text ]", true, {"Error in Data Name"}},
        // Without its list the number is read as the next field's name: no field, no "]".
        {"CLASS_ITEM : CLASS_NONE [ c choices 1 a ]", false, {"Error in LB, parse_choices", "Error RB"}},
        {"CLASS_ITEM : CLASS_NONE [ c choices [ x a ] ]", true, {"Error in Choice Number", "Error in Choice Number"}},
        {"CLASS_ITEM : CLASS_NONE [ c choices [ 1 2 ] ]", true, {"Error in Choice Name", "Error in Choice Name"}},
        {"CLASS_ITEM : CLASS_NONE [ name string", false, {"Error RB"}},
        // The last kind code has no class record.
        {"CLASS_OBJECT_LAST : CLASS_NONE [ ]", false, {"Error in Class Name"}},
        {"CLASS_ITEM : CLASS_OBJECT_LAST [ ]", false, {"Error in Base Class Name"}},
    };
    for (const auto& c : cases) {
        const Read r = ReadText(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.errors, c.errors) << c.text;
    }
}

TEST(ItemGrammar, ABaseChainThatLoopsCountsOnce)
{
    const Read r = ReadText("CLASS_ITEM : CLASS_FURNITURE [ a string ] CLASS_FURNITURE : CLASS_ITEM [ b string ]");
    ASSERT_TRUE(r.ok);
    // Each class names the other as its base, so an unguarded walk would never end. The bound only
    // proves that the walk stops.
    EXPECT_LT(ItemFieldCount(r.tables, CLASS_ITEM), 200u);
    std::string name;
    BYTE type = 0;
    // The last field is the class's own "a", since base fields are numbered before it.
    EXPECT_TRUE(ItemField(r.tables, CLASS_ITEM, ItemFieldCount(r.tables, CLASS_ITEM) - 1, name, type));
    EXPECT_EQ(name, "a");
}

} // namespace
