// A scripted sequence takes control of a creature, brings it to the script's spot,
// plays an idle and then a play animation and gives it back. The objects it looks
// for by name are found through the lookup the program installs with the scene.
#pragma once

#include "app/GameContext.h"
#include "creatures/Creatures.h"

// How a script finds the objects it names. Asked for before the program installed its
// lookup, it stops the program naming it (platform/Seam.h).
class IScriptLookup {
public:
    virtual ~IScriptLookup() = default;
    // The next object after `after` (null: the first) whose target name is the name.
    virtual CYBaseObject* ByTargetName(CYBaseObject* after, const char* name) = 0;
    // The next object after `after` within the radius of the centre.
    virtual CYBaseObject* InRadius(CYBaseObject* after, const Vec3& centre, float radius) = 0;
};
IScriptLookup& ScriptLookup();
// Installs a lookup (null removes it); the caller keeps it alive.
void SetScriptLookup(IScriptLookup* lookup);

class CScriptedSequence : public KindOf<CBaseMonster, CLASS_SCRIPTED_SEQUENCE>, public ICreatureScript {
    RHM_ITEM_CLONE(CScriptedSequence)
public:
    explicit CScriptedSequence(const char* objectName);
    // A copy holds no creature and waits for no other script.
    CScriptedSequence(const CScriptedSequence& source);
    // The creature it holds forgets it.
    ~CScriptedSequence() override;
    // "m_iszIdle", "m_iszPlay", "m_iszEntity" are accepted and keep offset 0;
    // "m_fMoveTo", "m_iFinishSchedule" integers; "m_flRepeat", "m_flRadius" reals read
    // back with "%.3f". Other keys go to the creature's handler. out holds 64 bytes.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;

    void Setup();
    LONG Use(LONG activator, LONG caller, LONG useType, LONG value) override;
    void ScriptThink();
    CBaseMonster* FindActor();
    virtual void TakeControl(CBaseMonster& creature);
    virtual bool StartAnimation(CBaseMonster& creature, const char* animation, bool completeWhenEmpty);
    virtual LONG InterruptLevel() const { return (spawnFlags & 0x40) ? 1 : 0; }
    virtual void AfterScript(CBaseMonster& creature);
    bool CanInterrupt() const;
    void CancelNamedScripts();
    void HoldNamedScripts(bool add);
    void CheckActorExists();
    const char* IdleName() const { return EntityString(idleName); }
    const char* PlayName() const { return EntityString(playName); }
    const char* EntityName() const { return EntityString(entityName); }

    // What the creature's brain asks of the script.
    DWORD ScriptMaskedConditions() const override { return CanInterrupt() ? 0 : COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE; }
    LONG MoveMode() const override { return moveMode; }
    DWORD ScriptSpawnFlags() const override { return spawnFlags; }
    void SetInterruptible(LONG flag) override;
    void StartWaiting(CBaseMonster& creature) override;
    bool KeepWaiting(CBaseMonster& creature) override;
    void EndSequence(CBaseMonster& creature) override;
    void ReleaseNamedScripts() override { HoldNamedScripts(false); }
    bool LeaveScript(CBaseMonster& creature) override;
    void Release(CBaseMonster& creature) override;
    bool HasPlayAnimation() const override { return PlayName()[0] != 0; }

    LONG idleName = 0, playName = 0, entityName = 0; // string-pool offsets; 0 none
    LONG moveMode = 0;                               // 0 wait, 1 walk, 2 run, 3 none, 4 teleport, 5 face
    LONG finishSchedule = 0;                         // 1: "Ambush" after the script
    float radius = 0;
    float repeat = 0;
    LONG delayCount = 0; // same-named scripts still holding this one back
    float startTime = 0; // when the play animation starts
    LONG savedMoveType = 0, savedSolid = 0, savedEffects = 0;
    LONG interruptible = 0;
    CBaseMonster* captured = nullptr; // not owned
};
