// The dialog harness itself: the log-on through the client's start-up, input by widget
// id reaching the dialog, a server call from a handler in the server's log, and the
// decoding of received calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHarness.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "core/RHMClient.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXTopWindow.h"

using dialogtest::DecodeClientCall;
using dialogtest::DialogHarness;
using Words = std::vector<std::string>;

namespace {

// A dialog whose button asks the server for the user's room code and posts a window
// message, as the travel dialogs do.
class FXAskBox : public FXDialogBox {
    TFX_DECLARE(FXAskBox)
public:
    enum { ID_ASK = 77, ID_FIELD = 78 };
    FXAskBox(FXApp* app, CRHMClient* client) : FXDialogBox(app, "ask", DECOR_NONE, 100, 100, 200, 100), m_client(client)
    {
        new FXButton(this, "Ask", nullptr, this, ID_ASK, BUTTON_NORMAL | LAYOUT_EXPLICIT, 10, 10, 60, 20);
        field = new FXTextField(this, 10, this, ID_FIELD, LAYOUT_EXPLICIT, 10, 40, 100, 20);
    }
    long onCmdAsk(FXObject*, FXSelector, void*)
    {
        DWORD result = 0;
        CFLString<10> code;
        if (m_client->GetPrivRoomCodeOfPlayer(SSMACHINEID::None, SSMACHINEID::None, CString("player"), result, code) ==
            RPC_OK)
            ++answers;
        PostAppWindowMessage(WM_FRONT_DONE);
        return 1;
    }
    int answers = 0;
    FXTextField* field = nullptr;

protected:
    FXAskBox() = default;

private:
    CRHMClient* m_client = nullptr;
};

const FXMapEntry FXAskBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXAskBox::ID_ASK, FXAskBox::onCmdAsk),
};
TFX_IMPLEMENT(FXAskBox, FXDialogBox, FXAskBoxMap, TFX_COUNT(FXAskBoxMap))

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values) out.push_back(static_cast<BYTE>(v));
    return out;
}

} // namespace

TEST(DialogHarnessDecoding, ArgumentsAreDecodedByTheCallTable)
{
    struct Case {
        const char* what;
        DWORD id;
        std::vector<BYTE> bytes;
        std::string name;
        Words args;
    };
    const Case cases[] = {
        {"a text", 10021, Bytes({6, 0, 'p', 'l', 'a', 'y', 'e', 'r'}), "GetPrivRoomCodeOfPlayer", {"player"}},
        {"one character", 10039, Bytes({'1'}), "GetPortalDensity", {"1"}},
        {"no room for the length", 10021, Bytes({9}), "?", {}},
        {"an unknown call", 10231, Bytes({1, 2, 3}), "?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto call = DecodeClientCall(c.id, c.bytes);
        EXPECT_EQ(call.id, c.id);
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.args, c.args);
    }
}

TEST(DialogHarnessRun, LogsOnThroughTheStartUpAndDrivesADialogById)
{
    DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    // The start-up's own steps ran: strings, the portal list, the log-on record.
    EXPECT_GT(GetUiStringCount(), 0);
    EXPECT_FALSE(StartupPortalList.empty());
    EXPECT_STREQ(g_logonRecord.userId, "player");
    ASSERT_FALSE(h.Received().empty());
    EXPECT_EQ(h.Received().front().name, "Logon");

    auto* box = new FXAskBox(&h.App(), &h.Client());
    h.App().create();
    box->show();
    EXPECT_FALSE(h.Click(box, 999)); // no such widget
    ASSERT_TRUE(h.Click(box, FXAskBox::ID_ASK));
    h.Pump();
    EXPECT_EQ(box->answers, 1);
    const auto asked = h.Received(10021);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, Words{"player"});
    ASSERT_EQ(h.Posted().size(), 1u);
    EXPECT_EQ(h.Posted()[0].message, static_cast<UINT>(WM_FRONT_DONE));

    ASSERT_TRUE(h.Type(box, FXAskBox::ID_FIELD, "abc"));
    EXPECT_EQ(box->field->getText(), "abc");
    EXPECT_FALSE(h.Drawn(box).empty());

    // A click at a point lands on whatever is there: the button (at the dialog's
    // 100,100 plus the button's 10,10) answers; a point off every window reaches nothing.
    FXWindow* ask = DialogHarness::Find(box, FXAskBox::ID_ASK);
    EXPECT_EQ(h.ClickAt(ask->getRootX() + 2, ask->getRootY() + 2), ask);
    EXPECT_EQ(box->answers, 2);
    EXPECT_EQ(h.ClickAt(ask->getRootX() - 2, ask->getRootY() + 2), box);
    EXPECT_EQ(box->answers, 2);
    EXPECT_EQ(h.ClickAt(900, 700), nullptr);

    // A hidden widget takes no input.
    box->hide();
    EXPECT_FALSE(h.Click(box, FXAskBox::ID_ASK));
}
