// The room profile box on the dialog harness: its two layouts, the profile as the
// server tells it (limits, kinds, the purge list), the typing rules, saving with
// confirm, apply and cancel, and sending a visitor away against the stand-in server.
#include "EstateState.h"
#include "RoomPeer.h"
#include "estate/FXRoomInfoBox.h"
#include "objects/ObjectReplicas.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"

using namespace estatetest;

namespace {

// Packs a hand-made answer to call 10041 in the order the box reads it. A result of 2 makes the
// box take the profile, while the failure case below passes 4. The account names and nicknames go
// in as two separate lists, so a test can give them different lengths.
std::vector<BYTE> ProfileAnswer(DWORD result, int limit, int kind, const std::vector<std::string>& names,
                                const std::vector<std::string>& nicknames)
{
    CStringVector n, k;
    for (const std::string& s : names) n.push_back(CString(s));
    for (const std::string& s : nicknames) k.push_back(CString(s));
    return Results(result, CString("Sea view"), CString("Welcome"), CString("player"), CString("Hello there"), limit,
                   kind, CString("pw"), n, k);
}

class RoomInfoBox : public EstateTest {
protected:
    // Start comes first because it logs the user on and the links and the box use the harness. The
    // box is constructed before the application's create(), which then creates it along with the
    // other windows.
    void Build(const std::string& user = "player")
    {
        Start(user);
        FXRoomInfoBox::Links links;
        links.roomCode = [] { return std::string("1010110001"); };
        // Only anna can be resolved, and only while the server has a machine for her. On false,
        // the caller's machine number is left untouched.
        links.findAvatar = [this](const std::string& name, DWORD& machine) {
            if (name != "anna" || h->Server().MachineOf("anna") == SSMACHINEID::None) return false;
            machine = static_cast<DWORD>(h->Server().MachineOf("anna"));
            return true;
        };
        links.staffCount = [] { return 2; };
        box = new FXRoomInfoBox(&h->App(), FXDialogSkin{}, std::move(links));
        h->App().create();
    }
    // Opening the box asks the server for the profile, so a test that wants its own answer must
    // queue it with Once before calling this. The pump lets that answer reach the widgets before
    // anything is checked.
    void Open(int mode)
    {
        box->SetMode(mode);
        box->show();
        h->Pump();
    }
    // True means only that the click reached the button. Whether the box acted on it has to be
    // checked separately.
    bool Press(int id)
    {
        const bool clicked = h->Click(box, static_cast<FXuint>(id));
        h->Pump();
        return clicked;
    }
    // The combo gives the text of its current entry, so each entry is made current in turn. Entry
    // 0 is selected again at the end, so that reading the list leaves no visitor chosen for a
    // later confirm.
    std::vector<std::string> PurgeItems() const
    {
        std::vector<std::string> items;
        FXComboBox* c = box->combo(FXRoomInfoBox::ID_PURGE);
        for (int i = 0; i < c->getNumItems(); ++i) {
            c->setCurrentItem(i);
            items.push_back(c->getText());
        }
        c->setCurrentItem(0);
        return items;
    }
    FXRoomInfoBox* box = nullptr;
};

TEST_F(RoomInfoBox, EachLayoutPlacesAndShowsItsWidgets)
{
    Build();
    struct Case {
        int mode;
        FXint nameY, introY;
        std::vector<int> shown, hidden;
    };
    // Widget 60, the password, is hidden in both layouts because the queued profile has kind 1.
    const Case cases[] = {
        {1, 38, 96, {53, 54, 55, 58, 59, 61, 62, 64}, {56, 60, 63}},
        {0, 51, 116, {56, 58, 59}, {53, 54, 55, 60, 61, 62, 63, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Once(10041, ProfileAnswer(2, 10, 1, {}, {}));
        Open(c.mode);
        EXPECT_EQ(box->nameField()->getY(), c.nameY);
        EXPECT_EQ(box->introduction()->getY(), c.introY);
        for (int id : c.shown)
            EXPECT_TRUE(dialogtest::DialogHarness::Find(box, static_cast<FXuint>(id))->shown()) << id;
        for (int id : c.hidden)
            EXPECT_FALSE(dialogtest::DialogHarness::Find(box, static_cast<FXuint>(id))->shown()) << id;
        EXPECT_EQ(box->visitorsLabel()->shown(), c.mode == 0);
        box->hide();
    }
    EXPECT_EQ(h->Received(10041).back().args, Words{"1010110001"});
}

TEST_F(RoomInfoBox, TheProfileAsTheServerTellsIt)
{
    Build();
    struct Case {
        int limit, kind;
        int limitItem, kindItem;
        bool password;
        int viewKind;
    };
    // A limit from 1 to 30 selects item limit - 1, so 30 gives item 29, while 0 and 31 fall back
    // to item 0. Kind 1 selects item 0 and the others item 1, but only kind 2 shows the password.
    // The view layout names kinds 1 and 3 with their own strings, and 2 and 7 share 137.
    const Case cases[] = {
        {0, 1, 0, 0, false, 135},
        {31, 2, 0, 1, true, 137},
        {30, 3, 29, 1, false, 136},
        {1, 7, 0, 1, false, 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.kind));
        Once(10041, ProfileAnswer(2, c.limit, c.kind, {}, {}));
        Open(1);
        EXPECT_EQ(box->combo(FXRoomInfoBox::ID_LIMIT)->getCurrentItem(), c.limitItem);
        EXPECT_EQ(box->combo(FXRoomInfoBox::ID_KIND)->getCurrentItem(), c.kindItem);
        EXPECT_EQ(box->passwordField()->shown(), c.password);
        EXPECT_EQ(box->nameField()->getText(), "Sea view");
        EXPECT_EQ(box->titleLabel()->getText(), "Welcome");
        box->hide();
        Once(10041, ProfileAnswer(2, c.limit, c.kind, {"a", "b"}, {"A", "B"}));
        Open(0);
        EXPECT_EQ(box->kindLabel()->getText(), GetUiString(c.viewKind));
        // The view layout shows the limit as sent, so 31 appears here although the edit combo fell
        // back to its first item.
        EXPECT_EQ(box->visitorsLabel()->getText(), FormatUiText("%2d/%2d", {2, c.limit}));
        box->hide();
    }
    EXPECT_FALSE(box->modified()) << "filling the box is no edit";

    // The own name is never offered for sending away, and unequal lists use the shorter.
    Once(10041, ProfileAnswer(2, 10, 1, {"anna", "PLAYER", "ben", "cleo"}, {"Anna", "Me", "Ben"}));
    Open(1);
    // Four names and three nicknames leave three pairs, so cleo drops out. PLAYER matches the
    // logged-on account despite its case and goes together with its nickname. Both lists start
    // with string 132, so a combo index also finds the account name.
    EXPECT_EQ(PurgeItems(), (Words{GetUiString(132), "Anna", "Ben"}));
    EXPECT_EQ(box->visitorNames(), (Words{GetUiString(132), "anna", "ben"}));
    box->hide();

    // A failed answer leaves the widgets as they were.
    Once(10041, ProfileAnswer(4, 3, 3, {}, {}));
    Open(1);
    EXPECT_EQ(box->nameField()->getText(), "Sea view");
    // Item 9 is the limit of 10 from the previous answer. Had the failed answer been applied, its
    // limit of 3 would have selected item 2.
    EXPECT_EQ(box->combo(FXRoomInfoBox::ID_LIMIT)->getCurrentItem(), 9);
}

TEST_F(RoomInfoBox, TypingRules)
{
    struct Case {
        int field; // 58 name, 60 password, 59 introduction
        std::string typed, kept;
    };
    const std::string twenty(20, 'n'), twelve(12, 'p'), four("1\n2\n3\n4");
    // Lengths count bytes: 19 letters plus a two-byte character make 21, over the name's 20, so
    // both bytes go and 19 remain. The introduction holds 400 bytes and four lines. The password
    // literal is split because "cd" would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {58, twenty + "x", twenty},
        {58, std::string(19, 'n') + "\xB0\xA1", std::string(19, 'n')}, // a double-byte character goes whole
        {58, "room\nname", "room"},
        {60, twelve + "q", twelve},
        {60,
         "ab\xB0\xA1"
         "cd",
         "ab"}, // a high-bit byte ends the password
        {60, "pass\nword", "pass"},
        {59, four + "\n5", four},
        {59, std::string(400, 'i') + "j", std::string(400, 'i')},
        {59, std::string(399, 'i') + "\xB0\xA1", std::string(399, 'i')},
        {59, "fine", "fine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The limiters shorten the string in place, so each works on a copy of the table's text.
        std::string text = c.typed;
        if (c.field == 58) FXRoomInfoBox::LimitRoomName(text);
        else if (c.field == 60) FXRoomInfoBox::LimitPassword(text);
        else FXRoomInfoBox::LimitIntroduction(text);
        EXPECT_EQ(text, c.kept);
    }
    // Typed into the box: the 21st character is gone as it is typed, and the box marks
    // itself changed.
    Build();
    // Kind 2 is needed here, since the password field is shown only for that kind and is typed
    // into below.
    Once(10041, ProfileAnswer(2, 10, 2, {}, {}));
    Open(1);
    // The profile has already filled the field, so it is emptied to let the typed characters alone
    // count towards the limit.
    box->nameField()->setText("");
    EXPECT_TRUE(h->Type(box, FXRoomInfoBox::ID_NAME, twenty + "xyz"));
    EXPECT_EQ(box->nameField()->getText(), twenty);
    EXPECT_TRUE(box->modified());
    box->passwordField()->setText("");
    EXPECT_TRUE(h->Type(box, FXRoomInfoBox::ID_PASSWORD, twelve + "q"));
    EXPECT_EQ(box->passwordField()->getText(), twelve);
}

TEST_F(RoomInfoBox, ConfirmApplyAndCancel)
{
    Build();
    Once(10041, ProfileAnswer(2, 10, 1, {}, {}));
    Open(1);
    EXPECT_TRUE(Press(FXRoomInfoBox::ID_CONFIRM));
    EXPECT_TRUE(box->shown()) << "confirm without an edit does nothing";
    EXPECT_TRUE(Press(FXRoomInfoBox::ID_APPLY));
    EXPECT_TRUE(h->Received(10047).empty());

    box->nameField()->setText("");
    EXPECT_TRUE(h->Type(box, FXRoomInfoBox::ID_NAME, "Blue"));
    EXPECT_TRUE(h->Choose(box->combo(FXRoomInfoBox::ID_KIND), 1));
    EXPECT_TRUE(box->passwordField()->shown());
    box->passwordField()->setText("key");
    EXPECT_TRUE(h->Choose(box->combo(FXRoomInfoBox::ID_LIMIT), 4));
    EXPECT_TRUE(Press(FXRoomInfoBox::ID_APPLY));
    EXPECT_TRUE(box->shown());
    ASSERT_EQ(h->Received(10047).size(), 1u);
    // Apply sends the whole profile, including the untouched introduction. Limit item 4 goes out
    // as 5 and kind item 1 as 2, the reverse of the mapping used when filling the box.
    EXPECT_EQ(h->Received(10047)[0].args, (Words{"Blue", "Hello there", "5", "2", "key"}));
    EXPECT_FALSE(box->modified());

    EXPECT_TRUE(Press(FXRoomInfoBox::ID_CANCEL_EDIT));
    EXPECT_FALSE(box->shown());
    // Still one save call, the one from apply: cancel closes the box without sending another.
    EXPECT_EQ(h->Received(10047).size(), 1u);
}

TEST_F(RoomInfoBox, SavingStoresTheProfileAndSendsTheChosenVisitorAway)
{
    Build();
    OwnerInRoom owner;
    // A fatal assertion inside Enter returns only from Enter, so this wrapper is what stops the
    // test.
    ASSERT_NO_FATAL_FAILURE(owner.Enter(*h, "1010110001"));
    RoomPeer anna;
    ASSERT_TRUE(anna.Enter(h->Server(), "anna", "1010110001"));

    Open(1);
    EXPECT_EQ(PurgeItems(), (Words{GetUiString(132), "anna"}));
    box->introduction()->setText("");
    EXPECT_TRUE(h->Type(box, FXRoomInfoBox::ID_INTRODUCTION, "Tea at five"));
    // Entry 0 stands for no visitor, so entry 1 is anna. The choice is carried out on confirm,
    // together with the save.
    EXPECT_TRUE(h->Choose(box->combo(FXRoomInfoBox::ID_PURGE), 1));
    EXPECT_TRUE(Press(FXRoomInfoBox::ID_CONFIRM));
    EXPECT_FALSE(box->shown());
    const std::optional<gameserver::StoredProfile> stored =
        gameserver::RoomProfileOf(h->Server().State(), "1010110001");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->introduction, "Tea at five");
    ASSERT_EQ(h->Received(10033).size(), 1u);
    const std::vector<BYTE> purged = h->Server().LastArgs(10033);
    ASSERT_EQ(purged.size(), 4u);
    // The argument is one number sent lowest byte first: bytes 5, 1, 0, 0 would give 5 + 256 =
    // 261.
    const DWORD machine = DWORD{purged[0]} | DWORD{purged[1]} << 8 | DWORD{purged[2]} << 16 | DWORD{purged[3]} << 24;
    EXPECT_EQ(machine, static_cast<DWORD>(h->Server().MachineOf("anna")));
    EXPECT_TRUE(anna.Hears(20037));

    // A visitor may not change the owner's profile.
    DWORD result = 0;
    // Call returns true once an answer arrives, even a refusal, so the outcome has to be read from
    // the result, where 2 means success.
    ASSERT_TRUE(anna.Call(10047, result, CString("Mine"), CString(""), 5, 1, CString("")));
    EXPECT_NE(result, 2u);
    // The copy taken after the owner's save serves as the reference, showing that the visitor's
    // name was not stored.
    EXPECT_EQ(gameserver::RoomProfileOf(h->Server().State(), "1010110001")->name, stored->name);
}

} // namespace
