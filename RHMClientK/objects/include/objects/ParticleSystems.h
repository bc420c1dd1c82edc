// Particle effects are items: smoke that rises and drifts (or bursts round the local
// avatar's feet), bubbles that burst outward under gravity, and twinkles, lights
// along a vertical path (decorations, blinking lamps, sparkles, a running light).
// Each keeps a fixed array of particles that it spawns, ages in its update and draws
// as camera-facing pictures.
#pragma once

#include <vector>

#include "objects/ItemObject.h"

struct Particle {
    BYTE alive = 0;
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity; // units per second
    Vec3 colour{1, 1, 1};
    LONG energy = 0;
    float size = 0; // half size of the drawn picture before scaling
    float fade = 0;
};

inline constexpr DWORD kFlagParticleSystem = 0x8000000;
// More particles than any effect draws; a count above it is refused.
inline constexpr LONG kMaxParticles = 10000;
inline constexpr LONG kBurstSmokeId = 0x27000e;
inline constexpr LONG kRespawningSmokeId = 0x27000d;
inline constexpr float kTwinkleRange = 1224.0f;

class CYParticleSystem : public KindOf<CYItemObject, CLASS_PARTICLESYSTEM> {
    RHM_ITEM_CLONE(CYParticleSystem)
public:
    // The graphic is the Z mesh (scaled 0.2, 0.2, 0.1); the texture is a render-view slot.
    CYParticleSystem(const char* objectName, LONG model, LONG textureSlot = -1);
    // The template's parameters, no particles.
    CYParticleSystem(const CYParticleSystem& source);

    // Exactly n particles, all dead; n outside 0..kMaxParticles is refused (false).
    bool SetParticleCount(LONG n);
    virtual void SpawnParticle(Particle&) {}
    // Counts the particles alive with energy and size above 0; marks the rest dead.
    virtual bool CountLive();
    virtual void RespawnAll();
    void Restart() { RespawnAll(); }

    // "ParticleNumber" for every kind.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    // The item with its mesh's marker hidden, then the particles as billboards.
    bool DrawSelf(IObjectView& view) override;
    // Never hit itself.
    void TraceTest(TraceQuery& trace, IObjectView& view) override;

    // The 60-unit box round the node in which the particles are drawn.
    OrientedBox ParticleBox() const;
    Vec3 NodePosition() const;
    void SetNodePosition(const Vec3& p);
    // The clamped aging step and the drawing's look-ahead.
    static float AgingStep();
    static float DrawLead();

    LONG modelSlot = -1;
    LONG texture = -1;
    LONG particleCount = 0;
    std::vector<Particle> particles;
    std::vector<float> particleAges; // the second per-particle array: only its length counts
    LONG liveCount = 0;
    float boxHalfSize = 30.0f;
    float emitterScale = 1.0f; // smoke and twinkles: spread, movement and drawn size

protected:
    bool BoxInView(IObjectView& view) const;
};

class CYSmoke : public KindOf<CYParticleSystem, CLASS_SMOKE> {
    RHM_ITEM_CLONE(CYSmoke)
public:
    CYSmoke(const char* objectName, LONG model, LONG textureSlot);
    // The template's scale and radius, the other parameters at their defaults, and 20
    // particles, all spawned.
    CYSmoke(const CYSmoke& source);

    void SpawnParticle(Particle& p) override;
    void Update() override;
    bool DrawSelf(IObjectView& view) override;
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    bool IsBurst() const { return id == kBurstSmokeId; }
    void StepParticle(Particle& p, float dt, float growthFactor);

    float sizeGrowth = 4.0f;
    float energySpeed = 10.0f;
    float distortion = 1.0f;
    Vec3 direction{0, 0, 1};
    float totalEnergy = 30.0f;
    float fadeFactor = 0.5f;
    float radius = 100.0f;
    bool running = false;
    Vec3 lastBurstPosition;
};

struct BubbleParams {
    BYTE respawn = 1;
    float radius = 90.0f;
    float speed = 80.0f;
    float gravity = 100.0f;
    float upFactor = 2.0f;
    LONG fixedSize = 0;
};

class CYBubbles : public KindOf<CYParticleSystem, CLASS_BUBBLE> {
    RHM_ITEM_CLONE(CYBubbles)
public:
    CYBubbles(const char* objectName, LONG model, LONG textureSlot) : KindOf(objectName, model, textureSlot) {}
    // Default bubble parameters.
    CYBubbles(const CYBubbles& source) : KindOf(source) {}
    void SetBubbleParams(const BubbleParams& p) { params = p; }
    void SpawnParticle(Particle& p) override;
    // Without respawn, bubbles whose particles are all gone detach and delete
    // themselves (the update walk carries on).
    void Update() override;
    bool DrawSelf(IObjectView& view) override;
    BubbleParams params;
};

class CYTwinkle : public KindOf<CYParticleSystem, CLASS_TWINKLE> {
    RHM_ITEM_CLONE(CYTwinkle)
public:
    enum Mode : LONG { kDecoration = 0, kBlinking = 1, kSparkles = 2, kRunningLight = 3 };
    CYTwinkle(const char* objectName, LONG model, LONG pointCount, std::vector<float> pathHeights,
              std::vector<float> pathRadii, LONG twinkleMode);
    // Own copies of the path, the mode.
    CYTwinkle(const CYTwinkle& source);

    void SpawnParticle(Particle& p) override;
    void Update() override;
    bool DrawSelf(IObjectView& view) override;
    // The path points actually held (the heights and radii both have them).
    LONG PathPoints() const;

    LONG spawnCounter = 0;
    LONG pathCount = 0;
    std::vector<float> heights, radii;
    LONG mode = kDecoration;
    float timer = 0;
};
