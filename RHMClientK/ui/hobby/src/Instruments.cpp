/*
 * Provides on-screen instruments whose keys play a note locally and send it through the host.
 * FXInstrument holds the shared behaviour: two sound bases, the shift state that chooses between
 * them, and the position remembered on closing. FXPianoForte adds the pictures and a three-octave
 * keyboard; a key press goes through onCmdKey and SoundOf to the host.
 */
#include "hobby/Instruments.h"

#include <string>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "widgets/DialogKit.h"

// The dialog is built with a title of size 0, so the strip button forwards its mouse events to the
// window's title handlers. SEL_UPDATE is used to poll the shift key.
static const FXMapEntry FXInstrumentMap[] = {
    TFX_MAPFUNC(SEL_MOTION, FXInstrument::ID_TITLE_STRIP, FXTopWindow::onTitleMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, FXInstrument::ID_TITLE_STRIP, FXTopWindow::onTitleLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, FXInstrument::ID_TITLE_STRIP, FXTopWindow::onTitleLeftBtnRelease),
    TFX_MAPFUNC(SEL_COMMAND, FXInstrument::ID_CLOSE, FXInstrument::onCmdClose),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXInstrument::onUpdShift),
    TFX_MAPFUNCS(SEL_COMMAND, FXInstrument::ID_FIRST_KEY, FXInstrument::ID_LAST_KEY, FXInstrument::onCmdKey),
};
TFX_IMPLEMENT(FXInstrument, FXSkinDialog, FXInstrumentMap, TFX_COUNT(FXInstrumentMap))
TFX_IMPLEMENT(FXPianoForte, FXInstrument, nullptr, 0)
TFX_IMPLEMENT(FXBrightAcousticPiano, FXPianoForte, nullptr, 0)
TFX_IMPLEMENT(FXDrawbarOrgan, FXPianoForte, nullptr, 0)

namespace {

constexpr FXuint kInstrumentDialogOptions = 0xfa0000;

struct Key {
    const char* picture;
    FXint offset;
};
// One octave in semitone order, with each key's x offset. The white keys fill it without gaps:
// three of 18 and four of 19 make 130, which is kOctaveWidth. The black keys straddle the seams,
// as the one at 11 to 21 does over the seam at 18.
constexpr Key kOctave[12] = {{"ivory0", 0},  {"ebony", 11},  {"ivory0", 18}, {"ebony", 33},
                             {"ivory0", 36}, {"ivory1", 54}, {"ebony", 65},  {"ivory1", 73},
                             {"ebony", 87},  {"ivory1", 92}, {"ebony", 109}, {"ivory1", 111}};
constexpr FXint kOctaveWidth = 130;

// One skin piece: a picture packer showing a picture of the interface.
FXMapPacker* Skin(FXComposite* p, const char* picture, FXint w, FXint h)
{
    auto* m = new FXMapPacker(p, kWidgetSkin.Gif(picture), LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, w, h);
    return m;
}

FXButtonEx* Indicator(FXComposite* p, FXObject* target, FXuint id, const char* picture, FXint x)
{
    const std::string name = picture;
    auto* b = fxPictureButton(p, target, id, kWidgetSkin.ButtonFaces(name, name + "_", name + "_"), x, 16, 15, 15,
                              kSilentButton);
    b->setWindowStyleEx(1);
    return b;
}

} // namespace

FXInstrument::FXInstrument(FXApp* app, IInstrumentHost& host, FXint width, FXint height, int primaryBase,
                           int alternativeBase)
    : FXSkinDialog(app, "", FXDialogSkin{}, kInstrumentDialogOptions, 0, 0, width, height, 0, 0, 0, 0),
      m_primaryBase(primaryBase), m_alternativeBase(alternativeBase), m_host(&host)
{
}

// The indicator of the base in use is the disabled one: without shift the primary is disabled and
// the alternative enabled. The null tests cover an instrument that creates no indicators.
void FXInstrument::UpdateIndicators()
{
    if (m_primary) {
        if (m_shifted) m_primary->enable();
        else m_primary->disable();
    }
    if (m_alternative) {
        if (m_shifted) m_alternative->disable();
        else m_alternative->enable();
    }
}

void FXInstrument::show()
{
    UpdateIndicators();
    move(m_rememberedX, m_rememberedY);
    FXSkinDialog::show();
    raise();
}

