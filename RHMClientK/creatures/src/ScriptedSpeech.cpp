/*
 * Makes a nearby or named creature speak a line, then fires the script's targets. SpeechThink
 * finds a speaker, has Speak deliver the line and then either removes the script or hands over to
 * Rearm, which makes it usable again after a pause. The active flag is the gate between them: Use
 * works only while it is set. Unnamed scripts run on their own timer, named ones wait for Use.
 */
#include "creatures/ScriptedSpeech.h"

#include <cstring>

namespace {
} // namespace

void CScriptedSpeech::Setup()
{
    entity->solid = 0;
    active = 1;
    if (!EntityString(entity->targetName)[0]) {
        thinkCallback = CreatureThink(&CScriptedSpeech::SpeechThink);
        nextThinkTime = GetGameTime() + 1.0f;
    }
    // Turns the mode into an attenuation: 1 gives 1.25, 2 gives 0.8, 3 gives 0 and all others give
    // 2.0. The mode is cleared next, so running Setup again would give 2.0 whatever was set
    // before.
    attenuation = attenuationMode == 1 ? 1.25f : attenuationMode == 2 ? 0.8f : attenuationMode == 3 ? 0.0f : 2.0f;
    attenuationMode = 0;
    if (volume <= 0) volume = 1.0f;
}

LONG CScriptedSpeech::Use(LONG, LONG, LONG, LONG)
{
    if (active) SpeechThink();
    return 0;
}

void CScriptedSpeech::SpeechThink()
{
    CBaseMonster* speaker = FindSpeaker();
    if (!speaker) {
        thinkCallback = CreatureThink(&CScriptedSpeech::SpeechThink);
        // The script stays active and keeps trying by itself, even a named one that was used only
        // once. The added 0.5 keeps a repeatDelay of 0 from searching on every think.
        nextThinkTime = GetGameTime() + repeatDelay + 0.5f;
        return;
    }
    Speak(*speaker);
    if (spawnFlags & 1) {
        RemoveEntity(this); // gone after this when it was in a tree
        return;
    }
    thinkCallback = CreatureThink(&CScriptedSpeech::Rearm);
    // The pause covers the line itself as well as the delay. With duration 3 and repeatDelay 5, a
    // line begun at time 100 rearms at 108, and an unnamed script then speaks again at about
    // 108.1.
    nextThinkTime = GetGameTime() + repeatDelay + duration;
    active = 0;
}

void CScriptedSpeech::Rearm()
{
    active = 1;
    if (!EntityString(entity->targetName)[0]) {
        thinkCallback = CreatureThink(&CScriptedSpeech::SpeechThink);
        nextThinkTime = GetGameTime() + 0.1f;
    }
}

// The target name is tried first, then the same text as a class name within radius. Only the class
// pass also asks for entity flag 0x20.
CBaseMonster* CScriptedSpeech::FindSpeaker()
{
    IScriptLookup& lookup = ScriptLookup();
    const char* wanted = EntityString(entityName);
    for (CYBaseObject* o = lookup.ByTargetName(nullptr, wanted); o; o = lookup.ByTargetName(o, wanted))
        if (CBaseMonster* creature = AsCreature(o); creature && AcceptableSpeaker(creature)) return creature;
    for (CYBaseObject* o = lookup.InRadius(nullptr, entity->origin, radius); o;
         o = lookup.InRadius(o, entity->origin, radius)) {
        CBaseMonster* creature = AsCreature(o);
        if (creature && creature->entity && std::strcmp(EntityString(creature->entity->className), wanted) == 0 &&
            (creature->entity->entityFlags & 0x20) && AcceptableSpeaker(creature))
            return creature;
    }
    return nullptr;
}

bool CScriptedSpeech::AcceptableSpeaker(CBaseMonster* creature)
{
    if (!creature) return false;
    // Spawn flag 2 limits the choice to creatures whose current enemy is the player.
    if (spawnFlags & 2) {
        const CYBaseObject* enemy = creature->enemy;
        if (!enemy || !enemy->entity || std::strcmp(EntityString(enemy->entity->className), "player") != 0)
            return false;
    }
    return creature->CanTalk();
}

bool CScriptedSpeech::Speak(CBaseMonster& creature)
{
    // Cleared first so that a listener from an earlier line is not kept when none is named or
    // found now.
    lastListener = nullptr;
    const char* listener = EntityString(listenerName);
    if (listener[0]) {
        // The player is looked for up to 4096 units away, whatever the script's radius; other
        // listeners must be within it.
        const float range = std::strcmp(listener, "player") == 0 ? 4096.0f : radius;
        lastListener = y_find_nearest_entity(listener, entity->origin, range);
    }
    creature.TalkScripted(EntityString(speechText), duration, volume, attenuation);
    UseTargetsByName(EntityString(target), &creature, this, 3, 0);
    return true;
}
