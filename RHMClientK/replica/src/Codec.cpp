/*
 * Gives the wire form and the description text of member types that are not plain numbers:
 * vectors, texts, ids, GUIDs, dates and room codes. Raw bytes are taken after a check that the
 * packet still holds them, so a packet that ends early raises the socket library's eof exception.
 * Apart from the room code's, the readers fill a local and assign it last, which leaves the member
 * as it was on such a failure.
 */
#include "replica/Codec.h"

#include <algorithm>
#include <string>

#include "radedoziraze/KWSocket.h"

namespace in_stage_client::wire {

// n is 64 bits wide so that a count times an element size arrives without wrapping: 2,000,000,000
// elements of 16 bytes are compared as 32,000,000,000.
void Need(const CSSPacket& p, long long n)
{
    if (n < 0 || Remaining(p) < n) CKWSocket::ThrowException(CKWSocketException::eof);
}

void ReadExact(CSSPacket& p, void* bytes, unsigned n)
{
    Need(p, n);
    p.Read(bytes, n);
}

// Proves that the whole list can be there before a caller makes room for it: a count of 1000 with
// 16-byte elements needs 16000 bytes left. For elements of varying length, elementBytes has to be
// the least that one can take, or good lists would be refused.
int ReadCount(CSSPacket& p, long long elementBytes)
{
    LONG count = 0;
    Codec<LONG>::Read(p, count);
    if (count < 0) CKWSocket::ThrowException(CKWSocketException::eof);
    Need(p, static_cast<long long>(count) * elementBytes);
    return count;
}

void Codec<C3DVector>::Read(CSSPacket& p, C3DVector& v)
{
    C3DVector r;
    Codec<float>::Read(p, r.x);
    Codec<float>::Read(p, r.y);
    Codec<float>::Read(p, r.z);
    v = r;
}

void Codec<C3DVector>::Write(CSSPacket& p, const C3DVector& v)
{
    Codec<float>::Write(p, v.x);
    Codec<float>::Write(p, v.y);
    Codec<float>::Write(p, v.z);
}

void Codec<C3DVector>::Dump(CString& out, const C3DVector& v) { ::Dump(out, v); }

namespace {
// The 16-bit length of a text; the bytes must all be there.
WORD ReadTextLength(CSSPacket& p)
{
    p.ReadCheckType();
    p.ReadCheckType();
    WORD n = 0;
    ReadExact(p, &n, sizeof n);
    // Checked here, so the caller reads the n bytes without a check of its own.
    Need(p, n);
    return n;
}
} // namespace

void Codec<CString>::Read(CSSPacket& p, CString& v)
{
    const WORD n = ReadTextLength(p);
    std::string bytes(n, '\0');
    if (n) p.Read(bytes.data(), n);
    v = bytes.c_str(); // a text ends at its first zero byte, as everywhere else
}

void Codec<CString>::Dump(CString& out, const CString& v) { ::Dump(out, v); }

void Codec<EOOBJECTID>::Read(CSSPacket& p, EOOBJECTID& v)
{
    DWORD raw = 0;
    ReadExact(p, &raw, sizeof raw);
    v = MakeObjectId(raw);
}

// The id travels as its bare 32 bits, not through Codec<DWORD>, so Read and Write must change
// together.
void Codec<EOOBJECTID>::Write(CSSPacket& p, const EOOBJECTID& v)
{
    const DWORD raw = ObjectIdValue(v);
    p.Write(&raw, sizeof raw);
}

void Codec<EOOBJECTID>::Dump(CString& out, const EOOBJECTID& v)
{
    // Printed signed: a raw value of 0xFFFFFFFF shows as (-1).
    out.Format("(%d)", static_cast<int>(ObjectIdValue(v)));
}

void Codec<SSMACHINEID>::Read(CSSPacket& p, SSMACHINEID& v)
{
    DWORD raw = 0;
    Codec<DWORD>::Read(p, raw);
    v = static_cast<SSMACHINEID>(raw);
}

void Codec<SSMACHINEID>::Dump(CString& out, const SSMACHINEID& v)
{
    out.Format("(%d)", static_cast<int>(static_cast<DWORD>(v)));
}

void Codec<GUID>::Read(CSSPacket& p, GUID& v)
{
    GUID g;
    ReadExact(p, &g, sizeof g);
    v = g;
}

void Codec<GUID>::Write(CSSPacket& p, const GUID& v) { p.Write(&v, sizeof v); }

void Codec<GUID>::Dump(CString& out, const GUID& v) { ::Dump(out, v); }

void Codec<COleDateTime>::Read(CSSPacket& p, COleDateTime& v)
{
    double days = 0.0;
    Codec<double>::Read(p, days);
    v = days; // a received date is valid
}

void Codec<COleDateTime>::Write(CSSPacket& p, const COleDateTime& v) { Codec<double>::Write(p, v.m_dt); }

void Codec<COleDateTime>::Dump(CString& out, const COleDateTime& v) { ::Dump(out, v); }

// With a capacity of 10, a text of 14 characters stores its first ten, skips four and then raises
// the too-long error, so the member has already changed when the exception leaves.
void Codec<CBuildingRoomCode>::Read(CSSPacket& p, CBuildingRoomCode& v)
{
    p.ReadCheckType();
    p.ReadCheckType();
    WORD n = 0;
    ReadExact(p, &n, sizeof n);
    const WORD kept = std::min<WORD>(n, CBuildingRoomCode::kCapacity);
    char bytes[CBuildingRoomCode::kCapacity] = {};
    ReadExact(p, bytes, kept);
    v.Set(std::string(bytes, kept).c_str());
    if (n > kept) {
        // The rest of the text is passed over before the failure is raised, so that
        // the packet stays at the end of the text.
        Need(p, n - kept);
        p.SkipRead(n - kept);
        KWThrowException("%s", kFLStringTooLongText);
    }
}

void Codec<CBuildingRoomCode>::Dump(CString& out, const CBuildingRoomCode& v) { ::Dump(out, v.c_str()); }

} // namespace in_stage_client::wire
