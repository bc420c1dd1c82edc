#include "platform/Notice.h"

#include "platform/QuitSignals.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

class StderrSink : public INoticeSink {
public:
    int Show(const char* text, const char* caption, UINT style) override
    {
        std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
        return DefaultAnswer(style);
    }
};

StderrSink g_stderrSink;
std::atomic<INoticeSink*> g_sink{&g_stderrSink};

std::mutex g_cursorLock;
int g_cursorCounter = 0;
void (*g_cursorHook)(bool) = nullptr;

} // namespace

INoticeSink& StderrNotices() { return g_stderrSink; }

void SetNoticeSink(INoticeSink* sink) { g_sink.store(sink ? sink : &g_stderrSink); }
INoticeSink& NoticeSink() { return *g_sink.load(); }

int DefaultAnswer(UINT style)
{
    switch (style & 0xF) {
    case MB_YESNO: return IDYES;
    default: return IDOK;
    }
}

int ShowCursor(BOOL show)
{
    std::lock_guard<std::mutex> lock(g_cursorLock);
    const bool wasVisible = g_cursorCounter >= 0;
    g_cursorCounter += show ? 1 : -1;
    const bool visible = g_cursorCounter >= 0;
    if (g_cursorHook && visible != wasVisible) g_cursorHook(visible);
    return g_cursorCounter;
}

void SetCursorHook(void (*hook)(bool visible))
{
    std::lock_guard<std::mutex> lock(g_cursorLock);
    g_cursorHook = hook;
}

} // namespace platform

int MessageBoxA(void*, const char* text, const char* caption, UINT style)
{
    // Once the user or the program has asked to quit, no box may hold the way out
    // waiting for an answer: the notice goes to stderr with its default answer.
    if (platform::QuitRequested()) return platform::StderrNotices().Show(text, caption, style);
    return platform::NoticeSink().Show(text, caption, style);
}
