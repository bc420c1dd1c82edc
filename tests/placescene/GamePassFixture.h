// A scene for game-pass tests: two base avatars with small bodies, the local
// character made from the first, a fake clock, the place scene and character scene
// fakes, and replicated casts made directly (no object manager).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "PlaceSceneFake.h"
#include "RecordingObjectView.h"
#include "RecordingPlayerServicesUi.h"
#include "app/GameContext.h"
#include "app/GameKeys.h"
#include "app/GameWindow.h"
#include "objects/ChatBalloon.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/NPCharacter.h"
#include "objects/OtherPlayers.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/GamePass.h"

namespace passtest {

using namespace chartest;

// Sets up a world in which a test can run UpdateGameFrame one step at a time and look at the
// result. The clock is the plain variable g_now, which the game pass reads through FakeNow, so
// time moves when a test says so. A test adds casts with Cast or Own, calls Pass, then finds the
// characters by owner or reads the notices and sounds the scene collected. Much of the state is
// global, so the fixture's constructor fills it and its destructor takes it down again.
inline float g_now = 100;
inline float FakeNow() { return g_now; }

class PassScene : public FakePlaceScene {
public:
    PassScene()
    {
        // Points left of visibleFromX do not project; the others land on x = 400 at screenY. With
        // visibleFromX at 500, a point at 499 is hidden and one at 500 shows. Capturing this lets
        // a test change both fields later.
        project = [this](const Vec3& p, int& x, int& y) {
            if (p.x < visibleFromX) return false;
            x = 400;
            y = screenY;
            return true;
        };
    }
    bool ViewStarted() const override { return viewStarted; }
    bool CharacterEditDialogShown() const override { return editor; }
    void ShowArrivalNotice(const char* text) override { notices.push_back(text); }
    void PlaySoundEffect(LONG id) override { sounds.push_back(id); }
    bool viewStarted = true;
    bool editor = false;
    // So far left that ordinary positions all project by default.
    float visibleFromX = -1e9f;
    int screenY = 300;
    std::vector<std::string> notices;
    std::vector<LONG> sounds;
};

class ServicesUi : public RecordingPlayerServicesUi {
public:
    ServicesUi() { SetPlayerServicesUi(this); }
    ~ServicesUi() override { SetPlayerServicesUi(nullptr); }
    // The constructor registers this object's address and the destructor clears the registration,
    // so a destroyed copy would unregister the original.
    ServicesUi(const ServicesUi&) = delete;
    ServicesUi& operator=(const ServicesUi&) = delete;
};

class GamePassTest : public ::testing::Test {
protected:
    GamePassTest()
    {
        g_now = 100;
        SetGamePassClock(&FakeNow);
        g_gameWindow.gameActive = true; // every key up: the fresh key state's
        for (LONG body : {0, 1}) {
            auto c = MakeCharacter(body);
            c->localBox = {{-250, -250, 0}, {250, 250, 1000}};
            AsNode(c->graphic)->SetScale(kBodyBaseScale, kBodyBaseScale, kBodyBaseScale);
            // Ownership leaves the unique_ptr here: the global table holds a raw pointer.
            g_baseAvatarModels[body] = c.release();
        }
        g_sceneReady = true;
        // Comes after the loop because the local character is made from the base models.
        MakeLocalCharacter(0, 0);
        // Equal positions mean the character starts without a movement behind it.
        local()->position = local()->previousPosition = {1000, -1000, 0};
        ResetFirstAnnouncement();
        g_wornItemTableFilled = false;
        g_merchantTurning = false;
        CYGameContext* ctx = GetGameContext();
        // All four times start at the fake clock, so the first Pass sees just its own dt.
        ctx->gameTime = ctx->prevGameTime = ctx->drawTime = ctx->prevDrawTime = g_now;
        chars.world = 5;
    }
    ~GamePassTest() override
    {
        // The fakes are members, so they still exist while the game objects are destroyed here.
        DestroyGameObjects();
        SetGamePassClock(nullptr);
        CYGameContext* ctx = GetGameContext();
        ctx->gameTime = ctx->prevGameTime = ctx->drawTime = ctx->prevDrawTime = 0;
        ctx->debugLevel = 0;
    }
    static CYLocalCharacter* local() { return g_localCharacter; }

    // A cast of another machine at p (velocity v), facing az.
    in_stage_client::PlayerCast& Cast(DWORD owner, Vec3 p, float az = 0, Vec3 v = {})
    {
        // Held by pointer so that the address stored in players and the returned reference stay
        // valid when the casts vector grows.
        auto cast = std::make_unique<in_stage_client::PlayerCast>();
        const C3DVector pos{p.x, p.y, p.z}, vel{v.x, v.y, v.z};
        cast->Position().SetByRemote(&pos, &vel);
        cast->m_az.value = az;
        cast->m_name.value = CString(("user" + std::to_string(owner)).c_str());
        cast->m_nickName.value = CString(("nick" + std::to_string(owner)).c_str());
        players.casts.emplace_back(owner, cast.get());
        casts.push_back(std::move(cast));
        return *casts.back();
    }
    // The own cast and private data (the pass then runs the own services).
    in_stage_client::PlayerCast& Own()
    {
        // Stands where the local character was put, and its owner number must equal players.self.
        in_stage_client::PlayerCast& own = Cast(1, {1000, -1000, 0});
        players.self = 1;
        players.ownPrivData = &priv;
        return own;
    }
    void Pass(float dt = 0.1f)
    {
        g_now += dt;
        CYGameContext* ctx = GetGameContext();
        // The old draw time is saved before it is overwritten: after a first Pass() the pair is
        // 100 and 100.1. gameTime is left alone.
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime = g_now;
        UpdateGameFrame(players);
    }
    CYRemoteCharacter* Character(DWORD owner)
    {
        // find, unlike operator[], does not add an empty entry for an unknown owner.
        auto it = g_playerCharacters.find(owner);
        return it == g_playerCharacters.end() ? nullptr : it->second;
    }

    ActionTableScope table;
    RecordingScene chars;
    PassScene scene;
    ServicesUi ui;
    ReplicatedPlayers players;
    in_stage_client::PlayerPrivData priv;
    std::vector<std::unique_ptr<in_stage_client::PlayerCast>> casts;
};

} // namespace passtest
