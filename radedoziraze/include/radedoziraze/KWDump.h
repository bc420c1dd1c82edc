// Readable text for every value type the engine carries in its packets, for
// diagnostics and member descriptions. Every Dump replaces the contents of out.
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOIdSet.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWGuid.h"

// Where object dumps write their lines: the text collects here.
class CDumpContext {
public:
    CDumpContext& operator<<(const char* text)
    {
        m_text += text;
        return *this;
    }
    CDumpContext& operator<<(const CString& text)
    {
        m_text += text;
        return *this;
    }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};

// Integers print as "%d". int and unsigned int (and so LONG, DWORD, UINT) print
// their 32 bits as a signed number (the DWORD 4294967295 gives -1), the form the
// wire's 32-bit values take. The 64-bit integers (long and long long, so LONGLONG
// and std::int64_t, and their unsigned forms) print the whole value in signed
// decimal.
void Dump(CString& out, char v);
void Dump(CString& out, signed char v);
void Dump(CString& out, unsigned char v);
void Dump(CString& out, short v);
void Dump(CString& out, unsigned short v);
void Dump(CString& out, int v);
void Dump(CString& out, unsigned int v);
void Dump(CString& out, long v);
void Dump(CString& out, unsigned long v);
void Dump(CString& out, long long v);
void Dump(CString& out, unsigned long long v);
void Dump(CString& out, float v);             // "%f"
void Dump(CString& out, const char* text);    // the text in double quotes
void Dump(CString& out, const CString& text); // the text in double quotes
// "YYYY-MM-DD hh:mm:ss"; the date alone at midnight, the time alone on day 0;
// "Invalid DateTime" for an invalid value.
void Dump(CString& out, const COleDateTime& t);
void Dump(CString& out, const COleDateTimeSpan& s); // "hh:mm:ss"
void Dump(CString& out, const _GUID& g);            // the standard 36-character form
void Dump(CString& out, const C3DVector& v);        // "(x,y,z)" each "%f"
void Dump(CString& out, const CDRVector& v);        // "(pos=(x,y,z),vel=(x,y,z))"
void Dump(CString& out, const EOOBJECTIDS& ids);    // "<UNSUPPORTED>"
void Dump(CString& out, const EOOBJECTIDSET& set);  // "<UNSUPPORTED>"
// "<none>" when empty, else "( " then each id with "%d " then ")".
void Dump(CString& out, const CEOClientObjectSet& set);
