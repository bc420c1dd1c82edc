// The chat bar and the history dialog drawn by the real software renderer with the
// program's fonts, compared with reviewed reference pictures: the bar holding typed
// text and an inline icon, and history rows in their colours, wrapped.
#include <gtest/gtest.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "ChatFakes.h"
#include "ImageCompare.h"
#include "PlayerInput.h"
#include "TempAppFolders.h"
#include "ToolkitOnRenderer.h"
#include "chat/ChatCodes.h"
#include "chat/ChatPickers.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXTopWindow.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "widgets/FXYItemList.h"

namespace {

std::filesystem::path Golden(const char* name) { return std::filesystem::path(CHAT_GOLDEN_DIR) / name; }

// A texture of one colour with a darker frame, or a round face on the key colour.
void MakeTexture(int id, int w, int h, std::uint32_t rgb, bool face)
{
    // Three bytes a pixel, rows packed without padding, which is the layout the index (y * w + x)
    // * 3 below relies on.
    std::vector<std::uint8_t> texels(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = rgb;
            if (face) {
                // Offsets from the centre are doubled so that an even width needs no half pixels:
                // for w = 16, x runs from -15 to 15. Corner (0, 0) gives 225 + 225 = 450, more
                // than 15 * 15 = 225, and takes the key colour; pixel (7, 7) gives 2 and stays in
                // the face. The radius comes from the width alone, so a face should be square.
                const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
                if (dx * dx + dy * dy > (w - 1) * (w - 1)) c = 0xFF00FF;
                else if ((y == 5 && (x == 5 || x == 10)) || (y == 10 && x >= 5 && x <= 10)) c = 0;
            } else if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                // Halves the three channels in one shift; the mask drops the bit each channel
                // passes down to its neighbour. 0x4987B1 shifts to 0x24C3D8 and is masked to
                // 0x244358.
                c = (rgb >> 1) & 0x7F7F7F;
            }
            std::uint8_t* p = &texels[static_cast<size_t>((y * w + x) * 3)];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    // The texture id is passed as the second argument, where OpenGL's own glTexImage2D takes the
    // mipmap level. Icon() then builds its FXIcon from the same id.
    flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

class ChatFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        rhmtest::StartToolkitOnRenderer();
        // Blanks the whole 800 by 600 frame, so pixels from an earlier test cannot reach a
        // comparison.
        std::fill_n(Buffer(), 800 * 600, std::uint16_t{0});
        app = new FXApp("", "Default");
        main = new FXMainWindow(app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
        main->setBackColor(FXRGB(40, 60, 90));
        font = new FXRichFont(app, "Sans", 9);
    }
    void TearDown() override
    {
        // The app goes first, while the font and icons that its widgets were given still exist.
        // The font service is reset last, after the font is gone.
        delete app;
        delete font;
        for (FXIcon* i : icons) delete i;
        fxSetFontService(nullptr);
    }
    FXIcon* Icon(int texture, int w, int h, std::uint32_t rgb, bool face = false)
    {
        MakeTexture(texture, w, h, rgb, face);
        // The fixture keeps the icon and deletes it in TearDown; callers only borrow the pointer.
        icons.push_back(new FXIcon(app, texture));
        return icons.back();
    }
    static std::uint16_t* Buffer() { return reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()); }
    static rhmtest::RgbImage Frame(int x, int y, int w, int h)
    {
        // 800 is the length of a buffer row in pixels, not the width of the part cut out.
        return rhmtest::FromRgb565(Buffer(), 800, x, y, w, h);
    }

    FXApp* app = nullptr;
    FXMainWindow* main = nullptr;
    FXRichFont* font = nullptr;
    std::vector<FXIcon*> icons;
};

} // namespace

TEST_F(ChatFrames, BarWithTypedTextAndAnIcon)
{
    std::vector<std::string> log;
    chatfake::Host host(log);
    chatfake::Calls calls(log);
    FXChatBarPictures pictures;
    pictures.icon = Icon(3001, 23, 18, 0x4987B1);
    pictures.modes[1] = Icon(3002, 23, 18, 0x60A060);
    pictures.animation = Icon(3003, 23, 18, 0xB08040);
    pictures.history = Icon(3004, 23, 18, 0x8060B0);
    const FXint smile = font->registerIcon(Icon(3010, 16, 16, 0xF0D040, true));
    // The text below uses IconCode(0), which stands for this face only if it is the first icon
    // registered with the font.
    ASSERT_EQ(smile, 0);
    auto* bar = new FXChattingTextFieldDialog(app, pictures, host, calls, font);
    bar->setBackColor(FXRGB(20, 30, 50));
    app->create();
    main->show();
    bar->move(10, 500);
    bar->show();
    // The line needs the focus before input.Text, because the typed keys are sent to the app and
    // not to a named widget.
    bar->FocusLine();
    FXChattingText* line = bar->getLine();
    dialogtest::PlayerInput input(*app);
    input.Text("hello ");
    // The first icon, picked from the picker the bar's button opens; the picker closed again.
    auto* picker = static_cast<FXChattingLanguageIconDialog*>(bar->getIconPicker());
    ASSERT_TRUE(input.Click(bar, FXChattingTextFieldDialog::ID_ICON_PICKER));
    ASSERT_TRUE(input.ClickRow(picker->getList(0), 0));
    ASSERT_TRUE(input.Click(picker, FXDialogBox::ID_CANCEL));
    for (int i = 0; i < 3; ++i) app->flush();
    // The picked icon is held in the text as its code, placed after what was typed.
    EXPECT_EQ(line->getText(), "hello " + chat::IconCode(0));
    // The cut starts at (0, 490) and the bar at (10, 500), so ten pixels of the main window show
    // to the left and above.
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(0, 490, 240, 60), Golden("chat_bar.png")));
}

TEST_F(ChatFrames, HistoryRowsInTheirColours)
{
    TempAppFolders folders;
    chat::UMemoBox store;
    // The store is declared after the folders and is therefore destroyed before them.
    ASSERT_TRUE(store.OpenIn(folders.Root(), chat::kChatHistoryName));
    chatfake::HistoryHost host;
    auto* history = new FXChattingHistoryDialog(app, FXDialogSkin{}, FXChattingHistoryPictures{}, store, host);
    // The list must draw with the font that holds the registered icon, or the code in Amy's line
    // would have no picture.
    history->getList()->setFont(font);
    font->registerIcon(Icon(3010, 16, 16, 0xF0D040, true));
    app->create();
    main->show();
    // The four lines differ in what can set a row's colour: the "!system" name, another player,
    // the host's own avatar name "Me", and a party tag. The third is also the one long enough to
    // wrap.
    history->AddLine("!system", "Welcome to the square.", std::nullopt);
    history->AddLine("Amy", "hello " + chat::IconCode(0), std::nullopt);
    history->AddLine("Me", "hi Amy, this line is long enough to wrap onto a second row of the list", std::nullopt);
    history->AddLine("Bob", "party at the pier", std::string(chat::kPartyTag));
    history->show();
    for (int i = 0; i < 3; ++i) app->flush();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(0, 0, 284, 221), Golden("chat_history.png")));
}
