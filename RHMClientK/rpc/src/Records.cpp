/*
 * Guards list counts read from packets and gives the log-on record its wire form, its equality and
 * its text setter. The record's texts travel as whole fixed-size fields with every byte shifted,
 * while its other values use the packet's own operators. Writer and reader must name the fields in
 * the same order, as nothing on the wire marks them.
 */
#include "rpc/Records.h"

#include <algorithm>
#include <cstring>

namespace rhmrpc {

void CheckListCount(const CSSPacket& p, int count, int minElementBytes, int limit)
{
    // This test comes first because a negative count would give a negative need and pass the size
    // test below.
    if (count < 0 || count > limit) KWThrowException("list count %d out of range", count);
    // Multiplying in 64 bits keeps a large count from wrapping. With 4-byte elements, a count of
    // 100 needs 400 bytes and is refused when 399 are left.
    const std::int64_t need = static_cast<std::int64_t>(count) * minElementBytes;
    if (need > RemainingBytes(p))
        KWThrowException("list count %d exceeds the %lld bytes left", count, static_cast<long long>(RemainingBytes(p)));
}

} // namespace rhmrpc

namespace {

void WriteShifted(CSSPacket& p, const char (&field)[LOGONRECORD::kTextBytes])
{
    BYTE bytes[LOGONRECORD::kTextBytes];
    // The sum wraps modulo 256, and bytes after the terminator are shifted and sent as well, so
    // the field's wire size does not depend on its text.
    for (int i = 0; i < LOGONRECORD::kTextBytes; ++i)
        bytes[i] = static_cast<BYTE>(static_cast<BYTE>(field[i]) + kLogonTextShift);
    p.Write(bytes, sizeof bytes);
}

void ReadShifted(CSSPacket& p, char (&field)[LOGONRECORD::kTextBytes])
{
    BYTE bytes[LOGONRECORD::kTextBytes] = {};
    if (p.Read(bytes, sizeof bytes) != sizeof bytes) KWThrowException("log-on record text cut short");
    // Casting back to BYTE wraps the difference modulo 256, which undoes the writer's shift for
    // any byte value.
    for (int i = 0; i < LOGONRECORD::kTextBytes; ++i)
        field[i] = static_cast<char>(static_cast<BYTE>(bytes[i] - kLogonTextShift));
    // Whatever arrived, the field stays a terminated text.
    field[LOGONRECORD::kTextBytes - 1] = '\0';
}

} // namespace

// Texts are compared over their full arrays, so bytes after the terminator count: equal texts with
// different leftovers are unequal.
bool LOGONRECORD::operator==(const LOGONRECORD& o) const
{
    return std::memcmp(userId, o.userId, sizeof userId) == 0 &&
           std::memcmp(password, o.password, sizeof password) == 0 && entered == o.entered &&
           secondFlag == o.secondFlag && std::memcmp(storedPlaceCode, o.storedPlaceCode, sizeof storedPlaceCode) == 0 &&
           storedZone == o.storedZone && storedPosition == o.storedPosition && storedAzimuth == o.storedAzimuth &&
           accountMode == o.accountMode && userLevel == o.userLevel;
}

void SetLogonText(char (&field)[LOGONRECORD::kTextBytes], const char* text)
{
    // Clearing the whole field removes an older, longer text's tail, which would otherwise be sent
    // and compared. A null text stops here and leaves the field empty.
    std::memset(field, 0, sizeof field);
    if (!text) return;
    // Longer texts are cut to leave the last byte as the terminator.
    const size_t n = std::min<size_t>(std::strlen(text), LOGONRECORD::kTextBytes - 1);
    std::memcpy(field, text, n);
}

CSSPacket& operator<<(CSSPacket& p, const LOGONRECORD& r)
{
    WriteShifted(p, r.userId);
    WriteShifted(p, r.password);
    p << r.entered << r.secondFlag;
    WriteShifted(p, r.storedPlaceCode);
    p << r.storedZone << r.storedPosition << r.storedAzimuth << r.accountMode << r.userLevel;
    return p;
}

CSSPacket& operator>>(CSSPacket& p, LOGONRECORD& r)
{
    // Read into a copy: a record cut short leaves the caller's record as it was.
    LOGONRECORD read = r;
    ReadShifted(p, read.userId);
    ReadShifted(p, read.password);
    p >> read.entered >> read.secondFlag;
    ReadShifted(p, read.storedPlaceCode);
    p >> read.storedZone >> read.storedPosition >> read.storedAzimuth >> read.accountMode >> read.userLevel;
    r = read;
    return p;
}
