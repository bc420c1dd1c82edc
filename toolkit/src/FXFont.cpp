/*
 * Measures text through the installed font service, or by fixed sizes without one, and steps
 * through text that mixes one-byte characters, two-byte characters and icon codes. The free
 * functions know the byte layout; FXFont opens its handle on demand in id(), and its measuring
 * goes through that. FXRichFont adds a list of icons, and the codes in a text carry indices into
 * it. An icon therefore has to be registered before its code is written, and the code holds only
 * for the font that gave the index.
 */
#include "tarvofox/FXFont.h"

#include <algorithm>

#include "tarvofox/FXIcon.h"

namespace {
FXFontService* g_service = nullptr;
constexpr FXint kFixedByte = 6;
constexpr FXint kFixedHeight = 12;
} // namespace

void fxSetFontService(FXFontService* service) { g_service = service; }
FXFontService* fxFontService() { return g_service; }

// A byte of 0x80 or more is taken as the first of two. The step is cut at length, so half a
// character at the end does not lead past it.
FXint fxCharNext(const char* text, FXint length, FXint pos)
{
    if (pos >= length) return length;
    FXint step = (static_cast<unsigned char>(text[pos]) >= 0x80) ? 2 : 1;
    return std::min(length, pos + step);
}

// Walks from the start, because a byte seen alone does not tell whether it is the first or second
// half of a character. For the bytes 0x41, 0xB0, 0xA1 and pos 3 the walk goes 0, 1, 3 and the
// answer is 1.
FXint fxCharPrev(const char* text, FXint length, FXint pos)
{
    if (pos <= 0) return 0;
    pos = std::min(pos, length);
    FXint p = 0, prev = 0;
    while (p < pos) {
        prev = p;
        p = fxCharNext(text, length, p);
    }
    return prev;
}

bool fxCharStart(const char* text, FXint length, FXint pos)
{
    if (pos <= 0 || pos >= length) return true;
    FXint p = 0;
    while (p < pos) p = fxCharNext(text, length, p);
    // The walk either lands on pos or jumps over it; over it means pos is the second half of a
    // character.
    return p == pos;
}

bool fxIconCodeAt(const char* text, FXint length, FXint pos)
{
    // The marker and both index bytes must lie within the length. The closing byte is not tested,
    // so a code cut short before it still counts.
    return text && pos >= 0 && pos + 2 < length && text[pos] == 0x01;
}

// Cuts the text into icon codes and the plain runs between them. Callers advance by out.length,
// which is at least 1 on success, so their loops end. On failure out is left untouched.
bool fxNextTextPiece(const char* text, FXint length, FXint pos, FXTextPiece& out)
{
    if (!text || pos < 0 || pos >= length) return false;
    out = FXTextPiece{};
    out.start = pos;
    if (fxIconCodeAt(text, length, pos)) {
        const FXint b1 = static_cast<unsigned char>(text[pos + 1]);
        const FXint b2 = static_cast<unsigned char>(text[pos + 2]);
        out.icon = true;
        // Takes back the one that fxIconCode adds to each byte: 0x2D and 0x02 give 256 + 44 = 300.
        // The mask brings a low byte of 0, which stands for 255, back to 255.
        out.iconIndex = ((b2 - 1) << 8) | ((b1 - 1) & 0xFF);
        out.length = std::min<FXint>(kIconCodeBytes, length - pos);
        return true;
    }
    FXint p = pos + 1;
    while (p < length && !fxIconCodeAt(text, length, p)) ++p;
    out.length = p - pos;
    return true;
}

std::string fxIconCode(FXint index)
{
    std::string code(4, '\0');
    code[0] = 0x01;
    code[1] = static_cast<char>((index & 0xFF) + 1);
    code[2] = static_cast<char>(((index >> 8) & 0xFF) + 1);
    code[3] = 0x02;
    return code;
}

TFX_IMPLEMENT(FXFont, FXObject, nullptr, 0)

FXFont::FXFont(FXApp* app, const std::string& face, FXint size, FXint weight)
    : m_app(app), m_face(face), m_size(size), m_weight(weight)
{
}

