// The loading thread registers and loads textures while the main thread draws.
#include "ImageFixtures.h"
#include "RendererFixture.h"

#include <atomic>
#include <thread>

namespace {

using namespace rtest;

TEST(Concurrency, LoaderThreadLoadsWhileMainThreadDraws)
{
    ResetRenderer();
    TempDir dir;
    flSetInstallRoot(dir.Path().c_str());
    const Bytes jpeg = Masked(EncodeJpeg(32, 32, Bytes(32 * 32 * 3, 90), 3));
    // A 2 x 2 image with two palette colours. The codes are clear (4), pixels 1, 0, 0, 1, then end
    // (5). After the third pixel the decoder's table holds eight entries, so the last two codes
    // are four bits wide.
    const Bytes gif = [] {
        Bytes b{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 255, 0, 255, 10, 20, 30};
        Append(b, {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2});
        Append(b, SubBlocks(PackCodes({{4, 3}, {1, 3}, {0, 3}, {0, 3}, {1, 4}, {5, 4}})));
        b.push_back(0x3B);
        return Masked(b);
    }();
    for (int i = 0; i < 16; ++i) {
        // Written as .css and .dxr but opened below as .jpg and .gif; the widths 32 and 2 show
        // that the load found them.
        WriteFile(std::filesystem::path(dir.Path()) / ("j" + std::to_string(i) + ".css"), jpeg);
        WriteFile(std::filesystem::path(dir.Path()) / ("g" + std::to_string(i) + ".dxr"), gif);
    }
    // Slot 1 is filled before the thread starts, and the loader writes only slots 1000 to 1015 and
    // 2000 to 2015, so the two threads never use the same slot.
    std::vector<std::uint8_t> texels(8 * 8 * 3, 200);
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 16; ++i) {
            flOpenJPEG(("j" + std::to_string(i) + ".jpg").c_str(), static_cast<unsigned>(1000 + i));
            flOpenGIF(("g" + std::to_string(i) + ".gif").c_str(), 2000 + i);
            EXPECT_EQ(flTexWidth(1000 + i), 32);
            EXPECT_EQ(flTexWidth(2000 + i), 2);
        }
        done = true;
    });
    int frames = 0;
    // Runs for as long as the loader works, and for three frames at least should it finish first.
    while (!done || frames < 3) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flBindTexture(GL_TEXTURE_2D, 1);
        flBegin(GL_TRIANGLES);
        flColor3f(1, 1, 1);
        flTexCoord2f(0, 0);
        flVertex3f(-10, 10, -100);
        flColor3f(1, 1, 1);
        flTexCoord2f(0, 1);
        flVertex3f(-10, -10, -100);
        flColor3f(1, 1, 1);
        flTexCoord2f(1, 0);
        flVertex3f(10, 10, -100);
        flEnd();
        flDraw2DSprite(0, 0, 8, 8, 0, 1);
        flBindTexture(GL_TEXTURE_2D, 0xFFFFFFFFu);
        flSwapBuffer(nullptr);
        ++frames;
    }
    // The flag is set just before the thread ends, so the join is still needed; the install root
    // is reset only once no load can be running.
    loader.join();
    flSetInstallRoot(nullptr);
    EXPECT_GE(frames, 3);
}

} // namespace
