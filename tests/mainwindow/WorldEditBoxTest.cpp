// The world and item editor on the dialog harness with the sample installation: the
// portal list test box's two buttons, the item editor moving, turning and scaling the
// selected object at once and writing its class's fields (the sample's grammar), the
// world editor's world buttons, lighting slider and template lists, the tree editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "RecordingWorldEditHost.h"
#include "TemplateTable.h"
#include "objects/ItemObject.h"
#include "scene/World.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXTextField.h"
#include "ui/ItemEditGrammar.h"
#include "ui/WorldEditBoxes.h"
#include "widgets/FXYItemList.h"
#include "world/GraphicObject.h"

namespace {

// An item of any kind that keeps the keys and values written into it.
template <LONG Kind, class Base = CYItemObject>
class KeyedItem : public KindOf<Base, Kind> {
public:
    // The name goes to the base as it is; the key records start empty.
    explicit KeyedItem(const char* itemName) : KindOf<Base, Kind>(itemName) {}
    // Copies the base part alone, so a clone starts with an empty record of written keys even when
    // its source already holds some.
    KeyedItem(const KeyedItem& other) : KindOf<Base, Kind>(other) {}
    bool SetKeyValue(const char* key, const char* value) override
    {
        // Keeps each pair as one string in the order of the calls, such as "name=Oak", so a test
        // can compare keys, values and order with a single vector. Returning true reports each key
        // as accepted.
        written.push_back(std::string(key) + "=" + value);
        return true;
    }
    // Clones through the copy constructor above, so the new object keeps this class and its kind,
    // and the caller gets a fresh heap object.
    CYItemObject* Clone() const override { return new KeyedItem(*this); }
    std::vector<std::string> written;
};

// Logs a harness on before each test and closes the editor boxes in TearDown. TearDown runs before
// the members are destroyed, so a box opened on the host goes while both the host and the harness
// application are still there.
class WorldEditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.LoggedOn()) << h.Failure(); }
    void TearDown() override { CloseWorldEditBoxes(); }

    dialogtest::DialogHarness h;
    RecordingWorldEditHost host;
};

// Runs the box through both buttons, with its flag on and off, and compares the messages posted.
// The box hides in all four cases; with the flag off nothing is posted.
TEST_F(WorldEditTest, ThePortalListTestBoxHidesAndWithItsFlagEndsTheFrontWindowsWait)
{
    const struct {
        bool notify;
        FXuint button;
        std::vector<UINT> posted;
    } cases[] = {
        {true, FXPortalListTest::ID_OK, {WM_USER + 100}},
        {true, FXPortalListTest::ID_DISMISS, {WM_USER + 101}},
        {false, FXPortalListTest::ID_OK, {}},
        {false, FXPortalListTest::ID_DISMISS, {}},
    };
    for (const auto& c : cases) {
        auto* box = new FXPortalListTest(&h.App(), c.notify);
        // The application already ran when this box was made, so create is called again to realize
        // the new window before it is shown and clicked.
        h.App().create();
        box->show();
        EXPECT_EQ(box->getTitle(), "World Edit");
        EXPECT_EQ(box->getWidth(), 300);
        EXPECT_EQ(box->getHeight(), 260);
        // Drops whatever was posted during logon or by the previous case, so the list read below
        // holds what this click caused.
        h.ClearPosted();
        ASSERT_TRUE(h.Click(box, c.button)) << c.button;
        h.Pump();
        EXPECT_FALSE(box->shown()) << c.notify << " " << c.button;
        // Message numbers alone are compared; their parameters are not looked at.
        std::vector<UINT> posted;
        for (const WindowMessage& m : h.Posted()) posted.push_back(m.message);
        EXPECT_EQ(posted, c.posted) << c.notify << " " << c.button;
        delete box;
    }
}

