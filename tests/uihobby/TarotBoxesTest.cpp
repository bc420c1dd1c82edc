// The tarot deck and receive boxes with a recording host (pages, the draw, the
// reading's limits, sending, receipts), and a reading exchanged with a second user
// through the stand-in server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "NetCoreSupport.h"
#include "app/GameRandom.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "hobby/TarotBoxes.h"
#include "hobby/TarotServerCalls.h"
#include "platform/ByteText.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

using Words = std::vector<std::string>;

// Each send, receipt and error box is kept in `log` as one line of text, in call order. A test can
// thus compare the whole exchange, and an empty log proves that the box stopped before it reached
// the host.
class RecordingTarotHost : public ITarotHost {
public:
    bool SelectedAvatar(TarotAvatar& a) override
    {
        // With nothing selected, `a` is left as it was, so a caller may read it only after a true
        // answer.
        if (!selected) return false;
        a = *selected;
        return true;
    }
    bool AvatarOfUser(const std::string& user, TarotAvatar& a) override
    {
        // Ids are compared without regard to case and the first match wins. A sender "Ann"
        // therefore finds the entry "ANN".
        for (const TarotAvatar& p : present)
            if (platform::EqualsNoCase(p.userId.c_str(), user.c_str())) {
                a = p;
                return true;
            }
        return false;
    }
    bool SendTaroCard(DWORD machine, int card, bool reversed, int kind, const std::string& text) override
    {
        // Logged before the call goes out, so a failed send leaves its line too. `reversed` is
        // written as 0 or 1: card 5 reversed, kind 1, to machine 77 reads "card 77 5 1 1 "
        // followed by the text.
        log.push_back("card " + std::to_string(machine) + " " + std::to_string(card) + " " + std::to_string(reversed) +
                      " " + std::to_string(kind) + " " + text);
        // With a client set, the answer is the real call's result and `delivered` is ignored; only
        // RPC_OK counts as success.
        if (client)
            return CRHMClient::Guarded([&] {
                       return client->SendTaroCardToTarget(SSMACHINEID::None, SSMACHINEID::None,
                                                           static_cast<SSMACHINEID>(machine), card, reversed, kind,
                                                           CString(text.c_str()));
                   }) == RPC_OK;
        return delivered;
    }
    bool SendOKSignal(DWORD machine) override
    {
        log.push_back("ok " + std::to_string(machine));
        if (client)
            return CRHMClient::Guarded([&] {
                       return client->SendOKSignalToOrigin(SSMACHINEID::None, SSMACHINEID::None,
                                                           static_cast<SSMACHINEID>(machine));
                   }) == RPC_OK;
        return delivered;
    }
    // A plain substring search, so one known word is enough to test the refusal without a word
    // list.
    bool HasSwearWord(const std::string& text) override { return text.find("darn") != std::string::npos; }
    DWORD Milliseconds() override { return ms; }
    void ShowErrorBox(const std::string& text) override { log.push_back("error box " + text); }

    Words log;
    std::unique_ptr<TarotAvatar> selected;
    std::vector<TarotAvatar> present;
    bool delivered = true;
    // The draw seeds itself from the last two digits, here 57. Tests set this field to choose
    // another draw.
    DWORD ms = 123457;
    // Borrowed from the harness, never deleted here. While it is null nothing leaves the host.
    CRHMClient* client = nullptr;
};

class TarotTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h->LoggedOn()) << h->Failure(); }
    void TearDown() override
    {
        // Message boxes, receiver and deck all go while `h` still holds the application they were
        // built on. `h` is a member, so it is destroyed only after this returns.
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures();
        receiver.reset();
        delete deck;
    }
    FXTaroCardDeckBox& Deck()
    {
        // Call this once per test: `deck` is the only pointer TearDown deletes, and a second call
        // would overwrite it. The box is built before `create()` so that its widgets are created
        // along with the application's.
        deck = new FXTaroCardDeckBox(&h->App(), host, FXDialogSkin{});
        h->App().create();
        deck->show();
        return *deck;
    }
    // A player's click on the widget of `id` in the box.
    void Press(FXWindow* box, FXuint id) { ASSERT_TRUE(h->Click(box, id)) << "no widget " << id << " to click"; }
    std::string Title(FXSkinDialog* box) const { return box->getTitleLabel()->getText(); }
    static std::string LastBoxText()
    {
        // With no box open the answer is empty text, so a missing message shows as a failed
        // comparison and not as a crash.
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? std::string() : boxes.front()->GetText();
    }
    // Kind `kind` chosen and a card drawn; a box past its first page is opened again
    // first, as a player starts a new reading from the bag.
    void Draw(int kind)
    {
        if (deck->Page() != 0) {
            deck->hide();
            deck->show();
        }
        // The three kinds have consecutive ids, so kind 2 is `ID_INTRO1 + 2`. The order of the
        // clicks matters: the result button is off until the cards have been mixed.
        Press(deck, FXTaroCardDeckBox::ID_INTRO1 + static_cast<FXuint>(kind));
        Press(deck, FXTaroCardDeckBox::ID_MIX);
        Press(deck, FXTaroCardDeckBox::ID_RESULT);
    }

    // Declared first, so it is destroyed last, after the host and the receiver. `Options` is
    // static because it runs while the fixture is still being constructed.
    std::unique_ptr<dialogtest::DialogHarness> h = std::make_unique<dialogtest::DialogHarness>(Options());
    RecordingTarotHost host;
    FXTaroCardDeckBox* deck = nullptr;
    std::unique_ptr<CTarotReceiver> receiver;

    static dialogtest::HarnessOptions Options()
    {
        dialogtest::HarnessOptions o;
        // Adds the second user, whom the exchange test logs on as a peer, and gives the player an
        // avatar name that differs from the user id by its capital. That test can then tell which
        // of the two a receipt carries.
        o.server = [](gameserver::Options& s) {
            std::string error;
            gameserver::ReadConfigLine("account friend pw", s, error);
            gameserver::ReadConfigLine("appearance player name=Player", s, error);
        };
        return o;
    }
};

TEST_F(TarotTest, ReadingTextsComeFromEachKindsTable)
{
    // Kind 0 joins two strings with a space. Kind 2 has one text per card, at 874 + card, so card
    // 2 gives 876 and the orientation of 1 changes nothing.
    EXPECT_EQ(tarot::ReadingText(0, 2, 1), std::string(GetUiString(814)) + " " + GetUiString(816));
    EXPECT_EQ(tarot::ReadingText(1, 2, 1), GetUiString(769));
    EXPECT_EQ(tarot::ReadingText(2, 2, 1), GetUiString(876));
    EXPECT_EQ(tarot::CardName(21), GetUiString(917));
    EXPECT_EQ(tarot::CardPictureName(3, 0), "tarocard3");
    EXPECT_EQ(tarot::CardPictureName(3, 1), "tarocard3_b");
    // Each case breaks one bound: kinds end at 2, cards run from 0 to 21, and orientation is 0 or
    // 1. Outside them the reading is empty text.
    for (const auto& [kind, card, orientation] : {std::tuple{3, 0, 0}, {0, 22, 0}, {1, -1, 0}, {0, 0, 2}})
        EXPECT_EQ(tarot::ReadingText(kind, card, orientation), "") << kind << " " << card << " " << orientation;
}

