// The character editor's stage in the running client: preview avatars made from the
// base avatars, dressed and skinned, drawn through the renderer.
#include "ui/MainWindowSocial.h"

#include <tarvofl/tarvofl.h>

#include "app/AvatarActions.h"
#include "app/Collision.h"
#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/RenderViewObjectView.h"
#include "objects/SmallItemKinds.h"
#include "scene/GamePass.h"
#include "world/RenderView.h"

namespace {

// The stage's own camera: in front of the turntable, a little above it.
const Vec3 kEye{600, 0, 200}, kTarget{-80, 0, 0}, kUp{0, 0, 1};
constexpr float kFogStart = 1000;
// The dress places the six ids of a slot fill, in the order they come.
constexpr LONG kDressPlaces[6] = {0, 1, 3, 4, 2, 5};

// A preview stands on the stage, never in the world's water.
class CPreviewCharacter : public CYCharacter {
public:
    using CYCharacter::CYCharacter;

protected:
    bool SinksInWater(bool) override { return false; }
};

} // namespace

// The stage owns its previews, so those still in a slot are deleted here.
CProgramCharacterStage::~CProgramCharacterStage()
{
    for (int slot = 0; slot < kSlots; ++slot) ReleasePreview(slot);
}

void CProgramCharacterStage::SetLightFactor(float factor)
{
    if (g_renderView) g_renderView->lightLevel = factor;
}

// Writes into the shared game context. The old draw time has to be saved before it is overwritten:
// going from 10.0 to 10.5 leaves a step of 0.5 between the two fields.
void CProgramCharacterStage::SetFrameTime(float seconds)
{
    CYGameContext& ctx = *GetGameContext();
    ctx.prevDrawTime = ctx.drawTime;
    ctx.drawTime = seconds;
    ctx.gameTime = seconds;
}

// Saves matrices 0 and 1 before putting in the stage's camera, and EndStage puts them back, so the
// two calls belong in pairs around the DrawPreview calls. A second BeginStage in between would
// overwrite the saved matrices with the stage's own.
void CProgramCharacterStage::BeginStage()
{
    CRenderView* rv = g_renderView;
    if (!rv) return;
    rv->GetMatrix(0, m_savedWorld);
    rv->GetMatrix(1, m_savedView);
    flRenderPrimary();
    flViewport(0, 0, 800, 600);
    fluPerspective(45.0f, 1.3333334f, -20.0f, -3000.0f);
    Matrix4x4 view = Matrix4x4::Identity();
    MatrixLookAt(view, kEye, kTarget, kUp);
    rv->SetMatrix(1, view);
    rv->SetMatrix(0, Matrix4x4::Identity());
    flDepthMask(1);
    flEnable(GL_DEPTH_TEST);
    flEnable(GL_TEXTURE_2D);
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    flFogf(GL_FOG_START, kFogStart);
    flEnable(GL_FOG);
}

// The slot's old preview goes before the base avatar is checked, so a missing base returns false
// and leaves the slot empty; a bad slot number changes nothing. Any baseModel but 1 falls back to
// base 0.
bool CProgramCharacterStage::MakePreview(int slot, int baseModel, int skin, const std::array<DWORD, 6>& dress,
                                         int bodySize)
{
    if (slot < 0 || slot >= kSlots) return false;
    ReleasePreview(slot);
    const CYCharacter* base = g_baseAvatarModels[baseModel == 1 ? 1 : 0];
    if (!base || !base->graphic) return false;
    auto* c = new CPreviewCharacter(*base, false);
    // Id 0 leaves its place alone. The index is mapped through kDressPlaces, so dress[2] concerns
    // place 3.
    for (size_t i = 0; i < dress.size(); ++i)
        if (dress[i] != 0) c->RemoveDress(kDressPlaces[i], static_cast<LONG>(dress[i]));
    c->SetBodySize(bodySize, true);
    // The skin shows every place again, the worn items and the defaults.
    SetCharacterSkinType(skin >= 0 && skin < 3 ? skin : 0, c);
    c->ChangeAction(kStandAction, true);
    m_previews[static_cast<size_t>(slot)] = c;
    return true;
}

void CProgramCharacterStage::ReleasePreview(int slot)
{
    if (slot < 0 || slot >= kSlots) return;
    delete m_previews[static_cast<size_t>(slot)];
    m_previews[static_cast<size_t>(slot)] = nullptr;
}

void CProgramCharacterStage::SetPreviewSkin(int slot, int skin)
{
    if (slot >= 0 && slot < kSlots) SetCharacterSkinType(skin, m_previews[static_cast<size_t>(slot)]);
}

void CProgramCharacterStage::SetPreviewBodySize(int slot, int size)
{
    if (CYCharacter* c = slot >= 0 && slot < kSlots ? m_previews[static_cast<size_t>(slot)] : nullptr)
        c->SetBodySize(size, true);
}

void CProgramCharacterStage::DrawPreview(int slot, float x, float y, float angle)
{
    CYCharacter* c = slot >= 0 && slot < kSlots ? m_previews[static_cast<size_t>(slot)] : nullptr;
    if (!c || !g_renderView) return;
    // Update comes first, and then speeds and position are overwritten, so whatever motion it
    // produced cannot carry the preview off its spot. Setting previousPosition to the same point
    // leaves no movement between frames either.
    c->Update();
    c->speed = c->verticalSpeed = c->turnRate = 0;
    c->slideVelocity = {};
    c->position = c->previousPosition = {x, y, 0};
    c->azimuth = angle;
    RenderViewObjectView view(*g_renderView);
    c->Draw(view);
    // The stand action is queued again after every draw, so the preview goes on standing.
    c->SetNextAction(kStandAction);
}

void CProgramCharacterStage::EndStage()
{
    flDisable(GL_FOG);
    if (CRenderView* rv = g_renderView) {
        rv->SetMatrix(0, m_savedWorld);
        rv->SetMatrix(1, m_savedView);
    }
}

// Returns null for a bad slot number or an empty slot. The stage keeps ownership, and the pointer
// ends with the next MakePreview or ReleasePreview on that slot.
const CYCharacter* CProgramCharacterStage::Preview(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_previews[static_cast<size_t>(slot)] : nullptr;
}
