// The shop window's try-on preview: a small copy of the user's avatar in its current
// dress, with a dress good of its body tried on in the good's slot or a skin cream's
// skin; any other good is shown alone in the canvas.
#include "items/FXMenuBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "widgets/FXYCanvas.h"
#include "world/GraphicObject.h"

namespace {

// The good's body kind fits the avatar's (a template for both fits either).
bool FitsBody(const CYItemObject& good, LONG sex)
{
    const LONG body = good.AttachInfo().gender;
    return body == 2 || body == sex;
}

CYItemObject* CopyOf(const CYItemObject* item) { return item ? CloneItemObject(*item) : nullptr; }

} // namespace

void FXMenuBox::ReleasePreview()
{
    if (m_canvas) m_canvas->model = nullptr;
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    m_previewAvatar = nullptr;
    for (CYItemObject*& d : m_previewDress) {
        delete d;
        d = nullptr;
    }
    delete m_previewSkin;
    m_previewSkin = nullptr;
    delete m_previewGood;
    m_previewGood = nullptr;
}

void FXMenuBox::RebuildPreview()
{
    // The user's own dress, fresh copies (an empty slot shows its default dress).
    for (int slot = 0; slot < kDressSlots; ++slot) {
        CYItemObject*& d = m_previewDress[static_cast<size_t>(slot)];
        delete d;
        d = CopyOf(m_game->WornDress(slot));
    }
    DressPreview();
}

void FXMenuBox::DressPreview()
{
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    // A woman's body is drawn a little larger, and the camera looks from a little
    // lower over a man's head.
    const bool woman = m_game->AvatarSex() == 1;
    PreviewPose pose;
    pose.scale = woman ? 0.4f : 0.38f;
    const PreviewAvatar made = m_game->MakePreviewAvatar(m_previewDress, m_previewSkin, pose);
    m_previewAvatar = made.graphic;
    if (!m_canvas) return;
    const float height = made.top + (woman ? 35.0f : 40.0f);
    m_canvas->setEye(1600.0f, 0, height);
    m_canvas->setTarget(0, 0, height);
    m_canvas->model = m_previewAvatar;
    m_canvas->modelLoaded = m_previewAvatar != nullptr;
    m_canvas->dirty = true;
}

void FXMenuBox::TryOn(const CYItemObject& good)
{
    RebuildPreview();
    const LONG slot = static_cast<const CYDressItemObject&>(good).slot;
    if (!FitsBody(good, m_game->AvatarSex()) || slot < 0 || slot >= kDressSlots) return;
    CYItemObject*& d = m_previewDress[static_cast<size_t>(slot)];
    // A good the avatar already wears changes nothing.
    if (d && d->id == good.id) return;
    delete d;
    d = CloneItemObject(good);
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
        BoxBounds box{{1e8f, 1e8f, 1e8f}, {-1e8f, -1e8f, -1e8f}};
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
