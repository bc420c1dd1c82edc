// Dead reckoning: positions that extrapolate between announcements, a follower that
// smooths what is shown, and a small scripted mover for effects.
#pragma once

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

// Three floats; 12 bytes in a packet, x first.
struct C3DVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    C3DVector() = default;
    C3DVector(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    C3DVector operator+(const C3DVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    C3DVector operator-(const C3DVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    C3DVector operator*(float s) const { return {x * s, y * s, z * s}; }
    C3DVector operator/(float s) const { return {x / s, y / s, z / s}; }
    C3DVector& operator+=(const C3DVector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float LengthSquared() const { return x * x + y * y + z * z; }
    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    // Exact component comparison.
    bool operator==(const C3DVector&) const = default;
};
static_assert(sizeof(C3DVector) == 12);

// Typed floats x, y, z. A read needs all 12 bytes (the packet exception otherwise)
// and leaves the vector unchanged when it fails.
CSSPacket& operator<<(CSSPacket& p, const C3DVector& v);
CSSPacket& operator>>(CSSPacket& p, C3DVector& v);

// A dead-reckoned position. The owner drives it with SetByLocal and Move, reads
// m_announceNow after each Move and, when it is set, sends position and velocity;
// every other machine applies what it receives with SetByRemote and extrapolates
// with Move. A plain value type, copied bytewise.
class CDRVector {
public:
    enum STATE : int { stateLocal = 0, stateRemote = 1, stateUnset = 2 };

    CDRVector() = default;

    STATE GetState() const { return m_state; }
    void SetAnnounceThreshold(float t) { m_threshold = t; }
    float GetAnnounceThreshold() const { return m_threshold; }
    float GetNoAnnounceElapsedTime() const { return m_time; }
    // True after the Move in which a new announcement fell due, until the next Move.
    bool IsAnnounceNow() const { return m_announceNow != 0; }

    // The local values when owned, the remote ones when mirrored, zeros when unset.
    C3DVector GetPosition() const;
    C3DVector GetVelocity() const;
    void SetPosition(const C3DVector& pos) { SetByLocal(&pos, nullptr); }
    void SetVelocity(const C3DVector& vel) { SetByLocal(nullptr, &vel); }

    // A null pointer means the value is not given.
    void SetByLocal(const C3DVector* pos, const C3DVector* vel);
    void SetByRemote(const C3DVector* pos, const C3DVector* vel);

    // Advances by dt (seconds, by the callers' habit) and decides whether an
    // announcement is due.
    void Move(float dt);

    BYTE m_announceNow = 0;
    BYTE m_pendingDrift = 0;
    C3DVector m_localPos;
    C3DVector m_localVel;
    C3DVector m_announcedPos;
    C3DVector m_announcedVel;
    C3DVector m_remotePos;
    C3DVector m_remoteVel;
    float m_time = 0.0f;
    STATE m_state = stateUnset;
    float m_threshold = 0.0f;
};

// A dead-reckoned member on the wire: the position then the velocity that
// GetPosition and GetVelocity give (six typed floats). Reading needs all 24 bytes
// (the packet exception otherwise, the vector unchanged) and applies them with
// SetByRemote.
CSSPacket& operator<<(CSSPacket& p, const CDRVector& v);
CSSPacket& operator>>(CSSPacket& p, CDRVector& v);

// Chases a moving target, snapping onto it when it falls too far behind or when it
// has been closing in for longer than five follow durations.
class CPositionFollower {
public:
    CPositionFollower() = default;

    void SetTarget(C3DVector pos, C3DVector vel);
    void SetFollower(C3DVector pos, C3DVector vel)
    {
        m_followerPos = pos;
        m_followerVel = vel;
    }
    void GetFollower(C3DVector& pos, C3DVector& vel) const
    {
        pos = m_followerPos;
        vel = m_followerVel;
    }
    void GetTarget(C3DVector& pos, C3DVector& vel) const
    {
        pos = m_targetPos;
        vel = m_targetVel;
    }
    C3DVector GetFollowerPosition() const { return m_followerPos; }
    C3DVector GetFollowerVelocity() const { return m_followerVel; }
    void SetFollowerPosition(const C3DVector& v) { m_followerPos = v; }
    void SetFollowerVelocity(const C3DVector& v) { m_followerVel = v; }
    C3DVector GetTargetPosition() const { return m_targetPos; }
    C3DVector GetTargetVelocity() const { return m_targetVel; }
    void SetTargetPosition(const C3DVector& v) { m_targetPos = v; }
    void SetTargetVelocity(const C3DVector& v) { m_targetVel = v; }
    void SetFollowDuration(float seconds) { m_duration = seconds; }
    // Stores the square of the distance; 0 never warps.
    void SetWarpThreshold(float distance) { m_warpSquared = distance * distance; }
    bool IsFirstUse() const { return m_used == 0; }
    void Move(float dt);

    C3DVector m_targetPos;
    C3DVector m_targetVel;
    C3DVector m_followerPos;
    C3DVector m_followerVel;
    float m_duration = 0.3f;
    BYTE m_used = 0;
    float m_prevSquared = 0.0f;
    float m_closingTime = 0.0f;
    float m_warpSquared = 0.0f;
};

// A scripted mover: linear steps (mode 0) or an easing approach (mode 1), one tick
// per Act. The caller sets start, target, mode and divisor directly.
class CBalletMove3D {
public:
    CBalletMove3D() = default;
    CBalletMove3D(const CBalletMove3D&) = default;
    CBalletMove3D& operator=(const CBalletMove3D&) = default;
    virtual ~CBalletMove3D() = default;

    void Act();
    // Step per axis = |current - target| / ticks.
    void SetLinearMoveTick(int ticks);

    int m_divisor = 10;
    float m_current[3] = {0, 0, 0};
    float m_target[3] = {0, 0, 0};
    float m_start[3] = {0, 0, 0};
    float m_step[3] = {1.0f, 1.0f, 1.0f};
    int m_tick = 0;
    int m_mode = 0;
};
