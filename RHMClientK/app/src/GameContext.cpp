#include "app/GameContext.h"

#include <cstdlib>
#include <memory>

#include "app/Strings.h"
#include "platform/Clock.h"

namespace {
std::unique_ptr<CYGameContext> g_context;
}

CYGameContext* GetGameContext()
{
    if (g_context) return g_context.get();
    g_context = std::make_unique<CYGameContext>();
    g_context->now = COleDateTime::GetCurrentTime();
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

float GameSeconds()
{
    static const DWORD start = timeGetTime();
    static DWORD last = start;
    static ULONGLONG elapsed = 0;
    const DWORD now = timeGetTime();
    elapsed += static_cast<DWORD>(now - last); // unsigned difference: survives the wrap
    last = now;
    return static_cast<float>(static_cast<double>(elapsed) * 0.001);
}

bool IsNameListed(const CString& name)
{
    for (const auto& [staff, value] : GetGameContext()->roomStaff)
        if (staff.CompareNoCase(name) == 0) return true;
    return false;
}
