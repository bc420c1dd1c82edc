// A scripted speech entity makes a creature it finds by name say a text, then rearms
// after its repeat delay.
#pragma once

#include "creatures/ScriptedSequence.h"

class CScriptedSpeech : public KindOf<CBaseToggle, CLASS_TOGGLE> {
    RHM_ITEM_CLONE(CScriptedSpeech)
public:
    explicit CScriptedSpeech(const char* objectName) : KindOf(objectName, nullptr) {}
    CScriptedSpeech(const CScriptedSpeech&) = default;
    void Setup();
    LONG Use(LONG activator, LONG caller, LONG useType, LONG value) override;
    void SpeechThink();
    void Rearm();
    CBaseMonster* FindSpeaker();
    bool AcceptableSpeaker(CBaseMonster* creature);
    bool Speak(CBaseMonster& creature);

    LONG speechText = 0, entityName = 0, listenerName = 0, target = 0; // string-pool offsets; 0 none
    float radius = 0;
    float duration = 0;
    float repeatDelay = 0;
    float attenuation = 0;
    float volume = 0;
    LONG active = 0;
    LONG attenuationMode = 0; // 1 1.25, 2 0.8, 3 0, else 2.0; cleared by Setup
    DWORD spawnFlags = 0;     // 1 once only, 2 only to a creature whose enemy is a player, 8 no concurrent talk
    // The listener of the last speech (null in the client, which finds none).
    CYBaseObject* lastListener = nullptr;
};
