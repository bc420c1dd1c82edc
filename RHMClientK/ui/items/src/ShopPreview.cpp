/*
 * Holds copies of the tried-on dress and the avatar made from them. Wear only changes the copies,
 * so Remake must follow before the change is seen; Release gives everything back.
 */
#include "items/ShopPreview.h"

#include "objects/ItemObject.h"
#include "widgets/FXYCanvas.h"

void ShopPreview::Wear(int slot, const CYItemObject* item)
{
    if (slot < 0 || slot >= kSlots) return;
    CYItemObject*& d = m_dress[static_cast<size_t>(slot)];
    delete d;
    d = item ? CloneItemObject(*item) : nullptr;
}

void ShopPreview::Remake(IItemBoxGame& game, CYItemObject* skin, const PreviewPose& pose, FXDressYCanvas* canvas,
                         float side, float above)
{
    // The old avatar is released first, as m_avatar holds just the latest one.
    if (m_avatar) game.ReleasePreviewAvatar(m_avatar);
    const PreviewAvatar made = game.MakePreviewAvatar(m_dress, skin, pose);
    m_avatar = made.graphic;
    if (!canvas) return;
    const float height = made.top + above;
    canvas->setEye(1600.0f, side, height);
    canvas->setTarget(0, side, height);
    canvas->model = m_avatar;
    canvas->modelLoaded = m_avatar != nullptr;
    canvas->dirty = true;
}

void ShopPreview::Release(IItemBoxGame& game, FXDressYCanvas* canvas)
{
    // The canvas lets go of the model before the avatar behind it is released.
    if (canvas) canvas->model = nullptr;
    if (m_avatar) game.ReleasePreviewAvatar(m_avatar);
    m_avatar = nullptr;
    for (CYItemObject*& d : m_dress) {
        delete d;
        d = nullptr;
    }
}
