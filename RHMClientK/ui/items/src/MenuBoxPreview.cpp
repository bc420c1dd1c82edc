// The shop window's try-on preview: a small copy of the user's avatar in its current
// dress, with a dress good of its body tried on in the good's slot or a skin cream's
// skin; any other good is shown alone in the canvas.
#include "items/FXMenuBox.h"
#include "items/ItemBoxGame.h"
#include "items/ItemRules.h"
#include "objects/ItemObject.h"
#include "widgets/FXYCanvas.h"
#include "world/GraphicObject.h"

void FXMenuBox::ReleasePreview()
{
    m_preview.Release(*m_game, m_canvas);
    delete m_previewSkin;
    m_previewSkin = nullptr;
    delete m_previewGood;
    m_previewGood = nullptr;
}

void FXMenuBox::RebuildPreview()
{
    // The user's own dress, fresh copies (an empty slot shows its default dress).
    for (int slot = 0; slot < kDressSlots; ++slot) m_preview.Wear(slot, m_game->WornDress(slot));
    DressPreview();
}

void FXMenuBox::DressPreview()
{
    // A woman's body is drawn a little larger, and the camera looks from a little
    // lower over a man's head.
    const bool woman = m_game->AvatarSex() == 1;
    PreviewPose pose;
    pose.scale = woman ? 0.4f : 0.38f;
    m_preview.Remake(*m_game, m_previewSkin, pose, m_canvas, 0, woman ? 35.0f : 40.0f);
}

void FXMenuBox::TryOn(const CYItemObject& good)
{
    RebuildPreview();
    const LONG slot = static_cast<const CYDressItemObject&>(good).slot;
    if (!FitsBody(good, m_game->AvatarSex()) || slot < 0 || slot >= kDressSlots) return;
    // A good the avatar already wears changes nothing.
    if (const CYItemObject* worn = m_preview.dress(static_cast<int>(slot)); worn && worn->id == good.id) return;
    m_preview.Wear(static_cast<int>(slot), &good);
    DressPreview();
}

void FXMenuBox::TrySkin(const CYItemObject& good)
{
    if (!FitsBody(good, m_game->AvatarSex())) {
        RebuildPreview();
        return;
    }
    delete m_previewSkin;
    m_previewSkin = CloneItemObject(good);
    RebuildPreview();
}

void FXMenuBox::ShowGoodAlone(const CYItemObject& good)
{
    delete m_previewGood;
    m_previewGood = CloneItemObject(good);
    if (!m_canvas) return;
    CYGraphicObject* graphic = m_previewGood ? m_previewGood->graphic : nullptr;
    if (graphic) {
        // The good seen from above one corner, wherever its model stands.
        BoxBounds box = BoxBounds::Empty();
        graphic->UpdateBounds(Matrix4x4::Identity(), box);
        if (box.min.x <= box.max.x) {
            const Vec3 c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
            m_canvas->setEye(-c.x - 500.0f, c.y + 500.0f, 3.0f * box.max.z);
            m_canvas->setTarget(c.x, c.y, c.z);
        }
    }
    m_canvas->model = graphic;
    m_canvas->modelLoaded = graphic != nullptr;
    m_canvas->dirty = true;
}
