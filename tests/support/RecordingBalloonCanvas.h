// The one recording balloon canvas of the tests: a fixed-width font (6 pixels a byte,
// 12 a double-byte character, '.' 2 pixels and '#' 300), a screen point and a screen
// size the test chooses (a point higher up lands `xPerUnitUp` pixels a unit further
// right, as in a view that leans; the anchor stands `anchorRise` units over the
// owner), and a record of the drawing as lines in `calls`. It installs itself as the
// balloons' canvas while it lives.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "objects/ChatBalloon.h"

class RecordingBalloonCanvas : public IBalloonCanvas {
public:
    RecordingBalloonCanvas() { SetBalloonCanvas(this); }
    ~RecordingBalloonCanvas() override { SetBalloonCanvas(nullptr); }

    int NextChar(const char* text, int length, int pos) const override
    {
        return static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 < length ? pos + 2 : pos + 1;
    }
    int TextWidth(const char* text, int length) const override
    {
        int w = 0;
        for (int i = 0; i < length; i = NextChar(text, length, i))
            w += text[i] == '.' ? 2 : text[i] == '#' ? 300 : static_cast<unsigned char>(text[i]) >= 0x80 ? 12 : 6;
        return w;
    }
    int FontHeight() const override { return 12; }
    bool IsDrawingPrimary() const override { return primary; }
    bool Project(const Vec3& p, int& x, int& y) const override
    {
        x = sx + static_cast<int>(p.z * xPerUnitUp);
        y = sy;
        return true;
    }
    bool IsHidden(CYBaseObject&) const override { return hidden; }
    Vec3 GraphicPosition(CYBaseObject&) const override { return ownerAt; }
    Vec3 Anchor(CYBaseObject&) const override { return {ownerAt.x, ownerAt.y, ownerAt.z + anchorRise}; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    std::string SwearText() const override { return swear; }
    LONG LocalAction() const override { return action; }
    void SetColour(DWORD c) override { Note("colour " + Hex(c)); }
    void SetLineStyle(int s) override { Note("style " + std::to_string(s)); }
    void FillRoundRect(int x, int y, int w, int h, int r) override
    {
        Note("fill round " + Box(x, y, w, h) + " r" + std::to_string(r));
    }
    void OutlineRoundRect(int x, int y, int w, int h, int r, int gapX, int gap) override
    {
        Note("outline " + Box(x, y, w, h) + " r" + std::to_string(r) + " gap " + std::to_string(gapX) + "+" +
             std::to_string(gap));
    }
    void FillRect(int x, int y, int w, int h) override { Note("fill " + Box(x, y, w, h)); }
    void Arc(int x, int y, int w, int h, float from, float) override
    {
        Note("arc " + Box(x, y, w, h) + (from > 0 ? " right" : " left"));
    }
    void Text(int x, int y, const char* text, int length, DWORD colour, int effect) override
    {
        Note("text " + std::to_string(x) + "," + std::to_string(y) + " " +
             std::string(text, static_cast<size_t>(length)) + " " + Hex(colour) + " " + std::to_string(effect));
    }
    void Sprite(const char* name, int frame, int, int, DWORD) override
    {
        Note(std::string("sprite ") + name + std::to_string(frame));
    }
    int SpriteWidth(const char*) const override { return 16; }
    void FacingSquare(const char* texture, int frame, const Vec3& c, float) override
    {
        Note(std::string("square ") + texture + " " + std::to_string(frame) + " z" +
             std::to_string(static_cast<int>(c.z)));
    }

    void Note(const std::string& s) { calls.push_back(s); }
    static std::string Box(int x, int y, int w, int h)
    {
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
    }
    static std::string Hex(DWORD v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }

    bool primary = true;
    int sx = 400, sy = 300;
    int screenWidth = 800, screenHeight = 600;
    bool hidden = false;
    Vec3 ownerAt{0, 0, 0};
    float xPerUnitUp = 0;
    float anchorRise = 0;
    std::string swear;
    LONG action = 0;
    std::vector<std::string> calls;
};
