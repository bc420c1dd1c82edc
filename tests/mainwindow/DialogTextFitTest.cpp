// Every text the main window and its dialogs draw, with the sample installation's
// strings in the client's own font, at the places and sizes the dialogs give: no text
// runs past the area it is drawn into (a cut label), no label or button holds a text
// bigger than its place, and no text is drawn over another widget's text or under
// another widget's picture (overlap).
//
// The drawing table is wrapped so that each drawing call is kept with the widget that
// made it: the test paints the window tree itself, in the toolkit's own order, one
// widget at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "MainWindowFakes.h"
#include "estate/FXRoomInfoBox.h"
#include "social/FXSkillBox.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    Box Cut(const Box& o) const
    {
        const int x1 = std::max(x, o.x), y1 = std::max(y, o.y);
        const int x2 = std::min(x + w, o.x + o.w), y2 = std::min(y + h, o.y + o.h);
        return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << b.w << "x" << b.h << "+" << b.x << "+" << b.y;
}

std::string ToText(const Box& b)
{
    std::ostringstream out;
    out << b;
    return out.str();
}

// One drawing call: a text (with its measured extent) or any other mark, in screen
// pixels, with the clip it was drawn under and the widget that drew it.
struct Mark {
    FXWindow* widget = nullptr;
    bool text = false;
    std::string what;
    Box box;
    Box clip;
};

struct Recording {
    FXWindow* painting = nullptr;
    FXPoint32 origin{0, 0};
    Box clip{0, 0, 800, 600};
    FXFont* font = nullptr;
    std::vector<Mark> marks;
    drawingfuncs_s real{};
};
Recording* g_rec = nullptr;

void Keep(bool text, std::string what, int x, int y, int w, int h)
{
    if (!g_rec->painting || w <= 0 || h <= 0) return;
    g_rec->marks.push_back(
        {g_rec->painting, text, std::move(what), Box{g_rec->origin.x + x, g_rec->origin.y + y, w, h}, g_rec->clip});
}

void KeepText(int x, int y, const char* text, int length)
{
    if (!g_rec->font) return;
    const std::string s(text, static_cast<std::size_t>(length));
    Keep(true, s, x, y, g_rec->font->getTextWidth(s), g_rec->font->getFontHeight());
}

drawingfuncs_s RecordingTable(const drawingfuncs_s& real)
{
    drawingfuncs_s t = real;
    t.set2DOrigin = [](const FXPoint32* p) {
        g_rec->origin = *p;
        g_rec->real.set2DOrigin(p);
    };
    t.add2DOrigin = [](FXint dx, FXint dy) {
        g_rec->origin.x += dx;
        g_rec->origin.y += dy;
        g_rec->real.add2DOrigin(dx, dy);
    };
    t.setClipRectangle = [](FXint l, FXint tp, FXint r, FXint b) { g_rec->clip = Box{l, tp, r - l + 1, b - tp + 1}; };
    t.setTextFont = [](FXFont* f) { g_rec->font = f; };
    t.drawText = [](FXint x, FXint y, const char* s, FXint n) { KeepText(x, y, s, n); };
    t.drawTextEffect = [](FXint x, FXint y, const char* s, FXint n, FXint) { KeepText(x, y, s, n); };
    t.draw2DSprite = [](FXint x, FXint y, FXint w, FXint h, FXint, FXint) -> FXint {
        Keep(false, "picture", x, y, w, h);
        return 0;
    };
    t.draw2DSpriteShaded = t.draw2DSprite;
    t.fillRectangle = [](FXint x, FXint y, FXint w, FXint h) { Keep(false, "fill", x, y, w, h); };
    t.drawLine = [](FXint, FXint, FXint, FXint) {};
    t.drawRectangle = [](FXint, FXint, FXint, FXint) {};
    t.drawRoundRectangle = [](FXint, FXint, FXint, FXint, FXint) {};
    t.fillPolygon = [](const FXPoint*, FXint) {};
    return t;
}

std::string Describe(const FXWindow* w)
{
    std::string path;
    for (const FXWindow* p = w; p && p->getParent(); p = p->getParent())
        path = std::string(p->getClassName()) + "(" + std::to_string(p->getX()) + "," + std::to_string(p->getY()) +
               " " + std::to_string(p->getWidth()) + "x" + std::to_string(p->getHeight()) + ")" +
               (path.empty() ? "" : " > " + path);
    return path;
}