// A chair of the sample grammar: name and price from the item, texture (choices) and
// flags from the furniture, seats of its own.
class ItemEditTest : public WorldEditTest {
protected:
    void SetUp() override
    {
        WorldEditTest::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function alone, so without
        // this check the box would be opened on a harness that is not logged on.
        if (HasFatalFailure()) return;
        chair.SetGraphic(new CYNode("chair"));
        node = static_cast<CYNode*>(chair.graphic);
        // The object is placed and selected before the box opens, because the tests expect the
        // fields to show these values from the start: 10, 20, 30 and a turn of 0.5.
        PlaceObjectAt(10, 20, 30, 0.5f);
        host.selected = &chair;
        box = OpenItemEditBox(&h.App(), host);
        h.App().create();
        h.Pump();
    }
    // Sets the place in both the scene node and the object's record, which the tests compare
    // separately. The turn goes to azimuth alone; the angles in the record are left as they are.
    void PlaceObjectAt(float x, float y, float z, float az)
    {
        node->SetPosition(x, y, z);
        chair.entity->origin = {x, y, z};
        chair.azimuth = az;
    }
    std::string Text(FXuint id) { return box->Field(id)->getText(); }
    // Reads the field list as shown, one "key : value" string per row, with nothing after the
    // colon while a field has no value.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (FXint i = 0; i < box->FieldList()->getNumItems(); ++i) rows.push_back(box->FieldList()->getItemText(i));
        return rows;
    }

    // A member rather than a local, so the object outlives the box that edits it: the inherited
    // TearDown closes the box first.
    KeyedItem<CLASS_CHAIR> chair{"chair"};
    CYNode* node = nullptr;
    FXItemEditBox* box = nullptr;
};

TEST_F(ItemEditTest, ShowsTheSelectedObjectAndItsClassFieldsFromTheInstallationsGrammar)
{
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(box->getTitle(), "World Edit");
    EXPECT_EQ(box->getWidth(), 300);
    EXPECT_EQ(box->getHeight(), 260);
    EXPECT_EQ(box->Edited(), &chair);
    EXPECT_EQ(Text(FXItemEditBox::ID_POSITION), "10.0000 20.0000 30.0000");
    EXPECT_EQ(Text(FXItemEditBox::ID_X), "10.0000");
    EXPECT_EQ(Text(FXItemEditBox::ID_Z), "30.0000");
    EXPECT_EQ(Text(FXItemEditBox::ID_AZIMUTH), "0.5000");
    EXPECT_EQ(Text(FXItemEditBox::ID_SCALE), "1.0000 1.0000 1.0000");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"name : ", "price : ", "texture : ", "flags : ", "seats : "}));
    // A click on a row of the list chooses that field for editing.
    EXPECT_EQ(box->SelectedField(), -1);
    FXList* list = box->FieldList();
    // Looks up whichever row lies under the middle of the list and expects the click to choose
    // that one, so the test doesn't depend on the row height. An empty spot would give a negative
    // index, which the next check stops.
    const FXint row = list->getItemAt(list->getWidth() / 2, list->getHeight() / 2);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(h.Click(box, FXItemEditBox::ID_FIELDS));
    h.Pump();
    EXPECT_EQ(box->SelectedField(), row);
    // Opened again: the same box.
    EXPECT_EQ(OpenItemEditBox(&h.App(), host), box);
}

