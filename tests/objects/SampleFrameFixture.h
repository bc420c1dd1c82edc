// A render test over the sample installation (written from the formats) with the
// game's clocks at zero; the item templates and the interface and effect icons the
// scene set-up loads from it go at the end.
#pragma once

#include <string>

#include "LoadedItemTables.h"
#include "RenderFixture.h"
#include "SampleInstall.h"
#include "objects/ItemObject.h"
#include "world/InterfaceIcons.h"

class SampleFrameTest : public wtest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), sampledata::Options{}, &error)) << error;
        ZeroClocks();
    }
    void TearDown() override
    {
        FreeLoadedItemTables();
        ResetInterfaceIcons();
        g_itemEffectIcons = ItemEffectIcons{};
        ZeroClocks();
        RenderTest::TearDown();
    }

private:
    static void ZeroClocks()
    {
        CYGameContext* ctx = GetGameContext();
        ctx->drawTime = ctx->prevDrawTime = ctx->gameTime = ctx->prevGameTime = 0;
    }
};