TEST_F(TarotTest, PagesChooseDrawAndRead)
{
    FXTaroCardDeckBox& d = Deck();
    EXPECT_EQ(d.Page(), 0);
    EXPECT_EQ(Title(&d), GetUiString(759));
    EXPECT_TRUE(d.IntroButton(0)->shown());
    EXPECT_FALSE(d.TextView()->shown());

    Press(&d, FXTaroCardDeckBox::ID_INTRO1 + 1);
    EXPECT_EQ(d.Page(), 1);
    EXPECT_EQ(d.Kind(), 1);
    EXPECT_EQ(Title(&d), GetUiString(760));
    EXPECT_EQ(d.CardNameLabel()->getText(), GetUiString(762));
    EXPECT_FALSE(d.IntroButton(0)->shown());
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_MIX)->isEnabled());
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_FIRST)->isEnabled());
    EXPECT_FALSE(d.ActionButton(FXTaroCardDeckBox::ID_RESULT)->isEnabled());
    for (FXuint id : {FXTaroCardDeckBox::ID_SEND, FXTaroCardDeckBox::ID_RETRY, FXTaroCardDeckBox::ID_EDIT})
        EXPECT_FALSE(d.ActionButton(id)->shown()) << id;
    EXPECT_FALSE(d.TextView()->isEnabled());

    Press(&d, FXTaroCardDeckBox::ID_MIX);
    EXPECT_TRUE(d.Animation()->isAnimating());
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_RETRY)->shown());
    Press(&d, FXTaroCardDeckBox::ID_RESULT);
    EXPECT_FALSE(d.Animation()->isAnimating());
    // 123457 % 100 = 57, so the card comes from seed 57 and the orientation from seed 58. The test
    // repeats the calculation, so a changed seed or range in the deck fails here.
    const DWORD seed = host.ms % 100;
    EXPECT_EQ(d.Card(), static_cast<int>(RandomIntSeeded(seed, 0, 21)));
    EXPECT_EQ(d.Orientation(), static_cast<int>(RandomIntSeeded(seed + 1, 0, 1)));
    EXPECT_EQ(d.CardNameLabel()->getText(), tarot::CardName(d.Card()));
    EXPECT_EQ(d.TextView()->getText(), tarot::ReadingText(1, d.Card(), d.Orientation()));
    // One draw per reading: with a card on the table, mixing stays off until Retry takes the card
    // back.
    EXPECT_FALSE(d.ActionButton(FXTaroCardDeckBox::ID_MIX)->isEnabled());

    Press(&d, FXTaroCardDeckBox::ID_VIEW);
    EXPECT_EQ(d.Page(), 2);
    EXPECT_EQ(Title(&d), GetUiString(944));
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_SEND)->shown());
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_SEND)->isEnabled());
    EXPECT_TRUE(d.ActionButton(FXTaroCardDeckBox::ID_EDIT)->isEnabled());
    for (FXuint id : {FXTaroCardDeckBox::ID_FIRST, FXTaroCardDeckBox::ID_VIEW, FXTaroCardDeckBox::ID_RETRY})
        EXPECT_FALSE(d.ActionButton(id)->shown()) << id;
    EXPECT_TRUE(d.TextView()->isEnabled());
    // Edit brings the card's own text back.
    d.TextView()->setText("mine");
    Press(&d, FXTaroCardDeckBox::ID_EDIT);
    EXPECT_EQ(d.TextView()->getText(), tarot::ReadingText(1, d.Card(), d.Orientation()));

    // A new show always starts at the choice; on the draw page Retry takes the card
    // back and First goes back to the choice.
    d.hide();
    d.show();
    EXPECT_EQ(d.Page(), 0);
    Press(&d, FXTaroCardDeckBox::ID_INTRO1 + 1);
    Press(&d, FXTaroCardDeckBox::ID_MIX);
    Press(&d, FXTaroCardDeckBox::ID_RESULT);
    ASSERT_GE(d.Card(), 0);
    Press(&d, FXTaroCardDeckBox::ID_RETRY);
    EXPECT_EQ(d.Page(), 1);
    // -1 stands for no card drawn, which is why the draws above are checked with `>= 0`.
    EXPECT_EQ(d.Card(), -1);
    Press(&d, FXTaroCardDeckBox::ID_FIRST);
    EXPECT_EQ(d.Page(), 0);
}

// A player's single or double click on any of the three kinds starts that reading,
// and the draw that follows gives the kind's text.
TEST_F(TarotTest, AClickOnEachKindGivesAReading)
{
    Deck();
    for (int clicks : {1, 2})
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", clicks " + std::to_string(clicks));
            deck->hide();
            deck->show();
            h->App().flush();
            FXWindow* intro = deck->IntroButton(kind);
            // The click goes to the button's middle in root coordinates and not to its id, so the
            // button must really be where the player sees it.
            const int x = intro->getRootX() + intro->getWidth() / 2, y = intro->getRootY() + intro->getHeight() / 2;
            // A double click arrives as click 1, then click 2 at the same spot. The first may
            // already have turned the page, so the second must neither change the kind nor leave
            // page 1.
            for (int click = 1; click <= clicks; ++click) h->ClickAt(x, y, click);
            EXPECT_EQ(deck->Page(), 1);
            EXPECT_EQ(deck->Kind(), kind);
            EXPECT_EQ(Title(deck), GetUiString(760));
            Press(deck, FXTaroCardDeckBox::ID_MIX);
            Press(deck, FXTaroCardDeckBox::ID_RESULT);
            ASSERT_GE(deck->Card(), 0);
            EXPECT_NE(deck->TextView()->getText(), "");
            EXPECT_EQ(deck->TextView()->getText(), tarot::ReadingText(kind, deck->Card(), deck->Orientation()));
        }
}

