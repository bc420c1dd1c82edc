// The motion recorder: what it records, how it plays back and its 33-byte entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TempAppFolders.h"
#include "objects/MotionRecorder.h"
#include "objects/SceneryItems.h"
#include "world/GraphicObject.h"

namespace {

struct FakeClock {
    DWORD now = 5000;
    CYMotionRecorder::Clock Fn()
    {
        return [this] { return now; };
    }
};

// A plain object whose node the recorder reads and moves.
std::unique_ptr<CYZMeshItemObject> MakeObject()
{
    auto o = std::make_unique<CYZMeshItemObject>("Cart");
    static_cast<CYNode*>(o->graphic)->SetPosition(0, 0, 0);
    return o;
}

void Move(CYBaseObject& o, float x, float y, float z) { static_cast<CYNode*>(o.graphic)->SetPosition(x, y, z); }

// Two entries written from the layout: time, kind, distance, height change, azimuth
// change, speed change, vertical speed, turn change (floats) and the action (int32),
// little-endian.
const unsigned char kTwoEntries[] = {
    // time 10, movement: distance 5.0, height 1.0, azimuth 0.5, action 7
    0x0A,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0xA0,
    0x40,
    0x00,
    0x00,
    0x80,
    0x3F,
    0x00,
    0x00,
    0x00,
    0x3F,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x07,
    0x00,
    0x00,
    0x00,
    // time 300, vertical speed -2.0
    0x2C,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0xC0,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
};
static_assert(sizeof kTwoEntries == 2 * kMotionEntryBytes);

TEST(MotionRecorderTest, RecordsOneSampleAMillisecondAndWritesTheEntryLayout)
{
    FakeClock clock;
    CYMotionRecorder r(clock.Fn());
    auto o = MakeObject();
    r.Clear(*o);
    clock.now += 10;
    Move(*o, 3, 4, 1);
    o->azimuth = 0.5f;
    r.RecordMotion(*o);
    Move(*o, 30, 40, 9); // the same millisecond: the first sample stays
    r.RecordMotion(*o);
    clock.now += 290;
    r.RecordVerticalSpeed(-2.0f);
    ASSERT_EQ(r.Samples().size(), 2u);
    std::string want(reinterpret_cast<const char*>(kTwoEntries), sizeof kTwoEntries);
    want[29] = 0; // recorded from a plain object: no action
    EXPECT_EQ(r.Serialise(), want);
}

TEST(MotionRecorderTest, LoadsHandWrittenEntriesAndPlaysThemInOrder)
{
    FakeClock clock;
    CYMotionRecorder r(clock.Fn());
    std::string bytes(reinterpret_cast<const char*>(kTwoEntries), sizeof kTwoEntries);
    bytes += bytes.substr(0, 33); // time 10 again: replaces the first
    bytes[66 + 5 + 2] = 0x00;     // distance 8.0 (0x41000000) instead of 5.0
    bytes[66 + 5 + 3] = 0x41;
    bytes += std::string(20, '\x01'); // a cut-off entry is dropped
    EXPECT_EQ(r.Parse(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()), 3u);
    ASSERT_EQ(r.Samples().size(), 2u);
    EXPECT_FLOAT_EQ(r.Samples().at(10).distance, 8.0f);
    EXPECT_EQ(r.Samples().at(10).action, 7);
    EXPECT_FLOAT_EQ(r.Samples().at(300).verticalSpeed, -2.0f);

    auto o = MakeObject();
    clock.now += 10; // a sample plays only once its time is below now
    r.Play(*o);
    EXPECT_FALSE(r.IsAtEnd());
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(o->graphic)->transform.position.x, 0.0f);
    clock.now += 1;
    r.Play(*o);
    const Vec3 p = static_cast<CYNode*>(o->graphic)->transform.position;
    EXPECT_FLOAT_EQ(o->azimuth, 0.5f);
    EXPECT_NEAR(p.x, 8.0f * std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(p.y, 8.0f * std::sin(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    clock.now += 1000;
    r.Play(*o);
    EXPECT_TRUE(r.IsAtEnd());
    EXPECT_NEAR(static_cast<CYNode*>(o->graphic)->transform.position.x, 8.0f * std::cos(0.5f), 1e-5f); // played once
}

TEST(MotionRecorderTest, SavesToTheUserDataFolderAndAFailedSaveKeepsTheRecording)
{
    TempAppFolders folders;
    FakeClock clock;
    CYMotionRecorder r(clock.Fn());
    r.Parse(kTwoEntries, sizeof kTwoEntries);
    const auto file = CYMotionRecorder::UserFile("../walk.rec");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.filename(), "walk.rec");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(r.Save(file));
    CYMotionRecorder back(clock.Fn());
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.Serialise(), std::string(reinterpret_cast<const char*>(kTwoEntries), sizeof kTwoEntries));
    EXPECT_FALSE(r.Save(file.parent_path() / "missing-folder" / "x.rec"));
    EXPECT_EQ(r.Samples().size(), 2u);
    EXPECT_FALSE(back.Load(file.parent_path() / "none.rec"));
}

} // namespace
