/*
 * Takes hold of a creature and makes it play a named animation, optionally after an idle pose. A
 * timed think or a Use reaches ScriptThink, where FindActor picks a creature and TakeControl
 * points it at this script and saves the entity fields it may change. After that startTime and
 * delayCount decide when KeepWaiting may start the animation, EndSequence finishes the run and
 * Release puts the saved fields back. Scripts that share a targetName act as a group and are held
 * or cancelled together. Searches go through the lookup set by SetScriptLookup, so that has to be
 * installed first.
 */
#include "creatures/ScriptedSequence.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Seam.h"

namespace {

// Seconds added to the game time to mean "not until told": at time 120 startTime becomes 1000120,
// which KeepWaiting does not reach in normal play. Use later overwrites it with a near time.
constexpr float kFarAhead = 1000000.0f;
const char* const kScriptClass = "scripted_sequence";

IScriptLookup* g_lookup = nullptr;

bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// The class name is compared before the cast, so an object of another class name gives nullptr
// even if its C++ type would fit. Null objects and objects without an entity give nullptr too.
CScriptedSequence* AsScript(CYBaseObject* object)
{
    if (!object || !object->entity || std::strcmp(EntityString(object->entity->className), kScriptClass) != 0)
        return nullptr;
    return dynamic_cast<CScriptedSequence*>(object);
}

} // namespace

IScriptLookup& ScriptLookup()
{
    return platform::InstalledSeam(g_lookup, "the creatures' script lookup (SetScriptLookup)");
}
// Only the pointer is stored, so the lookup must stay alive for as long as scripts may search.
void SetScriptLookup(IScriptLookup* lookup) { g_lookup = lookup; }

CScriptedSequence::CScriptedSequence(const char* objectName) : KindOf(objectName, nullptr)
{
    entity->className = InternEntityString(kScriptClass);
}

// The run state (captured, delayCount, startTime and the saved creature fields) is not in this
// list, so a copy does not take over the creature that the source holds.
CScriptedSequence::CScriptedSequence(const CScriptedSequence& s)
    : KindOf(s), ICreatureScript(s), idleName(s.idleName), playName(s.playName), entityName(s.entityName),
      moveMode(s.moveMode), finishSchedule(s.finishSchedule), radius(s.radius), repeat(s.repeat),
      interruptible(s.interruptible)
{
}

CScriptedSequence::~CScriptedSequence()
{
    // The creature may have moved on to another script since it was captured. Its pointers are
    // cleared only where they still lead here, so that none dangles and a newer script's hold is
    // left alone.
    if (!captured || captured->script != this) return;
    captured->script = nullptr;
    if (captured->goalObject == this) captured->goalObject = nullptr;
    if (captured->targetObject == this) captured->targetObject = nullptr;
}

bool CScriptedSequence::SetKeyValue(const char* key, const char* value)
{
    if (!key) return CBaseMonster::SetKeyValue(key, value);
    // A null value is read as empty text, which atoi and atof turn into 0.
    const char* text = value ? value : "";
    if (Is(key, "m_iszIdle")) idleName = 0; // names are not kept in the client
    else if (Is(key, "m_iszPlay")) playName = 0;
    else if (Is(key, "m_iszEntity")) entityName = 0;
    else if (Is(key, "m_fMoveTo")) moveMode = std::atoi(text);
    else if (Is(key, "m_flRepeat")) repeat = static_cast<float>(std::atof(text));
    else if (Is(key, "m_flRadius")) radius = static_cast<float>(std::atof(text));
    else if (Is(key, "m_iFinishSchedule")) finishSchedule = std::atoi(text);
    else return CBaseMonster::SetKeyValue(key, value);
    return true;
}

bool CScriptedSequence::GetKeyValue(const char* key, char* out)
{
    // The caller's buffer must hold 64 bytes, the limit given to each snprintf below. Floats are
    // written with three decimals, so a radius of 2.5 reads back as "2.500".
    if (!key || !out) return CBaseMonster::GetKeyValue(key, out);
    if (Is(key, "m_iszIdle")) std::snprintf(out, 64, "%s", IdleName());
    else if (Is(key, "m_iszPlay")) std::snprintf(out, 64, "%s", PlayName());
    else if (Is(key, "m_iszEntity")) std::snprintf(out, 64, "%s", EntityName());
    else if (Is(key, "m_fMoveTo")) std::snprintf(out, 64, "%d", static_cast<int>(moveMode));
    else if (Is(key, "m_flRepeat")) std::snprintf(out, 64, "%.3f", static_cast<double>(repeat));
    else if (Is(key, "m_flRadius")) std::snprintf(out, 64, "%.3f", static_cast<double>(radius));
    else if (Is(key, "m_iFinishSchedule")) std::snprintf(out, 64, "%d", static_cast<int>(finishSchedule));
    else return CBaseMonster::GetKeyValue(key, out);
    return true;
}

