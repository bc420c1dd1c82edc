// Scripted speech: attenuation by mode, finding an acceptable speaker, speaking and
// rearming.
#include <string>
#include <vector>

#include "BrainScene.h"
#include "RecordingScriptLookup.h"
#include "creatures/ScriptedSpeech.h"

namespace brain {
namespace {

// Stands in for a creature that can talk: instead of playing anything it keeps the text and the
// numbers it was given, so a test can count and compare them.
class CTalkingCreature : public CTestCreature {
public:
    using CTestCreature::CTestCreature;
    void TalkScripted(const char* text, float seconds, float vol, float att) override
    {
        said.emplace_back(text);
        duration = seconds;
        volume = vol;
        attenuation = att;
    }
    std::vector<std::string> said;
    float duration = 0, volume = 0, attenuation = 0;
};

class Speech : public BrainScene {
protected:
    void SetUp() override
    {
        BrainScene::SetUp();
        SetScriptLookup(&lookup);
        creature = new CTalkingCreature("guide");
        root.AttachChild(creature);
        Place(*creature, {0, 0, 0});
        creature->Spawn();
    }
    void TearDown() override
    {
        SetScriptLookup(nullptr);
        BrainScene::TearDown();
    }
    // Duration 2 and repeat delay 3 are chosen to differ, so the waits computed from them can be
    // told apart: 3 + 0.5 after a failed search, 3 + 2 after speaking.
    CScriptedSpeech& Entity(DWORD flags = 0)
    {
        auto* s = new CScriptedSpeech("speech");
        root.AttachChild(s);
        s->spawnFlags = flags;
        s->entityName = InternEntityString("guide");
        s->speechText = InternEntityString("hello there");
        s->duration = 2;
        s->repeatDelay = 3;
        return *s;
    }
    RecordingScriptLookup lookup;
    CTalkingCreature* creature = nullptr;
};

TEST_F(Speech, SetupTakesAttenuationFromTheModeAndDefaultsTheVolume)
{
    struct Case {
        LONG mode;
        float volume;
        float attenuation, volumeAfter;
    };
    // Modes 1, 2 and 3 give 1.25, 0.8 and 0; mode 0 and the unknown 9 both give 2. A volume of
    // zero or less becomes full volume, so 0 cannot be used to silence an entity.
    const Case cases[] = {
        {1, 0.5f, 1.25f, 0.5f}, {2, 0, 0.8f, 1.0f}, {3, -2, 0.0f, 1.0f}, {0, 1, 2.0f, 1.0f}, {9, 1, 2.0f, 1.0f}};
    for (const Case& c : cases) {
        CScriptedSpeech& s = Entity();
        s.attenuationMode = c.mode;
        s.volume = c.volume;
        s.Setup();
        EXPECT_FLOAT_EQ(s.attenuation, c.attenuation) << c.mode;
        EXPECT_FLOAT_EQ(s.volume, c.volumeAfter) << c.mode;
        // Setup uses the mode up, so afterwards only the attenuation says how far the speech
        // carries.
        EXPECT_EQ(s.attenuationMode, 0);
        EXPECT_EQ(s.active, 1);
        EXPECT_FLOAT_EQ(s.nextThinkTime, Now() + 1.0f); // no target name: it looks by itself
        RemoveEntity(&s);
    }
}

TEST_F(Speech, SpeaksThroughTheFoundCreatureAndRearms)
{
    CScriptedSpeech& s = Entity();
    s.attenuationMode = 2;
    s.Setup();
    s.SpeechThink(); // nobody found by the client's lookup: again after the delay + 0.5 s
    EXPECT_TRUE(creature->said.empty());
    EXPECT_FLOAT_EQ(s.nextThinkTime, Now() + 3.5f);
    // A failed search leaves the entity armed, so the next think simply tries again.
    EXPECT_EQ(s.active, 1);

    lookup.named["guide"] = {creature};
    // Called directly, so the test need not wait out the 3.5 s set by the failed try.
    s.SpeechThink();
    ASSERT_EQ(creature->said.size(), 1u);
    EXPECT_EQ(creature->said[0], "hello there");
    EXPECT_FLOAT_EQ(creature->duration, 2.0f);
    EXPECT_FLOAT_EQ(creature->volume, 1.0f);
    EXPECT_FLOAT_EQ(creature->attenuation, 0.8f);
    EXPECT_EQ(s.active, 0);
    EXPECT_FLOAT_EQ(s.nextThinkTime, Now() + 5.0f); // repeat delay + duration
    s.Use(0, 0, 3, 0);                              // not active: nothing said
    EXPECT_EQ(creature->said.size(), 1u);
    // Just past the 5 s, when the entity arms itself again without yet speaking.
    Run(5.2f);
    EXPECT_EQ(s.active, 1);
    // Long enough for the 0.1 s wait but far short of another 5 s, so exactly one more line is
    // spoken.
    Run(0.3f); // rearmed without a target name: it speaks again 0.1 s later
    EXPECT_EQ(creature->said.size(), 2u);
}

TEST_F(Speech, OnlyAcceptableSpeakersSpeakAndAOnceEntityGoes)
{
    // Spawn flag 2 narrows the choice of speaker: the creature is refused while it has no enemy
    // and accepted once the player is its enemy. Being dead rules it out even then.
    CScriptedSpeech& picky = Entity(2);
    EXPECT_FALSE(picky.AcceptableSpeaker(nullptr));
    EXPECT_FALSE(picky.AcceptableSpeaker(creature)); // no enemy
    CTestPlayer enemy("enemy");
    enemy.entity->className = InternEntityString("player");
    creature->enemy = &enemy;
    EXPECT_TRUE(picky.AcceptableSpeaker(creature));
    creature->entity->deadFlag = 2; // a dead creature cannot talk
    EXPECT_FALSE(picky.AcceptableSpeaker(creature));
    creature->entity->deadFlag = 0;
    // The enemy is a local object, so the creature must let go of it before the test returns.
    creature->enemy = nullptr;

    lookup.named["guide"] = {creature};
    CScriptedSpeech& once = Entity(1);
    once.Setup();
    once.SpeechThink(); // speaks, then leaves the world
    EXPECT_EQ(creature->said.size(), 1u);
    bool present = false;
    // The entity may already be gone, so only its address is compared and none of its fields is
    // read.
    for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling) present |= o == static_cast<CYBaseObject*>(&once);
    EXPECT_FALSE(present);
}

} // namespace
} // namespace brain
