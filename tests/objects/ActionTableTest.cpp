#include <gtest/gtest.h>

#include <vector>

#include "SampleAnimationList.h"
#include "TempInstall.h"
#include "app/YStream.h"
#include "objects/ActionTable.h"

namespace {

using Bytes = std::vector<BYTE>;

// One record as the file lays it out: tag 53, int16 action, int8 body, speed and count,
// then the int16 ids.
Bytes Record(int action, int body, int speed, int count, std::vector<int> ids)
{
    Bytes b{53,
            static_cast<BYTE>(action & 0xFF),
            static_cast<BYTE>((action >> 8) & 0xFF),
            static_cast<BYTE>(body),
            static_cast<BYTE>(speed),
            static_cast<BYTE>(count)};
    for (int id : ids) {
        b.push_back(static_cast<BYTE>(id & 0xFF));
        b.push_back(static_cast<BYTE>((id >> 8) & 0xFF));
    }
    return b;
}

int Read(std::vector<Bytes> records)
{
    Bytes file{0x34, 0x12}; // the header word
    for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
    CYStream s;
    EXPECT_TRUE(s.OpenMemory(file.data(), file.size(), false));
    s.ReadShort();
    return ReadAnimationRecords(s);
}

struct TableGuard {
    ~TableGuard() { FreeAnimationList(); }
};

} // namespace

TEST(AnimationList, RecordsFillTheTable)
{
    TableGuard guard;
    const int stored = Read({
        Record(1, 0, 10, 2, {3, 4}), Record(1, 0, -5, 1, {7}), // the later record for the same cell wins
        Record(1, 1, 8, 1, {9}),                               // body 1 has its own cell
        Record(12, 0, 4, 0, {}),                               // count 0: an empty list
        Record(10, 0, 6, 1, {20}),                             // the jump state
        Record(55, 1, 3, 1, {30}),                             // a fishing state knows its action
        Record(79, 0, 1, 1, {1}),                              // no action 79: skipped
        Record(2, 2, 1, 1, {1}),                               // no body 2: skipped
        Record(3, 0, 1, 2, {5, 68}),                           // an id outside the pack: skipped
        Record(4, 0, 1, -1, {}),                               // a negative count: skipped
        Record(5, 0, 2, 1, {6}),                               // read on after the skipped records
        Bytes{0xFF},                                           // the end mark
        Record(6, 0, 1, 1, {1}),                               // never reached
    });
    EXPECT_EQ(stored, 7);
    ASSERT_NE(g_actionTable[0][1], nullptr);
    EXPECT_EQ(g_actionTable[0][1]->speed, -5);
    EXPECT_EQ(g_actionTable[0][1]->ids, std::vector<SHORT>{7});
    EXPECT_EQ(g_actionTable[0][1]->Kind(), kActionPlain);
    ASSERT_NE(g_actionTable[1][1], nullptr);
    EXPECT_EQ(g_actionTable[1][1]->ids, std::vector<SHORT>{9});
    ASSERT_NE(g_actionTable[0][12], nullptr);
    EXPECT_EQ(g_actionTable[0][12]->count, 0);
    EXPECT_EQ(g_actionTable[0][12]->Kind(), kActionOnce);
    EXPECT_EQ(g_actionTable[0][10]->Kind(), kActionJump);
    ASSERT_NE(g_actionTable[1][55], nullptr);
    EXPECT_EQ(static_cast<CYFishActionState*>(g_actionTable[1][55])->action, 55);
    EXPECT_EQ(g_actionTable[0][3], nullptr);
    EXPECT_EQ(g_actionTable[0][4], nullptr);
    EXPECT_EQ(g_actionTable[1][12], nullptr); // body 0's record never fills body 1
    EXPECT_NE(g_actionTable[0][5], nullptr);
    EXPECT_EQ(g_actionTable[0][6], nullptr);
}

TEST(AnimationList, TruncatedRecordsStopTheList)
{
    TableGuard guard;
    Bytes cut = Record(7, 0, 1, 3, {1, 2, 3});
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Read({Record(8, 0, 1, 1, {1}), cut}), 1);
    EXPECT_NE(g_actionTable[0][8], nullptr);
    EXPECT_EQ(g_actionTable[0][7], nullptr);
    EXPECT_EQ(Read({Bytes{53, 1}}), 0); // the action itself cut
}

TEST(AnimationList, KindTable)
{
    struct Case {
        int first, last;
        BYTE kind;
    };
    const Case cases[] = {{0, 3, 0},   {4, 4, 3},   {5, 8, 0},   {9, 9, 3},   {10, 10, 2}, {11, 11, 3},
                          {12, 12, 1}, {13, 13, 0}, {14, 49, 1}, {50, 51, 0}, {52, 52, 1}, {53, 57, 5},
                          {58, 58, 4}, {59, 62, 1}, {63, 63, 0}, {64, 65, 1}, {66, 78, 0}};
    int covered = 0;
    for (const Case& c : cases)
        for (int a = c.first; a <= c.last; ++a, ++covered) EXPECT_EQ(g_actionKinds[a], c.kind) << a;
    EXPECT_EQ(covered, kActionCount);
}

TEST(AnimationList, SampleInstallationFillsEveryCell)
{
    TempInstall install;
    std::string error;
    ASSERT_TRUE(sampledata::WriteAnimationListSample(install.Root(), &error)) << error;
    TableGuard guard;
    LoadAnimationList(nullptr);
    for (int body = 0; body < kActionBodies; ++body)
        for (int action = 0; action < kActionCount; ++action) {
            ASSERT_NE(g_actionTable[body][action], nullptr) << body << " " << action;
            EXPECT_EQ(g_actionTable[body][action]->Kind(), g_actionKinds[action]);
        }
    EXPECT_EQ(g_actionTable[1][1]->count, 2);
}