FXFont::~FXFont() { destroy(); }

void FXFont::create() { id(); }

void* FXFont::id() const
{
    // Opened on first use from the service in force; a font opened by another service
    // (tests swap them) is opened again.
    if (g_service && m_owner != g_service) {
        m_handle = g_service->openFont(m_face, m_size, m_weight);
        // Recorded even when openFont gave null, so a failed opening is not tried again at every
        // measurement; the fixed sizes serve instead.
        m_owner = g_service;
    }
    return g_service ? m_handle : nullptr;
}

void FXFont::destroy()
{
    // Only a service still in force is asked to close the handle; one replaced since then may no
    // longer exist.
    if (m_handle && m_owner && m_owner == g_service) m_owner->closeFont(m_handle);
    m_handle = nullptr;
    m_owner = nullptr;
}

FXint FXFont::plainWidth(const char* text, FXint length) const
{
    if (!text || length <= 0) return 0;
    if (void* h = id()) return g_service->textWidth(h, text, length);
    return length * kFixedByte; // a double-byte character is two bytes: 12 pixels
}

FXint FXFont::getTextWidth(const char* text, FXint length) const { return plainWidth(text, length); }

FXint FXFont::getFontHeight() const
{
    if (void* h = id()) return g_service->fontHeight(h);
    return kFixedHeight;
}

FXint FXFont::getFontAscent() const
{
    if (void* h = id()) return g_service->fontAscent(h);
    return kFixedHeight - 2;
}

FXint FXFont::getTextAverageWidth() const
{
    FXint w = plainWidth("x", 1);
    // Kept at 1 or more, so that a caller can divide by it.
    return w > 0 ? w : 1;
}

FXint FXFont::nextChar(const char* text, FXint length, FXint pos) const { return fxCharNext(text, length, pos); }

TFX_IMPLEMENT(FXRichFont, FXFont, nullptr, 0)

FXRichFont::FXRichFont(FXApp* app, const std::string& face, FXint size, FXint weight) : FXFont(app, face, size, weight)
{
}

FXRichFont::~FXRichFont() = default;

FXint FXRichFont::registerIcon(FXIcon* icon)
{
    // An icon already in the list keeps its index, so codes written earlier stay good. The list
    // holds the pointer, not a copy.
    FXint i = FindIcon(icon);
    if (i >= 0) return i;
    m_icons.push_back(icon);
    return static_cast<FXint>(m_icons.size()) - 1;
}

FXint FXRichFont::FindIcon(const FXIcon* icon) const
{
    if (!icon) return -1;
    auto it = std::find(m_icons.begin(), m_icons.end(), icon);
    return it == m_icons.end() ? -1 : static_cast<FXint>(it - m_icons.begin());
}

FXIcon* FXRichFont::getIcon(FXint index) const
{
    if (index < 0 || index >= static_cast<FXint>(m_icons.size())) return nullptr;
    return m_icons[static_cast<std::size_t>(index)];
}

FXint FXRichFont::getTextWidth(const char* text, FXint length) const
{
    FXint w = 0;
    FXTextPiece piece;
    for (FXint pos = 0; fxNextTextPiece(text, length, pos, piece); pos += piece.length) {
        if (piece.icon) {
            // An index with no icon behind it adds no width.
            if (const FXIcon* icon = getIcon(piece.iconIndex)) w += icon->getWidth();
        } else {
            w += plainWidth(text + piece.start, piece.length);
        }
    }
    return w;
}

// Icons do not count towards the height, however tall they are.
FXint FXRichFont::getFontHeight() const { return FXFont::getFontHeight(); }

FXint FXRichFont::nextChar(const char* text, FXint length, FXint pos) const
{
    if (pos >= length) return length;
    // Only the code at pos matters: looking for the end of a text run here would make
    // stepping through a text quadratic in its length.
    if (pos >= 0 && fxIconCodeAt(text, length, pos)) return pos + std::min<FXint>(kIconCodeBytes, length - pos);
    return fxCharNext(text, length, pos);
}
