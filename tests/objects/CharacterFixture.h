// Characters for the tests: a small body tree with named dress parts and hand bones,
// an animator whose animations last one second each at speed 1, the action table
// filled for one test, and a scene that records what characters ask of it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RecordingCharacterScene.h"
#include "app/GameContext.h"
#include "objects/ActionTable.h"
#include "objects/Character.h"
#include "objects/CharacterScene.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

namespace chartest {

inline const char* const kPartNames[] = {"m_body", "m_arm", "m_leg", "m_hair", "m_hat", "Face"};

// A model root with one skinned mesh per part and the two hand bones.
inline CYGraphicObject* Body()
{
    auto* model = new CYModelNode("model");
    auto* head = new CYNode("Bip01_Head");
    model->AddChild(head);
    model->AddChild(new CYNode("Bip01_R_Finger0"));
    for (const char* part : kPartNames) {
        auto* mesh = new CYSMDMesh(part);
        mesh->visible = 1;
        mesh->texture = 1;
        model->AddChild(mesh);
    }
    return model;
}

// Animation slot i lasts (i % 3 + 1) seconds at speed 1 (10 time units a second).
inline void GiveAnimator(CYCharacter& c)
{
    c.animator = std::make_unique<CYAnimator>();
    c.animator->Init(&c, c.graphic, 0, kAnimationSlots);
    c.animator->animations.resize(kAnimationSlots);
    for (int i = 0; i < kAnimationSlots; ++i)
        c.animator->animations[static_cast<size_t>(i)].length = static_cast<DWORD>(10 * (i % 3 + 1));
}

inline std::unique_ptr<CYCharacter> MakeCharacter(LONG body = 0)
{
    auto c = std::make_unique<CYCharacter>(body, "avatar");
    c->SetGraphic(Body());
    c->SetHandBone(true);
    GiveAnimator(*c);
    return c;
}

// Sets the frame clock: prevDrawTime = the old frame time.
inline void Frame(float now)
{
    CYGameContext* ctx = GetGameContext();
    ctx->prevDrawTime = ctx->drawTime;
    ctx->drawTime = now;
}

inline void Tick(float now)
{
    CYGameContext* ctx = GetGameContext();
    ctx->prevGameTime = ctx->gameTime;
    ctx->gameTime = now;
}

// Fills cells of the action table for one test; empties the table afterwards.
class ActionTableScope {
public:
    ActionTableScope() { FreeAnimationList(); }
    ~ActionTableScope()
    {
        FreeAnimationList();
        CYGameContext* ctx = GetGameContext();
        ctx->drawTime = ctx->prevDrawTime = ctx->gameTime = ctx->prevGameTime = 0;
        ctx->keys = ctx->prevKeys = 0;
    }
    ActionTableScope(const ActionTableScope&) = delete;
    ActionTableScope& operator=(const ActionTableScope&) = delete;
    // A state of the action's own class.
    template <class State = CYActionState>
    State* Set(int body, int action, std::vector<SHORT> ids, LONG speed = 1)
    {
        delete g_actionTable[body][action];
        auto* s = new State(speed, std::move(ids));
        g_actionTable[body][action] = s;
        return s;
    }
    // Every action of both bodies: its own class, playing animation slot (action % 68).
    void FillAll()
    {
        for (int b = 0; b < kActionBodies; ++b)
            for (int a = 0; a < kActionCount; ++a) {
                std::vector<SHORT> ids{static_cast<SHORT>(a % kAnimationSlots)};
                CYActionState*& cell = g_actionTable[b][a];
                delete cell;
                switch (g_actionKinds[a]) {
                case kActionOnce: cell = new CYOneActionState(1, ids); break;
                case kActionJump: cell = new CYJumpActionState(1, ids); break;
                case kActionItem: cell = new CYItemActionState(1, ids); break;
                case kActionNotInt: cell = new CYNotIntActionState(1, ids); break;
                case kActionFish: cell = new CYFishActionState(1, ids, -1, -1, a); break;
                default: cell = new CYActionState(1, ids); break;
                }
            }
    }
};

using RecordingScene = RecordingCharacterScene;

} // namespace chartest
