/*
 * Loads a portal list with LoadPortalIcon as its image loader and checks that the list points at
 * the very images held by the global icon cache, which is emptied before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempInstall.h"
#include "app/PortalList.h"
#include "world/InterfaceIcons.h"

TEST(PortalIcon, TheListsImagesComeFromTheInterfaceIconCache)
{
    TempInstall install;
    // The list file stores every byte complemented.
    std::string stored = "w0_z2 [ \"Zone Two\" \"A zone\" 10 -20 0 0 zone.gif NULL null \"00000\" ]\n"
                         "t5_shop [ \"Shop\" \"\" 1 2 3 4 pic pic.bmp pic.GIF \"12x45\" image NULL ]\n";
    // Complementing twice gives the byte back: 'w' is 0x77 and is stored as 0x88.
    for (char& c : stored) c = static_cast<char>(~static_cast<unsigned char>(c));
    install.Write("interface/portal_list.yb", stored);
    ResetInterfaceIcons();
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, true, &LoadPortalIcon));
    ASSERT_EQ(list.size(), 2u);
    // zone.gif, pic, pic.bmp and pic.GIF; the NULL names make none.
    EXPECT_EQ(InterfaceIconCount(), 4);
    EXPECT_EQ(list[0]->normalIcon, InterfaceIconAt(0));
    EXPECT_EQ(list[1]->disabledIcon, InterfaceIconAt(3));
    EXPECT_EQ(list[0]->pressedIcon, nullptr);
    EXPECT_EQ(list[1]->crowdedIcon, nullptr);
    ResetInterfaceIcons();
}
