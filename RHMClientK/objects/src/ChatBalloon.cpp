#include "objects/ChatBalloon.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "platform/Seam.h"

namespace {

IBalloonCanvas* g_canvas = nullptr;
// The avatars' chat balloons, one each.
std::map<const CYBaseObject*, CYChatBalloonItemObject*> g_avatarBalloons;

constexpr LONG kAvatarKind = 1;
constexpr LONG kNonPlayerKind = 35;
constexpr DWORD kHiddenFlag = 0x20;
// How far below its row's top a line of text starts.
constexpr int kLineDrop = 1;

struct KindStyle {
    DWORD outline;
    int lineStyle;
    DWORD textColour;
    int effect;
    bool stem;
    int arcSteps;
};
// Kinds 0..4: yell sign, speech, coloured chat, grey chat, own party line.
constexpr KindStyle kStyles[5] = {
    {0xFFFFFFFF, 0, 0xFFFFFFFF, 600, true, 2},  {0xFFFAFFFA, 0, 0xFFFAFFFA, 900, true, 1},
    {0xFFFAFFFA, 2, 0xFFFAFFFA, 900, false, 1}, {0xFFFAFFFA, 2, 0xFF968196, 0, false, 1},
    {0xFFFAFFFA, 2, 0xFFFAFFFA, 900, false, 1},
};

const KindStyle& StyleOf(int kind) { return kStyles[kind >= 0 && kind < 5 ? kind : 1]; }

// How far a balloon's drawing reaches beyond its block of text: the box's margin at
// the sides and above it (a yell sign's second outline a pixel more), and below the
// speaker's point, the tail (its stem ends 8 rows under the box's foot).
struct Reach {
    int side, up, down;
};
Reach ReachOf(int kind, int margin)
{
    const int outer = kind == 0 ? 1 : 0;
    return {3 + outer, margin + outer, margin + 8};
}

float BalloonFrameTime() { return GetGameContext()->drawTime; }

} // namespace

IBalloonCanvas& BalloonCanvas()
{
    return platform::InstalledSeam(g_canvas, "the chat balloons' canvas (SetBalloonCanvas)");
}
void SetBalloonCanvas(IBalloonCanvas* canvas) { g_canvas = canvas; }

// ---- chat balloons --------------------------------------------------------------------

CYChatBalloonItemObject::CYChatBalloonItemObject(const char* objectName) : KindOf(objectName) {}

CYChatBalloonItemObject::~CYChatBalloonItemObject()
{
    // Looked up by the balloon, not by its owner: a balloon goes with its avatar, after
    // the avatar's references (the owner among them) have been cleared, and an entry
    // left under the avatar's address would hand the dead balloon to the next avatar
    // made there.
    std::erase_if(g_avatarBalloons, [this](const auto& entry) { return entry.second == this; });
}

CYItemObject* CYChatBalloonItemObject::Clone() const
{
    // An empty balloon: kind 0, no lines, no owner.
    auto* b = new CYChatBalloonItemObject("Test");
    b->id = id;
    return b;
}

void CYChatBalloonItemObject::TimeUp()
{
    if (kind != 0) flags |= kHiddenFlag;
}

void CYChatBalloonItemObject::Layout(const char* text)
{
    width = -1;
    lineCount = 0;
    IBalloonCanvas& canvas = BalloonCanvas();
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    auto emit = [&](int from, int to, int lineWidth) {
        // Lines past the table's 25 are dropped.
        if (lineCount >= kMaxLines) return;
        lines[lineCount++].assign(text + from, static_cast<size_t>(to - from));
        width = std::max(width, lineWidth);
    };
    int start = 0, pos = 0, lineWidth = 0;
    // The last space of the line so far, and the line's width before it: a line breaks
    // there when it can, so that words stay whole.
    int space = -1, widthBeforeSpace = 0;
    while (pos < length) {
        if (text[pos] == '\n') {
            emit(start, pos, lineWidth);
            start = ++pos;
            lineWidth = 0;
            space = -1;
            continue;
        }
        int next = canvas.NextChar(text, length, pos);
        if (next <= pos || next > length) next = pos + 1;
        int w = canvas.TextWidth(text + pos, next - pos);
        if (w <= 4) w = 4;
        // A character that does not fit starts the next line, from the word it is in
        // when the line has a space before it; one wider than the whole line stands
        // alone on its own.
        if (lineWidth + w > kWrapWidth && pos > start) {
            if (space > start && text[pos] != ' ') {
                emit(start, space, widthBeforeSpace);
                const int spaceWidth = std::max(4, canvas.TextWidth(text + space, 1));
                lineWidth -= widthBeforeSpace + spaceWidth;
                start = space + 1;
            } else {
                emit(start, pos, lineWidth);
                lineWidth = 0;
                start = text[pos] == ' ' ? next : pos;
                if (text[pos] == ' ') {
                    pos = next;
                    space = -1;
                    continue;
                }
            }
            space = -1;
        }
        if (text[pos] == ' ') {
            space = pos;
            widthBeforeSpace = lineWidth;
        }
        lineWidth += w;
        pos = next;
    }
    if (pos > start) emit(start, pos, lineWidth);
    if (width < 0) width = 0;
    lineHeight = canvas.FontHeight() + 1;
    height = lineCount * lineHeight + 1;

    shiftX = shiftY = 0;
    if (kind == 0 || !owner) return;
    // Kept inside the screen as it is now, for the balloon's life: the whole box with
    // its outline and tail, hung from the point it is drawn from.
    int sx = 0, sy = 0;
    canvas.Project(canvas.Anchor(*owner), sx, sy);
    const Reach r = ReachOf(kind, Margin(canvas));
    const int sw = canvas.ScreenWidth(), sh = canvas.ScreenHeight();
    const int boxTop = sy - height - 1 - r.up; // the text block starts a row above its place
    if (sx + width + r.side > sw) shiftX = sw - width - r.side - sx;
    else if (sx - r.side < 0) shiftX = r.side - sx;
    if (sy + r.down > sh) shiftY = sh - r.down - sy;
    else if (boxTop < 0) shiftY = -boxTop;
}

