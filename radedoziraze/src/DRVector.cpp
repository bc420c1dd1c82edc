/*
 * Moves points in space in three ways and carries vectors in packets. CDRVector is either set
 * locally, and then works out when its motion must be announced again, or mirrors a remote one by
 * extrapolating from the last position and velocity received. CPositionFollower glides after a
 * moving target, and CBalletMove3D steps from a start to a target one tick per Act. Each Move or
 * Act advances the state once, so callers run it once a frame or tick.
 */
#include "radedoziraze/DRVector.h"

#include <cmath>

#include "EOPacketRead.h"

CSSPacket& operator<<(CSSPacket& p, const C3DVector& v) { return p << v.x << v.y << v.z; }

CSSPacket& operator>>(CSSPacket& p, C3DVector& v)
{
    // Three values of 4 bytes, plus one byte each when type checking is on: 12 or 15 bytes.
    // Reading into a local first leaves v unchanged if a read throws.
    eo_read::Require(p, 12 + (CSSPacket::GetCheckType() ? 3 : 0));
    C3DVector r;
    p >> r.x >> r.y >> r.z;
    v = r;
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const CDRVector& v) { return p << v.GetPosition() << v.GetVelocity(); }

CSSPacket& operator>>(CSSPacket& p, CDRVector& v)
{
    eo_read::Require(p, 24 + (CSSPacket::GetCheckType() ? 6 : 0));
    C3DVector pos, vel;
    p >> pos >> vel;
    // Reading from a packet turns v into a remote vector, whatever state it was in.
    v.SetByRemote(&pos, &vel);
    return p;
}

// ---- CDRVector ------------------------------------------------------------------

C3DVector CDRVector::GetPosition() const
{
    switch (m_state) {
    case stateLocal: return m_localPos;
    case stateRemote: return m_remotePos;
    default: return {};
    }
}

C3DVector CDRVector::GetVelocity() const
{
    switch (m_state) {
    case stateLocal: return m_localVel;
    case stateRemote: return m_remoteVel;
    default: return {};
    }
}

void CDRVector::SetByLocal(const C3DVector* pos, const C3DVector* vel)
{
    if (m_state == stateLocal) {
        if (pos) m_localPos = *pos;
        if (vel) m_localVel = *vel;
        return;
    }
    // Taking over a mirrored or unset vector: what the others extrapolate is no
    // longer ours, so an announcement is owed.
    const C3DVector basePos = m_state == stateRemote ? m_remotePos : C3DVector{};
    // A null argument keeps the mirrored value: given only a velocity, the vector carries on from
    // the last remote position.
    const C3DVector baseVel = m_state == stateRemote ? m_remoteVel : C3DVector{};
    if (pos || vel) {
        m_pendingDrift = 1;
        m_time = 0.0f;
    }
    m_localPos = pos ? *pos : basePos;
    m_localVel = vel ? *vel : baseVel;
    m_state = stateLocal;
}

void CDRVector::SetByRemote(const C3DVector* pos, const C3DVector* vel)
{
    switch (m_state) {
    case stateLocal:
        m_remotePos = pos ? *pos : m_localPos;
        m_remoteVel = vel ? *vel : m_localVel;
        break;
    case stateRemote:
        if (pos) m_remotePos = *pos;
        if (vel) m_remoteVel = *vel;
        break;
    default:
        m_remotePos = pos ? *pos : C3DVector{};
        m_remoteVel = vel ? *vel : C3DVector{};
        break;
    }
    m_time = 0.0f;
    m_announceNow = 0;
    m_state = stateRemote;
}