void CScriptedSequence::Setup()
{
    entity->solid = 0;
    const bool named = EntityString(entity->targetName)[0] != 0;
    // An unnamed script thinks by itself after one second. A named one does so only if it has an
    // idle animation, so that its creature is already posed when Use arrives; without one it does
    // nothing until used.
    if (!named || IdleName()[0]) {
        thinkCallback = CreatureThink(&CScriptedSequence::ScriptThink);
        nextThinkTime = GetGameTime() + 1.0f;
    }
    if (named) startTime = GetGameTime() + kFarAhead; // waits to be used
    interruptible = (spawnFlags & 0x20) ? 0 : 1;
}

LONG CScriptedSequence::Use(LONG, LONG, LONG, LONG)
{
    // With a creature already held in some phase, Use only pulls startTime in to 0.05 seconds from
    // now, which lets KeepWaiting pass. Otherwise no creature is ready and the search is run at
    // once.
    if (captured && captured->scriptPhase != 0) startTime = GetGameTime() + 0.05f;
    else ScriptThink();
    return 0;
}

// Success sets no further think, since the creature drives the script from there. Failure cancels
// the group's running scripts, so that none goes on without this one's actor, and tries again
// every second.
void CScriptedSequence::ScriptThink()
{
    if (CBaseMonster* actor = FindActor()) {
        TakeControl(*actor);
        return;
    }
    CancelNamedScripts();
    thinkCallback = CreatureThink(&CScriptedSequence::ScriptThink);
    nextThinkTime = GetGameTime() + 1.0f;
}

// Searches in two passes: first by target name anywhere, then by class name within radius, so one
// key can hold either a creature's name or its class. AcceptsScript is told which pass is asking
// (true for the name pass). The creature found is also stored in captured. Lookups start from
// nullptr and continue from the last object until they return null.
CBaseMonster* CScriptedSequence::FindActor()
{
    IScriptLookup& lookup = ScriptLookup();
    const char* wanted = EntityName();
    for (CYBaseObject* o = lookup.ByTargetName(nullptr, wanted); o; o = lookup.ByTargetName(o, wanted)) {
        CBaseMonster* creature = AsCreature(o);
        if (creature && creature->entity && (creature->entity->entityFlags & 0x20) &&
            creature->AcceptsScript(true, InterruptLevel())) {
            captured = creature;
            return creature;
        }
    }
    for (CYBaseObject* o = lookup.InRadius(nullptr, entity->origin, radius); o;
         o = lookup.InRadius(o, entity->origin, radius)) {
        CBaseMonster* creature = AsCreature(o);
        if (creature && creature->entity && std::strcmp(EntityString(creature->entity->className), wanted) == 0 &&
            creature->AcceptsScript(false, InterruptLevel())) {
            captured = creature;
            return creature;
        }
    }
    return nullptr;
}

void CScriptedSequence::TakeControl(CBaseMonster& creature)
{
    captured = &creature;
    creature.goalObject = this;
    creature.script = this;
    creature.targetObject = this;
    CYEntityRecord& c = *creature.entity;
    // These must be saved before the effects and mode changes below, because Release writes them
    // back as they stand here.
    savedMoveType = c.moveType;
    savedSolid = c.solid;
    savedEffects = c.effects;
    c.effects |= entity->effects;
    // Modes 0 and 5 start in phase 1 where the creature stands. Modes 1 and 2 give phases 3 and 4
    // and hold the whole group until the creature has arrived. Mode 4 places it on the script's
    // origin and yaw. Other values leave the phase as it was.
    switch (moveMode) {
    case 0:
    case 5: creature.scriptPhase = 1; break;
    case 1:
    case 2:
        creature.scriptPhase = moveMode == 1 ? 3 : 4;
        HoldNamedScripts(true);
        break;
    case 4:
        SetEntityOrigin(c, entity->origin);
        creature.idealYaw = entity->angles.z;
        c.angles.z = entity->angles.z;
        // Old motion is cleared so that the creature does not drift off the spot it was just
        // placed on.
        c.velocity = {};
        c.avelocity = {};
        c.effects |= 0x20;
        creature.scriptPhase = 1;
        startTime = GetGameTime() + kFarAhead;
        break;
    default: break;
    }
    creature.idealCreatureState = STATE_SCRIPT;
    // A creature already in the script state sees no state change that would make it pick a new
    // schedule, so it is switched here directly.
    if (creature.creatureState == STATE_SCRIPT)
        if (const Schedule* next = creature.ScheduleForType(40)) creature.SwitchSchedule(next);
}

// Returns false only when an empty name ended the script, and by then EndSequence has run and the
// creature must not be animated further. With completeWhenEmpty false, a null name is passed on as
// empty text.
bool CScriptedSequence::StartAnimation(CBaseMonster& creature, const char* animation, bool completeWhenEmpty)
{
    if ((!animation || !animation[0]) && completeWhenEmpty) {
        EndSequence(creature);
        return false;
    }
    creature.ChangeSequenceByName(animation ? animation : "");
    creature.entity->frame = 0;
    creature.RestartSequence();
    return true;
}