bool Inside(const FXWindow* w, const FXWindow* ancestor)
{
    for (; w; w = w->getParent())
        if (w == ancestor) return true;
    return false;
}

class DialogTextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
    }
    void TearDown() override { mainWindow.reset(); }

    // Paints the shell and everything shown inside it as the toolkit does, keeping
    // each widget's drawing calls.
    std::vector<Mark> Paint(FXWindow* shell)
    {
        Recording rec;
        rec.real = fxDrawTable();
        g_rec = &rec;
        const drawingfuncs_s recording = RecordingTable(rec.real);
        GiveFnptrsToInterface(&recording);
        PaintTree(shell);
        GiveFnptrsToInterface(&rec.real);
        g_rec = nullptr;
        return rec.marks;
    }
    void PaintTree(FXWindow* w)
    {
        if (!w->shown()) return;
        FXEvent e;
        e.type = SEL_PAINT;
        e.rect = FXRectangle{0, 0, w->getWidth(), w->getHeight()};
        g_rec->painting = w;
        w->handle(&h.App(), FXSEL(SEL_PAINT, 0), &e);
        g_rec->painting = nullptr;
        for (FXWindow* c = w->getFirst(); c; c = c->getNext()) PaintTree(c);
    }

    // What is wrong with the texts of one painting, one line each. A text's box is
    // its advance by the font's height; the line gap above and below the letters (three
    // pixels) and a pixel each side may touch a neighbour.
    static std::vector<std::string> Faults(const std::vector<Mark>& marks)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const Mark& t = marks[i];
            if (!t.text || t.what.find_first_not_of(' ') == std::string::npos) continue;
            // A marquee shows its whole text by moving it through its place.
            if (auto* a = dynamic_cast<FXAnimationLabel*>(t.widget); a && a->isAnimating()) continue;
            const Box ink{t.box.x + 1, t.box.y + 3, t.box.w - 2, t.box.h - 6};
            const Box seen = ink.Cut(t.clip);
            // Wholly outside its area (a scrolled-away row, a strip too thin to show a
            // letter) is not drawn at all.
            if (seen.w <= 0 || seen.h * 2 < ink.h) continue;
            std::ostringstream where;
            where << "\"" << t.what << "\" at " << t.box << " in " << Describe(t.widget);
            // What is drawn later by any widget but this one and its parents lies on the
            // text; a text wholly under its own children is a background they cover.
            std::vector<bool> covered(static_cast<std::size_t>(seen.w * seen.h), false);
            const Mark* byOther = nullptr;
            for (std::size_t j = i + 1; j < marks.size(); ++j) {
                const Mark& o = marks[j];
                if (o.text || o.widget == t.widget || Inside(t.widget, o.widget)) continue;
                const Box both = seen.Cut(o.box.Cut(o.clip));
                if (both.Empty()) continue;
                if (!Inside(o.widget, t.widget)) byOther = &o;
                for (int y = both.y; y < both.y + both.h; ++y)
                    for (int x = both.x; x < both.x + both.w; ++x)
                        covered[static_cast<std::size_t>((y - seen.y) * seen.w + (x - seen.x))] = true;
            }
            const auto count = std::count(covered.begin(), covered.end(), true);
            const bool hidden = count == static_cast<long>(covered.size());
            if (hidden && !byOther) continue; // a background its own children cover
            if (seen.x != ink.x || seen.w != ink.w || seen.y != ink.y || seen.h != ink.h)
                out.push_back("cut: " + where.str() + " (drawn area " + ToText(t.clip) + ")");
            if (count > 0 && (!hidden || byOther))
                out.push_back(std::string(hidden ? "hidden" : "partly hidden") + " under a " +
                              (byOther ? byOther->what + " of " + Describe(byOther->widget) : std::string("child")) +
                              ": " + where.str());
            for (std::size_t j = i + 1; j < marks.size(); ++j) {
                const Mark& o = marks[j];
                if (!o.text || o.widget == t.widget) continue;
                const Box other{o.box.x + 1, o.box.y + 3, o.box.w - 2, o.box.h - 6};
                if (seen.Cut(other.Cut(o.clip)).Empty()) continue;
                out.push_back("overlaps \"" + o.what + "\" of " + Describe(o.widget) + ": " + where.str());
            }
        }
        return out;
    }

    // Every page of every tab book inside the shell in turn (one painting when none).
    template <typename F>
    static void ForEachPage(FXWindow* shell, F&& each)
    {
        std::vector<FXTabBook*> books;
        auto collect = [&](auto&& self, FXWindow* w) -> void {
            if (auto* b = dynamic_cast<FXTabBook*>(w)) books.push_back(b);
            for (FXWindow* c = w->getFirst(); c; c = c->getNext()) self(self, c);
        };
        collect(collect, shell);
        each(std::string());
        for (FXTabBook* b : books) {
            const FXint was = b->getCurrent();
            for (FXint i = 0; i < b->numTabs(); ++i) {
                if (i == was) continue;
                b->setCurrent(i);
                each(" page " + std::to_string(i));
            }
            b->setCurrent(was);
        }
    }

    dialogtest::DialogHarness h{[] {
        dialogtest::HarnessOptions o;
        o.renderer = true;
        return o;
    }()};
    RecordingGameServices services;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
};

