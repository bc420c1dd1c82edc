/*
 * Stateless item checks and text helpers; ParseTypedCount turns typed text into a number within 32
 * bits, and FitsBody tells whether a good suits a body kind.
 */
#include "items/ItemRules.h"

#include <algorithm>
#include <cstdio>

#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "platform/CString.h"

bool IsBoundItem(const CYItemObject* item)
{
    const char* mark = GetUiString(33);
    // An empty mark is treated as no mark, so it can't match an item whose user text is empty.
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

std::int64_t ParseTypedCount(const std::string& text)
{
    constexpr std::int64_t kMost = 0x7fffffff, kLeast = -kMost - 1;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above kMost so that -2147483648 can still be reached; 99999999999 is held
        // at 2147483648 here and returned as 2147483647.
        if (value > kMost + 1) value = kMost + 1; // stays in range while the digits go on
    }
    if (negative) return std::max(-value, kLeast);
    return std::min(value, kMost);
}

bool FitsBody(const CYItemObject& good, LONG sex)
{
    const LONG body = good.AttachInfo().gender;
    // Gender 2 fits both bodies.
    return body == 2 || body == sex;
}
