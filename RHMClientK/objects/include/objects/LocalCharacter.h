// The user's own avatar. Other characters follow the server; this one moves itself:
// once a game pass it reads the keys, runs its action's input rules, follows a
// click-to-move target, moves by the tick, collides with the scene and the terrain
// and stands on floors or falls; once a frame it is drawn where it will be.
#pragma once

#include "objects/Character.h"

inline constexpr DWORD kCharOnObject = 0x20000000;

class CYLocalCharacter : public KindOf<CYCharacter, CLASS_LOCALPLAYER> {
public:
    // A copy of a base avatar; the first half of the label is the user's log-on id.
    CYLocalCharacter(const CYCharacter& base, bool keepName);

    void Update() override;
    bool DrawSelf(IObjectView& view) override;
    void DrawOverlay(IObjectView& view) override;
    void StopSliding() override;
    void StandUpCollisionTest() override { Collide(3); }

    // A click on the ground: walk (or run) there; any key or a bump ends it.
    void SetMoveTarget(const Vec3& target, bool run);
    void ReleaseHover();
    // True (and the heading taken) when the direction lies within a fifth of the
    // body's turning rate; otherwise a turning key is added to the pass's keys.
    bool TurnToward(const Vec3& direction);
    void RecomputeActionFlags();
    void MoveStep();
    // mode 0 move, 1 slide re-test, 2 push re-test, 3 stand-up test.
    void Collide(int mode);
    void UpdateGround();

    Vec3 moveTarget;
    ObjectRef<CYCharacter> facedCharacter;
    LONG level = 6;
    BYTE inWater = 0;
    Vec3 pushVelocity;
    DWORD statusFlags = 0; // the own cast's AvatarStatusFlags

    // The two values kept for the whole program: the height still to fall and whether
    // the collapse timer was armed.
    static float s_fallRemaining;
    static bool s_collapseArmed;

protected:
    Vec3 PredictPosition(float e) const override;
    // Sinking into water plays the splash in (41) and out (42) once per change;
    // a jump keeps the body up.
    bool SinksInWater(bool water) override;

private:
    // The tick length of this pass (0 .. 0.13 s).
    static float TickSeconds();
    float Lift() const;
    int markerStep = 0;
};