// The ways a shell is shown where it shows different widgets: each is painted. A shell
// not named here is painted as it is once shown.
struct Showing {
    const char* shell;
    const char* name;
    std::function<void(FXWindow*)> prepare; // null: never shown by the client
};

const Showing kShowings[] = {
    {"FXRoomInfoBox", "viewed", [](FXWindow* w) { static_cast<FXRoomInfoBox*>(w)->SetMode(FXRoomInfoBox::kView); }},
    {"FXRoomInfoBox", "edited", [](FXWindow* w) { static_cast<FXRoomInfoBox*>(w)->SetMode(FXRoomInfoBox::kEdit); }},
    // The counts of uses left stand on the skills' buttons, two digits where a player
    // has ten or more.
    {"FXSkillBox", "with uses",
     [](FXWindow* w) {
         for (int k = 0; k < 12; ++k) static_cast<FXSkillBox*>(w)->SetSkill(k, k == 0 ? 1 : 9 + k);
     }},
    // Built at start-up, but nothing shows them: trading and the shops have their own.
    {"FXDealDialog", "", nullptr},
    {"FXNPCShopMenuDialog", "", nullptr},
};

TEST_F(DialogTextFit, EveryShellsTextsFitAndStayClear)
{
    std::vector<FXWindow*> shells;
    for (FXWindow* s = h.App().getRootWindow()->getFirst(); s; s = s->getNext()) shells.push_back(s);
    ASSERT_GT(shells.size(), 20u); // the main window builds its dialogs up front
    std::map<std::string, std::vector<std::string>> faults;
    std::size_t texts = 0;
    window->show();
    for (FXWindow* shell : shells) {
        if (shell == &h.Window()) continue;
        std::vector<const Showing*> ways;
        for (const Showing& s : kShowings)
            if (std::string(s.shell) == shell->getClassName()) ways.push_back(&s);
        const Showing plain{"", "", [](FXWindow*) {}};
        if (ways.empty()) ways.push_back(&plain);
        for (const Showing* way : ways) {
            if (!way->prepare) continue;
            const bool wasShown = shell->shown();
            if (!wasShown) shell->show();
            // A box that will not open without its data (a shop away from its shop, a
            // storage box with no furniture) still has its labels, buttons and tabs:
            // shown as a window only, they are painted all the same.
            if (!shell->shown()) {
                if (auto* top = dynamic_cast<FXTopWindow*>(shell)) top->FXTopWindow::show();
                else if (auto* other = dynamic_cast<FXShell*>(shell)) other->FXShell::show();
            }
            way->prepare(shell);
            h.Pump();
            const std::string name = std::string(shell->getClassName()) + (*way->name ? " " : "") + way->name;
            ForEachPage(shell, [&](const std::string& page) {
                h.Pump();
                const std::vector<Mark> marks = Paint(shell);
                for (const Mark& m : marks) texts += m.text;
                for (std::string& f : Faults(marks)) faults[name + page].push_back(f);
                // Labels and buttons measured against their places: a text may stay
                // inside its clip and still lose its tail or its descenders to a place
                // smaller than the text and its pads.
                // A pop-up menu takes its size from its options when it pops up; shown
                // bare here, it has none.
                if (!dynamic_cast<FXPopup*>(shell))
                    for (std::string& f : dialogtest::DialogHarness::CutTexts(shell))
                        faults[name + page].push_back("too big for its place: " + f);
            });
            if (!wasShown && shell != window) shell->hide();
            h.Pump();
        }
    }
    EXPECT_GT(texts, 100u); // the test saw the dialogs' texts at all
    for (const auto& [shell, list] : faults)
        for (const std::string& f : list) ADD_FAILURE() << shell << ": " << f;
}

} // namespace
