// Dead reckoning, the position follower and the scripted mover.
#include <gtest/gtest.h>

#include "ReplicaBytes.h"
#include "radedoziraze/DRVector.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

TEST(C3DVectorWire, XYZAsTypedFloats)
{
    CSSPacket p(CSSPacket::modeStore);
    p << C3DVector(1.0f, -2.0f, 0.5f);
    EXPECT_EQ(PacketBytes(p), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F}));
    CSSPacket in = LoadPacket(PacketBytes(p));
    C3DVector v;
    in >> v;
    EXPECT_EQ(v, C3DVector(1.0f, -2.0f, 0.5f));
    CSSPacket cut = LoadPacket({0, 0, 0x80, 0x3F, 0, 0});
    C3DVector kept(7, 7, 7);
    EXPECT_THROW(cut >> kept, CKWSocketException);
    EXPECT_EQ(kept, C3DVector(7, 7, 7));
}

TEST(CDRVectorWire, PositionThenVelocityAppliedAsRemote)
{
    CDRVector owned;
    const C3DVector pos(2, 0, 0), vel(0, 0, -1);
    owned.SetByLocal(&pos, &vel);
    CSSPacket p(CSSPacket::modeStore);
    p << owned << CDRVector();
    const Bytes expected = Cat({F32(2), F32(0), F32(0), F32(0), F32(0), F32(-1), Bytes(24, 0)});
    EXPECT_EQ(PacketBytes(p), expected);
    CSSPacket in = LoadPacket(expected);
    CDRVector mirror;
    in >> mirror;
    EXPECT_EQ(mirror.GetState(), CDRVector::stateRemote);
    EXPECT_EQ(mirror.GetPosition(), pos);
    EXPECT_EQ(mirror.GetVelocity(), vel);
    CSSPacket cut = LoadPacket(Bytes(expected.begin(), expected.begin() + 20));
    CDRVector kept;
    EXPECT_THROW(cut >> kept, CKWSocketException);
    EXPECT_EQ(kept.GetState(), CDRVector::stateUnset);
}

TEST(CDRVector, NewVectorIsUnsetAndMoveOnlyClearsTheAnnounce)
{
    CDRVector v;
    EXPECT_EQ(v.GetState(), CDRVector::stateUnset);
    EXPECT_EQ(v.GetPosition(), C3DVector());
    EXPECT_EQ(v.GetVelocity(), C3DVector());
    v.m_announceNow = 1;
    v.Move(1.0f);
    EXPECT_FALSE(v.IsAnnounceNow());
    EXPECT_EQ(v.GetNoAnnounceElapsedTime(), 0.0f);
}

TEST(CDRVector, TakingOverAnnouncesOnceThenNotWhileOnThePath)
{
    CDRVector v;
    v.SetAnnounceThreshold(1.0f);
    v.SetPosition(C3DVector(5, 0, 0));
    EXPECT_EQ(v.GetState(), CDRVector::stateLocal);
    v.Move(0.1f);
    EXPECT_TRUE(v.IsAnnounceNow());
    EXPECT_EQ(v.GetNoAnnounceElapsedTime(), 0.0f);
    v.SetVelocity(C3DVector(1, 0, 0)); // owned: replaces the velocity, owes nothing
    v.Move(0.1f);
    EXPECT_FALSE(v.IsAnnounceNow()); // drift 0.1 < 1
    // On the announced path the drift stays zero, for any time.
    CDRVector w;
    const C3DVector vel(2, 0, 0);
    w.SetByLocal(nullptr, &vel);
    w.Move(0.0f);
    ASSERT_TRUE(w.IsAnnounceNow());
    for (int i = 0; i < 40; ++i) {
        w.Move(0.25f);
        EXPECT_FALSE(w.IsAnnounceNow()) << i;
    }
    EXPECT_EQ(w.GetPosition(), C3DVector(20, 0, 0));
}

TEST(CDRVector, DriftBelowTheThresholdWaitsTwoSeconds)
{
    CDRVector v;
    v.SetAnnounceThreshold(10.0f);
    v.SetPosition(C3DVector());
    v.Move(0.0f);
    ASSERT_TRUE(v.IsAnnounceNow());
    v.SetVelocity(C3DVector(3, 0, 0));
    v.Move(1.0f); // drift 3: below the threshold
    EXPECT_FALSE(v.IsAnnounceNow());
    v.SetVelocity(C3DVector(0, 0, 0));
    v.Move(1.0f); // time 2.0: not above 2
    EXPECT_FALSE(v.IsAnnounceNow());
    v.Move(0.5f); // time 2.5 with drift 3
    EXPECT_TRUE(v.IsAnnounceNow());
    EXPECT_EQ(v.GetNoAnnounceElapsedTime(), 0.0f);
    v.Move(0.5f);
    EXPECT_FALSE(v.IsAnnounceNow());
}

TEST(CDRVector, ThresholdIsCompared)
{
    struct Case {
        float threshold;
        float drift;
        bool announce;
    };
    // s > t*t, exactly: a drift equal to the threshold does not announce.
    const Case cases[] = {{0.0f, 0.001f, true}, {2.0f, 2.0f, false}, {2.0f, 2.5f, true}, {2.0f, 1.0f, false}};
    for (const Case& c : cases) {
        CDRVector v;
        v.SetAnnounceThreshold(c.threshold);
        v.SetPosition(C3DVector());
        v.Move(0.0f);
        v.SetVelocity(C3DVector(0, c.drift, 0));
        v.Move(1.0f);
        EXPECT_EQ(v.IsAnnounceNow(), c.announce) << c.threshold << " " << c.drift;
    }
}

