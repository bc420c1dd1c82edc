// The engine's socket class. This header holds its error helpers; the transport
// itself builds on them.
#pragma once

#include "platform/CString.h"
#include "radedoziraze/KWException.h"

class CKWSocket {
public:
    // Throws a CKWSocketException with the code and the text naming it.
    [[noreturn]] static void ThrowException(CKWSocketException::ERRCODE code);
    // Throws a generic CKWSocketException carrying the socket error; with no text,
    // the error's own text.
    [[noreturn]] static void ThrowException(DWORD error, const char* text);

    // "NAME(code) : description. " for the socket and system errors the engine knows.
    static CString GetErrorString(DWORD error);
    // True for the errors that mean the connection is gone.
    static bool IsDestroyedError(DWORD error);
};
