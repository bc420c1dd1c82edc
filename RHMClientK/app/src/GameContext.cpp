/*
 * Keeps the one game context, made on first use, together with the game's clock, a count of
 * elapsed seconds and a pool of strings addressed by offset. The name lookup and the string
 * functions reach their data through GetGameContext, so calling them creates the context if need
 * be. A context takes its time once, when it is made, so a start time set later does not change
 * that stamp.
 */
#include "app/GameContext.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/Strings.h"
#include "platform/Clock.h"

namespace {
std::unique_ptr<CYGameContext> g_context;
int g_startHour = -1, g_startMinute = 0;
// The local time when the start was set, and the game's time it stands for.
COleDateTime g_startLocal, g_startGame;
} // namespace

void SetGameStartTime(int hour, int minute)
{
    // An hour outside 0 to 23 turns the shifted clock off, and GameDateTimeNow then gives the
    // local time; a bad minute only falls back to 0.
    g_startHour = hour >= 0 && hour < 24 ? hour : -1;
    g_startMinute = minute >= 0 && minute < 60 ? minute : 0;
    if (g_startHour < 0) return;
    g_startLocal = COleDateTime::GetCurrentTime();
    g_startGame = COleDateTime(g_startLocal.GetYear(), g_startLocal.GetMonth(), g_startLocal.GetDay(), g_startHour,
                               g_startMinute, 0);
}

COleDateTime GameDateTimeNow()
{
    const COleDateTime local = COleDateTime::GetCurrentTime();
    if (g_startHour < 0) return local;
    // Adds the local time passed since the start was set: with 20:00 set at 14:30 local, 14:45
    // local reads as 20:15.
    return g_startGame + COleDateTimeSpan(static_cast<double>(local) - static_cast<double>(g_startLocal));
}

CYGameContext* GetGameContext()
{
    if (g_context) return g_context.get();
    g_context = std::make_unique<CYGameContext>();
    g_context->now = GameDateTimeNow();
    const CString language = LoadResString(IDS_LANGUAGE_NAME);
    // A table naming none of the three languages reads as English.
    g_context->languageIndex = 1;
    if (language == "Korean") g_context->languageIndex = 0;
    else if (language == "English") g_context->languageIndex = 1;
    else if (language == "Japanese") g_context->languageIndex = 2;
    std::srand(timeGetTime());
    return g_context.get();
}

void DeleteGameContext()
{
    if (g_context) g_context->roomStaff.clear();
    g_context.reset();
}

namespace {
struct GameSecondsCount {
    bool started = false;
    DWORD last = 0;
    ULONGLONG elapsed = 0;
};
GameSecondsCount g_gameSeconds;
} // namespace

float GameSeconds()
{
    GameSecondsCount& c = g_gameSeconds;
    const DWORD now = timeGetTime();
    // The first call sets the base, so counting begins at 0 there.
    if (!c.started) {
        c.started = true;
        c.last = now;
    }
    c.elapsed += static_cast<DWORD>(now - c.last); // unsigned difference: survives the wrap
    c.last = now;
    return static_cast<float>(static_cast<double>(c.elapsed) * 0.001);
}

void RestartGameSeconds() { g_gameSeconds = GameSecondsCount{}; }

bool IsNameListed(const CString& name)
{
    for (const auto& [staff, value] : GetGameContext()->roomStaff)
        if (staff.CompareNoCase(name) == 0) return true;
    return false;
}

LONG InternEntityString(const char* text)
{
    if (!text || !*text) return 0;
    std::string& pool = GetGameContext()->entityStrings;
    const std::string_view wanted(text);
    // Offset 0 means no text, so the search starts at 1 and steps over each text and its
    // terminator. In a pool holding a zero byte, "ab" and a zero byte, "ab" is found at 1 and a
    // new text goes in at 4.
    for (size_t at = 1; at < pool.size();) {
        const std::string_view here(pool.c_str() + at);
        if (here == wanted) return static_cast<LONG>(at);
        at += here.size() + 1;
    }
    const size_t at = pool.size();
    if (at + wanted.size() + 1 > 0x7fffffff) return 0; // offsets are 32-bit
    pool.append(wanted);
    pool.push_back('\0');
    return static_cast<LONG>(at);
}

const char* EntityString(LONG offset)
{
    const std::string& pool = GetGameContext()->entityStrings;
    if (offset <= 0 || static_cast<size_t>(offset) >= pool.size()) return "";
    // Points into the pool itself, so the pointer holds only until the pool grows or the context
    // is deleted.
    return pool.c_str() + offset;
}
