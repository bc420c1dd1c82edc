// Pictures and cursors. An icon is a texture of the renderer; the toolkit only knows
// its id and size, and draws it through the table's sprite slots.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXObject.h"

class FXApp;

class FXIcon : public FXObject {
    TFX_DECLARE(FXIcon)
public:
    // A width or height of 0 is read from the texture through the table.
    FXIcon(FXApp* app, FXint texture, FXint w = 0, FXint h = 0);
    ~FXIcon() override = default;

    void create();
    FXint getTexture() const { return m_texture; }
    FXint getWidth() const;
    FXint getHeight() const;
    // Sprite mode passed to the renderer's sprite slots.
    FXint getMode() const { return m_mode; }
    void setMode(FXint m) { m_mode = m; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& n) { m_name = n; }

protected:
    FXIcon() = default;
    FXApp* m_app = nullptr;
    FXint m_texture = -1;
    mutable FXint m_width = 0, m_height = 0;
    FXint m_mode = 0;
    std::string m_name;
};

// A cursor: a stock shape, or a picture with a hot spot; animated cursors have
// several pictures shown in turn.
class FXCursor : public FXObject {
    TFX_DECLARE(FXCursor)
public:
    struct Frame {
        FXint width = 0, height = 0;
        FXint hotX = 0, hotY = 0;
        std::vector<FXuint> pixels; // 0xAARRGGBB, row by row
        FXint texture = -1;         // or a renderer texture
    };

    explicit FXCursor(FXApp* app, FXuint stockShape = 0);
    FXCursor(FXApp* app, FXint texture, FXint w, FXint h, FXint hotX, FXint hotY);
    ~FXCursor() override = default;

    FXuint getStockShape() const { return m_stock; }
    bool isStock() const { return m_frames.empty(); }
    const std::vector<Frame>& frames() const { return m_frames; }
    // Display order of frames and each step's time in milliseconds.
    const std::vector<FXint>& sequence() const { return m_sequence; }
    const std::vector<FXuint>& rates() const { return m_rates; }
    void setAnimation(std::vector<Frame> frames, std::vector<FXint> sequence, std::vector<FXuint> rates);
    // The frame to show at a time (ms since the cursor was set).
    FXint frameAt(FXuint ms) const;

protected:
    FXCursor() = default;
    FXApp* m_app = nullptr;
    FXuint m_stock = 0;
    std::vector<Frame> m_frames;
    std::vector<FXint> m_sequence;
    std::vector<FXuint> m_rates;
};

// Reads an animated cursor file (RIFF "ACON": "anih" header, optional "rate" and
// "seq " tables, the frames as icon/cursor images in a "fram" list). Returns false for
// a file it cannot use; never reads outside the bytes given.
bool fxReadAniCursor(const unsigned char* data, std::size_t size, FXCursor& out);
