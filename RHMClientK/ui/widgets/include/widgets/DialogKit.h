// The dialogs' skin by picture name, on top of the toolkit's picture labels and
// buttons (tarvofox/FXDialogKit.h): a picture button shows "<name>" and, pressed,
// "<name>_". A dialog takes its pictures from one source: the widget pictures (which
// tests and the window without a render view load their own way) or the interface
// icons of the render view. Also the skinned bars under a dialog's content.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "tarvofox/FXDialogKit.h"

class FXButton;
class FXButtonEx;
class FXComposite;
class FXIcon;
class FXLabel;
class FXObject;

// One piece of a skinned bar: a picture (id 0) or a picture button; `made` gets the
// button.
struct SkinBarPiece {
    const char* picture = nullptr;
    FXint x = 0, width = 0;
    FXuint id = 0;
    FXint y = 0;
    FXButtonEx** made = nullptr;
};

// The foot under a dialog's content: an edge over the bar, the edge under it, and the
// banner's frame.
struct SkinFootLook {
    const char* top = nullptr; // the edge above the bar, 4 high
    const char* lower = nullptr;
    FXint lowerHeight = 0;
    FXColor body = 0;              // the banner frame's colour
    std::span<const FXColor> wood; // the banner's wood edges (four colours); none without
    bool woodBelow = false;        // a wood edge under the banner too
};

class SkinPictures {
public:
    using Loader = FXIcon* (*)(const char* name, bool gif);
    explicit constexpr SkinPictures(Loader loader) : m_loader(loader) {}

    FXIcon* Gif(const std::string& name) const { return m_loader(name.c_str(), true); }
    FXIcon* Jpg(const std::string& name) const { return m_loader(name.c_str(), false); }
    // The GIF pictures of a button, made in this order; an empty name gives none.
    FXButtonPictures ButtonFaces(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled) const;

    // A picture label of the GIF "<name>" (see fxPictureLabel).
    FXLabel* Picture(FXComposite* parent, const std::string& name, FXint x, FXint y, FXint w, FXint h,
                     FXint pad = 0) const;
    // A picture button of the GIFs "<name>" and "<name>_" (see fxPictureButton).
    FXButtonEx* Button(FXComposite* parent, FXObject* target, FXuint id, const std::string& name, FXint x, FXint y,
                       FXint w, FXint h, FXButtonSounds sounds) const;

    // The bar under a list: a strip ("<name>1", 4 high), two silent picture buttons
    // among three pieces of skin ("<name>21" to "<name>25", 20 high, of these widths),
    // and a strip ("<name>3", 6 high), packed in `body`; the skin pictures have inner
    // margins of `pad`.
    void ButtonBar(FXComposite* body, FXObject* target, const std::string& name, const FXint (&widths)[5],
                   FXuint firstId, FXuint secondId, FXint width, FXint pad) const;

    // The foot under a dialog's content, built into `outer` from y down (the whole
    // width): the top edge, a bar (20 high) of pictures and silent picture buttons, the
    // lower edge, and the banner button (id `bannerId`, showing `banner`) in a frame of
    // the body colour 35 high, with wood edges where the look has them. Returns the
    // banner button.
    FXButton* DialogFoot(FXComposite* outer, FXObject* target, FXint y, FXint width, const SkinFootLook& look,
                         std::initializer_list<SkinBarPiece> bar, FXIcon* banner, FXuint bannerId) const;

private:
    Loader m_loader;
};

// Pictures through LoadWidgetPicture (widgets/WidgetPictures.h).
extern const SkinPictures kWidgetSkin;
// Pictures straight from the render view's interface icons (world/InterfaceIcons.h).
extern const SkinPictures kInterfaceSkin;
