// The one recording fake of the user's own character as the view scene acts on it:
// walks, acts, idle resets and released hovers as lines in `log`; the character, the
// rod in its hand and the other characters it picks (`others`) are the test's.
#pragma once

#include <string>
#include <vector>

#include "objects/BaseObject.h"
#include "ui/GameViewScene.h"

class RecordingLocalCharacterActions : public ILocalCharacterActions {
public:
    CYBaseObject* Character() override { return self; }
    void WalkTo(const Vec3& p, bool run) override
    {
        log.push_back((run ? "run " : "walk ") + std::to_string(static_cast<int>(p.x)));
    }
    void WalkToAvatar(CYBaseObject& a, bool) override { log.push_back(std::string("to ") + a.name.c_str()); }
    void GoThenAct(CYBaseObject& o, const Vec3&, bool) override { log.push_back(std::string("go ") + o.name.c_str()); }
    bool HoldingFishRod() override { return holdingRod; }
    void ResetIdleTimer() override { log.push_back("idle"); }
    void ReleaseHover(CYBaseObject& a) override { log.push_back(std::string("release ") + a.name.c_str()); }
    void TraceCharacters(TraceQuery& trace, IObjectView& view) override
    {
        for (CYBaseObject* o : others) o->TraceTest(trace, view);
    }
    const CYFishRodItemObject* HeldRod() override { return rod; }

    CYBaseObject* self = nullptr;
    const CYFishRodItemObject* rod = nullptr;
    bool holdingRod = false;
    std::vector<CYBaseObject*> others;
    std::vector<std::string> log;
};