TEST_F(TarotTest, TheSingleTextReadingIsAlwaysUpright)
{
    Deck();
    // The values take in both ends of the seed range, 0 and 99. One clock value alone could come
    // out upright by chance.
    for (DWORD ms : {0u, 1u, 57u, 98u, 99u}) {
        host.ms = ms;
        Draw(2);
        EXPECT_EQ(deck->Orientation(), 0) << ms;
        EXPECT_EQ(deck->TextView()->getText(), GetUiString(874 + deck->Card()));
    }
}

TEST_F(TarotTest, TheReadingKeepsToTenLinesAndFourHundredBytes)
{
    // The text is typed on the reading page, since the view is off on the draw page.
    Deck();
    Draw(0);
    Press(deck, FXTaroCardDeckBox::ID_VIEW);
    FXText* t = deck->TextView();
    // Typed line by line, Enter between the lines.
    const auto typed = [&](const std::string& text) {
        // Cleared first, so each case starts with the full allowance.
        t->setText("");
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            const bool more = end != std::string::npos;
            // "a\nb" is typed as "a" with Enter, then "b" without. On the last line `end` is npos,
            // so `substr` takes all that is left.
            EXPECT_TRUE(h->Type(deck, FXTaroCardDeckBox::ID_TEXT, text.substr(start, more ? end - start : end), more));
            if (!more) break;
            start = end + 1;
        }
        return t->getText();
    };
    // The limit is inclusive: byte 400 stays and byte 401 is dropped. A two-byte character after
    // 399 bytes would make 401, so it is left out entirely and 399 remain.
    EXPECT_EQ(typed(std::string(400, 'a')).size(), 400u);
    EXPECT_EQ(typed(std::string(401, 'a')), std::string(400, 'a'));
    // A double-byte character past the limit goes whole.
    EXPECT_EQ(typed(std::string(399, 'a') + "\xb0\xa1"), std::string(399, 'a'));
    std::string ten;
    // Ten lines of four letters and nine breaks make 49 bytes, far below 400, so only the line
    // limit can act here.
    for (int i = 0; i < 10; ++i) ten += std::string(i ? "\n" : "") + "line";
    EXPECT_EQ(typed(ten), ten);
    // An eleventh line is refused: what follows stays on the tenth.
    EXPECT_EQ(typed(ten + "\nx"), ten + "x");
    EXPECT_EQ(t->getCursorPos(), t->getLength());
}

TEST_F(TarotTest, SendingNeedsAnAvatarAndCleanWords)
{
    Deck();
    Draw(1);
    Press(deck, FXTaroCardDeckBox::ID_VIEW);
    deck->TextView()->setText("be kind");
    // Without a chosen avatar the text survives, so the player can pick one and send again. A
    // refused word, tested next, empties the text instead.
    Press(deck, FXTaroCardDeckBox::ID_SEND);
    EXPECT_EQ(Title(deck), GetUiString(919));
    EXPECT_EQ(deck->TextView()->getText(), "be kind");
    EXPECT_TRUE(host.log.empty());

    host.selected = std::make_unique<TarotAvatar>(TarotAvatar{77, "bob", "Bob"});
    deck->TextView()->setText("darn it");
    Press(deck, FXTaroCardDeckBox::ID_SEND);
    EXPECT_EQ(Title(deck), GetUiString(946));
    EXPECT_EQ(deck->TextView()->getText(), "");
    EXPECT_TRUE(host.log.empty());

    deck->TextView()->setText("be kind");
    // Read before sending, because a delivered reading takes the deck back to the draw page.
    const int card = deck->Card(), orientation = deck->Orientation();
    Press(deck, FXTaroCardDeckBox::ID_SEND);
    EXPECT_EQ(host.log, (Words{"card 77 " + std::to_string(card) + " " + std::to_string(orientation) + " 1 be kind"}));
    EXPECT_EQ(LastBoxText(), FormatUiStringOrValues(943, {std::string("Bob")}));
    EXPECT_EQ(deck->Page(), 1);

    // A failed send shows the error box and stays on page 2, with the reading still open.
    host.delivered = false;
    Draw(1);
    Press(deck, FXTaroCardDeckBox::ID_VIEW);
    Press(deck, FXTaroCardDeckBox::ID_SEND);
    EXPECT_EQ(host.log.back(), "error box SendTaroCardToTarget rpc error");
    EXPECT_EQ(deck->Page(), 2);
}

