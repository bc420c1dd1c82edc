// Chat balloons: wrapping, replacement, the five-second hide, the shift that keeps a
// balloon on screen, the box and tail they draw, the swear style; present balloons:
// the text cut, each kind's rise and end.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "RecordingBalloonCanvas.h"
#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "objects/ChatBalloon.h"

namespace {

class Avatar : public KindOf<CYObject, 1> {
public:
    Avatar() : KindOf("avatar") {}
};
class Speaker : public KindOf<CYObject, 12> {
public:
    Speaker() : KindOf("lamp") {}
};

class Balloons : public ::testing::Test {
protected:
    Balloons() { GetGameContext()->drawTime = GetGameContext()->prevDrawTime = 100.0f; }
    RecordingBalloonCanvas canvas;
    RecordingObjectView view;
};

TEST_F(Balloons, TextWrapsAt240Pixels)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        int width;
    };
    const std::string dbcs = "\xB0\xA1"; // one double-byte character
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += dbcs;
    const Case cases[] = {
        {"short", "hello", {"hello"}, 30},
        {"one past the width", std::string(41, 'a'), {std::string(40, 'a'), "a"}, 240},
        {"line breaks are dropped", "ab\ncd\n", {"ab", "cd"}, 12},
        {"a double-byte character is never split", "a" + twenty, {"a" + twenty.substr(0, 38), dbcs}, 234},
        {"narrow pieces count four pixels", std::string(61, '.'), {std::string(60, '.'), "."}, 240},
        {"a glyph wider than the line stands alone", "a#b", {"a", "#", "b"}, 300},
        {"an empty text", "", {}, 0},
        {"a word that does not fit moves whole to the next line",
         std::string(38, 'a') + " on sale",
         {std::string(38, 'a'), "on sale"},
         228},
        {"a space where the line is full is dropped", std::string(40, 'a') + " b", {std::string(40, 'a'), "b"}, 240},
        {"a word longer than a line is still cut",
         "ab " + std::string(45, 'c'),
         {"ab", std::string(40, 'c'), std::string(5, 'c')},
         240},
    };
    for (const Case& c : cases) {
        Speaker owner;
        CYChatBalloonItemObject* b = CreateChatBalloon(1, &owner, c.text.c_str());
        ASSERT_NE(b, nullptr);
        std::vector<std::string> lines(b->lines, b->lines + b->lineCount);
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(b->width, c.width) << c.what;
        EXPECT_EQ(b->lineHeight, 13) << c.what;
        EXPECT_EQ(b->height, b->lineCount * 13 + 1) << c.what;
    }
    // More lines than the balloon holds: the first 25 are kept.
    std::string many;
    for (int i = 0; i < 30; ++i) many += std::to_string(i) + "\n";
    Speaker owner;
    CYChatBalloonItemObject* b = CreateChatBalloon(1, &owner, many.c_str());
    EXPECT_EQ(b->lineCount, 25);
    EXPECT_EQ(b->lines[24], "24");
}

TEST_F(Balloons, AnAvatarKeepsOneBalloonOtherOwnersKeepAll)
{
    Avatar avatar;
    CYChatBalloonItemObject* first = CreateChatBalloon(0, &avatar, "yell");
    CYChatBalloonItemObject* second = CreateChatBalloon(1, &avatar, "hi");
    EXPECT_EQ(ChatBalloonOf(&avatar), second);
    EXPECT_EQ(avatar.firstChild, second);
    EXPECT_EQ(second->nextSibling, nullptr) << "the first balloon went at once";
    (void)first;
    Speaker lamp;
    CreateChatBalloon(1, &lamp, "one");
    CreateChatBalloon(1, &lamp, "two");
    ASSERT_NE(lamp.firstChild, nullptr);
    EXPECT_NE(lamp.firstChild->nextSibling, nullptr);
    EXPECT_EQ(CreateChatBalloon(1, nullptr, "nobody"), nullptr);
    // A deleted balloon is forgotten by its avatar.
    second->Detach();
    delete second;
    EXPECT_EQ(ChatBalloonOf(&avatar), nullptr);
}

