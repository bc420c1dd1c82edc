// The chat bar in a logged-on client: keys typed into the line and clicks on the
// mode button become the client's calls, received by the stand-in server in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChatFakes.h"
#include "DialogHarness.h"
#include "chat/ChatCalls.h"
#include "chat/ChatTaxi.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "estate/FXWorldMoveBox.h"
#include "estate/TravelServices.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"

namespace {

using Words = std::vector<std::string>;

// The recording host, with the travel box behind the taxi word.
class TaxiHost : public chatfake::Host {
public:
    using chatfake::Host::Host;
    // Hands the page to the shared travel-map function together with the host's own area. The
    // lambda uses box without a null check, so box has to be set before a taxi word is typed.
    void OpenTaxiMap(const std::string& page, int subPage) override
    {
        chat::OpenTaxiTravelMap(
            [this](const std::string& p, int zone) {
                // The page and zone are set before the box is shown, so it comes up already on the
                // right page.
                box->ChangePage(p, zone);
                box->show();
            },
            page, subPage, static_cast<int>(area));
    }
    // Borrowed pointer, filled in by SetUp once the application exists; the host never deletes it.
    FXWorldMoveBox* box = nullptr;
};

// Joins a real bar, history dialog and store to a logged-on client, while the host behind them is
// a recording fake. The harness is declared first and so destroyed last: the icons and the call
// object, which were given its application and client, go before it does.
class ChatBarOnHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        h = std::make_unique<dialogtest::DialogHarness>();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so the tests can
        // use the pointers below unchecked.
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        const auto folder = h->Installation() / "history";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(store.OpenIn(folder, chat::kChatHistoryName));
        calls = std::make_unique<chat::ProxyChatCalls>(h->Client());
        // Town 0 of the sample's zone 0: the area code's third digit is the zone + 1.
        host.world = 0;
        // The value is below 2147483647, so the cast to int in OpenTaxiMap keeps it whole.
        host.area = 1010000001;
        for (int i = 0; i < 4; ++i) buttons.push_back(std::make_unique<FXIcon>(&h->App(), 700 + i, 23, 18));
        pictures.icon = buttons[0].get();
        // The modes share one icon, since the tests never look at the picture. Slot 3 is left as
        // it was.
        for (int m : {0, 1, 2, 4}) pictures.modes[static_cast<size_t>(m)] = buttons[1].get();
        pictures.animation = buttons[2].get();
        pictures.history = buttons[3].get();
        history =
            new FXChattingHistoryDialog(&h->App(), FXDialogSkin{}, FXChattingHistoryPictures{}, store, historyHost);
        bar = new FXChattingTextFieldDialog(&h->App(), pictures, host, *calls, nullptr);
        bar->setHistoryDialog(history);
        host.box = new FXWorldMoveBox(&h->App(), "travel", FXDialogSkin{}, false, nullptr);
        h->App().create();
        bar->move(0, 560);
        bar->show();
        h->Pump();
    }
    // Gives an empty list when the call has not arrived, so a comparison fails with a readable
    // message instead of reading past the end.
    Words Args(DWORD id, size_t index)
    {
        const auto received = h->Received(id);
        return index < received.size() ? received[index].args : Words{};
    }
    // The last argument has the line sent as well as typed, which is why the tests find it empty
    // afterwards.
    bool Say(const std::string& text) { return h->Type(bar, FXChattingTextFieldDialog::ID_LINE_SENT, text, true); }

    std::unique_ptr<dialogtest::DialogHarness> h;
    std::vector<std::unique_ptr<FXIcon>> buttons;
    FXChatBarPictures pictures;
    chat::UMemoBox store;
    std::vector<std::string> log;
    TaxiHost host{log};
    chatfake::HistoryHost historyHost;
    std::unique_ptr<chat::ProxyChatCalls> calls;
    FXChattingHistoryDialog* history = nullptr;
    FXChattingTextFieldDialog* bar = nullptr;
};

} // namespace

TEST_F(ChatBarOnHarness, TypedLinesAndModesReachTheServer)
{
    ASSERT_TRUE(Say("hello"));
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10049).size() == 1; }));
    // The second word is the DWORD 0xFFFFFFFF written in decimal.
    EXPECT_EQ(Args(10049, 0), (Words{"hello", "4294967295"}));
    EXPECT_EQ(bar->getLine()->getText(), "");

    // Two clicks on the mode button: whisper, then yell.
    ASSERT_TRUE(h->Click(bar, FXChattingTextFieldDialog::ID_CYCLE_MODE));
    h->Pump();
    ASSERT_TRUE(h->Click(bar, FXChattingTextFieldDialog::ID_CYCLE_MODE));
    h->Pump();
    ASSERT_EQ(bar->GetChatMode(), 0);
    ASSERT_TRUE(Say("sale"));
    // Only the later call is waited for. The yelled line, 10053, is read just below without a
    // wait, which relies on it reaching the server before 10233.
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10233).size() == 1; }));
    EXPECT_EQ(Args(10053, 0), (Words{"sale", "4294967295"}));
    EXPECT_EQ(Args(10233, 0), Words{"sale"});

    // The next click takes the yell sign down.
    ASSERT_TRUE(h->Click(bar, FXChattingTextFieldDialog::ID_CYCLE_MODE));
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10235).size() == 1; }));

    // Both lines are in the history, in order.
    const auto first = store.GetRecord(1), second = store.GetRecord(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text, "hello");
    EXPECT_EQ(second->text, "sale");
}

TEST_F(ChatBarOnHarness, TaxiWordOpensTheTravelBoxInTaxiMode)
{
    ASSERT_TRUE(Say("/TAXI"));
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10049).size() == 1; }));
    // The word loses its slash and its capitals, "/TAXI" becoming "taxi", and still goes out as an
    // ordinary chat line besides opening the box.
    EXPECT_EQ(Args(10049, 0), (Words{"taxi", "4294967295"}));
    EXPECT_TRUE(host.box->shown());
    EXPECT_EQ(host.box->currentPage(), "t0");
    EXPECT_EQ(host.box->currentZone(), 0); // the area's third digit (1) less one
    EXPECT_EQ(TaxiMode, 1);
    EXPECT_EQ(BusMode, 0);
    EXPECT_EQ(TravelOpenedInWorld, 1);
}
