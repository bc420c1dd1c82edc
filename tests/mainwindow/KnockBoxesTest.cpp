// The knock boxes over a recording game: the visitor's Cancel stops the knock only when
// the server agrees; the owner's button lets the visitor in, a refusal keeps them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingMainWindowGame.h"
#include "WidgetTestSupport.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/KnockBoxes.h"

namespace {

TEST(KnockBoxes, EachButtonEndsItsBoxOnlyWhenTheCallWent)
{
    const struct {
        bool owner; // the owner's box (else the visitor's)
        FXuint command;
        bool sent; // the server took the call
        std::vector<std::string> log;
        bool stillShown;
        FXint modalCode; // when it ended
    } kCases[] = {
        {false, FXBellBox::ID_CANCEL_KNOCK, true, {"StopKnock amy", "ShowWindow"}, false, 0},
        {false, FXBellBox::ID_CANCEL_KNOCK, false, {"StopKnock amy"}, true, 0},
        {true, FXBellCallBox::ID_ACCEPT_KNOCK, true, {"AcceptKnock amy yes"}, false, 1},
        {true, FXBellCallBox::ID_ACCEPT_KNOCK, false, {"AcceptKnock amy yes"}, true, 0},
        {true, FXBellCallBox::ID_REFUSE_KNOCK, false, {"AcceptKnock amy no"}, false, 0},
    };
    for (const auto& c : kCases) {
        WidgetFixture fx;
        RecordingMainWindowGame game;
        game.sent = c.sent;
        FXDialogBox* box = nullptr;
        if (c.owner) {
            auto* b = new FXBellCallBox(&fx.app);
            fx.app.create();
            b->Run("amy");
            EXPECT_EQ(b->GetName(), "amy");
            box = b;
        } else {
            auto* b = new FXBellBox(&fx.app);
            fx.app.create();
            b->Run("amy");
            box = b;
        }
        EXPECT_TRUE(fx.app.isModal(box));
        game.log.clear();
        if (c.command == FXBellCallBox::ID_REFUSE_KNOCK) // no button sends it; the map still answers it
            box->handle(nullptr, FXSEL(SEL_COMMAND, c.command), nullptr);
        else EXPECT_TRUE(fx.input.Click(box, c.command)) << c.command;
        EXPECT_EQ(game.log, c.log) << c.command << " " << c.sent;
        EXPECT_EQ(box->shown(), c.stillShown) << c.command << " " << c.sent;
        EXPECT_EQ(fx.app.isModal(box), c.stillShown);
        if (!c.stillShown) {
            EXPECT_EQ(fx.app.getModalCode(box), c.modalCode);
        }
    }
}

} // namespace