void CScriptedSequence::StartWaiting(CBaseMonster& creature)
{
    if (IdleName()[0]) {
        StartAnimation(creature, IdleName(), false);
        // If the idle and play animations are the same, the creature is frozen on frame 0 instead
        // of playing it early. KeepWaiting sets the rate back to 1.
        if (std::strcmp(IdleName(), PlayName()) == 0) creature.entity->frameRate = 0;
    } else {
        creature.idealActivity = ACT_IDLE;
    }
}

// Returns false while the script must still wait: either a group member holds it through
// delayCount or startTime has not come. True means the wait is over, whether the animation began
// or the script ended for lack of one.
bool CScriptedSequence::KeepWaiting(CBaseMonster& creature)
{
    if (delayCount > 0 || GetGameTime() < startTime) return false;
    // A script that ends here has let the creature go: nothing more to start on it.
    if (!StartAnimation(creature, PlayName(), true)) return true;
    if (creature.sequenceFinished) creature.ClearSchedule();
    creature.entity->frameRate = 1.0f;
    return true;
}

void CScriptedSequence::EndSequence(CBaseMonster& creature)
{
    // Spawn flag 4 keeps the script for another run. The steps below still use this object, so the
    // removal has to be a delayed one and not an immediate delete.
    if (!(spawnFlags & 4)) ScheduleRemoval(0.1f);
    creature.CancelScript();
    AfterScript(creature);
    UseTargetsByName(EntityString(target), &creature, this, 3, 0);
}

void CScriptedSequence::AfterScript(CBaseMonster& creature)
{
    if (finishSchedule == 1) {
        // If the creature has no schedule called Ambush, it keeps the one it has.
        if (const Schedule* ambush = creature.LookupScheduleName("Ambush")) creature.SwitchSchedule(ambush);
    } else {
        creature.ClearSchedule();
    }
}

void CScriptedSequence::SetInterruptible(LONG flag)
{
    // Spawn flag 0x20 fixes the value at the 0 that Setup gave it, so later requests are ignored.
    if (!(spawnFlags & 0x20)) interruptible = flag;
}

bool CScriptedSequence::CanInterrupt() const
{
    return interruptible && captured && captured->entity && captured->entity->deadFlag == 0;
}

bool CScriptedSequence::LeaveScript(CBaseMonster& creature)
{
    // A creature with deadFlag 1 goes to the dead state and the answer is false, with the group
    // left running. Otherwise the whole group is cancelled and the creature may leave.
    if (creature.entity->deadFlag == 1) {
        creature.idealCreatureState = STATE_DEAD;
        return false;
    }
    CancelNamedScripts();
    return true;
}

void CScriptedSequence::Release(CBaseMonster& creature)
{
    if (captured == &creature) captured = nullptr;
    CYEntityRecord& c = *creature.entity;
    c.moveType = savedMoveType;
    c.solid = savedSolid;
    // The whole field is overwritten, not just the bits that TakeControl added, so effects changed
    // during the script are lost as well.
    c.effects = savedEffects;
}

void CScriptedSequence::CancelNamedScripts()
{
    auto cancel = [](CScriptedSequence* s) {
        CBaseMonster* creature = s ? s->captured : nullptr;
        // Scripts without a creature, or whose creature is not yet in the script state, are passed
        // over.
        if (!creature || creature->creatureState != STATE_SCRIPT) return;
        creature->scriptPhase = 2;
        creature->CancelScript();
    };
    const char* targetText = EntityString(entity->targetName);
    // Without a name there is no group to look up, so only this script is cancelled.
    if (!targetText[0]) {
        cancel(this);
        return;
    }
    IScriptLookup& lookup = ScriptLookup();
    for (CYBaseObject* o = lookup.ByTargetName(nullptr, targetText); o; o = lookup.ByTargetName(o, targetText))
        cancel(AsScript(o));
}

// Counts how many members are still on their way. If two scripts of one name both move their
// creatures, each ends with delayCount 2; the first release brings it to 1 and nothing starts, the
// second brings it to 0 and sets the same start time, now plus 0.05, for both, so they play
// together.
void CScriptedSequence::HoldNamedScripts(bool add)
{
    const char* targetText = EntityString(entity->targetName);
    if (!targetText[0]) return;
    IScriptLookup& lookup = ScriptLookup();
    for (CYBaseObject* o = lookup.ByTargetName(nullptr, targetText); o; o = lookup.ByTargetName(o, targetText)) {
        CScriptedSequence* s = AsScript(o);
        if (!s) continue;
        if (add) {
            ++s->delayCount;
        } else if (--s->delayCount <= 0) {
            s->startTime = GetGameTime() + 0.05f;
        }
    }
}

void CScriptedSequence::CheckActorExists()
{
    IScriptLookup& lookup = ScriptLookup();
    const char* wanted = EntityName();
    // Only whether one exists is asked; nothing is kept.
    for (CYBaseObject* o = lookup.ByTargetName(nullptr, wanted); o; o = lookup.ByTargetName(o, wanted))
        if (AsCreature(o) && o->entity && (o->entity->entityFlags & 0x20)) return;
    (void)lookup.InRadius(nullptr, entity->origin, radius);
}
