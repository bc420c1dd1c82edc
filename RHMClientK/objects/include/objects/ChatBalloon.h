// What an avatar or an object says, drawn as a balloon over it: a rounded box with a
// tail towards the speaker holding the text wrapped into lines, hidden five seconds
// after it was made unless it is a yell sign (kind 0). And the present balloons: a
// rising sprite with a text, a rising glowing picture, or a seven-frame effect.
#pragma once

#include <string>

#include "objects/ItemObject.h"

class CYBaseObject;

// What the balloons measure text with and draw on: the application's rich-text font,
// the render view's projection and depth test, the screen and its 2D drawing. The
// program installs its own for the run; tests install a recording one. Asked for
// before it was installed, it stops the program naming the seam (platform/Seam.h).
class IBalloonCanvas {
public:
    virtual ~IBalloonCanvas() = default;
    // ---- the font ----
    // The byte position after the character (or icon code) at pos.
    virtual int NextChar(const char* text, int length, int pos) const = 0;
    virtual int TextWidth(const char* text, int length) const = 0;
    virtual int FontHeight() const = 0;
    // ---- the view ----
    virtual bool IsDrawingPrimary() const = 0;
    virtual bool Project(const Vec3& p, int& x, int& y) const = 0;
    // True when every corner of the object's world box lies behind what is drawn.
    virtual bool IsHidden(CYBaseObject& owner) const = 0;
    // The position of the object's graphic.
    virtual Vec3 GraphicPosition(CYBaseObject& owner) const = 0;
    // Where a balloon of an avatar hangs (by its posture); other owners: up by their
    // bounding box.
    virtual Vec3 Anchor(CYBaseObject& owner) const = 0;
    // The size of the screen the balloons are kept inside.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The main window's text for a line replaced by the swear filter.
    virtual std::string SwearText() const = 0;
    // The local avatar's current action (present effects end during action 56).
    virtual LONG LocalAction() const = 0;
    // ---- drawing ----
    virtual void SetColour(DWORD colour) = 0;
    virtual void SetLineStyle(int style) = 0;
    virtual void FillRoundRect(int x, int y, int w, int h, int radius) = 0;
    // The outline with its bottom edge open for `gap` pixels from gapX.
    virtual void OutlineRoundRect(int x, int y, int w, int h, int radius, int gapX, int gap) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void Arc(int x, int y, int w, int h, float from, float to) = 0;
    virtual void Text(int x, int y, const char* text, int length, DWORD colour, int effect) = 0;
    // A named sprite (frame of an animation) and a camera-facing textured square.
    virtual void Sprite(const char* name, int frame, int x, int y, DWORD colour) = 0;
    virtual int SpriteWidth(const char* name) const = 0;
    virtual void FacingSquare(const char* texture, int frame, const Vec3& centre, float scale) = 0;
};

IBalloonCanvas& BalloonCanvas();
void SetBalloonCanvas(IBalloonCanvas* canvas);

class CYChatBalloonItemObject : public KindOf<CYItemObject, CLASS_BALLOON> {
public:
    static constexpr int kMaxLines = 25;
    static constexpr int kWrapWidth = 240;
    static constexpr float kShowSeconds = 5.0f;

    explicit CYChatBalloonItemObject(const char* name);
    ~CYChatBalloonItemObject() override;
    CYItemObject* Clone() const override;
    bool IsKindOf(LONG code) const override { return code == 0 || code == 3 || code == CLASS_BALLOON; }
    bool DrawSelf(IObjectView& view) override;

    // Wraps the text into lines and fixes the on-screen shift.
    void Layout(const char* text);
    // After five seconds: hidden, unless a yell sign.
    void TimeUp();
    // Whether the first line is the swear icons' text, and the box's margin round the
    // text (wider for it).
    bool Swearing(IBalloonCanvas& canvas) const;
    int Margin(IBalloonCanvas& canvas) const;

    std::string lines[kMaxLines];
    float created = 0;
    int width = -1;
    int height = 0;
    int lineCount = 0;
    int lineHeight = 0;
    int kind = 0;
    int shiftX = 0, shiftY = 0;
    ObjectRef<CYBaseObject> owner;
    std::string sourceText; // the text as given (a public sign is shown once)
};

class SvBalloonItemObject : public KindOf<CYItemObject, CLASS_SVBALLOON> {
public:
    static constexpr int kTextBytes = 42;

    explicit SvBalloonItemObject(const char* name);
    ~SvBalloonItemObject() override;
    CYItemObject* Clone() const override;
    bool IsKindOf(LONG code) const override { return code == 0 || code == 3 || code == CLASS_SVBALLOON; }
    bool DrawSelf(IObjectView& view) override;

    Vec3 position;
    float start = 0;
    float lastStep = 0;
    BYTE frame = 0;
    char text[kTextBytes + 1] = {};
    std::string picture;
    BYTE firstDraw = 1;
    int kind = 0;
    ObjectRef<CYBaseObject> owner;
    // Set when the balloon has ended; the pass that drew it deletes it.
    bool finished = false;
};

// The avatar's chat balloon (an avatar keeps at most one); null for none.
CYChatBalloonItemObject* ChatBalloonOf(const CYBaseObject* avatar);
// Makes a balloon of the kind over the owner (replacing an avatar's last one); null
// without an owner.
CYChatBalloonItemObject* CreateChatBalloon(int kind, CYBaseObject* owner, const char* text);
// A present balloon over the owner, attached to the world root.
SvBalloonItemObject* CreatePresentBalloon(CYBaseObject* owner, const char* text, const char* picture, int kind,
                                          CYBaseObject* worldRoot);
// The owner is going: its balloons forget it.
void ForgetBalloonOwner(const CYBaseObject* owner);
