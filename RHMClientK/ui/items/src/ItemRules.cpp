#include "items/ItemRules.h"

#include <cstdio>

#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "platform/CString.h"

bool IsBoundItem(const CYItemObject* item)
{
    const char* mark = GetUiString(33);
    return item && *mark && CString(item->UserText()).CompareNoCase(mark) == 0;
}

LONG DressMark(const CYItemObject* item)
{
    if (!item) return 0;
    const auto& ids = item->AttachInfo().firstIds;
    return ids && !ids->empty() ? ids->front() : 0;
}

std::string DurabilityText(const CYItemObject* item)
{
    if (item->durability == -1.0f) return GetUiString(740);
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f", static_cast<double>(item->durability));
    return std::string(text) + GetUiString(187);
}
