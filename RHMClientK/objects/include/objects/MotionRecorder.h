// Records how an object or a character moves over time, saves the recording as a
// file of 33-byte entries, loads it again and plays it back onto an object. Times
// are milliseconds since the recording's start on an injectable clock.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/Maths.h"
#include "platform/Types.h"

class CYBaseObject;

struct MotionSample {
    BYTE kind = 1; // 1 movement, 0 vertical-speed event
    float distance = 0;
    float heightChange = 0;
    float azimuthChange = 0;
    float speedChange = 0;
    float verticalSpeed = 0;
    float turnChange = 0;
    LONG action = 0;
};

inline constexpr size_t kMotionEntryBytes = 33; // time, kind, seven values

class CYMotionRecorder {
public:
    using Clock = std::function<DWORD()>; // milliseconds that wrap

    // The clock defaults to the program's millisecond clock.
    explicit CYMotionRecorder(Clock clock = {});

    void Clear(const CYBaseObject& object);
    void Rewind();
    void RecordMotion(const CYBaseObject& object);
    void RecordVerticalSpeed(float value);
    void Play(CYBaseObject& object);
    bool IsAtEnd() const { return m_cursor == m_samples.end(); }

    // Every entry in time order; then Rewind. False (recording unchanged) when the
    // file cannot be written.
    bool Save(const std::filesystem::path& file);
    // Entries until the data ends (a trailing partial entry is dropped); a later entry
    // of the same time replaces the earlier. Then Rewind. False when it cannot be read.
    bool Load(const std::filesystem::path& file);
    std::string Serialise() const;
    size_t Parse(const BYTE* data, size_t size);

    const std::map<LONG, MotionSample>& Samples() const { return m_samples; }
    // A recording file of that name in the user's data folder.
    static std::filesystem::path UserFile(const char* name);

private:
    LONG Now() const;
    void Add(LONG key, const MotionSample& s);

    Clock m_clock;
    DWORD m_startTime = 0;
    LONG m_playedUpTo = 0;
    std::map<LONG, MotionSample> m_samples;
    std::map<LONG, MotionSample>::const_iterator m_cursor = m_samples.end();
    Vec3 m_lastPosition;
    float m_lastAzimuth = 0, m_lastSpeed = 0, m_lastTurnRate = 0;
};
