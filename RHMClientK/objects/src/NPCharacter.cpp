/*
 * Makes a character greet the local player and speak in balloons. Update watches the distance and
 * sets speechState and nextThinkTime; the inherited Think later runs SpeakThink, which says the
 * lines for that state and goes idle again. The two fields work as a pair: state -1 with a think
 * time of 1e38 means nothing is waiting to be said.
 */
#include "objects/NPCharacter.h"

#include <cmath>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "app/Strings.h"
#include "objects/CharacterScene.h"
#include "objects/ChatBalloon.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"

CYNPCharacter::CYNPCharacter(const CYCharacter& base, bool keepName) : CYCharacter(base, keepName) { InitCallbacks(); }

CYNPCharacter::CYNPCharacter(LONG bodyIndex, const char* characterName) : CYCharacter(bodyIndex, characterName)
{
    InitCallbacks();
}

void CYNPCharacter::InitCallbacks()
{
    thinkCallback = static_cast<ThinkFn>(&CYNPCharacter::SpeakThink);
    useCallback = static_cast<UseFn>(&CYNPCharacter::UseNothing);
    nextThinkTime = 1e38f;
}

void CYNPCharacter::SetText(const char* text) { CopyWholeText(npcText, sizeof npcText, text); }

void CYNPCharacter::ScheduleSpeech(LONG state)
{
    speechState = state;
    nextThinkTime = GetGameContext()->gameTime + 3.0f;
}

void CYNPCharacter::Update()
{
    if (!graphic || !graphic->visible) return;
    CYCharacter::Update();
    const CYLocalCharacter* local = g_localCharacter;
    if (!local) return;
    const Vec3 d{local->position.x - position.x, local->position.y - position.y, local->position.z - position.z};
    const float distance = Vec3Length(d);
    bool near;
    // Kind 100 notices the player only within 320 units and about 30 degrees (0.524 rad) either
    // side of where it faces; the others go by distance alone, under 200.
    if (npcKind == 100) {
        idealAzimuth = std::atan2(d.y, d.x);
        azimuth = NormalizeRadians(azimuth);
        const float diff = NormalizeRadians(idealAzimuth - azimuth);
        near = diff >= -0.524f && diff <= 0.524f && distance < 320;
    } else {
        near = distance < 200;
    }
    if (muted) return;
    if (near) {
        // A line already waiting blocks the greeting, and greeted holds it to one per approach
        // until the player steps out of range.
        if (!greeted && speechState == -1) {
            nextThinkTime = GetGameContext()->gameTime + 0.5f;
            speechState = npcKind == 100 ? 3 : 1;
        }
        greeted = 1;
    } else {
        greeted = 0;
    }
}

void CYNPCharacter::SpeakThink()
{
    auto say = [this](int text) {
        CreateChatBalloon(1, this, GetUiString(text));
        ChangeAction(kTalkAction, false);
    };
    switch (speechState) {
    case -1: return;
    case 0:
    case 1:
    // States 0 and 1 say texts 5 and 6; state 3 says text 8.
    case 3: say(speechState == 3 ? 8 : speechState + 5); break;
    case 2:
        say(7);
        say(8);
        break;
    default: break;
    }
    SetNextAction(kStandAction);
    speechState = -1;
    nextThinkTime = 1e38f;
}

void CYNPCharacter::DrawOverlay(IObjectView& view)
{
    LONG rect[4];
    GetScreenRect(view, rect);
    CharacterScene().DrawLabel(GetUiString(npcKind == 100 ? 9 : 10), rect[0], rect[1] - 25, 0xFFFFFFFFu, 0, 900);
}
