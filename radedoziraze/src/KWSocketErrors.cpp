/*
 * Turns Winsock error codes into readable text and decides which of them mean that a connection is
 * gone. GetErrorString answers code 0 itself, then searches the constant kErrors table and formats
 * the matching row. IsDestroyedError doesn't use the table but keeps its own list of codes, so a
 * code added to one has no effect on the other. Neither function changes shared state.
 */
#include <array>
#include <cstdio>

#include "radedoziraze/KWSocket.h"

namespace {

// One table entry. The two flags affect only the layout of the text, not which row is found.
struct ErrorRow {
    // The search key. It must be unique, because GetErrorString stops at the first row that
    // matches.
    DWORD code;
    const char* name;
    const char* description;
    bool osDependent; // printed as "(OS dependent)" in place of the number
    bool tight;       // no blanks around the colon
};

// Rows stand in ascending order for the reader only: the search is linear and would work in any
// order. Code 0 has no row because GetErrorString answers it before searching.
constexpr ErrorRow kErrors[] = {
    {6, "WSA_INVALID_HANDLE", "Specified event object handle is invalid.", true, false},
    {8, "WSA_NOT_ENOUGH_MEMORY", "Insufficient memory available.", true, false},
    {87, "WSA_INVALID_PARAMETER", "One or more parameters are invalid.", true, false},
    {995, "WSA_OPERATION_ABORTED", "Overlapped operation aborted.", true, false},
    {996, "WSA_IO_INCOMPLETE", "Overlapped I/O event object not in signaled state.", true, false},
    {997, "WSA_IO_PENDING", "Overlapped operations will complete later.", true, false},
    {10004, "WSAEINTR", "Interrupted function call.", false, false},
    {10013, "WSAEACCES", "Permission denied.", false, true},
    {10014, "WSAEFAULT", "Bad address.", false, false},
    {10022, "WSAEINVAL", "Invalid argument.", false, false},
    {10024, "WSAEMFILE", "Too many open files.", false, false},
    {10035, "WSAEWOULDBLOCK", "Resource temporarily unavailable.", false, false},
    {10036, "WSAEINPROGRESS", "Operation now in progress.", false, false},
    {10037, "WSAEALREADY", "Operation already in progress.", false, false},
    {10038, "WSAENOTSOCK", "Socket operation on nonsocket.", false, false},
    {10039, "WSAEDESTADDRREQ", "Destination address required.", false, false},
    {10040, "WSAEMSGSIZE", "Message too long.", false, false},
    {10041, "WSAEPROTOTYPE", "Protocol wrong type for socket.", false, false},
    {10042, "WSAENOPROTOOPT", "Bad protocol option.", false, false},
    {10043, "WSAEPROTONOSUPPORT", "Protocol not supported.", false, false},
    {10044, "WSAESOCKTNOSUPPORT", "Socket type not supported.", false, false},
    {10045, "WSAEOPNOTSUPP", "Operation not supported.", false, false},
    {10046, "WSAEPFNOSUPPORT", "Protocol family not supported.", false, false},
    {10047, "WSAEAFNOSUPPORT", "Address family not supported by protocol family.", false, true},
    {10048, "WSAEADDRINUSE", "Address already in use.", false, true},
    {10049, "WSAEADDRNOTAVAIL", "Cannot assign requested address.", false, true},
    {10050, "WSAENETDOWN", "Network is down.", false, false},
    {10051, "WSAENETUNREACH", "Network is unreachable.", false, false},
    {10052, "WSAENETRESET", "Network dropped connection on reset.", false, false},
    {10053, "WSAECONNABORTED", "Software caused connection abort.", false, false},
    {10054, "WSAECONNRESET", "Connection reset by peer.", false, false},
    {10055, "WSAENOBUFS", "No buffer space available.", false, false},
    {10056, "WSAEISCONN", "Socket is already connected.", false, false},
    {10057, "WSAENOTCONN", "Socket is not connected.", false, false},
    {10058, "WSAESHUTDOWN", "Cannot send after socket shutdown.", false, false},
    {10060, "WSAETIMEDOUT", "Connection timed out.", false, false},
    {10061, "WSAECONNREFUSED", "Connection refused.", false, false},
    {10064, "WSAEHOSTDOWN", "Host is down.", false, false},
    {10065, "WSAEHOSTUNREACH", "No route to host.", false, false},
    {10067, "WSAEPROCLIM", "Too many processes.", false, false},
    {10091, "WSASYSNOTREADY", "Network subsystem is unavailable.", false, false},
    {10092, "WSAVERNOTSUPPORTED", "Winsock version out of range.", false, false},
    {10093, "WSANOTINITIALISED", "Successful startup not yet performed.", false, false},
    {10101, "WSAEDISCON", "Graceful shutdown in progress.", false, false},
    {10107, "WSASYSCALLFAILURE", "System call failure.", true, false},
    {11001, "WSAHOST_NOT_FOUND", "Host not found.", false, false},
    {11002, "WSATRY_AGAIN", "Nonauthoritative host not found.", false, false},
    {11003, "WSANO_RECOVERY", "This is a nonrecoverable error.", false, false},
    {11004, "WSANO_DATA", "Valid name, no data record of requested type.", false, false},
};

} // namespace

// Builds "NAME(number) : description" with one trailing blank. For example, 10060 gives
// "WSAETIMEDOUT(10060) : Connection timed out. ", while the tight row 10013 gives
// "WSAEACCES(10013):Permission denied. ".
CString CKWSocket::GetErrorString(DWORD error)
{
    if (error == 0) return CString("<ALREADY GRACEFULLY CLOSED>");
    for (const ErrorRow& row : kErrors) {
        if (row.code != error) continue;
        // 32 bytes are enough for both forms: "OS dependent" takes 12 characters and a 32-bit
        // number at most 10, plus the terminator.
        char number[32];
        // The number is left out for these rows, so 995 reads "WSA_OPERATION_ABORTED(OS dependent)
        // : Overlapped operation aborted. " and the caller can't recover the code from the text.
        if (row.osDependent) std::snprintf(number, sizeof number, "OS dependent");
        else std::snprintf(number, sizeof number, "%u", row.code);
        CString text;
        text.Format("%s(%s)%s%s ", row.name, number, row.tight ? ":" : " : ", row.description);
        return text;
    }
    // A code without a row gives this fixed text, which does not contain the code. A caller that
    // needs the number must log it separately.
    return CString("<UNKNOWN ERROR>");
}

// Tells whether an error means the connection can't be used any more. Temporary conditions such as
// 10035 (would block) give false, and so does a timeout, 10060.
bool CKWSocket::IsDestroyedError(DWORD error)
{
    switch (error) {
    // Zero counts as destroyed too, matching GetErrorString, which describes it as a graceful
    // close. Callers must therefore not pass 0 to mean "no error".
    case 0:
    case 10038:
    case 10053:
    case 10054:
    case 10058:
    case 10061:
    case 10064: return true;
    default: return false;
    }
}
