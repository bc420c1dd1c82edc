/*
 * Records how an object moves as timed differences and plays them back onto an object, with a byte
 * form for files. Samples lie in time order under the time since the last Rewind, and m_cursor
 * walks through them during Play. A recording begins with Clear and goes on with the two Record
 * methods; Rewind, or a successful Save or Load, sets the time back to 0 before Play is called
 * repeatedly.
 */
#include "objects/MotionRecorder.h"

#include <cmath>
#include <cstring>

#include "objects/Character.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "world/GraphicObject.h"

namespace {

// The graphic node's position comes first, then the entity's; an object with neither counts as
// being at the origin.
Vec3 RecorderNodePosition(const CYBaseObject& o)
{
    if (o.graphic && o.graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(o.graphic)->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

// Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
// GetU32 reads the same order.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutF32(std::string& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
uint32_t GetU32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
float GetF32(const BYTE* p)
{
    const uint32_t v = GetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

// An empty clock is replaced by the system's millisecond timer. Rewind then gives the start time
// and the cursor their first values.
CYMotionRecorder::CYMotionRecorder(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return timeGetTime(); }))
{
    Rewind();
}

LONG CYMotionRecorder::Now() const { return static_cast<LONG>(m_clock() - m_startTime); }

void CYMotionRecorder::Clear(const CYBaseObject& object)
{
    m_samples.clear();
    // Taken from the object now, so the first recorded distance is counted from here and not from
    // an older place.
    m_lastPosition = RecorderNodePosition(object);
    Rewind();
}

void CYMotionRecorder::Rewind()
{
    m_startTime = m_clock();
    m_playedUpTo = 0;
    // Needed whenever the samples are cleared or replaced, since the old cursor may no longer
    // point at one of them.
    m_cursor = m_samples.begin();
    // Zero here means that the first motion sample after a rewind holds the full azimuth, speed
    // and turn rate as its change.
    m_lastAzimuth = m_lastSpeed = m_lastTurnRate = 0;
}

void CYMotionRecorder::Add(LONG key, const MotionSample& s)
{
    m_samples.emplace(key, s); // a sample already under the key is kept
    // The new sample may lie before the cursor. Starting over is harmless, because Play skips
    // everything earlier than m_playedUpTo.
    m_cursor = m_samples.begin();
}

void CYMotionRecorder::RecordMotion(const CYBaseObject& object)
{
    const LONG key = Now();
    const Vec3 p = RecorderNodePosition(object);
    MotionSample s;
    s.kind = 1;
    // Distance covers the horizontal plane only; the height is stored apart, so that Play can
    // apply it without regard to the direction.
    s.distance = Vec3DistanceXY(p, m_lastPosition);
    s.heightChange = p.z - m_lastPosition.z;
    s.azimuthChange = object.azimuth - m_lastAzimuth;
    m_lastPosition = p;
    m_lastAzimuth = object.azimuth;
    if (const auto* c = dynamic_cast<const CYCharacter*>(&object)) {
        s.speedChange = c->speed - m_lastSpeed;
        s.turnChange = c->turnRate - m_lastTurnRate;
        s.action = c->nextAction;
        m_lastSpeed = c->speed;
        m_lastTurnRate = c->turnRate;
    }
    if (!m_samples.count(key)) Add(key, s);
}

void CYMotionRecorder::RecordVerticalSpeed(float value)
{
    const LONG key = Now();
    MotionSample s;
    s.kind = 0;
    s.verticalSpeed = value;
    // One sample per time: if a motion is already stored under this key, the vertical speed is
    // not.
    if (!m_samples.count(key)) Add(key, s);
}

void CYMotionRecorder::Play(CYBaseObject& object)
{
    // Read once, so the end of this span is exactly the start of the next. After playing up to
    // 100, a call at 130 applies keys 100 to 129, and 130 waits for the next call.
    const LONG now = Now();
    while (m_cursor != m_samples.end() && m_cursor->first < m_playedUpTo) ++m_cursor;
    auto* character = dynamic_cast<CYCharacter*>(&object);
    for (; m_cursor != m_samples.end() && m_cursor->first < now; ++m_cursor) {
        const MotionSample& s = m_cursor->second;
        if (s.kind == 1) {
            if (character) {
                // A character gets only its rates and action; its position is left for its own
                // movement to change. Other objects are moved directly below.
                character->speed += s.speedChange;
                character->turnRate += s.turnChange;
                character->nextAction = s.action;
            } else {
                // The azimuth changes first, since the distance is laid along the new direction:
                // 10 units at azimuth 0 add 10 to x.
                object.azimuth += s.azimuthChange;
                Vec3 p = RecorderNodePosition(object);
                p = {p.x + std::cos(object.azimuth) * s.distance, p.y + std::sin(object.azimuth) * s.distance,
                     p.z + s.heightChange};
                if (object.graphic && object.graphic->IsKindOf(kGraphicNode))
                    static_cast<CYNode*>(object.graphic)->SetPosition(p.x, p.y, p.z);
                // The entity gets the same position as the graphic node, so the two agree.
                if (object.entity) object.entity->origin = p;
            }
        } else if (character) {
            character->verticalSpeed = s.verticalSpeed;
        }
    }
    m_playedUpTo = now;
}

// An entry takes 33 bytes: time 4, kind 1, six floats 24, action 4. The order must match the
// offsets in Parse.
std::string CYMotionRecorder::Serialise() const
{
    std::string out;
    out.reserve(m_samples.size() * kMotionEntryBytes);
    for (const auto& [time, s] : m_samples) {
        PutU32(out, static_cast<uint32_t>(time));
        out += static_cast<char>(s.kind);
        for (float f : {s.distance, s.heightChange, s.azimuthChange, s.speedChange, s.verticalSpeed, s.turnChange})
            PutF32(out, f);
        PutU32(out, static_cast<uint32_t>(s.action));
    }
    return out;
}

// Adds the entries to the samples already held and returns how many were read. An incomplete tail
// is ignored: 70 bytes give two entries and leave 4 bytes. Null data gives 0.
size_t CYMotionRecorder::Parse(const BYTE* data, size_t size)
{
    size_t n = 0;
    for (size_t at = 0; data && at + kMotionEntryBytes <= size; at += kMotionEntryBytes, ++n) {
        const BYTE* p = data + at;
        MotionSample s;
        s.kind = p[4];
        s.distance = GetF32(p + 5);
        s.heightChange = GetF32(p + 9);
        s.azimuthChange = GetF32(p + 13);
        s.speedChange = GetF32(p + 17);
        s.verticalSpeed = GetF32(p + 21);
        s.turnChange = GetF32(p + 25);
        s.action = static_cast<LONG>(GetU32(p + 29));
        m_samples[static_cast<LONG>(GetU32(p))] = s; // a later entry of the same time wins
    }
    Rewind();
    return n;
}

bool CYMotionRecorder::Save(const std::filesystem::path& file)
{
    const std::string bytes = Serialise();
    // Mode 0600 lets only the file's owner read and write. On failure the recorder's time is not
    // set back.
    if (!platform::WriteFileAtomically(file, bytes.data(), bytes.size(), 0600)) return false;
    Rewind();
    return true;
}

bool CYMotionRecorder::Load(const std::filesystem::path& file)
{
    // The limit of 64 MiB holds about two million entries. If reading fails, the samples stay as
    // they were.
    std::string bytes;
    // A recording of a day at a sample a millisecond is about 2.8 GB; refuse anything
    // far beyond what a session records.
    if (!platform::ReadWholeFile(file, bytes, size_t{64} << 20)) return false;
    Parse(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    return true;
}

// Only the last part of the name is used, so demos/run.rec becomes run.rec directly in the data
// folder. An empty path means that there is no folder or no name.
std::filesystem::path CYMotionRecorder::UserFile(const char* name)
{
    const std::filesystem::path folder = platform::DataFolder();
    if (folder.empty() || !name || !*name) return {};
    return folder / std::filesystem::path(name).filename();
}