int FXInstrument::SoundOf(FXuint keyId) const
{
    // The key's distance from the first id is added to the chosen base. With bases 100 and 200,
    // the key 14 places after the first gives 114, or 214 while shift is held.
    return (m_shifted ? m_alternativeBase : m_primaryBase) + static_cast<int>(keyId) - ID_FIRST_KEY;
}

long FXInstrument::onCmdClose(FXObject*, FXSelector, void*)
{
    // Read before hiding, so that the next show() puts the instrument back where it was closed.
    m_rememberedX = getX();
    m_rememberedY = getY();
    hide();
    m_host->LeaveFurniture();
    return 1;
}

long FXInstrument::onUpdShift(FXObject*, FXSelector, void*)
{
    const bool shifted = m_host->ShiftHeld();
    // Updates arrive repeatedly, so the indicators are touched only when the shift state changes.
    if (shifted != m_shifted) {
        m_shifted = shifted;
        UpdateIndicators();
    }
    return 0;
}

long FXInstrument::onCmdKey(FXObject*, FXSelector sel, void*)
{
    const int sound = SoundOf(FXSELID(sel));
    m_host->PlayNote(sound);
    m_host->SendNote(sound);
    return 1;
}

FXPianoForte::FXPianoForte(FXApp* app, IInstrumentHost& host, int primaryBase, int alternativeBase)
    : FXInstrument(app, host, kWidth, kHeight, primaryBase, alternativeBase)
{
    auto* body = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 0, kWidth, kHeight, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    Skin(body, "PianoForte1", kWidth, 1);
    auto* top = new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, kWidth, 31, 0, 0, 0, 0, 0, 0);
    top->setBackColor(0);
    Skin(top, "PianoForte21", 27, 31);
    // The rows must add up to the same width: 27 + 372 + 27 here and 18 + 390 + 18 for the
    // keyboard, both 426.
    auto* strip = new FXPacker(top, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 372, 31, 4, 4, 4, 4, 4, 4);
    strip->setBackColor(0);
    fxPictureButton(strip, this, ID_TITLE_STRIP, kWidgetSkin.ButtonFaces("PianoForte22", "", ""), 0, 0, 372, 31,
                    kSilentButton)
        ->setWindowStyleEx(1);
    fxPictureButton(strip, this, ID_CLOSE, kWidgetSkin.ButtonFaces("instrumentClose", "", ""), 357, 0, 15, 15,
                    kSilentButton)
        ->setWindowStyleEx(1);
    m_primary = Indicator(strip, this, ID_PRIMARY, "instrumentPrimary", 5);
    m_alternative = Indicator(strip, this, ID_ALTERNATIVE, "instrumentAlternative", 25);
    Skin(top, "PianoForte23", 27, 31);
    Skin(body, "PianoForte3", kWidth, 8);
    auto* middle =
        new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, kWidth, 105, 0, 0, 0, 0, 0, 0);
    middle->setBackColor(0);
    Skin(middle, "PianoForte41", 18, 105);
    auto* keyboard = new FXPacker(middle, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 390, 105, 4, 4, 4, 4, 4, 4);
    keyboard->setBackColor(0);
    // The white keys first, so that the black keys lie over them.
    for (bool black : {false, true}) {
        for (int octave = 0; octave < 3; ++octave) {
            for (int k = 0; k < 12; ++k) {
                const Key& key = kOctave[k];
                const std::string name = key.picture;
                if ((name == "ebony") != black) continue;
                const FXint w = black ? 10 : name == "ivory0" ? 18 : 19;
                const FXint h = black ? 70 : 105;
                // Ids count semitones across the octaves, whatever order the buttons are made in:
                // octave 1, k = 2 is key 14, at x = 130 + 18 = 148. SoundOf relies on this
                // numbering.
                auto* b = kWidgetSkin.Button(keyboard, this, kFirstKey + static_cast<FXuint>(12 * octave + k), name,
                                             kOctaveWidth * octave + key.offset, 0, w, h, kSilentButton);
                if (black) b->setWindowStyleEx(1);
            }
        }
    }
    Skin(middle, "PianoForte42", 18, 105);
    Skin(body, "PianoForte5", kWidth, 8);
}
