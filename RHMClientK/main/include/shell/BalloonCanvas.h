// What the running client draws the chat balloons with: the toolkit's font and 2D
// drawing over the frame, the render view (g_renderView) for where things are.
#pragma once

#include "objects/ChatBalloon.h"

class CProgramBalloonCanvas : public IBalloonCanvas {
public:
    int NextChar(const char* text, int length, int pos) const override;
    int TextWidth(const char* text, int length) const override;
    int FontHeight() const override;
    bool IsDrawingPrimary() const override;
    bool Project(const Vec3& p, int& x, int& y) const override;
    bool IsHidden(CYBaseObject& owner) const override;
    Vec3 GraphicPosition(CYBaseObject& owner) const override;
    Vec3 Anchor(CYBaseObject& owner) const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    std::string SwearText() const override;
    LONG LocalAction() const override;
    void SetColour(DWORD colour) override;
    void SetLineStyle(int style) override;
    void FillRoundRect(int x, int y, int w, int h, int radius) override;
    void OutlineRoundRect(int x, int y, int w, int h, int radius, int gapX, int gap) override;
    void FillRect(int x, int y, int w, int h) override;
    void Arc(int x, int y, int w, int h, float from, float to) override;
    void Text(int x, int y, const char* text, int length, DWORD colour, int effect) override;
    void Sprite(const char* name, int frame, int x, int y, DWORD colour) override;
    int SpriteWidth(const char* name) const override;
    void FacingSquare(const char* texture, int frame, const Vec3& centre, float scale) override;
};

// Where a balloon hangs over its owner: an avatar by its posture (lying: 30 up and 50
// behind it by its facing; sitting: 90 up; standing: 150 up), anything else up by the
// height of its box.
Vec3 BalloonAnchor(const Vec3& graphicPosition, bool avatar, LONG posture, float azimuth, float boxHeight);
