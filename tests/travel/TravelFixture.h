// The travel dialogs on the dialog harness: a client logged on to the stand-in server,
// a portal list of the test's own written into the installation, and the server's
// answers to the room-code, crowding and room-list questions scripted per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DialogHarness.h"
#include "TravelServices.h"
#include "app/BridgeCommands.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "estate/FXEnterBox.h"
#include "estate/FXWorldMoveBox.h"
#include "estate/TravelServices.h"
#include "rpc/CallDescriptor.h"
#include "rpc/WireCodec.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXText.h"
#include "widgets/FXTarvoMessageBox.h"

namespace traveltest {

using Words = std::vector<std::string>;

// The reply bytes of a call, written with the wire codec from the results in order.
template <typename... T>
std::vector<BYTE> Results(const T&... values)
{
    CSSPacket p(CSSPacket::modeStore);
    rhmrpc::WriteTuple(p, std::tuple<const T&...>(values...));
    return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

inline gameserver::Rule Answer(DWORD id, std::vector<BYTE> results, int times = -1)
{
    gameserver::Rule r;
    r.id = id;
    r.times = times;
    r.answer = gameserver::Answer::Bytes;
    r.results = std::move(results);
    return r;
}

// A portal list as its file stores it: the token text with every byte complemented.
inline std::string StoredPortalList(const std::string& plain)
{
    std::string stored = plain;
    for (char& c : stored) c = static_cast<char>(~static_cast<unsigned char>(c));
    return stored;
}

// A small map: two zones on the world page, three towns in zone 0 (one hidden, one
// disabled), and in town 1 an outdoor place, a shop building, a closed place, a place
// whose move is disabled and a building of each type band.
inline const char* kSmallMap =
    "w0_z0 [ \"Green\" \"Zone zero.\" 20 40 30 30 NULL NULL NULL \"\" ]\n"
    "w0_z3 [ \"Blue\" \"Zone three.\" 60 40 30 30 NULL NULL NULL \"\" name \"Blue Zone\" ]\n"
    "z0_t1 [ \"Harbour\" \"A town by the sea.\" 100 100 40 20 NULL NULL NULL \"1010100000\" ]\n"
    "z0_t2 [ \"Hill\" \"Up the hill.\" 150 100 40 20 NULL NULL NULL \"1010200000\" show hide ]\n"
    "z0_t4 [ \"Moor\" \"Out on the moor.\" 200 100 40 20 NULL NULL NULL \"1010400000\" button disable ]\n"
    "z3_t1 [ \"Bay\" \"A bay.\" 100 100 40 20 NULL NULL NULL \"1040100000\" ]\n"
    "t1_square [ \"Square\" \"Where people meet.\" 300 220 20 20 NULL NULL NULL \"1010100001\" pos 10 20 30 90 ]\n"
    "t1_shops [ \"Shops\" \"Shop building.\" 320 220 20 20 NULL NULL NULL \"1010100002\" type 20000 ]\n"
    "t1_closed [ \"Closed\" \"Shut.\" 340 220 20 20 NULL NULL NULL \"1010100003\" pos -2 -2 -2 0 ]\n"
    "t1_still [ \"Still\" \"No moves.\" 360 220 20 20 NULL NULL NULL \"1010100004\" move disable pos 5 5 5 0 ]\n"
    "t1_flats [ \"Flats\" \"Rooms.\" 380 220 20 20 NULL NULL NULL \"1010100005\" type 19999 ]\n"
    "t1_tower [ \"Tower\" \"Upper rooms.\" 400 220 20 20 NULL NULL NULL \"1010100006\" type 40000 ]\n"
    "t1_hall [ \"Hall\" \"A hall.\" 420 220 20 20 NULL NULL NULL \"1010100007\" type 40001 ]\n"
    "t1_mall [ \"Mall\" \"Shops.\" 250 240 20 20 NULL NULL NULL \"1010100008\" type 39999 ]\n"
    "t1_near [ \"Near\" \"Next door.\" 300 240 20 20 NULL NULL NULL \"1010100999\" pos 1 1 1 0 ]\n";

// The room code answer: result and code.
// What a refusal box says, with its layout.
inline std::string Told(int text, bool newLayout = false)
{
    return std::string(newLayout ? "new: " : "classic: ") + GetUiString(text);
}

inline std::vector<BYTE> RoomCodeAnswer(DWORD result, const char* code) { return Results(result, CFLString<10>(code)); }

inline std::vector<BYTE> DensityAnswer(DWORD result, const std::vector<CPortalDensityRec>& places)
{
    return Results(result, places);
}

inline std::vector<BYTE> RoomsAnswer(DWORD result, const std::vector<CRoomInfoRec>& rooms)
{
    return Results(result, rooms);
}

class TravelTest : public ::testing::Test {
protected:
    // The harness starts with the map written in; places the server holds can be
    // warped into (state 0).
    void Start(const std::string& map = kSmallMap, std::vector<std::string> enterable = {})
    {
        dialogtest::HarnessOptions options;
        options.server = [enterable](gameserver::Options& o) {
            for (const std::string& code : enterable) o.places.push_back({code, 0, 0});
        };
        h = std::make_unique<dialogtest::DialogHarness>(options);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        WriteMap(map);
        h->Server().AddRule(Answer(10021, RoomCodeAnswer(2, "1010100100")));
        h->Server().AddRule(Answer(10039, DensityAnswer(2, {})));
    }
    void WriteMap(const std::string& map) const
    {
        std::filesystem::create_directories(h->Installation() / "Interface");
        std::ofstream(h->Installation() / "Interface" / "portal_list.yb", std::ios::binary) << StoredPortalList(map);
    }
    FXWorldMoveBox* MakeBox(bool frontWindow = true)
    {
        box = new FXWorldMoveBox(&h->App(), GetUiString(1064), FXDialogSkin{}, frontWindow, nullptr);
        h->App().create();
        return box;
    }
    // Shows a page and selects the portal of a key on it.
    bool Select(const std::string& key)
    {
        for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i) {
            FXButtonEx* b = box->portalButton(i);
            if (!b->shown()) continue;
            const size_t index = std::stoul(b->getHelpText());
            if (box->portals()[index]->key == key) return h->Click(box, FXWorldMoveBox::ID_PORTAL_FIRST + i);
        }
        return false;
    }
    // The keys of the shown portal buttons, in button order.
    Words ShownKeys() const
    {
        Words keys;
        for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i)
            if (box->portalButton(i)->shown())
                keys.push_back(box->portals()[std::stoul(box->portalButton(i)->getHelpText())]->key);
        return keys;
    }
    // The newest open program message box as "classic: text" or "new: text"; "" for none.
    static std::string LastBox()
    {
        const auto boxes = OpenMessageBoxes();
        if (boxes.empty()) return "";
        return std::string(boxes.front()->GetLayout() ? "new: " : "classic: ") + boxes.front()->GetText();
    }
    void TearDown() override { DeleteAllMessageBoxes(); }
    Words Notices() const
    {
        Words out;
        for (const auto& n : h->Notices().notices) out.push_back(n.caption + ": " + n.text);
        return out;
    }

    std::unique_ptr<dialogtest::DialogHarness> h;
    FXWorldMoveBox* box = nullptr;
};

} // namespace traveltest
