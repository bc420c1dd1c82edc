/*
 * Turns values of basic, date, GUID, vector and object-id types into display text, through one
 * overloaded name that writes into a CString supplied by the caller. The argument's type alone
 * picks the format, so a new type needs its own overload. Calls share no state. An overload
 * replaces what was in out, except that the GUID one leaves it alone if the conversion reports
 * failure.
 */
#include "radedoziraze/KWDump.h"

#include <cmath>

namespace {
void Signed32(CString& out, unsigned long long bits)
{
    // Bits above the low 32 are dropped and the rest is read as signed, so 4294967295 prints as
    // -1.
    out.Format("%d", static_cast<int>(static_cast<unsigned>(bits)));
}
} // namespace

void Dump(CString& out, char v) { out.Format("%d", static_cast<int>(static_cast<signed char>(v))); }
void Dump(CString& out, signed char v) { out.Format("%d", static_cast<int>(v)); }
void Dump(CString& out, unsigned char v) { out.Format("%d", static_cast<int>(v)); }
void Dump(CString& out, short v) { out.Format("%d", static_cast<int>(v)); }
void Dump(CString& out, unsigned short v) { out.Format("%d", static_cast<int>(v)); }
void Dump(CString& out, int v) { out.Format("%d", v); }
void Dump(CString& out, unsigned int v) { Signed32(out, v); }
void Dump(CString& out, long v) { out.Format("%lld", static_cast<long long>(v)); }
void Dump(CString& out, unsigned long v) { out.Format("%lld", static_cast<long long>(v)); }
void Dump(CString& out, long long v) { out.Format("%lld", v); }
void Dump(CString& out, unsigned long long v) { out.Format("%lld", static_cast<long long>(v)); }
void Dump(CString& out, float v) { out.Format("%f", static_cast<double>(v)); }
void Dump(CString& out, const char* text) { out.Format("\"%s\"", text ? text : ""); }
void Dump(CString& out, const CString& text) { out.Format("\"%s\"", text.c_str()); }

void Dump(CString& out, const COleDateTime& t)
{
    // Tested first, because the getters and the day test below mean nothing for a null or
    // non-finite date.
    if (t.GetStatus() != COleDateTime::valid || !std::isfinite(t.m_dt)) {
        out = "Invalid DateTime";
        return;
    }
    const bool midnight = t.GetHour() == 0 && t.GetMinute() == 0 && t.GetSecond() == 0;
    const bool dayZero = std::trunc(t.m_dt) == 0.0;
    // m_dt counts days with the time as the fraction: 0.5 has day part zero and prints as
    // 12:00:00, while 0.0 is midnight and so takes the date-only branch.
    if (dayZero && !midnight) out.Format("%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
    else if (midnight) out.Format("%04d-%02d-%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    else
        out.Format("%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                   t.GetSecond());
}

void Dump(CString& out, const COleDateTimeSpan& s)
{
    out.Format("%02d:%02d:%02d", static_cast<int>(s.GetHours()), static_cast<int>(s.GetMinutes()),
               static_cast<int>(s.GetSeconds()));
}

void Dump(CString& out, const _GUID& g)
{
    CString text;
    if (CUUID::ConvertUUIDToString(g, text)) out = text;
}

void Dump(CString& out, const C3DVector& v)
{
    out.Format("(%f,%f,%f)", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
}

void Dump(CString& out, const CDRVector& v)
{
    const C3DVector p = v.GetPosition(), w = v.GetVelocity();
    out.Format("(pos=(%f,%f,%f),vel=(%f,%f,%f))", static_cast<double>(p.x), static_cast<double>(p.y),
               static_cast<double>(p.z), static_cast<double>(w.x), static_cast<double>(w.y), static_cast<double>(w.z));
}

void Dump(CString& out, const EOOBJECTIDS&) { out = "<UNSUPPORTED>"; }
void Dump(CString& out, const EOOBJECTIDSET&) { out = "<UNSUPPORTED>"; }

void Dump(CString& out, const CEOClientObjectSet& set)
{
    if (set.GetSize() == 0) {
        out = "<none>";
        return;
    }
    CString text("( ");
    // Ids are shown as signed 32-bit numbers with a space after each, so 3 and 7 give "( 3 7 )".
    for (DWORD v : set.GetAll()) text.AppendFormat("%d ", static_cast<int>(v));
    text += ")";
    out = text;
}
