// Fonts: measuring through the program's font service, drawing through the table.
// FXRichFont adds the registry of inline icons that text codes refer to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvofox/FXObject.h"

class FXApp;
class FXIcon;

// The program's font service: opens faces and measures code-page text. Without one,
// fixed metrics are used (6 pixels a byte, 12 a double-byte character, 12 high).
class FXFontService {
public:
    virtual ~FXFontService() = default;
    virtual void* openFont(const std::string& face, FXint size, FXint weight) = 0;
    virtual void closeFont(void* handle) = 0;
    virtual FXint textWidth(void* handle, const char* text, FXint length) = 0;
    virtual FXint fontHeight(void* handle) = 0;
    virtual FXint fontAscent(void* handle) = 0;
};
void fxSetFontService(FXFontService* service);
FXFontService* fxFontService();

inline constexpr FXuint FONTWEIGHT_NORMAL = 400;
inline constexpr FXuint FONTWEIGHT_BOLD = 700;

class FXFont : public FXObject {
    TFX_DECLARE(FXFont)
public:
    FXFont(FXApp* app, const std::string& face, FXint size, FXint weight = FONTWEIGHT_NORMAL);
    ~FXFont() override;

    void create();
    void destroy();
    // The font service's handle (the renderer selects text by it).
    void* id() const;
    const std::string& getName() const { return m_face; }
    FXint getSize() const { return m_size; }
    FXint getWeight() const { return m_weight; }

    virtual FXint getTextWidth(const char* text, FXint length) const;
    FXint getTextWidth(std::string_view text) const
    {
        return getTextWidth(text.data(), static_cast<FXint>(text.size()));
    }
    virtual FXint getFontHeight() const;
    FXint getFontAscent() const;
    // Average width of a character, for fitting texts by count.
    FXint getTextAverageWidth() const;
    // The byte position after the character at pos (a double-byte character counts as
    // one; never beyond length).
    virtual FXint nextChar(const char* text, FXint length, FXint pos) const;

protected:
    FXFont() = default;
    FXint plainWidth(const char* text, FXint length) const;

    FXApp* m_app = nullptr;
    std::string m_face;
    FXint m_size = 0;
    FXint m_weight = FONTWEIGHT_NORMAL;
    mutable void* m_handle = nullptr;
    mutable FXFontService* m_owner = nullptr;
};

// One piece of a text with inline icon codes (0x01, low + 1, high + 1, closing byte).
struct FXTextPiece {
    bool icon = false;
    FXint start = 0;  // byte offset
    FXint length = 0; // bytes the piece spans
    FXint iconIndex = -1;
};
inline constexpr FXint kIconCodeBytes = 4;
// Whether an icon code starts at pos: its lead byte and both index bytes lie inside
// the length.
bool fxIconCodeAt(const char* text, FXint length, FXint pos);
// The piece that starts at pos, or false at the end. An icon code needs its lead byte
// and both index bytes inside the length; the closing byte is skipped when present.
// Bytes of an incomplete code are text. Never reads at or beyond length.
bool fxNextTextPiece(const char* text, FXint length, FXint pos, FXTextPiece& out);
// The four-byte code of an icon index (the index's bytes must both be below 255).
std::string fxIconCode(FXint index);

class FXRichFont : public FXFont {
    TFX_DECLARE(FXRichFont)
public:
    FXRichFont(FXApp* app, const std::string& face, FXint size, FXint weight = FONTWEIGHT_NORMAL);
    ~FXRichFont() override;

    // Registers an icon for inline codes; returns its index (the same index again for
    // an icon already registered).
    FXint registerIcon(FXIcon* icon);
    FXint FindIcon(const FXIcon* icon) const;
    // The icon of an index, or null for an index that is not registered.
    FXIcon* getIcon(FXint index) const;
    FXint numIcons() const { return static_cast<FXint>(m_icons.size()); }

    // Widths count each inline icon as its picture's width; unknown indexes as 0.
    FXint getTextWidth(const char* text, FXint length) const override;
    FXint getFontHeight() const override;
    // Steps over an inline icon code as one character.
    FXint nextChar(const char* text, FXint length, FXint pos) const override;

protected:
    FXRichFont() = default;
    std::vector<FXIcon*> m_icons;
};

// Double-byte text helpers: a byte of 0x80 or more starts a two-byte character.
FXint fxCharNext(const char* text, FXint length, FXint pos);
// The start of the character before pos (scanning from the start of the text).
FXint fxCharPrev(const char* text, FXint length, FXint pos);
// Whether pos is the start of a character.
bool fxCharStart(const char* text, FXint length, FXint pos);