TEST_F(ItemEditTest, EditsMoveTurnAndScaleTheObjectAtOnce)
{
    // The rows build on each other, as the object is not reset between them. After "1 2 3", typing
    // 15 into X gives 15, 2, 3, and the Y row then starts from there. Inserting or reordering rows
    // means recalculating the expected values of those that follow.
    const struct {
        FXuint id;
        const char* text;
        Vec3 origin;
        float azimuth;
        Vec3 scale;
        bool moved;
    } cases[] = {
        {FXItemEditBox::ID_POSITION, "1 2 3", {1, 2, 3}, 0.5f, {1, 1, 1}, true},
        {FXItemEditBox::ID_X, "15", {15, 2, 3}, 0.5f, {1, 1, 1}, true},
        {FXItemEditBox::ID_Y, " -7.25 ", {15, -7.25f, 3}, 0.5f, {1, 1, 1}, true},
        {FXItemEditBox::ID_Z, "-4.5", {15, -7.25f, -4.5f}, 0.5f, {1, 1, 1}, true},
        {FXItemEditBox::ID_AZIMUTH, "1.5", {15, -7.25f, -4.5f}, 1.5f, {1, 1, 1}, true},
        {FXItemEditBox::ID_SCALE, "2 2 0.5", {15, -7.25f, -4.5f}, 1.5f, {2, 2, 0.5f}, true},
        // Texts still being typed, or with too few or too many numbers, move nothing.
        {FXItemEditBox::ID_POSITION, "1 2", {15, -7.25f, -4.5f}, 1.5f, {2, 2, 0.5f}, false},
        {FXItemEditBox::ID_X, "", {15, -7.25f, -4.5f}, 1.5f, {2, 2, 0.5f}, false},
        {FXItemEditBox::ID_Y, "3x", {15, -7.25f, -4.5f}, 1.5f, {2, 2, 0.5f}, false},
        {FXItemEditBox::ID_SCALE, "1 2 3 4", {15, -7.25f, -4.5f}, 1.5f, {2, 2, 0.5f}, false},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        // The second argument makes the field notify its target, as typing would; without it the
        // text would change and the object would not.
        box->Field(c.id)->setText(c.text, true);
        const std::string what = std::to_string(c.id) + " \"" + c.text + "\"";
        EXPECT_EQ(chair.entity->origin.x, c.origin.x) << what;
        EXPECT_EQ(chair.entity->origin.y, c.origin.y) << what;
        EXPECT_EQ(chair.entity->origin.z, c.origin.z) << what;
        EXPECT_EQ(node->transform.position.x, c.origin.x) << what;
        EXPECT_EQ(node->transform.position.z, c.origin.z) << what;
        EXPECT_EQ(chair.azimuth, c.azimuth) << what;
        // Radians on the object, degrees in its record.
        EXPECT_FLOAT_EQ(chair.entity->angles.y, c.azimuth * 57.32484f) << what;
        EXPECT_EQ(node->transform.scale.x, c.scale.x) << what;
        EXPECT_EQ(node->transform.scale.z, c.scale.z) << what;
        // An accepted edit asks for exactly one redraw and a refused one for none.
        EXPECT_EQ(host.calls, c.moved ? std::vector<std::string>{"invalidate"} : std::vector<std::string>{}) << what;
        // The other fields follow a move; the edited one keeps what was typed.
        char position[96], x[32];
        std::snprintf(position, sizeof position, "%.4f %.4f %.4f", static_cast<double>(c.origin.x),
                      static_cast<double>(c.origin.y), static_cast<double>(c.origin.z));
        std::snprintf(x, sizeof x, "%.4f", static_cast<double>(c.origin.x));
        // The edited field is left out because its text is not reformatted: after "15" in X the
        // position field reads "15.0000 2.0000 3.0000", while X still reads "15".
        if (c.moved && c.id != FXItemEditBox::ID_POSITION) {
            EXPECT_EQ(Text(FXItemEditBox::ID_POSITION), position) << what;
        }
        if (c.moved && c.id != FXItemEditBox::ID_X) {
            EXPECT_EQ(Text(FXItemEditBox::ID_X), x) << what;
        }
        // Holds for refused texts too, and for " -7.25 " with its spaces, so the user's typing is
        // not rewritten midway.
        EXPECT_EQ(Text(c.id), c.text) << what;
    }
}

TEST_F(ItemEditTest, CancelPutsPlaceTurnAndScaleBackAndWritesNoField)
{
    box->Field(FXItemEditBox::ID_POSITION)->setText("1 2 3", true);
    box->Field(FXItemEditBox::ID_AZIMUTH)->setText("-2", true);
    box->Field(FXItemEditBox::ID_SCALE)->setText("3 3 3", true);
    // Gives a class field a pending value as well, so the empty record at the end shows that
    // Cancel drops it instead of merely having nothing to write.
    ASSERT_TRUE(box->SelectField(0));
    box->Field(FXItemEditBox::ID_VALUE)->setText("Oak", true);
    ASSERT_TRUE(h.Click(box, FXItemEditBox::ID_DISMISS));
    h.Pump();
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(chair.entity->origin.x, 10.0f);
    EXPECT_EQ(chair.entity->origin.z, 30.0f);
    EXPECT_EQ(node->transform.position.y, 20.0f);
    EXPECT_EQ(chair.azimuth, 0.5f);
    EXPECT_FLOAT_EQ(chair.entity->angles.y, 0.5f * 57.32484f);
    EXPECT_EQ(node->transform.scale.y, 1.0f);
    // Putting the object back has to be followed by a redraw, or the view would keep showing the
    // cancelled place.
    EXPECT_EQ(host.calls.back(), "invalidate");
    EXPECT_TRUE(chair.written.empty());
}

