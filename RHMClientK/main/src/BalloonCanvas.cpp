#include "BalloonCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <tarvofl/tarvofl.h>

#include "app/Collision.h"
#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/RenderViewObjectView.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "ui/FXTarvoMainWindow.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

FXFont* BalloonFont()
{
    FXApp* app = GetGameContext()->app;
    return app ? app->getNormalFont() : nullptr;
}

// An elliptic arc as short lines: enough steps that no step is longer than a pixel or two.
void ArcLines(float cx, float cy, float rx, float ry, float from, float to)
{
    const drawingfuncs_s& t = fxDrawTable();
    if (!t.drawLine) return;
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * std::fabs(to - from) / 2.0f) + 1, 1, 64);
    auto at = [&](int i, int& x, int& y) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        x = static_cast<int>(std::lround(cx + rx * std::cos(a)));
        y = static_cast<int>(std::lround(cy - ry * std::sin(a)));
    };
    int x0 = 0, y0 = 0;
    at(0, x0, y0);
    for (int i = 1; i <= steps; ++i) {
        int x1 = 0, y1 = 0;
        at(i, x1, y1);
        t.drawLine(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

constexpr float kHalfPi = kPi / 2.0f;

} // namespace

Vec3 BalloonAnchor(const Vec3& p, bool avatar, LONG posture, float azimuth, float boxHeight)
{
    if (!avatar) return {p.x, p.y, p.z + boxHeight};
    if (posture == kPostureLying)
        return {p.x - 50.0f * std::cos(azimuth), p.y - 50.0f * std::sin(azimuth), p.z + 30.0f};
    if (posture == kPostureSitting) return {p.x, p.y, p.z + 90.0f};
    return {p.x, p.y, p.z + 150.0f};
}

int CProgramBalloonCanvas::NextChar(const char* text, int length, int pos) const
{
    if (FXFont* f = BalloonFont()) return f->nextChar(text, length, pos);
    return fxCharNext(text, length, pos);
}

int CProgramBalloonCanvas::TextWidth(const char* text, int length) const
{
    FXFont* f = BalloonFont();
    return f ? f->getTextWidth(text, length) : 6 * length;
}

int CProgramBalloonCanvas::FontHeight() const
{
    FXFont* f = BalloonFont();
    return f ? f->getFontHeight() : 12;
}

bool CProgramBalloonCanvas::IsDrawingPrimary() const { return g_renderView && g_renderView->IsDrawingPrimary(); }

bool CProgramBalloonCanvas::Project(const Vec3& p, int& x, int& y) const
{
    return g_renderView && g_renderView->Project(p, x, y);
}

// Hidden when every corner of the owner's own box (turned and scaled with its graphic)
// lies behind what is drawn already; a corner in front or off the screen shows it.
bool CProgramBalloonCanvas::IsHidden(CYBaseObject& owner) const
{
    if (!g_renderView || !owner.graphic || !(owner.localBox.min.x <= owner.localBox.max.x)) return false;
    RenderViewObjectView view(*g_renderView);
    OrientedBox box;
    owner.GetWorldBoundingBox(view, box);
    return view.IsBoxOccludedFront(box);
}

Vec3 CProgramBalloonCanvas::GraphicPosition(CYBaseObject& owner) const
{
    if (const CYNode* n = AsNode(owner.graphic)) return n->transform.position;
    if (const auto* c = dynamic_cast<const CYCharacter*>(&owner)) return c->position;
    const BoxBounds& b = owner.worldBox;
    return {(b.min.x + b.max.x) / 2.0f, (b.min.y + b.max.y) / 2.0f, b.min.z};
}

Vec3 CProgramBalloonCanvas::Anchor(CYBaseObject& owner) const
{
    const auto* avatar = dynamic_cast<const CYCharacter*>(&owner);
    const BoxBounds& b = owner.worldBox;
    const float height = b.min.z <= b.max.z ? b.max.z - b.min.z : 0.0f;
    return BalloonAnchor(GraphicPosition(owner), avatar != nullptr, avatar ? avatar->posture : 0, owner.azimuth,
                         height);
}

// The screen is the render view's viewport; before a view exists, the window's 800 x 600.
int CProgramBalloonCanvas::ScreenWidth() const
{
    return g_renderView ? static_cast<int>(g_renderView->viewportWidth) : 800;
}

int CProgramBalloonCanvas::ScreenHeight() const
{
    return g_renderView ? static_cast<int>(g_renderView->viewportHeight) : 600;
}

std::string CProgramBalloonCanvas::SwearText() const
{
    FXTarvoMainWindow* w = g_mainWindow;
    return w ? w->GetSwearText() : std::string();
}

LONG CProgramBalloonCanvas::LocalAction() const
{
    const CYLocalCharacter* me = g_localCharacter;
    return me ? me->currentAction : 0;
}

void CProgramBalloonCanvas::SetColour(DWORD colour)
{
    if (const auto& t = fxDrawTable(); t.setForeground) t.setForeground(colour);
}

void CProgramBalloonCanvas::SetLineStyle(int style)
{
    if (const auto& t = fxDrawTable(); t.setLineStyle) t.setLineStyle(static_cast<FXuint>(style));
}

// The box row by row: full rows between the corners, rows inset by the circle in them.
void CProgramBalloonCanvas::FillRoundRect(int x, int y, int w, int h, int radius)
{
    const drawingfuncs_s& t = fxDrawTable();
    if (!t.fillRectangle || w <= 0 || h <= 0) return;
    const int r = std::clamp(radius, 0, std::min(w, h) / 2);
    for (int row = 0; row < r; ++row) {
        const float dy = static_cast<float>(r - row) - 0.5f;
        const int inset =
            r - static_cast<int>(std::lround(std::sqrt(std::max(0.0f, static_cast<float>(r * r) - dy * dy))));
        t.fillRectangle(x + inset, y + row, w - 2 * inset, 1);
        t.fillRectangle(x + inset, y + h - 1 - row, w - 2 * inset, 1);
    }
    t.fillRectangle(x, y + r, w, h - 2 * r);
}

// Four edges and four quarter arcs; the bottom edge is left open from gapX for gap
// pixels (where the tail meets the box).
void CProgramBalloonCanvas::OutlineRoundRect(int x, int y, int w, int h, int radius, int gapX, int gap)
{
    const drawingfuncs_s& t = fxDrawTable();
    if (!t.drawLine || w <= 0 || h <= 0) return;
    const int r = std::clamp(radius, 0, std::min(w, h) / 2);
    const int right = x + w - 1, bottom = y + h - 1;
    t.drawLine(x + r, y, right - r, y);
    t.drawLine(x, y + r, x, bottom - r);
    t.drawLine(right, y + r, right, bottom - r);
    if (gap > 0 && gapX >= x + r && gapX <= right - r) {
        if (gapX > x + r) t.drawLine(x + r, bottom, gapX - 1, bottom);
        if (gapX + gap <= right - r) t.drawLine(gapX + gap, bottom, right - r, bottom);
    } else {
        t.drawLine(x + r, bottom, right - r, bottom);
    }
    if (r == 0) return;
    const float fr = static_cast<float>(r);
    ArcLines(static_cast<float>(x + r), static_cast<float>(y + r), fr, fr, kHalfPi, kPi);
    ArcLines(static_cast<float>(right - r), static_cast<float>(y + r), fr, fr, 0, kHalfPi);
    ArcLines(static_cast<float>(x + r), static_cast<float>(bottom - r), fr, fr, kPi, 3 * kHalfPi);
    ArcLines(static_cast<float>(right - r), static_cast<float>(bottom - r), fr, fr, -kHalfPi, 0);
}

void CProgramBalloonCanvas::FillRect(int x, int y, int w, int h)
{
    if (const auto& t = fxDrawTable(); t.fillRectangle && w > 0 && h > 0) t.fillRectangle(x, y, w, h);
}

// The arc of the ellipse in the box (x, y, w, h), angles counter-clockwise from 3 o'clock.
void CProgramBalloonCanvas::Arc(int x, int y, int w, int h, float from, float to)
{
    ArcLines(static_cast<float>(x) + static_cast<float>(w) / 2.0f, static_cast<float>(y) + static_cast<float>(h) / 2.0f,
             static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, from, to);
}

void CProgramBalloonCanvas::Text(int x, int y, const char* text, int length, DWORD colour, int effect)
{
    const drawingfuncs_s& t = fxDrawTable();
    if (!t.drawTextEffect || !text || length <= 0) return;
    if (t.setTextFont) t.setTextFont(BalloonFont());
    if (t.setForeground) t.setForeground(colour);
    t.drawTextEffect(x, y, text, length, effect);
}

namespace {

// The present sprites are the effect icons "pany1" to "pany4": frame n is the (n+1)-th.
const FXIcon* PresentSprite(const char* name, int frame)
{
    if (!name || std::strcmp(name, "pany") != 0) return nullptr;
    return g_itemEffectIcons.pany[static_cast<unsigned>(frame) % 4];
}

// What a camera-facing square shows: the glow, a frame of the skill effects (11 effects
// of 7 frames, numbered effect x 7 + frame), or the picture of the item template of that
// name (its inventory icon).
const FXIcon* SquarePicture(const char* name, int frame)
{
    if (!name || !name[0]) return nullptr;
    const ItemEffectIcons& fx = g_itemEffectIcons;
    if (std::strcmp(name, "light") == 0) return fx.light;
    if (std::strcmp(name, "skilleffect") == 0)
        return frame >= 0 && frame < 77 ? fx.skillEffects[frame / 7][frame % 7] : nullptr;
    const LONG id = FindItemIdByName(name);
    if (id == 0) return nullptr;
    const CYItemObject* t = GetItemTemplate(id);
    const std::vector<FXIcon*>& icons = t->AttachInfo().icons;
    return icons.empty() ? nullptr : icons.front();
}

} // namespace

void CProgramBalloonCanvas::Sprite(const char* name, int frame, int x, int y, DWORD colour)
{
    const FXIcon* icon = PresentSprite(name, frame);
    const drawingfuncs_s& t = fxDrawTable();
    if (!icon || icon->getTexture() < 0 || !t.draw2DSprite) return;
    if (t.setForeground) t.setForeground(colour);
    t.draw2DSprite(x, y, icon->getWidth(), icon->getHeight(), icon->getMode(), icon->getTexture());
}

int CProgramBalloonCanvas::SpriteWidth(const char* name) const
{
    const FXIcon* icon = PresentSprite(name, 0);
    return icon ? icon->getWidth() : 0;
}

// In camera space around the centre, half the picture's size times the scale each way,
// blended over the frame without writing depth, so that the glow neither hides what is
// drawn after it nor is cut by the square's dark rim.
void CProgramBalloonCanvas::FacingSquare(const char* texture, int frame, const Vec3& centre, float scale)
{
    const FXIcon* icon = SquarePicture(texture, frame);
    if (!g_renderView || !icon || icon->getTexture() < 0) return;
    const float halfWidth = static_cast<float>(icon->getWidth()) / 2.0f * scale;
    const float halfHeight = static_cast<float>(icon->getHeight()) / 2.0f * scale;
    flDepthMask(0);
    flEnable(GL_BLEND);
    g_renderView->DrawBillboard(centre, halfWidth, halfHeight, icon->getTexture(), std::numeric_limits<float>::max());
    flDisable(GL_BLEND);
    flDepthMask(1);
}
