// Drawing Z meshes of the model cache, ground sprites and the sprite effect table.
// Points go through the Z-mesh pipeline: the model transform (model to world) and the
// combined transform (model to view), three rows of four floats each, and one
// process-wide buffer of transformed vertices (grown to the largest object once, so
// drawing allocates nothing).
#pragma once

#include "app/Maths.h"
#include "platform/Types.h"
#include "world/ZModel.h"

class CRenderView;

extern Matrix3x4 g_zModelTransform;
extern Matrix3x4 g_zCombinedTransform;

// Draws model-cache slot with the render context's world and view matrices.
void DrawZMesh(CRenderView& ctx, int slot);
// Transforms the object's vertices (times scale) into the vertex buffer, each to be
// converted by the renderer when a face first shows it; with room lighting also fills
// its per-vertex light. Returns the vertex count.
int TransformZObject(ZObject& object, float scale);
// One face of the object whose vertices are in the buffer, drawn before the renderer's
// projection or fog changes.
void DrawZFace(const ZMaterial& material, const ZObject& object, int face, float light, int skipUntextured);

void DrawGroundSprite(int slot, const Vec3& position, float brightness, float size);
void DrawGroundSpriteLit(int slot, const Vec3& position, float ignored, float size);

// The sprite effect table (100 entries; nothing in this client fills it).
struct SpriteEffect {
    BYTE kind = 0; // 0 stamp once, 4 draw every frame
    BYTE texture = 0;
    Vec3 position;
    WORD framesLeft = 0;
};
inline constexpr int kSpriteEffectCount = 100;
void AddSpriteEffect(BYTE kind, BYTE texture, const Vec3& position, WORD frames);
void TickSpriteEffects();
void DrawSpriteEffects();
SpriteEffect* SpriteEffects();
