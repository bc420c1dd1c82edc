// Developer traces: the steps a developer follows while the program runs (a click's
// way through the drag rules, a server call's answer, where the avatar came to rest,
// what a box on the screen says). They are off unless the environment sets
// RHM_TRACE to anything but "" or "0", so that a user's terminal shows only warnings
// and errors; the end-to-end scripts turn them on and read them. Every layer that
// traces calls this one function.
#pragma once

#include <cstdarg>

#include "platform/Types.h"

namespace platform {

using TraceSink = void (*)(const char* text);

// True when traces are written (RHM_TRACE) or a sink takes them.
bool TraceOn();

// Formats one trace and writes it to standard error, a line feed added when the text
// has none; with a sink set, the sink gets the text exactly as formatted instead.
void Trace(const char* format, ...) RHM_PRINTF(1, 2);
void TraceV(const char* format, va_list args);

// Tests read the traces of the code they drive: a sink takes every trace, whatever
// the environment says; nullptr restores standard error.
void SetTraceSink(TraceSink sink);

} // namespace platform
