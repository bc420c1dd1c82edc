// The dialogs' skin by picture name: which pictures a skinned button, label and bar
// ask the widget pictures for, and what a click on a skinned button plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/DialogKit.h"

namespace {

using Names = std::vector<std::string>;

// A missing icon becomes the text "(none)", so absent pictures can be compared like any other
// name.
std::string NameOf(const FXIcon* icon) { return icon ? icon->getName() : "(none)"; }

// The order is normal, pressed, disabled, and the expected lists below rely on it.
Names Faces(const FXButtonEx* b)
{
    return {NameOf(b->getIcon()), NameOf(b->getPressedIcon()), NameOf(b->getDisabledIcon())};
}

class DialogSkin : public ::testing::Test {
protected:
    WidgetFixture fx;
    // Must stay declared after fx: members are initialised in declaration order, and this one
    // takes the address of fx.app.
    FXDialogBox* box = new FXDialogBox(&fx.app, "d", DECOR_NONE, 100, 100, 300, 200);
};

} // namespace

TEST_F(DialogSkin, ButtonShowsTheNameAndPressedTheNameWithUnderscore)
{
    FXButtonEx* b = kWidgetSkin.Button(box, nullptr, 0, "kit_ok", 10, 20, 40, 20, kSmallButtonSounds);
    EXPECT_EQ(Faces(b), (Names{"kit_ok", "kit_ok_", "(none)"}));
    EXPECT_EQ((std::vector<int>{b->getX(), b->getY(), b->getWidth(), b->getHeight()}),
              (std::vector<int>{10, 20, 40, 20}));

    fx.app.create();
    box->show();
    fx.Frame();
    // Forgets what was recorded while the box was created and shown, so that only the click's
    // sounds are compared, in order.
    rec::Clear();
    fx.input.ClickAt(b->getRootX() + 5, b->getRootY() + 5);
    EXPECT_EQ(rec::Only({"sound"}), (Names{"sound(68)", "sound(19)"}));
}

TEST_F(DialogSkin, ButtonFacesLeaveOutEmptyNames)
{
    struct Case {
        const char *normal, *pressed, *disabled;
        Names faces;
    };
    // An empty name must leave that face without an icon while the others keep theirs: "b", "",
    // "b_off" gives "b", no pressed picture and "b_off".
    const Case cases[] = {
        {"a", "a_", "a_d", {"a", "a_", "a_d"}},
        {"b", "", "b_off", {"b", "(none)", "b_off"}},
        {"c", "c_on", "", {"c", "c_on", "(none)"}},
    };
    for (const Case& c : cases) {
        const FXButtonPictures p = kWidgetSkin.ButtonFaces(c.normal, c.pressed, c.disabled);
        EXPECT_EQ((Names{NameOf(p.normal), NameOf(p.pressed), NameOf(p.disabled)}), c.faces) << c.normal;
    }
}

TEST_F(DialogSkin, ButtonBarStripsPiecesAndTwoButtons)
{
    auto* body = new FXVerticalFrame(box, LAYOUT_EXPLICIT, 0, 0, 300, 200, 0, 0, 0, 0, 0, 0);
    const FXint widths[5] = {10, 30, 5, 40, 15};
    kWidgetSkin.ButtonBar(body, nullptr, "bar", widths, 7, 8, 100, 2);
    // The bar adds three children to the body in this order: top strip, row of pieces, bottom
    // strip. The casts to labels below depend on it.
    FXWindow* top = body->getFirst();
    FXWindow* row = top->getNext();
    FXWindow* bottom = row->getNext();
    EXPECT_EQ((Names{NameOf(static_cast<FXLabel*>(top)->getIcon()), NameOf(static_cast<FXLabel*>(bottom)->getIcon())}),
              (Names{"bar1", "bar3"}));
    Names pieces;
    std::vector<FXuint> ids;
    for (FXWindow* w = row->getFirst(); w; w = w->getNext()) {
        // The row mixes labels and buttons, so each piece is tested for its type first. Buttons
        // are noted as normal/pressed, which shows that pieces 2 and 4 are the clickable ones.
        if (auto* b = dynamic_cast<FXButtonEx*>(w)) {
            pieces.push_back(NameOf(b->getIcon()) + "/" + NameOf(b->getPressedIcon()));
            ids.push_back(b->getSelector());
        } else {
            pieces.push_back(NameOf(static_cast<FXLabel*>(w)->getIcon()));
        }
    }
    EXPECT_EQ(pieces, (Names{"bar21", "bar22/bar22_", "bar23", "bar24/bar24_", "bar25"}));
    // The two ids passed to the bar reach the buttons from left to right: 7 on piece 2, 8 on piece
    // 4.
    EXPECT_EQ(ids, (std::vector<FXuint>{7, 8}));
}
