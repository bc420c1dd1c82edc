// A trade between the client under test and a second account: the inventory and the
// trade window on the dialog harness (its client logged on as "player" and standing in
// the sample room), and "friend" driven call by call by a protocol peer on the same
// stand-in server, standing in the room too. The server's trade calls reach the
// client's inventory through its own handlers; the partner's side of the window is
// rebuilt from the replicated deal session as the game pass does it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CoreState.h"
#include "DealState.h"
#include "ItemBoxFixture.h"
#include "NetCoreSupport.h"
#include "PlayerState.h"
#include "RecordingPlayerServicesUi.h"
#include "gameserver/Stage.h"
#include "items/FXDealBox.h"
#include "items/ItemBoxServicesUi.h"
#include "items/TradeServerCalls.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "rpc/ServerMirror.h"

namespace inventorytest {

inline constexpr const char* kTradeRoom = "1010110001"; // the sample's room the player owns

// The second account's connection: client calls written by hand, the server's calls
// read back.
class TradePeer {
public:
    bool Start(gameserver::GameServer& server)
    {
        return raw.Connect(server.Address(), server.Port()) && raw.Logon("friend", "pw") == 0;
    }
    template <typename... T>
    bool Send(DWORD id, const T&... args)
    {
        CSSPacket p(CSSPacket::modeStore);
        if constexpr (sizeof...(T) > 0) (p << ... << args);
        return raw.Send(id, p);
    }
    // The int argument of the server's next call of that id; -1 when none came.
    int Hears(DWORD id)
    {
        scriptserver::Request r;
        if (!raw.Receive(id, r)) return -1;
        if (r.args.size() < 4) return 0; // a call without arguments
        CSSPacket p(CSSPacket::modeLoad);
        p.Assign(r.args.data(), static_cast<int>(r.args.size()));
        int code = 0;
        p >> code;
        return code;
    }
    // An offer (10157): the server's result, -1 when no answer came.
    int Offer(DWORD objectId, LONG count)
    {
        if (!Send(10157, MakeObjectId(objectId), count)) return -1;
        scriptserver::Request r;
        if (!raw.Receive(10158, r)) return -1;
        CSSPacket p(CSSPacket::modeLoad);
        p.Assign(r.args.data(), static_cast<int>(r.args.size()));
        int result = -1;
        p >> result;
        return result;
    }