TEST_F(Balloons, AnAvatarsBalloonGoesWithItAndIsNotHandedToTheNextAvatarThere)
{
    // The next avatar made at the same address, as a scene's next player often is.
    alignas(Avatar) unsigned char place[sizeof(Avatar)];
    auto* gone = new (place) Avatar;
    ASSERT_NE(CreateChatBalloon(0, gone, "fresh fish"), nullptr);
    gone->~Avatar();
    auto* next = new (place) Avatar;
    EXPECT_EQ(ChatBalloonOf(next), nullptr);
    EXPECT_NE(CreateChatBalloon(1, next, "hi"), nullptr) << "a new balloon replaces nothing of the one gone";
    next->~Avatar();
}

TEST_F(Balloons, AfterFiveSecondsOnlyTheYellSignStays)
{
    Speaker owner;
    CYChatBalloonItemObject* sign = CreateChatBalloon(0, &owner, "sign");
    CYChatBalloonItemObject* speech = CreateChatBalloon(1, &owner, "speech");
    CYBaseObject::ThinkTree(owner.firstChild, 104.9f);
    EXPECT_FALSE(speech->flags & 0x20);
    CYBaseObject::ThinkTree(owner.firstChild, 105.1f);
    EXPECT_TRUE(speech->flags & 0x20);
    EXPECT_FALSE(sign->flags & 0x20);
    // A hidden balloon draws nothing.
    canvas.calls.clear();
    speech->DrawSelf(view);
    EXPECT_TRUE(canvas.calls.empty());
}

// Everything a balloon draws beside its arcs (box, outlines, tail stem) lies inside the
// screen: the rectangles of its recorded drawing that do not.
std::vector<std::string> OutsideTheScreen(const RecordingBalloonCanvas& canvas)
{
    std::vector<std::string> out;
    for (const std::string& call : canvas.calls) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(call.c_str(), "fill round %d,%d %dx%d", &x, &y, &w, &h) != 4 &&
            std::sscanf(call.c_str(), "fill %d,%d %dx%d", &x, &y, &w, &h) != 4 &&
            std::sscanf(call.c_str(), "outline %d,%d %dx%d", &x, &y, &w, &h) != 4)
            continue;
        if (x < 0 || y < 0 || x + w > canvas.screenWidth || y + h > canvas.screenHeight) out.push_back(call);
    }
    return out;
}

