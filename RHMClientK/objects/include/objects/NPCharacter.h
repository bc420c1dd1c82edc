// Characters the client places itself (the merchants and greeters): they stand where
// they were put, greet the local player with balloons when it comes near and show a
// fixed label instead of a player name.
#pragma once

#include "objects/Character.h"

class CYNPCharacter : public CYCharacter {
public:
    static constexpr int kTextBytes = 256;
    CYNPCharacter(const CYCharacter& base, bool keepName);
    // Nothing makes one this way; kept with the same defaults.
    CYNPCharacter(LONG bodyIndex, const char* characterName);

    LONG GetTypeCode() const override { return CLASS_NPCHARACTER; }
    bool IsKindOf(LONG code) const override
    {
        return code == CLASS_NPCHARACTER || code == CLASS_PLAYER || code == CLASS_NONE;
    }
    void Update() override;
    void DrawOverlay(IObjectView& view) override;

    // A bounded copy, never half a two-byte character.
    void SetText(const char* text);
    // A greeting (0..3) said three seconds from now.
    void ScheduleSpeech(LONG state);
    void SpeakThink();
    LONG UseNothing(LONG, LONG, LONG, LONG) { return 0; }

    LONG speechState = -1;
    BYTE greeted = 0;
    BYTE muted = 0;
    char npcText[kTextBytes] = {};
    LONG npcKind = -1; // 100: greets only players in front of it

private:
    void InitCallbacks();
};
