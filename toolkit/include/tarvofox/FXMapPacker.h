// A packer that paints a picture behind its children: once at its top-left corner,
// or tiled over the whole packer with MAPPACKER_TILE (rows of the picture's height,
// columns of its width, from the top left; the last ones clipped).
#pragma once

#include "tarvofox/FXFrame.h"

class FXIcon;

inline constexpr FXuint MAPPACKER_TILE = 0x20000;

class FXMapPacker : public FXPacker {
    TFX_DECLARE(FXMapPacker)
public:
    FXMapPacker(FXComposite* p, FXIcon* picture, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
                FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);

    // The picture is not owned.
    void SetPicture(FXIcon* picture);
    FXIcon* GetPicture() const { return m_picture; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXMapPacker() = default;

    FXIcon* m_picture = nullptr;
    bool m_painting = false;
};
