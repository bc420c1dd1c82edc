// The main window's host of the fishing steps against the stand-in server: it is the
// fishing host while the window lives, its calls reach the server with the steps'
// values, the cast's answer comes from the place's fishing table, and a kept catch
// comes back as a fish in the user's inventory by replication.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHarness.h"
#include "MainWindowFakes.h"
#include "core/RHMClient.h"
#include "gameserver/Stage.h"
#include "hobby/FishBoxHost.h"
#include "replica/Items.h"
#include "replica/Players.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// Runs the main window's fishing host against a server that knows a single fishing place,
// configured here by one line of text. The fixture logs on, builds the window and takes the host
// from it; a test then warps into the place, calls the host and compares the server's record of
// received calls with the values passed in. Replicated objects and notices arrive only while the
// harness is pumped, so the tests wait with PumpUntil before they read them.
dialogtest::HarnessOptions Pier()
{
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string error;
        // Most values here come back unchanged in the cast reply, such as length=42.5 in
        // reply.length. The skill flags do not: 0x30 is 48 in decimal, the number expected in the
        // result notice.
        EXPECT_TRUE(gameserver::ReadConfigLine(
            "fishing 1010100001 result=0 size=1 fish=3 length=42.5 strength=2 cast=6 bite=3 kind=18 extra=77 skill=0x30",
            s, error))
            << error;
    };
    return o;
}

class FishBoxHostOnHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // and host without checking them.
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
        host = window->GetFishBoxHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override { mainWindow.reset(); }
    template <class T>
    std::vector<T*> Replicated()
    {
        // Probes 64 ids in each of two ranges and keeps the objects of type T in id order. The
        // lookup is done anew on each call, which lets a PumpUntil condition notice arrivals; an
        // object with an id beyond these ranges is not found.
        std::vector<T*> out;
        for (DWORD id = 0x10000; id < 0x10040; ++id) {
            CEOClientObject* o = nullptr;
            if (h.Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS)
                if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        }
        for (DWORD id = gameserver::kItemObjectIdBase; id < gameserver::kItemObjectIdBase + 0x40; ++id) {
            CEOClientObject* o = nullptr;
            if (h.Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS)
                if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        }
        return out;
    }

    // Declared first and therefore destroyed last, so the window and the services go while the
    // harness still exists.
    dialogtest::DialogHarness h{Pier()};
    RecordingGameServices services;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    CFishBoxHost* host = nullptr;
};

TEST_F(FishBoxHostOnHarness, TheWindowIsTheFishingHostWhileItLives)
{
    EXPECT_EQ(&FishingHost(), host);
    mainWindow.reset();
    window = nullptr;
    // The statement runs in a child process, and the text it dies with has to match "fishing
    // host".
    EXPECT_DEATH(FishingHost(), "fishing host");
}

TEST_F(FishBoxHostOnHarness, TheStepsCallsReachTheServerAndTheCatchComesBackReplicated)
{
    ASSERT_EQ(h.Client().WarpIntoAnotherPortal(0, "1010100001", CString("")), 0);
    // A successful warp does not mean that the player's private data has arrived, so its
    // replication is awaited separately.
    ASSERT_TRUE(h.PumpUntil([&] { return !Replicated<in_stage_client::PlayerPrivData>().empty(); }));

    host->PrepareToFish();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Received(10307).empty(); }));

    FishingCastReply reply;
    ASSERT_TRUE(host->CastFishingRod({12, 34, 0}, 5, -1, reply));
    EXPECT_EQ(reply.result, 0u);
    EXPECT_EQ(reply.sizeClass, 1);
    EXPECT_EQ(reply.fish, 3);
    EXPECT_FLOAT_EQ(reply.length, 42.5f);
    EXPECT_EQ(reply.castTime, 6);
    EXPECT_EQ(reply.biteTime, 3);
    EXPECT_EQ(reply.kind, 18);
    EXPECT_EQ(reply.extra, 77);
    const auto cast = h.Received(10209);
    ASSERT_EQ(cast.size(), 1u);
    // The second and third arguments are the 5 and -1 passed to the cast, recorded as text; the
    // content of the first is not checked.
    ASSERT_EQ(cast[0].args.size(), 3u);
    EXPECT_EQ(cast[0].args[1], "5");
    EXPECT_EQ(cast[0].args[2], "-1");

    host->UseSkill();
    const auto skill = h.Received(10303);
    ASSERT_EQ(skill.size(), 1u);
    EXPECT_EQ(skill[0].args.at(1), "0"); // no skill bits

    ASSERT_TRUE(host->KeepCatch(3, 42.5f, 77));
    EXPECT_EQ(host->LastKeepResult(), 0u);
    ASSERT_TRUE(h.PumpUntil([&] {
        // The type carries the fish number in its low bits: fish 3 is expected as 0x2B0003.
        for (const in_stage_client::Fish* f : Replicated<in_stage_client::Fish>())
            if (f->m_type.value == (0x2B0000u | 3)) return true;
        return false;
    }));
    const in_stage_client::Fish* fish = Replicated<in_stage_client::Fish>().at(0);
    EXPECT_FLOAT_EQ(fish->m_length.value, 42.5f);
    EXPECT_EQ(fish->m_fishingRandomRatio.value, 77);
    const in_stage_client::PlayerPrivData* own = Replicated<in_stage_client::PlayerPrivData>().at(0);
    // The fish object and the inventory list are separate replicated values, so the list gets its
    // own wait.
    ASSERT_TRUE(h.PumpUntil([&] { return own->m_inventory.value.GetCount() > 0; }));
}

// The server's fishing result flags for the place reach a player waiting for a bite.
class ResultNotices : public CRHMRpcServerToClient_Stub {
public:
    // Keeps flags and name as one string, with the flags in decimal, so a test can compare the
    // whole notice at once.
    RPCRESULT FishingResultNotice(SSMACHINEID, SSMACHINEID, const DWORD& flags, const CString& name) override
    {
        heard.push_back(std::to_string(flags) + " " + name.str());
        return rhmrpc::RPC_OK;
    }
    std::vector<std::string> heard;
};

TEST_F(FishBoxHostOnHarness, AWaitForABiteHearsThePlacesFishingResultFlags)
{
    ResultNotices notices;
    h.Client().SetServerCallHandlers(&notices);
    // Outside the place nothing is told.
    host->UseSkill();
    // Absence cannot be waited for, so a few pumps give an unwanted notice the chance to show up.
    h.Pump(3);
    EXPECT_TRUE(notices.heard.empty());
    ASSERT_EQ(h.Client().WarpIntoAnotherPortal(0, "1010100001", CString("")), 0);
    host->UseSkill();
    ASSERT_TRUE(h.PumpUntil([&] { return !notices.heard.empty(); }));
    EXPECT_EQ(notices.heard, (std::vector<std::string>{"48 player"}));
    // The handler is a local object and the client outlives it, so the pointer has to be withdrawn
    // before the test returns.
    h.Client().SetServerCallHandlers(nullptr);
}

} // namespace
