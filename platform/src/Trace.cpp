/*
 * Formats trace lines and gives them to the installed sink or, without one, to stderr when
 * RHM_TRACE is set to something other than 0.
 */
#include "platform/Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::atomic<TraceSink> g_sink{nullptr};

bool AskedFor()
{
    const char* v = std::getenv("RHM_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
}

} // namespace

bool TraceOn() { return g_sink.load() != nullptr || AskedFor(); }

void TraceV(const char* format, va_list args)
{
    // Loaded once, so a sink removed by another thread cannot turn null between the test and the
    // call.
    const TraceSink sink = g_sink.load();
    if (!sink && !AskedFor()) return;
    char text[2048];
    // Longer text is cut to 2047 characters.
    const int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    if (n < 0) return;
    if (sink) {
        sink(text);
        return;
    }
    const size_t length = std::strlen(text);
    // One write per trace, so that lines of two threads do not interleave.
    if (length > 0 && text[length - 1] == '\n') std::fputs(text, stderr);
    else std::fprintf(stderr, "%s\n", text);
}

void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceV(format, args);
    va_end(args);
}

void SetTraceSink(TraceSink sink) { g_sink.store(sink); }

} // namespace platform