// The shift is fixed at creation from the point the balloon hangs from (here 150 units
// up, which the leaning view puts 6 pixels right of the speaker's foot), so that the
// box with its outlines and tail is inside the screen; it stays as the speaker moves.
TEST_F(Balloons, ABalloonMadeAtTheScreenEdgeIsShiftedOnForGood)
{
    canvas.xPerUnitUp = 0.04f;
    canvas.anchorRise = 150;
    struct Case {
        int sx, sy;
        int shiftX, shiftY;
    };
    // "hello": 30 wide, 14 high; the box reaches 3 pixels beyond the text at the sides
    // and 2 rows over it, the tail 9 rows under the point.
    for (const Case& c : {Case{780, 300, -19, 0}, Case{-12, 300, 9, 0}, Case{400, 10, 0, 6}, Case{400, 620, 0, -29},
                          Case{400, 300, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
        Speaker owner;
        canvas.sx = c.sx;
        canvas.sy = c.sy;
        CYChatBalloonItemObject* b = CreateChatBalloon(1, &owner, "hello");
        EXPECT_EQ(b->shiftX, c.shiftX);
        EXPECT_EQ(b->shiftY, c.shiftY);
        canvas.calls.clear();
        b->DrawSelf(view);
        EXPECT_EQ(OutsideTheScreen(canvas), std::vector<std::string>{});
    }
    // The shift stays as the speaker moves: drawn at its new point plus the shift.
    Speaker owner;
    canvas.sx = 780;
    CYChatBalloonItemObject* b = CreateChatBalloon(1, &owner, "hello");
    canvas.sx = 500;
    canvas.sy = 300;
    canvas.calls.clear();
    b->DrawSelf(view);
    EXPECT_EQ(canvas.calls[1], "fill round 484,284 36x15 r4") << "x = 506 - 19 - 3";
    // A yell sign is never shifted at creation but pushed in on every frame, its second
    // outline with it.
    canvas.sx = 790;
    canvas.sy = 5;
    CYChatBalloonItemObject* sign = CreateChatBalloon(0, &owner, "hello");
    EXPECT_EQ(sign->shiftX, 0);
    canvas.calls.clear();
    sign->DrawSelf(view);
    EXPECT_EQ(canvas.calls[1], "fill round 763,1 36x15 r4");
    EXPECT_EQ(OutsideTheScreen(canvas), std::vector<std::string>{});
}

TEST_F(Balloons, TheBoxTailAndTextByKind)
{
    Speaker owner;
    canvas.sx = 400;
    canvas.sy = 300;
    CYChatBalloonItemObject* speech = CreateChatBalloon(1, &owner, "hello");
    canvas.calls.clear();
    speech->DrawSelf(view);
    // Box at x 400, top 300 - 14 - 1; tail at min(max(420, 405), 425) = 420, bending right.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{
                                "colour FF5A5A5A", "fill round 397,284 36x15 r4", "fill 420,299 6x7",
                                "fill 418,307 5x2", "colour FFFAFFFA", "style 0", "outline 397,284 36x15 r4 gap 420+5",
                                "arc 415,300 10x10 right", "arc 415,300 5x10 right", "style 0", "colour FF000000",
                                "text 400,286 hello FFFAFFFA 900", "style 0"}));

    // Grey chat: dashed, no stem, grey text without effect. Made at the right edge it
    // is shifted 233 left, so the speaker stands right of the tail, which bends back.
    canvas.sx = 790;
    CYChatBalloonItemObject* grey = CreateChatBalloon(3, &owner, std::string(40, 'a').c_str());
    canvas.calls.clear();
    grey->DrawSelf(view);
    EXPECT_EQ(canvas.calls[3], "style 2");
    EXPECT_EQ(canvas.calls[5], "arc 767,300 10x10 left") << "tail at 557 + 5 x 240 / 6 = 757";
    EXPECT_EQ(canvas.calls.back(), "style 0");
    EXPECT_NE(canvas.calls[canvas.calls.size() - 2].find("FF968196 0"), std::string::npos);

    // The swear text: a near-black box, a wider margin, the text a pixel higher.
    canvas.sx = 400;
    canvas.swear = "!!!!";
    CYChatBalloonItemObject* swear = CreateChatBalloon(1, &owner, "!!!!");
    canvas.calls.clear();
    swear->DrawSelf(view);
    EXPECT_EQ(canvas.calls[0], "colour FF010101");
    EXPECT_EQ(canvas.calls[1], "fill round 397,282 30x19 r4");
    EXPECT_EQ(canvas.calls[canvas.calls.size() - 2], "text 400,285 !!!! FFFAFFFA 900");
    // A speaker behind what is drawn shows no balloon, unless it is a merchant.
    canvas.swear.clear();
    canvas.hidden = true;
    canvas.calls.clear();
    speech->DrawSelf(view);
    EXPECT_TRUE(canvas.calls.empty());
}

// Every line of a balloon of several lines lies inside its box: the box is one line
// height a line, and the last line's letters end above its foot.
TEST_F(Balloons, EveryLineStaysInsideTheBox)
{
    Speaker owner;
    canvas.sx = 300;
    canvas.sy = 300;
    for (const char* said : {"hello", "Hello! Take your time, everything is on sale today, and the rest is free"}) {
        SCOPED_TRACE(said);
        CYChatBalloonItemObject* b = CreateChatBalloon(1, &owner, said);
        canvas.calls.clear();
        b->DrawSelf(view);
        int boxTop = 0, boxBottom = 0, lines = 0;
        for (const std::string& call : canvas.calls) {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(call.c_str(), "fill round %d,%d %dx%d", &x, &y, &w, &h) == 4) boxTop = y, boxBottom = y + h;
            if (std::sscanf(call.c_str(), "text %d,%d", &x, &y) == 2) {
                ++lines;
                EXPECT_GT(y, boxTop) << call;
                EXPECT_LE(y + canvas.FontHeight(), boxBottom) << call;
            }
        }
        EXPECT_EQ(lines, b->lineCount);
    }
}

