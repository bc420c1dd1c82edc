/*
 * Supplies icons and mouse cursors that refer to textures by number. An icon asks the draw table
 * for its size the first time it is needed, as long as no positive size was given, and keeps the
 * answer. A cursor holds frames, a play order and a time per step, and picks a frame for a given
 * time.
 */
#include "tarvofox/FXIcon.h"

#include "tarvofox/FXDrawTable.h"

TFX_IMPLEMENT(FXIcon, FXObject, nullptr, 0)

FXIcon::FXIcon(FXApp* app, FXint texture, FXint w, FXint h) : m_app(app), m_texture(texture), m_width(w), m_height(h) {}

void FXIcon::create() {}

FXint FXIcon::getWidth() const
{
    if (m_width <= 0 && m_texture >= 0) m_width = fxDrawTable().texWidth(m_texture);
    return m_width > 0 ? m_width : 0;
}

FXint FXIcon::getHeight() const
{
    if (m_height <= 0 && m_texture >= 0) m_height = fxDrawTable().texHeight(m_texture);
    return m_height > 0 ? m_height : 0;
}

TFX_IMPLEMENT(FXCursor, FXObject, nullptr, 0)

FXCursor::FXCursor(FXApp* app, FXuint stockShape) : m_app(app), m_stock(stockShape) {}

FXCursor::FXCursor(FXApp* app, FXint texture, FXint w, FXint h, FXint hotX, FXint hotY) : m_app(app)
{
    Frame f;
    f.width = w;
    f.height = h;
    f.hotX = hotX;
    f.hotY = hotY;
    f.texture = texture;
    m_frames.push_back(std::move(f));
    m_sequence.push_back(0);
    m_rates.push_back(0);
}

void FXCursor::setAnimation(std::vector<Frame> frames, std::vector<FXint> sequence, std::vector<FXuint> rates)
{
    m_frames = std::move(frames);
    m_sequence = std::move(sequence);
    m_rates = std::move(rates);
}

// The sequence loops over the summed rates. With rates 100 and 50 and sequence 2, 0, time 370
// wraps to 70 and gives frame 2, while 120 leaves 20 in the second step and gives frame 0.
FXint FXCursor::frameAt(FXuint ms) const
{
    if (m_frames.empty() || m_sequence.empty()) return m_frames.empty() ? -1 : 0;
    std::uint64_t total = 0;
    for (FXuint r : m_rates) total += r;
    if (total == 0) return m_sequence[0];
    std::uint64_t t = ms % total;
    for (std::size_t i = 0; i < m_sequence.size(); ++i) {
        FXuint r = i < m_rates.size() ? m_rates[i] : 0;
        if (t < r) return m_sequence[i];
        t -= r;
    }
    return m_sequence.back();
}