bool CYChatBalloonItemObject::Swearing(IBalloonCanvas& canvas) const
{
    return lineCount > 0 && !canvas.SwearText().empty() && lines[0] == canvas.SwearText();
}

int CYChatBalloonItemObject::Margin(IBalloonCanvas& canvas) const { return Swearing(canvas) ? 3 : 1; }

bool CYChatBalloonItemObject::DrawSelf(IObjectView& view)
{
    IBalloonCanvas& canvas = BalloonCanvas();
    if (owner && canvas.IsDrawingPrimary() && !(flags & kHiddenFlag) &&
        (owner->IsKindOf(kNonPlayerKind) || !canvas.IsHidden(*owner))) {
        int sx = 0, sy = 0;
        canvas.Project(canvas.Anchor(*owner), sx, sy);
        const int sw = canvas.ScreenWidth(), sh = canvas.ScreenHeight();
        const bool swear = Swearing(canvas);
        const int e = Margin(canvas);
        int x = sx, top = sy - height;
        if (kind == 0) {
            // A yell sign is pushed back into the screen every frame, its outlines and
            // tail with it.
            const Reach r = ReachOf(kind, e);
            x = std::max(std::min(sx + width + r.side, sw) - width - r.side, r.side);
            top = std::max(std::min(sy, sh - r.down) - height, r.up + 1);
        }
        x += shiftX;
        top = top + shiftY - 1;
        const int left = x + width / 6, right = x + 5 * width / 6;
        const int tailX = std::min(std::max(sx + 20, left), right);
        const bool flip = tailX < sx;
        const int b = top + height + e;
        const KindStyle& style = StyleOf(kind);

        canvas.SetColour(swear ? 0xFF010101 : 0xFF5A5A5A);
        canvas.FillRoundRect(x - 3, top - e, width + 6, height + 2 * e - 1, 4);
        if (style.stem) {
            canvas.FillRect(tailX, b - 1, 6, 7);
            canvas.FillRect(tailX - 2, b + 7, 5, 2);
        }
        canvas.SetColour(style.outline);
        canvas.SetLineStyle(style.lineStyle);
        if (kind == 0) canvas.OutlineRoundRect(x - 4, top - e - 1, width + 8, height + 2 * e + 1, 5, -1, 0);
        canvas.OutlineRoundRect(x - 3, top - e, width + 6, height + 2 * e - 1, 4, tailX, 5);
        for (int step = 0; step < style.arcSteps; ++step) {
            const int y = b + step;
            if (!flip) {
                canvas.Arc(tailX - 5, y, 10, 10, kPi / 2, kPi);
                canvas.Arc(tailX - 5, y, 5, 10, kPi / 2, kPi);
            } else {
                canvas.Arc(tailX + 10, y, 10, 10, -kPi / 2, -kPi);
                canvas.Arc(tailX + 10, y, 5, 10, -kPi / 2, -kPi);
            }
        }
        canvas.SetLineStyle(0);
        canvas.SetColour(0xFF000000);
        // The box is one line height a line (and a pixel): each line starts a pixel
        // below its row's top, so the last one ends inside the box whatever the face.
        for (int i = 0; i < lineCount; ++i)
            canvas.Text(x, top + i * lineHeight + kLineDrop - (swear ? 1 : 0), lines[i].data(),
                        static_cast<int>(lines[i].size()), style.textColour, style.effect);
        canvas.SetLineStyle(0);
    }
    return CYItemObject::DrawSelf(view);
}

CYChatBalloonItemObject* ChatBalloonOf(const CYBaseObject* avatar)
{
    const auto it = g_avatarBalloons.find(avatar);
    return it == g_avatarBalloons.end() ? nullptr : it->second;
}

