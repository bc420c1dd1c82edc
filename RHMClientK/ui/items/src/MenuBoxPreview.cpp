// The shop window's try-on preview: a small copy of the user's avatar in its current
// dress, with a dress good of its body tried on in the good's slot or a skin cream's
// skin; any other good is shown alone in the canvas.
#include "items/FXMenuBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "widgets/FXYCanvas.h"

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
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    m_previewAvatar = nullptr;
    // The user's own dress, fresh copies (an empty slot shows its default dress).
    for (int slot = 0; slot < kDressSlots; ++slot) {
        CYItemObject*& d = m_previewDress[static_cast<size_t>(slot)];
        delete d;
        d = CopyOf(m_game->WornDress(slot));
    }
    m_previewAvatar = m_game->MakePreviewAvatar(m_previewDress, m_previewSkin);
    if (m_canvas) {
        m_canvas->model = m_previewAvatar;
        m_canvas->dirty = true;
    }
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
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    m_previewAvatar = m_game->MakePreviewAvatar(m_previewDress, m_previewSkin);
    if (m_canvas) {
        m_canvas->model = m_previewAvatar;
        m_canvas->dirty = true;
    }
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
    if (m_canvas) {
        m_canvas->model = m_previewGood ? m_previewGood->graphic : nullptr;
        m_canvas->dirty = true;
    }
}
