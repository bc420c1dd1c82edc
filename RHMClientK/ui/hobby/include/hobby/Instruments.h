// The playable instruments: a window with a three-octave keyboard. A key plays its
// sound here and goes to everybody nearby as a chat note code; holding Shift switches
// the keyboard to its second set of sounds. The window is dragged by its drawn title
// strip; closing it ends the avatar's use of the instrument.
#pragma once

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;

class IInstrumentHost {
public:
    virtual ~IInstrumentHost() = default;
    // Shift is held down (never while the game window is not active).
    virtual bool ShiftHeld() = 0;
    // The sound on this machine.
    virtual void PlayNote(int sound) = 0;
    // The sound as a note code through the chat line, for everybody nearby.
    virtual void SendNote(int sound) = 0;
    // The user's avatar leaves the instrument and stands again.
    virtual void LeaveFurniture() = 0;
};

class FXInstrument : public FXSkinDialog {
    TFX_DECLARE(FXInstrument)
public:
    enum {
        ID_TITLE_STRIP = 53,
        ID_CLOSE = 54,
        ID_PRIMARY = 55,
        ID_ALTERNATIVE = 56,
        ID_FIRST_KEY = 57,
        ID_LAST_KEY = 184
    };

    FXInstrument(FXApp* app, IInstrumentHost& host, FXint width, FXint height, int primaryBase, int alternativeBase);

    void show() override;
    // The sound a key plays now.
    int SoundOf(FXuint keyId) const;
    bool Shifted() const { return m_shifted; }
    FXButtonEx* PrimaryIndicator() const { return m_primary; }
    FXButtonEx* AlternativeIndicator() const { return m_alternative; }

    long onCmdClose(FXObject*, FXSelector, void*);
    long onUpdShift(FXObject*, FXSelector, void*);
    long onCmdKey(FXObject*, FXSelector, void*);

protected:
    FXInstrument() = default;
    void UpdateIndicators();

    FXButtonEx* m_primary = nullptr;
    FXButtonEx* m_alternative = nullptr;
    int m_primaryBase = 0;
    int m_alternativeBase = 0;
    bool m_shifted = false;
    FXint m_rememberedX = 0, m_rememberedY = 0;
    IInstrumentHost* m_host = nullptr;
};

// The keyboard and its skin.
class FXPianoForte : public FXInstrument {
    TFX_DECLARE(FXPianoForte)
public:
    static constexpr FXint kWidth = 426, kHeight = 153;
    static constexpr FXuint kFirstKey = 105, kLastKey = 140;
    FXPianoForte(FXApp* app, IInstrumentHost& host, int primaryBase, int alternativeBase);

protected:
    FXPianoForte() = default;
};

class FXBrightAcousticPiano : public FXPianoForte {
    TFX_DECLARE(FXBrightAcousticPiano)
public:
    FXBrightAcousticPiano(FXApp* app, IInstrumentHost& host) : FXPianoForte(app, host, 51, 87) {}

protected:
    FXBrightAcousticPiano() = default;
};

class FXDrawbarOrgan : public FXPianoForte {
    TFX_DECLARE(FXDrawbarOrgan)
public:
    FXDrawbarOrgan(FXApp* app, IInstrumentHost& host) : FXPianoForte(app, host, 123, 159) {}

protected:
    FXDrawbarOrgan() = default;
};
