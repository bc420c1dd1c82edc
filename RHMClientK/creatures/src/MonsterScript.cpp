// The creature's side of a scripted sequence: whether it lets a script take it, and
// how it comes back when the script lets go or is cancelled.
#include "creatures/Creatures.h"

bool CBaseMonster::AcceptsScript(bool disregardState, LONG interruptLevel)
{
    if (script || !IsAlive() || creatureState == STATE_PRONE) return false;
    if (disregardState || creatureState == STATE_NONE || creatureState == STATE_IDLE ||
        idealCreatureState == STATE_IDLE)
        return true;
    return creatureState == STATE_ALERT && interruptLevel > 0;
}

bool CBaseMonster::CancelScript()
{
    CYEntityRecord& r = *entity;
    ICreatureScript* held = script;
    if (held) {
        held->Release(*this);
    } else {
        r.moveType = 4;
        r.solid = 3;
    }
    script = nullptr;
    targetObject = nullptr;
    goalObject = nullptr;
    if (r.deadFlag == 1) {
        r.health = 0;
        r.frameRate = 0;
        r.solid = 0;
        SetCreatureState(STATE_DEAD);
        r.deadFlag = 2;
        SetEntityBounds(r, r.mins, {r.maxs.x, r.maxs.y, r.mins.z + 2});
        if (held && (held->ScriptSpawnFlags() & 8)) {
            thinkCallback = nullptr;
            useCallback = nullptr;
            notifyCallback = nullptr;
        } else {
            StartFade();
        }
        r.frameRate = 0;
        r.moveType = 0;
        r.effects |= 0x20;
        return false;
    }
    if (held && held->HasPlayAnimation() && !(held->ScriptSpawnFlags() & 0x80000000u)) {
        // The root bone's end position is the origin in the client: nothing moves.
        SetEntityOrigin(r, r.origin);
        r.effects |= 0x20;
        activity = 0;
    }
    if (r.health > 0) {
        idealCreatureState = STATE_IDLE;
    } else {
        idealCreatureState = STATE_DEAD;
        conditionBits |= COND_LIGHT_DAMAGE;
        const LONG dead = r.deadFlag;
        r.deadFlag = 1;
        CheckTriggerCondition();
        r.deadFlag = dead;
    }
    spawnFlags &= ~0x80u;
    return true;
}