TEST_F(ItemEditTest, OkWritesEveryFieldAsKeyAndValue)
{
    // A text field for a string, typed through the toolkit's input.
    ASSERT_TRUE(box->SelectField(0));
    EXPECT_TRUE(box->Field(FXItemEditBox::ID_VALUE)->shown());
    EXPECT_FALSE(box->Choices()->shown());
    ASSERT_TRUE(h.Type(box, FXItemEditBox::ID_VALUE, "Oak"));
    // A choices field chooses from its list in the combo box; the value is the number.
    ASSERT_TRUE(box->SelectField(2));
    EXPECT_FALSE(box->Field(FXItemEditBox::ID_VALUE)->shown());
    ASSERT_TRUE(box->Choices()->shown());
    ASSERT_EQ(box->Choices()->getNumItems(), 3);
    EXPECT_EQ(box->Choices()->getList()->getItemText(1), "stone");
    // Entry 1 is "stone", so the list row becomes "texture : 1" and OK writes "texture=1": the
    // index is stored, not the label.
    box->Choices()->setCurrentItem(1, true);
    // Back on the string field, the value field holds what was typed.
    ASSERT_TRUE(box->SelectField(0));
    EXPECT_EQ(Text(FXItemEditBox::ID_VALUE), "Oak");
    ASSERT_TRUE(box->SelectField(4));
    box->Field(FXItemEditBox::ID_VALUE)->setText("4", true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"name : Oak", "price : ", "texture : 1", "flags : ", "seats : 4"}));
    // Chosen again, the choices box shows the chosen entry.
    ASSERT_TRUE(box->SelectField(2));
    EXPECT_EQ(box->Choices()->getCurrentItem(), 1);
    // Outside the class's fields nothing is chosen.
    EXPECT_FALSE(box->SelectField(5));
    EXPECT_FALSE(box->SelectField(-1));

    ASSERT_TRUE(h.Click(box, FXItemEditBox::ID_OK));
    h.Pump();
    EXPECT_FALSE(box->shown());
    // Untouched fields are written too, with an empty value, and the order is that of the class's
    // field list rather than the order of editing.
    EXPECT_EQ(chair.written, (std::vector<std::string>{"name=Oak", "price=", "texture=1", "flags=", "seats=4"}));
    EXPECT_EQ(chair.entity->origin.x, 10.0f);
}

// Covers two ways of having no fields: no object selected, and an object whose class has no
// record. The second can still be moved, since place and turn belong to the object and not to its
// class's fields.
TEST_F(WorldEditTest, AnItemEditorWithoutAnObjectOrAClassRecordEditsNothing)
{
    KeyedItem<CLASS_TREE> tree{"tree"}; // a class the sample grammar does not describe
    tree.SetGraphic(new CYNode("tree"));
    for (CYBaseObject* selected : {static_cast<CYBaseObject*>(nullptr), static_cast<CYBaseObject*>(&tree)}) {
        host.selected = selected;
        host.calls.clear();
        FXItemEditBox* box = OpenItemEditBox(&h.App(), host);
        h.App().create();
        EXPECT_EQ(box->FieldList()->getNumItems(), 0);
        EXPECT_FALSE(box->SelectField(0));
        // With no field chosen this text has nowhere to go; neither a redraw nor a written key may
        // come of it.
        box->Field(FXItemEditBox::ID_VALUE)->setText("x", true);
        box->Field(FXItemEditBox::ID_X)->setText("5", true);
        // The single redraw in the second pass comes from the X edit. In the first pass there is
        // no object to move, so the host hears nothing.
        EXPECT_EQ(host.calls, selected ? std::vector<std::string>{"invalidate"} : std::vector<std::string>{});
        EXPECT_TRUE(h.Click(box, FXItemEditBox::ID_OK));
        EXPECT_FALSE(box->shown());
        EXPECT_TRUE(tree.written.empty());
    }
    EXPECT_EQ(tree.entity->origin.x, 5.0f);
}

