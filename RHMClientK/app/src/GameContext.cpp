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

bool IsNameListed(const CString& name)
{
    for (const auto& [staff, value] : GetGameContext()->roomStaff)
        if (staff.CompareNoCase(name) == 0) return true;
    return false;
}