CYChatBalloonItemObject* CreateChatBalloon(int kind, CYBaseObject* owner, const char* text)
{
    if (!owner) return nullptr;
    const bool avatar = owner->IsKindOf(kAvatarKind);
    if (avatar) {
        if (CYChatBalloonItemObject* old = ChatBalloonOf(owner)) {
            old->Detach();
            delete old;
        }
    }
    auto* balloon = new CYChatBalloonItemObject("Test");
    balloon->owner = owner;
    if (avatar) g_avatarBalloons[owner] = balloon;
    balloon->created = BalloonFrameTime();
    balloon->nextThinkTime = balloon->created + CYChatBalloonItemObject::kShowSeconds;
    balloon->thinkCallback = static_cast<CYBaseObject::ThinkFn>(&CYChatBalloonItemObject::TimeUp);
    ItemPlacement placement;
    placement.holder = owner;
    balloon->AttachTo(placement);
    balloon->kind = kind;
    balloon->Layout(text);
    return balloon;
}

void ForgetBalloonOwner(const CYBaseObject* owner) { g_avatarBalloons.erase(owner); }

// ---- present balloons -----------------------------------------------------------------

SvBalloonItemObject::SvBalloonItemObject(const char* objectName) : KindOf(objectName) {}

SvBalloonItemObject::~SvBalloonItemObject() = default;

CYItemObject* SvBalloonItemObject::Clone() const
{
    auto* b = new SvBalloonItemObject("presentballoon");
    b->id = id;
    return b;
}

bool SvBalloonItemObject::DrawSelf(IObjectView& view)
{
    IBalloonCanvas& canvas = BalloonCanvas();
    if (!canvas.IsDrawingPrimary()) return true; // the walk goes on to the first child
    const CYGameContext& ctx = *GetGameContext();
    const float now = ctx.drawTime;
    const float dt = ctx.drawTime - ctx.prevDrawTime;
    const bool first = firstDraw != 0;
    if (first) {
        start = now;
        lastStep = now;
        firstDraw = 0;
    }
    int sx = 0, sy = 0;
    if (kind == 0) {
        position.z += first ? 30.0f : 6.0f;
        canvas.Project(position, sx, sy);
        canvas.Sprite("pany", frame, sx, sy, 0xFF00FFFF);
        if (text[0])
            canvas.Text(sx + canvas.SpriteWidth("pany"), sy + 10, text, static_cast<int>(std::strlen(text)), 0xFF00FFFF,
                        956);
        if (now - lastStep >= 0.01f) {
            frame = static_cast<BYTE>((frame + 1) % 4);
            lastStep = now;
        }
        finished = now - start > 1.0f;
    } else if (kind == 1 || kind == 2) {
        position.z += first ? 175.0f : (kind == 1 ? 40.0f : 10.0f) * dt;
        canvas.Project(position, sx, sy);
        canvas.Text(sx + 13, sy, text, static_cast<int>(std::strlen(text)), 0xFF00FFFF, 956);
        canvas.FacingSquare("light", 0, position, 0.5f);
        canvas.FacingSquare(picture.c_str(), 0, position, 0.5f);
        finished = now - start > (kind == 1 ? 1.0f : 5.0f);
    } else if (kind >= 3 && kind <= 13) {
        if (canvas.LocalAction() == kFishFightAction) {
            finished = true;
        } else {
            if (first) {
                float rise = 110.0f;
                if (kind == 5 || kind == 7 || kind == 11) rise = 100.0f;
                if (kind == 6) rise = 85.0f;
                if (kind == 8) rise = 70.0f;
                if (kind == 13) rise = 90.0f;
                position.z += rise;
            } else {
                if (owner) {
                    const Vec3 o = canvas.GraphicPosition(*owner);
                    position.x = o.x;
                    position.y = o.y;
                }
                if (kind == 10) position.z -= 40.0f * dt;
            }
            canvas.FacingSquare("skilleffect", (kind - 3) * 7 + frame, Vec3{position.x, position.y, position.z + 40.0f},
                                1.5f);
            if (now - lastStep >= 0.13f) {
                frame = static_cast<BYTE>((frame + 1) % 7);
                lastStep = now;
                // The effect ends when its frames come round again.
                finished = frame == 0;
            }
        }
    }
    if (finished) {
        Detach();
        delete this;
        return false;
    }
    return CYItemObject::DrawSelf(view);
}

SvBalloonItemObject* CreatePresentBalloon(CYBaseObject* owner, const char* text, const char* picture, int kind,
                                          CYBaseObject* worldRoot)
{
    auto* balloon = new SvBalloonItemObject("presentballoon");
    balloon->owner = owner;
    balloon->kind = kind;
    if (owner) balloon->position = BalloonCanvas().GraphicPosition(*owner);
    // At most 42 bytes, never half a double-byte character.
    const char* t = text ? text : "";
    size_t n = 0;
    while (t[n]) {
        const size_t step = (static_cast<unsigned char>(t[n]) >= 0x80 && t[n + 1]) ? 2 : 1;
        if (n + step > SvBalloonItemObject::kTextBytes) break;
        n += step;
    }
    std::memcpy(balloon->text, t, n);
    balloon->text[n] = '\0';
    balloon->picture = picture ? picture : "";
    ItemPlacement placement;
    placement.holder = worldRoot;
    balloon->AttachTo(placement);
    return balloon;
}