TEST_F(TarotTest, EachCardOpensABoxWhoseClosingAnswersAPresentSender)
{
    receiver = std::make_unique<CTarotReceiver>(&h->App(), host, FXDialogSkin{});
    h->App().create();
    // Cards 22 and -1 and orientations 2 and -1 lie just outside the valid ranges. Each yields
    // null and leaves no box behind.
    for (const auto& [card, orientation] : {std::pair{22, 0}, {-1, 0}, {3, 2}, {3, -1}})
        EXPECT_EQ(receiver->Received(card, orientation, "x", "ann", ""), nullptr);
    EXPECT_TRUE(receiver->Boxes().empty());

    FXTaroCardRecvBox* first = receiver->Received(4, 1, "for you", "Ann", "Annie");
    FXTaroCardRecvBox* second = receiver->Received(9, 0, "again", "carl", "");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->shown() && second->shown());
    EXPECT_EQ(first->CardNameLabel()->getText(), tarot::CardName(4));
    EXPECT_EQ(first->TextView()->getText(), "for you");
    EXPECT_FALSE(first->TextView()->isEnabled());
    EXPECT_EQ(Title(first), GetUiString(945));

    // Ann stands in the world (her id in another case); Carl has left.
    host.present = {TarotAvatar{31, "ANN", "Ann"}};
    // The newer box stands over the first: it is closed first.
    Press(second, FXTaroCardRecvBox::ID_END);
    Press(first, FXTaroCardRecvBox::ID_END);
    // Carl is not in `present`, so closing his box finds no machine to answer and logs nothing.
    EXPECT_EQ(host.log, (Words{"ok 31"}));
    EXPECT_FALSE(first->shown() || second->shown());
    // Closing a hidden box again says nothing more.
    first->hide();
    EXPECT_EQ(host.log.size(), 1u);

    // The hidden boxes go when the next card comes.
    FXTaroCardRecvBox* third = receiver->Received(0, 0, "", "ann", "");
    // `first` and `second` must not be used from here on: the receiver owned them and dropped them
    // during the last `Received`.
    EXPECT_EQ(receiver->Boxes(), (std::vector<FXTaroCardRecvBox*>{third}));
    host.delivered = false;
    Press(third, FXTaroCardRecvBox::ID_END);
    EXPECT_EQ(host.log.back(), "error box SendOKSignalToOrigin rpc error");
    EXPECT_FALSE(third->shown());

    receiver->ReceiptArrived("Bob");
    EXPECT_EQ(LastBoxText(), FormatUiStringOrValues(942, {std::string("Bob")}));
}