    nettest::RawClient raw;
};

class TradeTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        gameserver::GameState& state = h->Server().State();
        gameserver::MoveMoney(state, "friend", "player", 300);
        // Into the room: the server replicates the user's own objects from here on.
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kTradeRoom, CString("")), 0);
        SetObjectReplicas(&h->Client().Stage());
        ASSERT_TRUE(peer.Start(h->Server()));
        ASSERT_TRUE(h->PumpUntil([&] { return Me() != SSMACHINEID::None && Friend() != SSMACHINEID::None; }));
        h->Server().Places().Join(Friend(), "friend", kTradeRoom);
        ASSERT_TRUE(h->PumpUntil([&] { return h->Server().Places().PurseOf(Me()) != EOOBJECTID::None; }));

        deal = new FXDealBox(&h->App(), *box, *game);
        deal->create();
        box->dealBox = deal;
        game->SetDealBox(deal);
        calls.SetInventory(box);
        h->Client().SetServerCallHandlers(&calls);
        ui = std::make_unique<RecordingWindowServices<CItemBoxServicesUi>>(*box);
        SetPlayerServicesUi(ui.get());

        box->show();
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(state, "player"))
            if (i.slot < 0)
                box->OnItemChanged(static_cast<LONG>(i.templateId), 1,
                                   gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id), 144.0f * 3, 0);
        box->OnItemChanged(kMoney, 300, ObjectIdValue(h->Server().Places().PurseOf(Me())), -1, 0);
        g_inventoryApplied = true;
        partner = {static_cast<DWORD>(Friend()), "friend", "Friend"};
        game->world = {partner};
        game->selected = partner;
    }
    void TearDown() override
    {
        h->Client().SetServerCallHandlers(nullptr);
        SetPlayerServicesUi(nullptr);
        box->dealBox = nullptr;
        DeleteAllMessageBoxes();
        delete deal;
        SetObjectReplicas(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        auto t = [](LONG id) { return std::to_string(id); };
        return {"account friend pw level=9 money=500",
                "account nobody pw level=9",
                "item player Item " + t(kPlain),
                "item player Clothing " + t(Dress(3)),
                "item player Clothing " + t(Dress(4)) + " slot=4",
                "item player Item " + t(kBound),
                "item friend Clothing " + t(Dress(5)),
                "item friend FoodItem " + t(kMeal),
                "price " + t(kBound) + " 10 10 bound"};
    }

    SSMACHINEID Me() const { return h->Server().MachineOf("player"); }
    SSMACHINEID Friend() const { return h->Server().MachineOf("friend"); }
    // The object id of an account's first item of a template in the store.
    DWORD ItemOf(const char* account, LONG templ) const
    {
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), account))
            if (i.templateId == templ) return gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id);
        return 0;
    }
    // The server calls the client under test a trade call (a scripted code) and the
    // client has handled it.
    void Tell(DWORD id, int code)
    {
        CSSPacket p(CSSPacket::modeStore);
        if (id != 20083) p << code;
        const int before = calls.handled;
        h->Server().SendTo(Me(),
                           gameserver::ServerCall{id, std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize())});
        EXPECT_TRUE(h->PumpUntil([&] { return calls.handled > before; })) << id;
    }
    // The friend asks the user; the question box is up.
    void FriendAsks()
    {
        ASSERT_TRUE(peer.Send(10161, Me()));
        ASSERT_TRUE(h->PumpUntil([&] { return box->questionBox != nullptr; }));
    }
    // The friend asks and the user says yes: the trade is open on both sides.
    void OpenTrade()
    {
        FriendAsks();
        Answer(1);
        ASSERT_EQ(peer.Hears(20081), 0);
        ASSERT_TRUE(box->trading);
    }
    // The game pass's partner side, once the replicas have come.
    void PartnerPass() { UpdateDealBox(static_cast<DWORD>(Me())); }
    Words PartnerRows() const { return ListRows(deal->list(FXDealBox::kPartner)); }
    Words MyRows() const { return ListRows(deal->list(FXDealBox::kMine)); }
    static Words ListRows(FXYItemList* l)
    {
        Words out;
        for (FXint i = 0; i < l->getNumItems(); ++i) {
            const CYItemObject* item = static_cast<FXYItem*>(l->getItem(i))->getItemObject();
            out.push_back(item->IsKindOf(CLASS_MONEY)
                              ? "gold " + std::to_string(static_cast<const CYMoneyItemObject*>(item)->amount)
                              : std::string(item->name.c_str()));
        }
        return out;
    }
    // Offers the inventory's row of list 0 with that name by double-click.
    void OfferRow(const char* name)
    {
        const Words rows = Rows(0);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name) {
                ASSERT_TRUE(h->DoubleClickRow(box->list(0), static_cast<int>(i))) << "no row " << name << " to click";
                return;
            }
        ADD_FAILURE() << "no row " << name;
    }
    // Takes the trade window's own row back by double-click.
    void WithdrawRow(int row)
    {
        ASSERT_TRUE(h->DoubleClickRow(deal->list(FXDealBox::kMine), row)) << "no offered row " << row << " to click";
    }
    // Types an amount into the gold box and answers it.
    void OfferGold(const std::string& typed, int answer = 1)
    {
        PressDeal(FXDealBox::ID_GOLD);
        ASSERT_NE(deal->goldBox, nullptr);
        deal->goldBox->SetInputText(typed);
        Answer(answer);
    }
    // The newest message box closed by the user's Enter on its first button (OK), as
    // the user closes a notice before going on.
    void CloseNotice()
    {
        const auto boxes = OpenMessageBoxes();
        ASSERT_FALSE(boxes.empty());
        ASSERT_TRUE(h->Type(boxes.front(), FXTarvoMessageBox::ID_FIRST_BUTTON, "", true))
            << "no OK on \"" << boxes.front()->GetText() << "\"";
    }
    // A click on a button of the trade window.
    void PressDeal(FXuint id) { ASSERT_TRUE(h->Click(deal, id)) << "no trade button " << id << " to click"; }
    std::string Message() const { return deal->Message(); }
    static std::string Text(int n) { return std::string("  ") + GetUiString(n); }

    TradePeer peer;
    FXDealBox* deal = nullptr;
    // Counts the trade calls the client handled.
    struct CountingCalls : CTradeServerCalls {
        RPCRESULT RequestTradeFromServer(SSMACHINEID f, SSMACHINEID t, const SSMACHINEID& r) override
        {
            return ++handled, CTradeServerCalls::RequestTradeFromServer(f, t, r);
        }
        RPCRESULT SendResponseToOrigin(SSMACHINEID f, SSMACHINEID t, const int& c) override
        {
            return ++handled, CTradeServerCalls::SendResponseToOrigin(f, t, c);
        }
        RPCRESULT TradeStarted(SSMACHINEID f, SSMACHINEID t) override
        {
            return ++handled, CTradeServerCalls::TradeStarted(f, t);
        }
        RPCRESULT AbortTrade(SSMACHINEID f, SSMACHINEID t, const int& c) override
        {
            return ++handled, CTradeServerCalls::AbortTrade(f, t, c);
        }
        RPCRESULT InformTradeResult(SSMACHINEID f, SSMACHINEID t, const int& c) override
        {
            return ++handled, CTradeServerCalls::InformTradeResult(f, t, c);
        }
        int handled = 0;
    } calls;
    std::unique_ptr<CItemBoxServicesUi> ui;
    AvatarRef partner;
};

} // namespace inventorytest
