/*
 * Puts the game on a clock that counts shown frames, starts its random generators from one number
 * and writes the scene out as text, each only when its environment variable asks. The first two
 * meet in FrameStepSeconds: SeedGeneratorsFromEnvironment leaves the seed pending, and the first
 * reading of the frame-step clock applies it to the C library once more. That second seeding
 * happens only with this clock installed, since nothing else looks at the pending flag. The report
 * reads the loaded world and the game's globals afresh for each frame written.
 */
#include "RunSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/CreatureWorld.h"
#include "creatures/Creatures.h"
#include "objects/FishingItems.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "world/RenderView.h"

namespace {

constexpr long kMaxStepMs = 1000;
DWORD (*g_passesShown)() = nullptr;
float g_stepSeconds = 0;
bool g_seedPending = false;
DWORD g_seed = 0;

// A whole number in [low, high] from the environment; false when unset or not one.
bool ReadSetting(const char* name, long low, long high, long& out)
{
    const char* text = std::getenv(name);
    // An empty variable counts as unset and is refused without a message.
    if (!text || !*text) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The end pointer must reach the closing zero, so "16" passes while "16ms" stops at the 'm'
    // and is refused. On refusal the caller's value stays as it was.
    if (!end || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "qvld: %s must be a whole number from %ld to %ld, not '%s'\n", name, low, high, text);
        return false;
    }
    out = value;
    return true;
}

// The loading reseeds the C library's generator from the wall clock; it is seeded
// again when the game's clock is first read, as the scene starts.
float FrameStepSeconds()
{
    if (g_seedPending) {
        // Cleared before seeding, so later readings don't start the sequence over.
        g_seedPending = false;
        std::srand(g_seed);
    }
    // Starts past zero: a zero time stands for "no frame yet".
    return 1.0f + static_cast<float>(g_passesShown ? g_passesShown() : 0) * g_stepSeconds;
}

} // namespace

bool InstallFrameStepClock(DWORD (*passesShown)())
{
    long step = 0;
    if (!passesShown || !ReadSetting("RHM_FRAME_STEP_MS", 1, kMaxStepMs, step)) return false;
    // The counter and the step are set before the clock is handed over, so its first reading finds
    // both.
    g_passesShown = passesShown;
    // Milliseconds become seconds: with a step of 40, the clock reads 1 + 25 * 0.04 = 2.0 after 25
    // frames.
    g_stepSeconds = static_cast<float>(step) * 0.001f;
    SetGamePassClock(&FrameStepSeconds);
    return true;
}

void RemoveFrameStepClock()
{
    // The clock is taken out first; without its counter it would stand still at 1.0.
    SetGamePassClock(nullptr);
    g_passesShown = nullptr;
}

void SeedGeneratorsFromEnvironment()
{
    long seed = 0;
    if (!ReadSetting("RHM_RANDOM_SEED", 0, 0x7FFFFFFF, seed)) return;
    g_seed = static_cast<DWORD>(seed);
    SeedRandom(g_seed);
    SeedCreatureRand(g_seed);
    std::srand(g_seed);
    g_seedPending = true;
}

std::string SceneReport()
{
    std::string out;
    const CYWorld* world = g_loadedWorld;
    // Without a loaded world the report is empty, and the caller still writes a file for the
    // frame.
    if (!world) return out;
    char line[160];
    // A character's place and action, then the rod in its hand.
    auto character = [&](const char* what, const CYCharacter& c) {
        std::snprintf(line, sizeof line, "%s %.1f %.1f %.1f azimuth %.1f action %d\n", what,
                      static_cast<double>(c.position.x), static_cast<double>(c.position.y),
                      static_cast<double>(c.position.z), static_cast<double>(NormalizeRadians(c.azimuth) * 180 / kPi),
                      static_cast<int>(c.currentAction));
        out += line;
        const CYFishRodItemObject* rod = c.HeldRod();
        if (!rod) return;
        const Vec3 p = rod->castPoint;
        // Another player's rod knows its cast point only from the replay, with its float out.
        const bool water = (rod->castValid || rod->FloatShown()) && world->IsWaterTile(world->GetCellValue(p.x, p.y));
        std::snprintf(line, sizeof line, "rod stage %d ripple %d float %d cast %.1f %.1f %.1f water %d fish %d\n",
                      static_cast<int>(rod->rodStage), static_cast<int>(rod->rippleState), rod->FloatShown() ? 1 : 0,
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z), water ? 1 : 0,
                      rod->hookedFish ? static_cast<int>(rod->fishId) : -1);
        out += line;
    };
    if (const CYLocalCharacter* me = g_localCharacter) character("player", *me);
    // The picture's environment: the light factor as a share of 255.
    if (const CRenderView* view = g_renderView) {
        // Rounded to the nearest whole number: a level of 0.5 gives 127.5 and prints as 128.
        std::snprintf(line, sizeof line, "light %ld\n", std::lround(static_cast<double>(view->lightLevel) * 255));
        out += line;
    }
    for (const auto& [machine, other] : g_playerCharacters) {
        if (!other) continue;
        std::string name = "other ";
        // The limit of 40 counts the six characters of "other " too, so at most 34 of the label
        // are kept and the line fits its buffer.
        for (const char* c = other->LabelName(); *c && name.size() < 40; ++c) name += *c == ' ' ? '_' : *c;
        character(name.c_str(), *other);
    }
    // Only the world's direct children are looked at. The type code is checked first because the
    // cast below relies on it.
    for (CYBaseObject* o = world->firstChild; o; o = o->nextSibling) {
        if (o->GetTypeCode() != CLASS_BIRD_FLOCKER) continue;
        auto* flock = static_cast<CButterflyFlock*>(o);
        const Vec3 at = flock->entity ? flock->entity->origin : Vec3{};
        std::snprintf(line, sizeof line, "flock %s %.1f %.1f %.1f members %d active %d\n", flock->name.c_str(),
                      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
                      flock->MemberCount(), flock->IsActive() ? 1 : 0);
        out += line;
        for (const CButterfly* m = flock->members; m; m = m->nextMember) {
            // A member without an entity has no place to print, so there can be fewer member lines
            // than the count above says.
            if (!m->entity) continue;
            const Vec3 p = m->entity->origin;
            // Height is left out: a member 3 along x and 4 along y from home prints 5.00 however
            // high it flies.
            const float d = std::hypot(p.x - m->home.x, p.y - m->home.y);
            std::snprintf(line, sizeof line, "member %.2f %.2f %.2f\n", static_cast<double>(d),
                          static_cast<double>(p.z), static_cast<double>(world->GetGroundHeight(p.x, p.y)));
            out += line;
        }
    }
    return out;
}

void WriteSceneReportIfAsked(unsigned frameNumber)
{
    const char* file = std::getenv("RHM_SCENE_REPORT");
    if (!file || !*file) return;
    // A setting of "scene" gives "scene.12" for frame 12, so frames don't overwrite each other.
    const std::string name = std::string(file) + "." + std::to_string(frameNumber);
    const std::string text = SceneReport();
    std::FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "qvld: cannot write the scene report to %s\n", name.c_str());
        return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Closing comes first in the test, so the file is closed even after a short write. Buffered
    // bytes may fail only at the close, so its result counts as well.
    if (std::fclose(out) != 0 || !ok) std::fprintf(stderr, "qvld: cannot write the scene report to %s\n", name.c_str());
}