void CDRVector::Move(float dt)
{
    // The announce flag holds for one step only, so the caller must look at it after each Move.
    m_announceNow = 0;
    if (m_state == stateUnset) return;
    if (m_state == stateRemote) {
        m_remotePos += m_remoteVel * dt;
        m_time += dt;
        return;
    }
    m_time += dt;
    m_localPos += m_localVel * dt;
    // Extrapolates what was last announced, as a receiver would, so the gap to m_localPos is the
    // error the others see.
    m_announcedPos += m_announcedVel * dt;
    if (!m_pendingDrift) {
        const C3DVector d = m_localPos - m_announcedPos;
        if (!d.IsZero()) {
            const float s = d.LengthSquared();
            // Compares squares to spare a root: with a threshold of 3, a gap of (3, 1, 0) gives 10
            // > 9 and is announced at once. A smaller gap waits until more than 2.0 has passed
            // since the last announcement.
            if (s > m_threshold * m_threshold || (s > 0.0f && m_time > 2.0f)) m_pendingDrift = 1;
        }
    }
    if (m_pendingDrift) {
        m_pendingDrift = 0;
        m_announcedPos = m_localPos;
        m_announcedVel = m_localVel;
        m_announceNow = 1;
        m_time = 0.0f;
    }
}

// ---- CPositionFollower ------------------------------------------------------------------

void CPositionFollower::SetTarget(C3DVector pos, C3DVector vel)
{
    m_targetPos = pos;
    m_targetVel = vel;
    // Until the first Move the follower sits on the target, so it does not glide in from its
    // initial position.
    if (!m_used) {
        m_followerPos = pos;
        m_followerVel = vel;
    }
}

void CPositionFollower::Move(float dt)
{
    const C3DVector d = m_targetPos - m_followerPos;
    const float s = d.LengthSquared();
    // A warp distance of 0 switches the jump off.
    if (m_warpSquared != 0.0f && s > m_warpSquared) {
        m_followerPos = m_targetPos;
        m_followerVel = m_targetVel;
        m_used = 1;
        return;
    }
    // The speed is proportional to the gap: with a duration of 0.5, a gap of 10 gives velocity 20,
    // and a dt of 0.1 covers 2 of it.
    m_followerVel = d / m_duration;
    m_targetPos += m_targetVel * dt;
    m_followerPos += m_followerVel * dt;
    if (s > m_prevSquared) m_closingTime = 0.0f;
    else m_closingTime += dt;
    m_prevSquared = s;
    // A proportional approach need not arrive exactly, so after more than 5 durations without the
    // gap growing the follower is put on the target.
    if (m_closingTime > 5.0f * m_duration) {
        m_followerPos = m_targetPos;
        m_followerVel = m_targetVel;
    }
    m_used = 1;
}

// ---- CBalletMove3D ------------------------------------------------------------------

void CBalletMove3D::Act()
{
    const int tick = m_tick;
    // The count wraps rather than overflowing on a mover left running for ever.
    m_tick = static_cast<int>(static_cast<unsigned>(m_tick) + 1u);
    if (m_mode != 0 && m_mode != 1) return;
    if (tick == 0) {
        for (int a = 0; a < 3; ++a) m_current[a] = m_start[a];
        return;
    }
    if (m_mode == 0) {
        for (int a = 0; a < 3; ++a) {
            const float d = m_current[a] - m_target[a];
            if (d < 0.0f) m_current[a] += m_step[a];
            else if (d > 0.0f) m_current[a] -= m_step[a];
            // d is the gap before the step, so an overshoot is pulled back: from 9 to 10 with step
            // 3 goes to 12, then is set to 10.
            if (std::fabs(d) < m_step[a]) m_current[a] = m_target[a];
        }
        return;
    }
    if (m_current[0] == m_target[0] && m_current[1] == m_target[1] && m_current[2] == m_target[2]) return;
    // A divisor of 0 would divide by zero; it eases in one step instead.
    const float divisor = m_divisor != 0 ? static_cast<float>(m_divisor) : 1.0f;
    for (int a = 0; a < 3; ++a) m_current[a] = m_current[a] - ((m_current[a] - m_target[a]) / divisor + 1.0f);
}

void CBalletMove3D::SetLinearMoveTick(int ticks)
{
    if (ticks == 0) return; // no step can be derived; the steps stay as they were
    // Measured from the current position, not from m_start: a gap of 10 in 5 ticks gives step 2.
    // The step has no sign, since Act picks the direction.
    for (int a = 0; a < 3; ++a) m_step[a] = std::fabs(m_current[a] - m_target[a]) / static_cast<float>(ticks);
}
