/*
 * Runs and draws the particle effects: smoke, bubbles and twinkles. The base class holds the
 * particle array, the shared clock steps and the general drawing; each effect supplies
 * SpawnParticle to place a particle and Update to move, relight or retire it. SetParticleCount
 * only sizes and resets the array, so RespawnAll has to follow before the particles have an
 * effect's own values. Spawning starts from the node's position, which therefore must be right
 * beforehand.
 */
#include "objects/ParticleSystems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tarvofox/FXIcon.h>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/Maths.h"
#include "objects/PlaceScene.h"
#include "platform/ByteText.h"
#include "world/GraphicObject.h"

namespace {

constexpr float kFullTurn = 6.2831855f;

// The local avatar's distance; beyond every range when there is none.
float LocalDistance(const Vec3& p)
{
    // With no local avatar the distance is 1e30, so every range test fails and the effects that
    // depend on it rest.
    IPlaceScene& scene = PlaceScene();
    return scene.HasLocalCharacter() ? Vec3Distance(p, scene.LocalPosition()) : 1e30f;
}

// An icon that is not there gives -1, the same value the twinkles pass as their texture slot.
LONG ParticleIconTexture(const FXIcon* icon) { return icon ? icon->getTexture() : -1; }

// The pictures are camera-facing; nothing limits their size beyond the effects' own.
constexpr float kNoSizeLimit = 1e6f;

} // namespace

// ---- the base ----------------------------------------------------------------------------