class WorldEditBoxTest : public WorldEditTest {
protected:
    void SetUp() override
    {
        WorldEditTest::SetUp();
        if (HasFatalFailure()) return;
        const struct {
            const char* name;
            LONG id;
        } entries[] = {{"Town", 1}, {"Beach", 7}, {"Room A", 100}};
        for (const auto& e : entries) {
            // The name is written at the current count, and the next line stores the id there
            // before raising the count; raising it earlier would pair names with the wrong ids.
            // The size limit cuts a name that is too long.
            std::snprintf(host.worlds.worldNames[host.worlds.worldCount], kWorldNameBytes, "%s", e.name);
            host.worlds.worldIds[host.worlds.worldCount++] = e.id;
        }
        // Opened after the world list is filled, since the tests expect one button for each of its
        // three entries.
        box = OpenWorldEditBox(&h.App(), host);
        h.App().create();
        h.Pump();
    }
    FXWorldEditBox* box = nullptr;
};

TEST_F(WorldEditBoxTest, TheRoomTabsButtonsChangeTheWorldAndTheLpSliderTheLighting)
{
    EXPECT_EQ(box->getTitle(), "World Edit Box");
    EXPECT_EQ(box->getWidth(), 200);
    EXPECT_EQ(box->getHeight(), 480);
    ASSERT_EQ(box->WorldButtons(), 3);
    // Button ids run from 68 in list order, so 70 is the third entry, "Room A". The host is given
    // that entry's world id, 100, not its position. Clicking out of order shows that each button
    // keeps its own world.
    for (FXuint id : {70u, 68u, 69u}) {
        ASSERT_TRUE(h.Click(box, id)) << id;
        h.Pump();
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"world 100", "world 1", "world 7"}));

    host.calls.clear();
    box->Tabs()->setCurrent(1);
    box->Slider(FXWorldEditBox::ID_LM)->setValue(40, true);
    // Moving the ID_LM slider must not reach the host; the lighting call below comes from ID_LP
    // alone.
    EXPECT_TRUE(host.calls.empty());
    box->Slider(FXWorldEditBox::ID_LP)->setValue(120, true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"light 120"}));
}

TEST_F(WorldEditBoxTest, RefreshFillsItsListWithClonesOfTheTemplatesOfItsKinds)
{
    auto* dress = new KeyedItem<CLASS_DRESS>("dress");
    auto* sofa = new KeyedItem<CLASS_FURNITURE>("sofa");
    // A chair whose base is of the furniture kind, so it must be listed beside the sofa although
    // its own type code differs.
    auto* chair = new KeyedItem<CLASS_CHAIR, KindOf<CYItemObject, CLASS_FURNITURE>>("chair");
    auto* bread = new KeyedItem<CLASS_FOOD>("bread");
    auto* coin = new KeyedItem<CLASS_MONEY>("coin");
    auto* plain = new KeyedItem<CLASS_ITEM>("plain");
    const TemplateTable table({dress, sofa, chair, bread, coin, plain});
    // One row for each item tab, in tab order, indexed by n below, so there must be at least
    // kItemTabs rows. An empty row means Refresh leaves that list empty.
    const std::vector<std::vector<const CYItemObject*>> expected = {
        {dress}, {sofa, chair}, {bread}, {coin, plain}, {}, {}, {}};
    for (int n = 0; n < FXWorldEditBox::kItemTabs; ++n) {
        // The item tabs come after the first two tabs, so item list 0 is on tab 2. The refresh
        // buttons are numbered in the same order from ID_REFRESH_FIRST.
        box->Tabs()->setCurrent(2 + n);
        h.Pump();
        // Twice: the list is emptied before it is filled.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(h.Click(box, static_cast<FXuint>(FXWorldEditBox::ID_REFRESH_FIRST + n))) << n;
            h.Pump();
        }
        FXYItemList* list = box->ItemList(n);
        ASSERT_EQ(list->getNumItems(), static_cast<FXint>(expected[static_cast<size_t>(n)].size())) << n;
        for (FXint i = 0; i < list->getNumItems(); ++i) {
            const CYItemObject* shown = FXYItem::ItemOf(list->getItem(i));
            const CYItemObject* from = expected[static_cast<size_t>(n)][static_cast<size_t>(i)];
            ASSERT_NE(shown, nullptr);
            EXPECT_NE(shown, from) << "a clone, not the template";
            // The clone still refers to the template it was made from, which ties each list entry
            // to its source and checks the order.
            EXPECT_EQ(&shown->Template(), from);
            EXPECT_EQ(shown->GetTypeCode(), from->GetTypeCode());
        }
    }
    // The clones go with the box, before the templates they were made from.
    CloseWorldEditBoxes();
}