TEST(CDRVector, RemoteExtrapolatesAndTakesOverFromLocal)
{
    CDRVector v;
    const C3DVector pos(1, 1, 1), vel(0, 2, 0);
    v.SetByLocal(&pos, &vel);
    v.SetByRemote(nullptr, nullptr); // keeps the local values as the remote ones
    EXPECT_EQ(v.GetState(), CDRVector::stateRemote);
    EXPECT_EQ(v.GetPosition(), pos);
    EXPECT_EQ(v.GetVelocity(), vel);
    v.Move(0.5f);
    EXPECT_EQ(v.GetPosition(), C3DVector(1, 2, 1));
    EXPECT_FALSE(v.IsAnnounceNow());
    EXPECT_EQ(v.GetNoAnnounceElapsedTime(), 0.5f);
    // Taking a mirrored vector over without values keeps the remote path, and owes
    // nothing.
    CDRVector r;
    r.SetAnnounceThreshold(100.0f);
    r.SetByRemote(&pos, &vel);
    r.SetByLocal(nullptr, nullptr);
    EXPECT_EQ(r.GetState(), CDRVector::stateLocal);
    EXPECT_EQ(r.GetPosition(), pos);
    EXPECT_EQ(r.m_pendingDrift, 0);
    r.Move(0.0f);
    EXPECT_FALSE(r.IsAnnounceNow());
    // With a value it owes an announcement.
    r.SetByRemote(nullptr, nullptr);
    r.SetByLocal(&pos, nullptr);
    r.Move(0.0f);
    EXPECT_TRUE(r.IsAnnounceNow());
    // An unset vector given only a velocity remotely gets position zero.
    CDRVector u;
    u.SetByRemote(nullptr, &vel);
    EXPECT_EQ(u.GetPosition(), C3DVector());
    EXPECT_EQ(u.GetVelocity(), vel);
}

TEST(CPositionFollower, SnapsPastTheWarpDistance)
{
    CPositionFollower f;
    EXPECT_TRUE(f.IsFirstUse());
    f.SetTarget(C3DVector(0, 0, 0), C3DVector());
    f.SetWarpThreshold(5.0f);
    f.Move(0.1f);
    f.SetTarget(C3DVector(6, 0, 0), C3DVector(1, 0, 0));
    f.Move(0.1f);
    EXPECT_EQ(f.GetFollowerPosition(), C3DVector(6, 0, 0));
    EXPECT_EQ(f.GetFollowerVelocity(), C3DVector(1, 0, 0));
    EXPECT_FALSE(f.IsFirstUse());
}

TEST(CPositionFollower, ApproachesAtDistanceOverDuration)
{
    CPositionFollower f;
    f.SetTarget(C3DVector(), C3DVector());
    f.Move(0.0f);
    f.SetTarget(C3DVector(3, 0, 0), C3DVector());
    f.Move(0.1f);
    EXPECT_EQ(f.GetFollowerVelocity(), C3DVector(3.0f / 0.3f, 0, 0));
    EXPECT_EQ(f.GetFollowerPosition(), C3DVector(3.0f / 0.3f * 0.1f, 0, 0));
}

TEST(CPositionFollower, SnapsAfterClosingForMoreThanFiveDurations)
{
    // The target runs away at 1/s; the follower closes in geometrically but never
    // reaches it, so its distance shrinks at every step after the first.
    CPositionFollower g;
    g.SetTarget(C3DVector(), C3DVector(1, 0, 0));
    g.SetFollower(C3DVector(-100, 0, 0), C3DVector());
    int steps = 0;
    while (g.GetFollowerPosition() != g.GetTargetPosition() && steps < 100) {
        g.Move(0.125f);
        ++steps;
    }
    // Step 1 sees the distance grow from 0; steps 2 to 13 bring the closing time to
    // exactly 1.5 s (five durations, not above them); step 14 snaps.
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(g.GetFollowerVelocity(), C3DVector(1, 0, 0));
}

TEST(CBalletMove3D, LinearStepsAndEasing)
{
    CBalletMove3D m;
    m.m_target[0] = 10.0f;
    m.SetLinearMoveTick(4);
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        m.Act();
        xs.push_back(m.m_current[0]);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 2.5f, 5, 7.5f, 10, 10}));
    EXPECT_EQ(m.m_tick, 6);

    CBalletMove3D e;
    e.m_mode = 1;
    e.m_start[0] = 30.0f;
    e.Act();
    EXPECT_EQ(e.m_current[0], 30.0f);
    e.Act(); // 30 - (30 / 10 + 1)
    EXPECT_EQ(e.m_current[0], 26.0f);
    EXPECT_EQ(e.m_current[1], -1.0f);

    CBalletMove3D other;
    other.m_mode = 7;
    other.m_start[0] = 3.0f;
    other.Act();
    EXPECT_EQ(other.m_current[0], 0.0f);
    EXPECT_EQ(other.m_tick, 1);
}