CYParticleSystem::CYParticleSystem(const char* objectName, LONG model, LONG textureSlot)
    : KindOf(objectName), modelSlot(model), texture(textureSlot)
{
    LoadZMesh(model);
    // Flattens the marker model; only a node has a scale to set.
    if (graphic && graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->SetScale(0.2f, 0.2f, 0.1f);
    if (graphic) UpdateBounds(nullptr);
    flags |= kFlagParticleSystem;
}

// The particles themselves are not copied. A copy starts with an empty array and has to be given a
// count of its own.
CYParticleSystem::CYParticleSystem(const CYParticleSystem& source)
    : KindOf(source), modelSlot(source.modelSlot), texture(source.texture), boxHalfSize(source.boxHalfSize),
      emitterScale(source.emitterScale)
{
}

bool CYParticleSystem::SetParticleCount(LONG n)
{
    // A refused count leaves the existing particles as they were.
    if (n < 0 || n > kMaxParticles) return false;
    particleCount = n;
    // Both arrays are always resized together, because the drawing loops index them side by side.
    particles.assign(static_cast<size_t>(n), Particle{});
    particleAges.assign(static_cast<size_t>(n), 0.0f);
    liveCount = 0;
    return true;
}

// Besides counting, this retires particles that have run out of energy or size, so it changes the
// state.
bool CYParticleSystem::CountLive()
{
    liveCount = 0;
    for (Particle& p : particles) {
        if (p.alive && p.energy > 0 && p.size > 0) ++liveCount;
        else p.alive = 0;
    }
    return liveCount > 0;
}

void CYParticleSystem::RespawnAll()
{
    liveCount = 0;
    for (Particle& p : particles) SpawnParticle(p);
}

bool CYParticleSystem::SetKeyValue(const char* key, const char* value)
{
    if (!platform::IsKeyNoCase(key, "ParticleNumber")) return CYItemObject::SetKeyValue(key, value);
    // A count from a place file that is negative or beyond any effect is refused.
    if (!SetParticleCount(std::atoi(value ? value : "0"))) return false;
    // The new array holds blank particles, so they are placed at once.
    RespawnAll();
    return true;
}

bool CYParticleSystem::GetKeyValue(const char* key, char* out)
{
    if (!platform::IsKeyNoCase(key, "ParticleNumber")) return CYItemObject::GetKeyValue(key, out);
    std::sprintf(out, "%d", static_cast<int>(particleCount));
    return true;
}

// The graphic node's position comes first, then the entity's origin; with neither, the result is
// the zero point.
Vec3 CYParticleSystem::NodePosition() const
{
    if (graphic && graphic->IsKindOf(kGraphicNode)) return static_cast<const CYNode*>(graphic)->transform.position;
    return entity ? entity->origin : Vec3{};
}

void CYParticleSystem::SetNodePosition(const Vec3& p)
{
    // Node and entity are both moved, so NodePosition gives the same answer whichever of them it
    // reads.
    if (graphic && graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->SetPosition(p.x, p.y, p.z);
    if (entity) entity->origin = p;
}

float CYParticleSystem::AgingStep()
{
    const CYGameContext* ctx = GetGameContext();
    // A step never exceeds 0.2, so after a pause of three seconds the particles age by 0.2 and do
    // not all die at once.
    return std::min(ctx->gameTime - ctx->prevGameTime, 0.2f);
}

float CYParticleSystem::DrawLead()
{
    const CYGameContext* ctx = GetGameContext();
    // The time by which drawing runs ahead of the last game step. DrawSelf uses it to carry moving
    // particles forward between steps.
    return ctx->drawTime - ctx->gameTime;
}

OrientedBox CYParticleSystem::ParticleBox() const
{
    const Vec3 p = NodePosition();
    // A cube of 60 units a side, centred on the node across the ground and rising from it.
    // Visibility is judged by this box, not by where the particles have drifted.
    return OrientedBox{{p.x - 30, p.y - 30, p.z}, {60, 0, 0}, {0, 60, 0}, {0, 0, 60}};
}

bool CYParticleSystem::BoxInView(IObjectView& view) const
{
    const OrientedBox box = ParticleBox();
    return view.IsBoxVisible(box);
}

bool CYParticleSystem::DrawSelf(IObjectView& view)
{
    CYGraphicObject* marker = graphic ? graphic->child : nullptr;
    const BYTE shown = marker ? marker->visible : 0;
    // The graphic's child is hidden while the item draws itself and gets its old visibility back
    // afterwards, so drawing leaves no lasting change.
    if (marker) marker->visible = 0;
    const bool goOn = CYItemObject::DrawSelf(view);
    if (marker) marker->visible = shown;
    // Only the particles are skipped. goOn is still passed back, so the walk over children and
    // siblings is not cut short.
    if (!BoxInView(view)) return goOn;
    const float e = DrawLead();
    const bool fixed = IsKindOf(CLASS_BUBBLE) && static_cast<const CYBubbles*>(this)->params.fixedSize != 0;
    for (size_t i = 0; i < particles.size() && i < particleAges.size(); ++i) {
        const Particle& p = particles[i];
        if (!p.alive) continue;
        // Positions are carried forward for drawing only: at velocity 10 and a lead of 0.02 the
        // picture is 0.2 further on, while the stored particle stays put.
        const Vec3 at{p.position.x + e * p.velocity.x, p.position.y + e * p.velocity.y,
                      p.position.z + e * p.velocity.z};
        // Bubbles of fixed size are drawn with a half size of 1, whatever size they were spawned
        // with.
        const float half = fixed ? 1.0f : p.size;
        view.DrawBillboard(at, half, half, texture, 100.0f);
    }
    return goOn;
}

// Passes the trace on to siblings and children without testing this object's own graphic.
void CYParticleSystem::TraceTest(TraceQuery& trace, IObjectView& view)
{
    if (nextSibling) nextSibling->TraceTest(trace, view);
    if (firstChild) firstChild->TraceTest(trace, view);
}

// ---- smoke -------------------------------------------------------------------------------

CYSmoke::CYSmoke(const char* objectName, LONG model, LONG textureSlot) : KindOf(objectName, model, textureSlot) {}

CYSmoke::CYSmoke(const CYSmoke& source) : KindOf(source), radius(source.radius)
{
    // Scale and radius come from the source, while the other smoke settings keep their defaults.
    // The scale has to be in place before the respawn, since spawning multiplies by it.
    emitterScale = source.emitterScale;
    SetParticleCount(20);
    RespawnAll();
}

void CYSmoke::SpawnParticle(Particle& p)
{
    p.alive = 1;
    p.position = NodePosition();
    const float scale = emitterScale;
    // One random number sets both angle and height, so a burst lies along a single spiral turn of
    // radius 15. At scale 1, b = 0.25 gives the offset (0, 15, -3.75).
    if (IsBurst()) {
        const float b = RandomFloat(0, 1);
        p.position.x += std::cos(kFullTurn * b) * scale * 15;
        p.position.y += std::sin(kFullTurn * b) * scale * 15;
        p.position.z += (b - 0.5f) * scale * 15;
    } else {
        p.position.z += RandomFloat(1, 5) * scale;
    }
    p.previousPosition = p.position;
    // Energy varies by about a fifth around the total: for 100, d is 20 and the result lies
    // between 80 and 119. A spread of 0 takes the other branch, as the remainder by zero is
    // undefined.
    const LONG d = static_cast<LONG>(totalEnergy * 0.2f);
    p.energy = d > 0 ? static_cast<LONG>(totalEnergy + static_cast<float>(std::rand() % (2 * d) - d))
                     : static_cast<LONG>(totalEnergy);
    p.colour = {1, 1, 1};
    // Sizes run from 0.5 to 0.9 in steps of 0.1.
    p.size = static_cast<float>(std::rand() % 5) * 0.1f + 0.5f;
    p.velocity = {energySpeed * direction.x, energySpeed * direction.y, energySpeed * direction.z};
    p.fade = fadeFactor;
}

void CYSmoke::StepParticle(Particle& p, float dt, float growthFactor)
{
    p.previousPosition = p.position;
    p.size += dt * sizeGrowth * growthFactor;
    // The fade falls in proportion to the energy left: half the energy gives half of fadeFactor. A
    // total of zero gives 0 instead of a division by zero.
    p.fade = totalEnergy != 0 ? static_cast<float>(p.energy) / totalEnergy * fadeFactor : 0.0f;
    p.energy = static_cast<LONG>(static_cast<float>(p.energy) - dt * energySpeed);
    p.velocity.x += distortion * RandomFloat(-1, 1);
    p.velocity.y += distortion * RandomFloat(-1, 1);
    p.position.x += dt * p.velocity.x * emitterScale;
    p.position.y += dt * p.velocity.y * emitterScale;
    p.position.z += dt * p.velocity.z * emitterScale;
    // The negated test also retires a particle whose size is not a number.
    if (p.energy <= 0 || !(p.size > 0)) p.alive = 0;
}

void CYSmoke::Update()
{
    CYParticleSystem::Update();
    const float d = LocalDistance(NodePosition());
    // Out of range, steady smoke simply freezes. A burst already running is allowed to finish, but
    // a new one does not start.
    if (!IsBurst() && d > radius) return;
    if (IsBurst() && d > radius && !running) return;
    worldBox = BoxBounds{};
    const float dt = AgingStep();
    if (IsBurst()) {
        IPlaceScene& scene = PlaceScene();
        if (!running && scene.HasLocalCharacter()) {
            const Vec3 l = scene.LocalPosition();
            // A burst needs the local player to have moved at least 2.5 units along some axis
            // since the last one, so standing still sets off no more.
            if (std::fabs(l.x - lastBurstPosition.x) >= 2.5f || std::fabs(l.y - lastBurstPosition.y) >= 2.5f ||
                std::fabs(l.z - lastBurstPosition.z) >= 2.5f) {
                const Vec3 home = NodePosition();
                // SpawnParticle starts from the node's position, so the node is put at the player
                // for the length of the spawning and then moved home. Without the last step the
                // emitter itself would follow the player.
                SetNodePosition(l);
                for (Particle& p : particles) SpawnParticle(p);
                SetNodePosition(home);
                lastBurstPosition = l;
            }
        }
        running = true;
        bool any = false;
        for (Particle& p : particles)
            if (p.alive) {
                StepParticle(p, dt, 0.4f);
                any = any || p.alive;
            }
        // Once the last particle is dead, the next burst may start.
        if (!any) running = false;
    } else if (id == kRespawningSmokeId) {
        for (Particle& p : particles) {
            // A dead particle is replaced on the next update and not moved in that same step, so
            // the plume never runs dry.
            if (!p.alive) SpawnParticle(p);
            else StepParticle(p, dt, 1.0f);
        }
    }
}

bool CYSmoke::DrawSelf(IObjectView& view)
{
    if (!BoxInView(view)) return true;
    if (!view.IsDrawingPrimary()) return true;
    // The blend mode belongs to the view and is shared with everything drawn later, so it is
    // switched off again after the loop.
    view.SetAdditiveBlend(true);
    for (size_t i = 0; i < particles.size() && i < particleAges.size(); ++i) {
        const Particle& p = particles[i];
        if (p.alive)
            view.DrawBillboard(p.position, p.size * emitterScale, p.size * emitterScale, texture, kNoSizeLimit);
    }
    view.SetAdditiveBlend(false);
    return true;
}

bool CYSmoke::SetKeyValue(const char* key, const char* value)
{
    // Maps the key to the field it sets; GetKeyValue uses the same list, and a new key belongs in
    // both. Keys not found here go on to the base class.
    float* field = platform::IsKeyNoCase(key, "Scale")         ? &emitterScale
                   : platform::IsKeyNoCase(key, "Distortion")  ? &distortion
                   : platform::IsKeyNoCase(key, "EnergySpeed") ? &energySpeed
                   : platform::IsKeyNoCase(key, "TotalEnergy") ? &totalEnergy
                   : platform::IsKeyNoCase(key, "Radius")      ? &radius
                                                               : nullptr;
    if (!field) return CYParticleSystem::SetKeyValue(key, value);
    *field = static_cast<float>(std::atof(value ? value : "0"));
    // Live particles still carry values drawn from the old settings, so all of them start again.
    RespawnAll();
    return true;
}

bool CYSmoke::GetKeyValue(const char* key, char* out)
{
    const float* field = platform::IsKeyNoCase(key, "Scale")         ? &emitterScale
                         : platform::IsKeyNoCase(key, "Distortion")  ? &distortion
                         : platform::IsKeyNoCase(key, "EnergySpeed") ? &energySpeed
                         : platform::IsKeyNoCase(key, "TotalEnergy") ? &totalEnergy
                         : platform::IsKeyNoCase(key, "Radius")      ? &radius
                                                                     : nullptr;
    if (!field) return CYParticleSystem::GetKeyValue(key, out);
    std::sprintf(out, "%.4f", static_cast<double>(*field));
    return true;
}

// ---- bubbles -----------------------------------------------------------------------------

void CYBubbles::SpawnParticle(Particle& p)
{
    p.alive = 1;
    p.position = NodePosition();
    p.previousPosition = p.position;
    // Energy starts between 2 and 9, and size between 3 and 7.
    p.energy = std::rand() % 8 + 2;
    p.colour = {1, 1, 1};
    p.size = static_cast<float>(std::rand() % 5 + 3);
    const float a = RandomFloat(0, 1);
    // b is the upward part of a unit direction, between 0.5 and 1, and c is the part along the
    // ground: b = 0.8 gives c = 0.6. Before upFactor is applied, bubbles thus leave within 60
    // degrees of straight up, turned by the random angle a.
    const float b = 1 - RandomFloat(0, 1) * 0.5f;
    const float c = std::sqrt(1 - b * b);
    p.velocity = {c * std::cos(kFullTurn * a) * params.speed, c * std::sin(kFullTurn * a) * params.speed,
                  b * params.speed * params.upFactor};
}

void CYBubbles::Update()
{
    const float dt = AgingStep();
    const Vec3 home = NodePosition();
    LONG live = 0;
    for (Particle& p : particles) {
        if (!p.alive) continue;
        p.velocity.z -= dt * params.gravity;
        p.previousPosition = p.position;
        p.position = {p.position.x + dt * p.velocity.x, p.position.y + dt * p.velocity.y,
                      p.position.z + dt * p.velocity.z};
        // Energy is used up only outside the radius around the node; a bubble that stays inside
        // keeps what it has.
        if (Vec3Distance(p.position, home) > params.radius)
            p.energy = static_cast<LONG>(static_cast<float>(p.energy) - 2 * dt);
        // The box grows to take in each bubble's new position.
        worldBox.min = {std::min(worldBox.min.x, p.position.x), std::min(worldBox.min.y, p.position.y),
                        std::min(worldBox.min.z, p.position.z)};
        worldBox.max = {std::max(worldBox.max.x, p.position.x), std::max(worldBox.max.y, p.position.y),
                        std::max(worldBox.max.z, p.position.z)};
        if (p.energy < 1 || !(p.size > 0)) {
            // A respawned bubble is alive again at once and so is counted as live below.
            if (params.respawn) SpawnParticle(p);
            else p.alive = 0;
        }
        if (p.alive) ++live;
    }
    liveCount = params.respawn ? particleCount : live;
    CYParticleSystem::Update();
    if (liveCount == 0 && !params.respawn) {
        // Only bubbles that do not respawn end themselves (a respawning set with no
        // particles stays as an empty, harmless item). The update walk watches for
        // objects that remove themselves.
        Detach();
        // Nothing after this may touch a member. Detach has to come first, because the base
        // destructor also deletes siblings that are still linked.
        delete this;
    }
}

bool CYBubbles::DrawSelf(IObjectView& view) { return CYParticleSystem::DrawSelf(view); }

// ---- twinkles ----------------------------------------------------------------------------

CYTwinkle::CYTwinkle(const char* objectName, LONG model, LONG pointCount, std::vector<float> pathHeights,
                     std::vector<float> pathRadii, LONG twinkleMode)
    : KindOf(objectName, model, -1), pathCount(pointCount), heights(std::move(pathHeights)),
      radii(std::move(pathRadii)), mode(twinkleMode)
{
}

CYTwinkle::CYTwinkle(const CYTwinkle& source)
    : KindOf(source), pathCount(source.pathCount), heights(source.heights), radii(source.radii), mode(source.mode)
{
}

LONG CYTwinkle::PathPoints() const
{
    // The smallest of the three lengths, and never negative, so an index below the result is valid
    // in both lists. A count of 8 with 6 heights and 7 radii gives 6.
    return std::max<LONG>(0, std::min({pathCount, static_cast<LONG>(heights.size()), static_cast<LONG>(radii.size())}));
}

void CYTwinkle::SpawnParticle(Particle& p)
{
    p.colour = {1, 1, 0.5f};
    p.alive = 1;
    p.energy = 1;
    p.size = 2.0f;
    p.position = NodePosition();
    const LONG points = PathPoints();
    // Interpolation needs two points to form a segment; with fewer, the particle stays at the
    // node.
    if (points >= 2) {
        const LONG segments = points - 1;
        const float t = static_cast<float>(std::rand() % 100) * 0.01f;
        if (mode == kBlinking || mode == kSparkles) {
            // Successive spawns go to successive segments, and after each full round the angle
            // moves on by one step. With 20 particles on 4 segments there are 5 to a ring: counter
            // 9 lands on segment 1 at two fifths of a turn, 144 degrees.
            const size_t k = static_cast<size_t>(spawnCounter % segments);
            p.position.z += (1 - t) * heights[k] + t * heights[k + 1];
            const float r = (1 - t) * radii[k] + t * radii[k + 1];
            // Fewer particles than segments would divide by zero: at least one a ring.
            const LONG perRing = std::max<LONG>(1, particleCount / segments);
            const float angle = static_cast<float>(spawnCounter / segments) * kFullTurn / static_cast<float>(perRing);
            p.position.x += r * std::cos(angle);
            p.position.y += r * std::sin(angle);
            // Kept as the resting place around which Update scatters the sparkles.
            p.previousPosition = p.position;
        } else if (mode == kRunningLight) {
            // Two particles share each path point, and each spawn turns 22.5 degrees further.
            // Counter 9 takes point 4 at 202.5 degrees. Size 0 keeps them dark until the light
            // reaches them.
            const LONG i = spawnCounter / 2;
            p.size = 0;
            // A path too short for its particles leaves the rest at the node.
            if (i < points) {
                const float angle = static_cast<float>(spawnCounter) * 3.1415927f / 8;
                p.position.z += heights[static_cast<size_t>(i)];
                p.position.x += radii[static_cast<size_t>(i)] * std::cos(angle);
                p.position.y += radii[static_cast<size_t>(i)] * std::sin(angle);
            }
        } else {
            // Other modes scatter the particles at random along the path and around it, so the
            // result differs with every spawn.
            const size_t k = static_cast<size_t>(std::rand() % segments);
            p.position.z += t * heights[k + 1] + (1 - t) * heights[k];
            const float r = t * radii[k + 1] + (1 - t) * radii[k];
            const float angle = static_cast<float>(std::rand() % 200) * 3.1415927f * 0.01f;
            p.position.x += r * std::cos(angle);
            p.position.y += r * std::sin(angle);
        }
    }
    if (mode == kBlinking) {
        // For blinking lamps energy is not a lifetime but the choice of one of three colours, read
        // again in DrawSelf.
        p.energy = std::rand() % 3;
        p.size = 1.0f;
    } else if (mode == kSparkles) {
        p.size = 1.0f;
    }
    // Spawning counts up. In running light mode Update counts the same number down again as the
    // position of the light.
    ++spawnCounter;
}

void CYTwinkle::Update()
{
    CYParticleSystem::Update();
    // Out of range the timer stands still too, so the pattern goes on from where it stopped.
    if (LocalDistance(NodePosition()) > kTwinkleRange) return;
    timer += std::min(AgingStep(), 0.2f);
    worldBox = BoxBounds{};
    if (mode == kBlinking && timer > 0.6f) {
        timer = 0;
        for (Particle& p : particles)
            if (p.alive) {
                p.previousPosition = p.position;
                // Size serves as a switch here: 1 is lit and 0 is dark, chosen afresh for each
                // lamp every 0.6 seconds.
                p.size = static_cast<float>(std::rand() % 2);
            }
    } else if (mode == kSparkles && timer > 0.1f) {
        timer = 0;
        for (Particle& p : particles)
            if (p.alive) {
                // Offsets run from -7 to 6, with x and z sharing one value. They are added to the
                // resting place and not to the current position, so sparkles jitter without
                // wandering off.
                const int m = std::rand() % 14 - 7;
                p.position.x = p.previousPosition.x + static_cast<float>(m);
                p.position.y = p.previousPosition.y + static_cast<float>(std::rand() % 14 - 7);
                p.position.z = p.previousPosition.z + static_cast<float>(m);
                // The remainder keeps its sign, so the size becomes -1, 0 or 1; DrawSelf shows
                // only the positive ones, and the rest are dark for this step.
                p.size = static_cast<float>((std::rand() % 14 - 7) % 2);
            }
    } else if (mode == kRunningLight && timer > 0.1f) {
        timer = 0;
        for (Particle& p : particles)
            if (p.alive) p.size = 0;
        // The light moves one particle down per step, with the larger sizes ahead of it: at head
        // 9, particles 9, 8 and 7 get 0.4, 0.8 and 1.5. The bounds check below is needed because
        // the head starts one past the last particle when the counter equals their number.
        const LONG head = spawnCounter--;
        const float sizes[3] = {0.4f, 0.8f, 1.5f};
        if (head >= 0)
            for (LONG j = 0; j < 3; ++j)
                if (head - j >= 0 && head - j < static_cast<LONG>(particles.size()))
                    particles[static_cast<size_t>(head - j)].size = sizes[j];
    }
}

bool CYTwinkle::DrawSelf(IObjectView& view)
{
    if (!BoxInView(view)) return true;
    const bool primary = view.IsDrawingPrimary();
    // Decorations are drawn once into the static background; the others every frame.
    if ((mode == kDecoration) == primary) return true;
    // Blinking lamps raise the view's redraw flag while they draw; the earlier value is put back
    // at the end so that it does not affect other objects.
    const bool redraw = view.GetRedrawFlag();
    if (mode == kBlinking) view.SetRedrawFlag(true);
    const ItemEffectIcons& fx = g_itemEffectIcons;
    const float s = emitterScale;
    // Glows and lamps are added onto the scene as the smoke is.
    view.SetAdditiveBlend(true);
    for (size_t i = 0; i < particles.size() && i < particleAges.size(); ++i) {
        const Particle& p = particles[i];
        if (!p.alive) continue;
        switch (mode) {
        case kDecoration:
            view.DrawBillboard(p.position, p.size * s, p.size * s, ParticleIconTexture(fx.an01), kNoSizeLimit);
            break;
        case kBlinking: {
            // Clamped because it indexes the two arrays of three icons below.
            const LONG colour = std::clamp<LONG>(p.energy, 0, 2);
            const FXIcon* glow[3] = {fx.light, fx.light02, fx.light01};
            const FXIcon* lamp[3] = {fx.xmass02, fx.xmass01, fx.xmass03};
            // The glow appears only while the lamp is lit, whereas the lamp itself is drawn either
            // way.
            if (p.size > 0)
                view.DrawBillboard(p.position, 22 * s, 22 * s, ParticleIconTexture(glow[colour]), kNoSizeLimit);
            // An unlit lamp is drawn greyed by its texture's own shade: the picture is the same.
            view.DrawBillboard(p.position, 7.5f * s, 7.5f * s, ParticleIconTexture(lamp[colour]), kNoSizeLimit);
            break;
        }
        case kSparkles:
        case kRunningLight: {
            const float w = p.size * s * 12;
            // Drops dark and negative sizes along with pictures under one unit. A size of 0.4 at
            // scale 1 gives 4.8 and is drawn.
            if (w < 1) break;
            if (mode == kRunningLight)
                view.DrawBillboard(p.position, w, w, ParticleIconTexture(fx.light), kNoSizeLimit);
            view.DrawBillboard(p.position, w, w, ParticleIconTexture(fx.light03), kNoSizeLimit);
            break;
        }
        default: break;
        }
    }
    view.SetAdditiveBlend(false);
    if (view.GetRedrawFlag() != redraw) view.SetRedrawFlag(redraw);
    return true;
}
