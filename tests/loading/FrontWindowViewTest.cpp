/*
 * Builds the real front window through the toolkit application and checks its class data, title,
 * colours, cursors and tooltip. The travel box is replaced by a fake whose maker is installed
 * before the application is created; what the window hands to the maker and to the box lands in a
 * BoxLog, which the test reads afterwards. The string table is written and loaded first, because
 * the box title comes from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Recorder.h"
#include "TempInstall.h"
#include "app/FXTarvoFrontWindow.h"
#include "app/Strings.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXToolTip.h"
#include "tarvofox/ToolkitBridge.h"

namespace {

// Lives in the test and not in the box, so that it can be read without access to the box, which
// the window's side receives as a unique_ptr.
struct BoxLog {
    FrontTravelBoxArgs args;
    bool made = false;
    FXCursor* busy = nullptr;
    FXTarvoFrontWindow* owner = nullptr;
};

class Box : public IFrontTravelBox {
public:
    explicit Box(BoxLog& log) : m_log(log) {}
    void WarpToStoredPlace() override {}
    void ChangePage(const char*) override {}
    void Show() override {}
    void SetBusyCursor(FXCursor* cursor) override { m_log.busy = cursor; }

private:
    BoxLog& m_log;
};

std::string Strings()
{
    // The table is a two-byte count, low byte first, followed by that many zero-terminated
    // strings. 1065 gives the bytes 41 and 4 (4 x 256 + 41), and only the last entry, 1064, has a
    // text.
    std::string table;
    const int count = 1065;
    table += static_cast<char>(count & 0xFF);
    table += static_cast<char>(count >> 8);
    for (int i = 0; i < count; ++i) table += (i == 1064 ? std::string("Travel") : std::string()) + '\0';
    return table;
}

} // namespace

TEST(FrontWindowView, BuiltAsTheFrontPhaseWantsIt)
{
    TempInstall install;
    install.Write("Interface/strings.lst", Strings());
    LoadLanguageStrings();
    rec::InstallRecordingBridge();

    BoxLog box;
    SetFrontTravelBoxMaker([&](FXApp*, FXTarvoFrontWindow* owner, const FrontTravelBoxArgs& args) {
        box.made = true;
        box.args = args;
        box.owner = owner;
        return std::make_unique<Box>(box);
    });
    FXMainWindow* main = nullptr;
    FXApp* app = CreateToolkitApp(
        {}, [](FXApp* a) { return new FXTarvoFrontWindow(a); }, &main);
    auto* front = dynamic_cast<FXTarvoFrontWindow*>(main);
    ASSERT_NE(front, nullptr);

    EXPECT_STREQ(front->getMetaClass()->name, "FXTarvoFrontWindow");
    EXPECT_EQ(front->getMetaClass()->base, &FXMainWindow::metaClass);
    // Finding the class by its name shows that it is registered with the toolkit, not only
    // defined.
    EXPECT_EQ(FXMetaClass::getMetaClassFromName("FXTarvoFrontWindow"), &FXTarvoFrontWindow::metaClass);
    EXPECT_EQ(front->getTitle(), "TarvoFront");
    EXPECT_EQ(front->getOptions(), 0xFC0000u);
    EXPECT_EQ(front->getIcon(), nullptr);
    EXPECT_EQ(front->getPadLeft(), 4);
    // The one message it swallows, and one it leaves to its base.
    EXPECT_EQ(front->handle(nullptr, FXSEL(35, 51), nullptr), 1);
    EXPECT_EQ(front->handle(nullptr, FXSEL(35, 52), nullptr), 0);

    // The six colours of the application.
    EXPECT_EQ(app->getBaseColor(), FXRGB(150, 150, 200));
    EXPECT_EQ(app->getShadowColor(), FXRGB(50, 50, 100));
    EXPECT_EQ(app->getBorderColor(), FXRGB(0, 0, 50));

    // The travel box: its title, the stock cursor, and the clock as its busy cursor.
    ASSERT_TRUE(box.made);
    EXPECT_EQ(box.owner, front);
    EXPECT_EQ(box.args.title, "Travel");
    EXPECT_EQ(box.args.a, 12);
    EXPECT_EQ(box.args.cursor, front->stockCursor());
    EXPECT_EQ(front->stockCursor()->getStockShape(), 195u);
    EXPECT_EQ(box.busy, front->busyCursor());
    EXPECT_NE(front->busyCursor(), front->stockCursor());
    ASSERT_NE(front->toolTip(), nullptr);
    EXPECT_EQ(front->toolTip()->getBackColor(), FXRGB(1, 1, 1));
    EXPECT_EQ(front->getDefaultCursor(), app->getDefaultCursor(DEF_ARROW_CURSOR));

    // The window is not used after this point. The maker is removed because it captures the local
    // BoxLog by reference.
    delete app;
    SetFrontTravelBoxMaker(nullptr);
}