TEST_F(Balloons, PresentTextsAreCutAt42BytesOnACharacterBoundary)
{
    CYObject root("root");
    Speaker owner;
    const std::string text = std::string(41, 'a') + "\xB0\xA1" + "tail";
    SvBalloonItemObject* b = CreatePresentBalloon(&owner, text.c_str(), "gift", 0, &root);
    EXPECT_EQ(std::string(b->text), std::string(41, 'a'));
    SvBalloonItemObject* c = CreatePresentBalloon(&owner, std::string(50, 'b').c_str(), "gift", 0, &root);
    EXPECT_EQ(std::string(c->text), std::string(42, 'b'));
    EXPECT_EQ(b->parent, &root);
}

TEST_F(Balloons, EachPresentKindRisesAndEnds)
{
    struct Case {
        const char* what;
        int kind;
        float firstRise;
        float lifeSeconds; // ends after more than this (frame steps for the effects)
        float secondStep;  // the rise of a later frame of 0.1 s
    };
    const Case cases[] = {
        {"sprite", 0, 30, 1.0f, 6},
        {"glow", 1, 175, 1.0f, 4},
        {"slow glow", 2, 175, 5.0f, 1},
        // Seven frame steps; at 0.1 s a frame a step of 0.13 s or more takes two frames.
        {"effect", 3, 110, 1.4f, 0},
        {"sinking effect", 10, 110, 1.4f, -4},
        {"low effect", 8, 70, 1.4f, 0},
    };
    for (const Case& c : cases) {
        CYGameContext& ctx = *GetGameContext();
        ctx.drawTime = ctx.prevDrawTime = 100.0f;
        CYObject root("root");
        Speaker owner;
        SvBalloonItemObject* b = CreatePresentBalloon(&owner, "x", "gift", c.kind, &root);
        b->DrawSelf(view);
        EXPECT_FLOAT_EQ(b->position.z, c.firstRise) << c.what;
        ctx.prevDrawTime = ctx.drawTime;
        ctx.drawTime += 0.1f;
        b->DrawSelf(view);
        EXPECT_NEAR(b->position.z, c.firstRise + c.secondStep, 1e-3f) << c.what;
        // Frames of 0.1 s until it goes; it is gone from the root exactly after its life.
        float t = ctx.drawTime;
        while (root.firstChild && t < 110.0f) {
            ctx.prevDrawTime = t;
            t += 0.1f;
            ctx.drawTime = t;
            static_cast<SvBalloonItemObject*>(root.firstChild)->DrawSelf(view);
        }
        EXPECT_EQ(root.firstChild, nullptr) << c.what;
        EXPECT_GT(t - 100.0f, c.lifeSeconds - 0.01f) << c.what;
        EXPECT_LT(t - 100.0f, c.lifeSeconds + 0.25f) << c.what;
    }
    // An effect ends at once while the local avatar reels a fish in.
    CYObject root("root");
    Speaker owner;
    CreatePresentBalloon(&owner, "", "", 5, &root);
    canvas.action = 56;
    static_cast<SvBalloonItemObject*>(root.firstChild)->DrawSelf(view);
    EXPECT_EQ(root.firstChild, nullptr);
}

} // namespace

// Every character gets its face item when it is built, so a balloon comes after the
// face in the wearer's chain: the face goes on to it, and the balloon draws.
TEST_F(Balloons, ABalloonAfterTheWearersFaceStillDraws)
{
    Avatar avatar;
    ItemAttachRecord attach;
    auto* face = new CYBodyExpressionItemObject("m_face", "m_face", 1, 1, &attach);
    avatar.AttachChild(face);
    ASSERT_NE(CreateChatBalloon(1, &avatar, "hi"), nullptr);
    ASSERT_EQ(avatar.firstChild, face);
    canvas.calls.clear();
    face->Draw(view);
    EXPECT_FALSE(canvas.calls.empty()) << "the balloon after the face was not drawn";
    // A face marked to stop the chain still stops it.
    face->flags |= 0x40;
    canvas.calls.clear();
    face->Draw(view);
    EXPECT_TRUE(canvas.calls.empty());
}
