// The game objects' seams have no stand-ins: asked for with nothing installed, each
// getter stops the program naming the seam, so a wiring fault shows where it is made.
#include <gtest/gtest.h>

#include "objects/CharacterScene.h"
#include "objects/FurnitureHost.h"
#include "objects/LocalServices.h"
#include "objects/PlaceScene.h"

namespace {

TEST(MissingSeam, EachGetterStopsNamingItsSeam)
{
    struct Case {
        const char* message;
        void (*remove)();
        void (*use)();
    };
    const Case cases[] = {
        {"the place scene \\(SetPlaceScene\\) was used before it was installed", [] { SetPlaceScene(nullptr); },
         [] { PlaceScene().HasMainWindow(); }},
        {"the character scene \\(SetCharacterScene\\) was used before it was installed",
         [] { SetCharacterScene(nullptr); }, [] { CharacterScene().WorldNumber(); }},
        {"the furniture host \\(SetFurnitureHost\\) was used before it was installed",
         [] { SetFurnitureHost(nullptr); }, [] { FurnitureHost().WorldNumber(); }},
        {"the player's services \\(SetPlayerServicesUi\\) was used before it was installed",
         [] { SetPlayerServicesUi(nullptr); }, [] { PlayerServicesUi().ItemBoxReady(); }},
    };
    for (const Case& c : cases) {
        c.remove();
        EXPECT_DEATH(c.use(), c.message);
    }
}

} // namespace
