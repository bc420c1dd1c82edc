// The character editor on the harness: the empty stage it opens on, the buttons that
// act on no slot, the empty-name box, Escape, the saved answer, and the slot
// operations with a recording stage.
#include "RecordingCharacterStage.h"
#include "SocialFixture.h"
#include "app/Strings.h"
#include "social/FXCharacterEditDialog.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTextField.h"

namespace socialtest {
namespace {

class CharacterEditorTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        editor = new FXCharacterEditDialog(&h.App(), host, stage);
        h.App().create();
        editor->Reset();
        editor->show();
    }
    void TearDown() override
    {
        delete editor;
        SocialTest::TearDown();
    }
    // What the stage was told, without the drawing of the frames in between.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> changes;
        for (const std::string& line : stage.log)
            if (line != "begin" && line != "end" && line.rfind("draw ", 0) != 0) changes.push_back(line);
        return changes;
    }
    bool Pressed(FXuint id) const { return editor->GetButton(id)->getState() == STATE_DOWN; }
    FXCharacterEditDialog* editor = nullptr;
    RecordingCharacterStage stage;
};

TEST_F(CharacterEditorTest, OpensOnAnEmptyStageWithManWhiteAndSizeThree)
{
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_MAN));
    EXPECT_FALSE(Pressed(FXCharacterEditDialog::ID_WOMAN));
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_WHITE));
    EXPECT_FALSE(Pressed(FXCharacterEditDialog::ID_YELLOW));
    EXPECT_EQ(editor->BodySlider()->getValue(), 3);
    EXPECT_EQ(editor->CurrentSlot(), -1);
    h.Pump();
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "draw 0"), 0);
    // Nothing to act on: sex, skin and size change nothing; nor does the name's revert,
    // which no button of the editor sends.
    for (FXuint id : {FXCharacterEditDialog::ID_WOMAN, FXCharacterEditDialog::ID_BLACK})
        EXPECT_TRUE(h.Click(editor, id)) << id;
    EXPECT_TRUE(h.Slide(editor->BodySlider(), 4));
    editor->handle(editor, FXSEL(SEL_COMMAND, FXCharacterEditDialog::ID_REVERT_NAME), nullptr);
    h.Pump();
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_MAN));
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_WHITE));
    EXPECT_TRUE(editor->IsMan());
    EXPECT_TRUE(stage.log.empty() || stage.log.front() == "begin");
    // Save with the empty name field: the empty-name box.
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_SAVE));
    h.Pump();
    EXPECT_TRUE(editor->EmptyNameBox()->shown());
    EXPECT_TRUE(h.App().isModal(editor->EmptyNameBox()));
    EXPECT_FALSE(editor->SavedBox()->shown());
}

TEST_F(CharacterEditorTest, EscapeAsksToQuitAndTheSavedAnswerOpensTheTravelBox)
{
    h.PressKey(KEY::Escape);
    EXPECT_EQ(host.log, (std::vector<std::string>{"quit dialog"}));
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_EXIT));
    EXPECT_EQ(host.log, (std::vector<std::string>{"quit dialog", "quit dialog"}));
    // A saved avatar: the saved box's answer opens the travel box.
    editor->SetSlot(0, nullptr, "Al", 0, {}, 0, 3);
    editor->SelectSlot(0);
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_SAVE));
    h.Pump();
    ASSERT_TRUE(h.Click(editor->SavedBox(), FXTarvoMessageBox::ID_FIRST_BUTTON));
    h.Pump();
    EXPECT_EQ(host.log, (std::vector<std::string>{"quit dialog", "quit dialog", "travel z0"}));
}

TEST_F(CharacterEditorTest, SlotOperations)
{
    editor->SetSlot(1, nullptr, "Rosalind", 1, {0, 0, 0, 0, 0, 0}, 2, 4);
    editor->SelectSlot(1);
    EXPECT_EQ(editor->CurrentSlot(), 1);
    EXPECT_EQ(editor->NameField()->getText(), "Rosalind");
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_WOMAN));
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_BLACK));
    EXPECT_EQ(editor->BodySlider()->getValue(), 4);
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_YELLOW));
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_YELLOW));
    EXPECT_FALSE(Pressed(FXCharacterEditDialog::ID_BLACK));
    // The size follows the head while it is dragged, and once more where it is let go.
    ASSERT_TRUE(h.Slide(editor->BodySlider(), 2));
    // The man button switches the body: a new avatar of model 0, white, size 3.
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_MAN));
    EXPECT_TRUE(editor->IsMan());
    EXPECT_TRUE(Pressed(FXCharacterEditDialog::ID_WHITE));
    EXPECT_EQ(editor->BodySlider()->getValue(), 3);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"make 1 1 2 4", "skin 1 1", "size 1 3", "size 1 2", "size 1 2",
                                                   "release 1", "make 1 0 0 3"}));
    // A long name is saved cut to 12 characters; the saved box follows.
    editor->NameField()->setText("Rosalind the Second");
    ASSERT_TRUE(h.Click(editor, FXCharacterEditDialog::ID_SAVE));
    EXPECT_EQ(editor->GetSlot(1).name, "Rosalind the");
    EXPECT_TRUE(editor->SavedBox()->shown());
    editor->NameField()->setText("other");
    editor->handle(editor, FXSEL(SEL_COMMAND, FXCharacterEditDialog::ID_REVERT_NAME), nullptr);
    EXPECT_EQ(editor->NameField()->getText(), "Rosalind the");
    editor->ReleasePreview();
    EXPECT_EQ(editor->CurrentSlot(), -1);
    EXPECT_EQ(stage.log.back(), "release 1");
}

TEST_F(CharacterEditorTest, AClickOnTheStageTurnsTheAvatar)
{
    host.now = 10.0f; // the clock the editor's own paints read while it is clicked
    editor->SetSlot(0, nullptr, "Al", 0, {}, 0, 3);
    editor->SelectSlot(0);
    EXPECT_EQ(h.ClickAt(editor->getX() + 100, editor->getY() + 200), editor);
    EXPECT_FALSE(editor->Turning());
    EXPECT_EQ(h.ClickAt(editor->getX() + 300, editor->getY() + 200), editor);
    EXPECT_TRUE(editor->Turning());
    stage.angles.clear();
    stage.times.clear();
    editor->PaintStage(10.0f);
    editor->PaintStage(10.05f);
    editor->PaintStage(10.15f);
    ASSERT_EQ(stage.angles.size(), 3u);
    // The avatars animate on the frame's time.
    EXPECT_EQ(stage.times, (std::vector<float>{10.0f, 10.05f, 10.15f}));
    EXPECT_FLOAT_EQ(stage.angles[0], 0.0f);
    EXPECT_FLOAT_EQ(stage.angles[2], 0.05f);
    // While turning the light is dimmed to 0.2, then set back to 0.9 after the stage.
    EXPECT_FLOAT_EQ(stage.light[stage.light.size() - 2], 0.2f);
    EXPECT_FLOAT_EQ(stage.light.back(), 0.9f);
}

} // namespace
} // namespace socialtest