// Drawn by the software renderer: every field of the item editor inside its 300 x 260,
// the class's fields listed with their values, and a choices field chosen in its combo
// box.
class ItemEditFrameTest : public ::testing::Test {
protected:
    // Static, so it can be called while the harness member is being initialized, before the
    // fixture is fully built.
    static dialogtest::HarnessOptions Options()
    {
        dialogtest::HarnessOptions o;
        o.renderer = true;
        return o;
    }
    void TearDown() override { CloseWorldEditBoxes(); }
    dialogtest::DialogHarness h{Options()};
    RecordingWorldEditHost host;
};

TEST_F(ItemEditFrameTest, TheItemEditorLooksAsReviewed)
{
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    KeyedItem<CLASS_CHAIR> chair{"chair"};
    chair.SetGraphic(new CYNode("chair"));
    PlaceObjectNode(chair, Vec3{120.5f, -64, 8}, 1.25f);
    host.selected = &chair;
    FXItemEditBox* box = OpenItemEditBox(&h.App(), host);
    h.App().create();
    // Puts the box at the origin, so the frame captured below from 0, 0 with the box's own size
    // holds the box and nothing beside it.
    box->move(0, 0);
    // The seats value is entered first and the texture field chosen last, so the picture shows a
    // filled row in the list and the combo box in place of the text field.
    ASSERT_TRUE(box->SelectField(4));
    box->Field(FXItemEditBox::ID_VALUE)->setText("2", true);
    ASSERT_TRUE(box->SelectField(2));
    box->Choices()->setCurrentItem(2, true);
    h.Pump();
    const rhmtest::RgbImage frame = h.Frame(0, 0, box->getWidth(), box->getHeight());
    EXPECT_TRUE(
        rhmtest::MatchesReference(frame, std::filesystem::path(RHM_MAINWINDOW_GOLDEN_DIR) / "item_edit_box.png"));
    // The chair is a local of this test, so the box editing it is closed before the chair goes out
    // of scope.
    CloseWorldEditBoxes();
}

// Unlike the other boxes here, this one stays open after OK and posts nothing; opening it again
// returns the same box.
TEST_F(WorldEditTest, TheTreeEditorsOkDoesNothing)
{
    FXTreeEditBox* box = OpenTreeEditBox(&h.App());
    h.App().create();
    h.Pump();
    EXPECT_EQ(box->getTitle(), "World Edit");
    EXPECT_EQ(box->getWidth(), 300);
    EXPECT_EQ(box->getHeight(), 260);
    h.ClearPosted();
    ASSERT_TRUE(h.Click(box, FXTreeEditBox::ID_OK));
    h.Pump();
    EXPECT_TRUE(box->shown());
    EXPECT_TRUE(h.Posted().empty());
    EXPECT_EQ(OpenTreeEditBox(&h.App()), box);
}

} // namespace
