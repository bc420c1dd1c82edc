// The server's item balloon: the template it names, no balloon without an avatar or
// for an index outside the table.
#include <gtest/gtest.h>

#include <memory>

#include "TemplateTable.h"
#include "app/GameContext.h"
#include "items/ItemBalloon.h"
#include "objects/ChatBalloon.h"
#include "objects/GameObjects.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/ObjectKinds.h"

namespace {

class ItemBalloon : public ::testing::Test {
protected:
    ItemBalloon()
        : table(
              {new CYItemObject("lamp"), new CYItemObject("rose"), new CYItemObject("tulip"), new CYItemObject("vase")})
    {
        // The index table is global, so the old start is put back in the destructor. Starting the
        // flowers at 1 leaves the lamp in front of them as a template that is no flower.
        saved = g_itemTemplates.kindStart[CLASS_FLOWER];
        g_itemTemplates.kindStart[CLASS_FLOWER] = 1;
    }
    ~ItemBalloon() override { g_itemTemplates.kindStart[CLASS_FLOWER] = saved; }
    TemplateTable table;
    LONG saved = 0;
    CYObject avatar{"avatar"};
    CYObject root{"root"};
};

TEST_F(ItemBalloon, ThePictureIsTheTemplateAtTheItemIndexFromTheFirstFlower)
{
    struct Case {
        LONG itemIndex;
        const char* picture; // nullptr: no balloon
    };
    // The place in the table is 1 plus the item index: 2 gives 3, the vase, and 3 gives 4, past
    // the end. Only the table's bounds count, so -1 still reaches the lamp at 0. The largest LONG
    // must be refused too, although adding 1 to it would overflow.
    const Case cases[] = {{0, "rose"},  {1, "tulip"},  {2, "vase"},          {3, nullptr},
                          {-1, "lamp"}, {-2, nullptr}, {0x7FFFFFFF, nullptr}};
    for (const Case& c : cases) {
        SvBalloonItemObject* b = ShowItemBalloon(&avatar, &root, "A present!", c.itemIndex);
        if (!c.picture) {
            EXPECT_EQ(b, nullptr) << c.itemIndex;
            continue;
        }
        ASSERT_NE(b, nullptr) << c.itemIndex;
        EXPECT_EQ(b->picture, c.picture);
        EXPECT_STREQ(b->text, "A present!");
        EXPECT_EQ(b->kind, 1);
        EXPECT_EQ(b->owner, &avatar);
    }
}

TEST_F(ItemBalloon, WithoutAnAvatarNothingShowsAndTheCallAnswersZero)
{
    EXPECT_EQ(ShowItemBalloon(nullptr, &root, "x", 0), nullptr);
    // InformItemBalloon is given no avatar, so this precondition must hold for its 0 to mean that
    // there was none.
    ASSERT_EQ(g_localCharacter, nullptr);
    EXPECT_EQ(InformItemBalloon("x", 0), 0);
    EXPECT_EQ(root.firstChild, nullptr);
}

} // namespace
