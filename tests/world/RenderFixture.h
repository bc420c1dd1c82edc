// A render context over the headless renderer with a throw-away installation: the
// renderer draws into its own buffers, notices are recorded, warnings counted.
#pragma once

#include <gtest/gtest.h>
#include <tarvofl/flTesting.h>
#include <tarvofl/tarvofl.h>

#include <string>
#include <vector>

#include "FramePresenter.h"
#include "ImageCompare.h"
#include "RecordingNotices.h"
#include "SampleTextures.h"
#include "TempInstall.h"
#include "app/Collision.h"
#include "app/GameContext.h"
#include "radedoziraze/KWException.h"
#include "world/Materials.h"
#include "world/RenderView.h"
#include "world/ZModel.h"

namespace wtest {

inline std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        flInit(&rhmtest::FramePresenter(), nullptr);
        flEnable(GL_CULL_FACE);
        flEnable(GL_CLIP_PLANE0);
        flEnable(GL_DEPTH_TEST);
        flViewport(0, 0, 800, 600);
        fluPerspective(45, 1.3333334f, -20, -3000);
        flRenderPrimary();
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flSetInstallRoot(install.Root().c_str());
        for (unsigned id = 0; id < 15500; ++id) {
            flReleaseTexture(id);
        }
        DestroyRenderView();
        rv = CreateRenderView();
        GetGameContext()->texturePrefix[0] = '\0';
        ResetMaterialState();
        for (int i = 0; i < kZModelSlotCount; ++i) {
            FreeZModel(i);
            ZModelCacheSlot(i) = ZModelSlot{};
        }
        Warnings().clear();
        unflaggedBefore_ = rhmtest::FramePresenter().UnflaggedChanges();
        m_oldWarning = gKWProcessWarning;
        gKWProcessWarning = [](const char* text) { Warnings().emplace_back(text); };
    }
    void TearDown() override
    {
        gKWProcessWarning = m_oldWarning;
        DestroyRenderView();
        flSetInstallRoot(nullptr);
        // Every frame handed over flagged the rows it changed: a window shows the rows
        // flagged and keeps the rest.
        EXPECT_EQ(rhmtest::FramePresenter().UnflaggedChanges(), unflaggedBefore_)
            << "a swap handed over a frame with changed rows it did not flag";
    }

    // A texture file in the stored form; relative with forward slashes.
    void WriteTexture(const std::string& relative, const sampledata::RgbImage& image)
    {
        std::string error;
        ASSERT_TRUE(sampledata::WriteTexture(install.Root(), relative, image, &error)) << error;
    }
    void WriteChecker(const std::string& relative, int size = 8)
    {
        WriteTexture(relative, sampledata::Checker(size, 0x808080, 0xC0C0C0, 2));
    }

    // For tests that look at pixels: no fog, no blending, both buffers cleared to
    // black.
    void PlainFrame()
    {
        flDisable(GL_FOG);
        flDisable(GL_BLEND);
        flDisable(GL_ALPHA_TEST);
        flAlphaProcess(0);
        flDepthMask(1);
        float black[3] = {0, 0, 0};
        flFogfv(GL_FOG_COLOR, black);
        flRenderBack();
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flRenderPrimary();
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Objects placed in world space, seen from the eye towards the point, textured.
    void Look(const Vec3& eye, const Vec3& at, const Vec3& up)
    {
        Matrix4x4 view;
        ASSERT_EQ(MatrixLookAt(view, eye, at, up), 0);
        rv->SetMatrix(1, view);
        rv->SetMatrix(0, Matrix4x4::Identity());
        flEnable(GL_TEXTURE_2D);
    }

    // The primary frame as 8-bit RGB, read as the swap hands it over: asking for the
    // buffer to write would make the next frame restore and present every row.
    rhmtest::RgbImage Frame(int x = 0, int y = 0, int w = 800, int h = 600) const
    {
        return rhmtest::FromRgb565(tarvofl::testing::DisplayPixels(), 800, x, y, w, h);
    }
    struct Rgb {
        int r, g, b;
    };
    Rgb Pixel(int x, int y) const
    {
        const rhmtest::RgbImage one = Frame(x, y, 1, 1);
        return {one.rgb[0], one.rgb[1], one.rgb[2]};
    }

    TempInstall install;
    RecordingNotices notices;
    CRenderView* rv = nullptr;

private:
    KWWarningProc m_oldWarning = nullptr;
    std::uint32_t unflaggedBefore_ = 0;
};

} // namespace wtest