// The player's client and a second user ("friend", a protocol peer) on one server.
TEST_F(TarotTest, AReadingGoesToAnotherUserAndTheirsComesBackAndIsAnswered)
{
    nettest::RawClient peer;
    ASSERT_TRUE(peer.Connect(h->Server().Address(), h->Server().Port()));
    ASSERT_EQ(peer.Logon("friend", "pw"), 0);
    const auto me = static_cast<DWORD>(h->Server().MachineOf("player"));
    const auto other = static_cast<DWORD>(h->Server().MachineOf("friend"));
    ASSERT_NE(other, 0u);
    // From here the host sends through the real client, so its answers come from the server.
    host.client = &h->Client();
    host.selected = std::make_unique<TarotAvatar>(TarotAvatar{other, "friend", "Friend"});
    host.present = {TarotAvatar{other, "friend", "Friend"}};

    Deck();
    Draw(2);
    Press(deck, FXTaroCardDeckBox::ID_VIEW);
    const int card = deck->Card();
    Press(deck, FXTaroCardDeckBox::ID_SEND);
    ASSERT_TRUE(h->PumpUntil([&] { return !h->Received(10237).empty(); }));
    // Kind 2 is always upright, so "false" and orientation 0 are certain whatever card was drawn.
    EXPECT_EQ(h->Received(10237).at(0).args,
              (Words{"{}", std::to_string(card), "false", "2", tarot::ReadingText(2, card, 0)}));
    scriptserver::Request got;
    ASSERT_TRUE(peer.Receive(20099, got));

    // The friend's reading to the player: card 5 reversed, kind 0.
    CTarotServerCalls calls;
    receiver = std::make_unique<CTarotReceiver>(&h->App(), host, FXDialogSkin{});
    calls.SetReceiver(receiver.get());
    // Set before the peer sends, so that the card finds a receiver when the pump delivers it.
    h->Client().SetServerCallHandlers(&calls);
    CSSPacket args(CSSPacket::modeStore);
    // The order is the call's own: target machine, card, reversed, kind, text. The packet names no
    // sender, so the "friend" checked below is supplied on the way.
    args << static_cast<DWORD>(me) << 5 << true << 0 << CString("hello");
    ASSERT_TRUE(peer.Send(10237, args));
    ASSERT_TRUE(h->PumpUntil([&] { return !receiver->Boxes().empty(); }));
    FXTaroCardRecvBox* box = receiver->Boxes().front();
    EXPECT_EQ(box->Card(), 5);
    EXPECT_EQ(box->Orientation(), 1);
    EXPECT_EQ(box->Sender(), "friend");
    EXPECT_EQ(box->TextView()->getText(), "hello");
    Press(box, FXTaroCardRecvBox::ID_END);
    ASSERT_TRUE(h->PumpUntil([&] { return !h->Received(10239).empty(); }));
    scriptserver::Request receipt;
    ASSERT_TRUE(peer.Receive(20101, receipt));
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(receipt.args.data(), static_cast<int>(receipt.args.size()));
    CString name;
    in >> name;
    // The receipt carries the avatar's name, "Player", and not the user id "player".
    EXPECT_EQ(name.str(), "Player");
    // `calls` is local and the client outlives this test body, so the handler is taken off before
    // `calls` goes out of scope.
    h->Client().SetServerCallHandlers(nullptr);
}

} // namespace
namespace {

bool Has(const Words& drawn, const std::string& word)
{
    return std::find(drawn.begin(), drawn.end(), word) != drawn.end();
}

// The panel's rules and frames come with the reading pages; the receive box draws its
// own short rules and taller text frame.
TEST_F(TarotTest, TheBoxesDrawTheirPanels)
{
    Deck();
    Words drawn = h->Drawn(deck);
    EXPECT_TRUE(Has(drawn, "fill(9,25,310,249)"));
    // The choice page has the panel but no rules. The panel starts at 9 and is 310 wide, so its
    // last column is 318, where the full-width rules end.
    EXPECT_FALSE(Has(drawn, "line(9,100,318,100)"));
    Press(deck, FXTaroCardDeckBox::ID_INTRO1);
    drawn = h->Drawn(deck);
    for (const char* word : {"fore(FF5B7487)", "line(9,100,318,100)", "line(9,103,318,103)", "rect(137,107,179,18)",
                             "rect(137,129,179,116)", "line(314,130,314,244)", "line(138,130,314,130)"})
        EXPECT_TRUE(Has(drawn, word)) << word;

    receiver = std::make_unique<CTarotReceiver>(&h->App(), host, FXDialogSkin{});
    FXTaroCardRecvBox* box = receiver->Received(1, 0, "x", "ann", "");
    drawn = h->Drawn(box);
    // This text frame starts 76 pixels higher than the deck's (53 against 129) and is 76 taller
    // (192 against 116), so both end at 245. The inner lines run one pixel inside, from 54 to 244.
    for (const char* word : {"fill(9,25,310,249)", "line(9,100,12,100)", "rect(137,31,179,18)", "rect(137,53,179,192)",
                             "line(314,54,314,244)", "line(138,54,314,54)"})
        EXPECT_TRUE(Has(drawn, word)) << word;
}

} // namespace
