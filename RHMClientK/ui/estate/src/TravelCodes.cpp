/*
 * Reads the number at the front of page names and place codes, and turns zone numbers into code
 * digits.
 */
#include "estate/TravelCodes.h"

#include <climits>

namespace {

int64_t LeadingNumber(std::string_view text, int64_t limit)
{
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Tested before multiplying, so the value cannot overflow; anything above the limit is
        // returned as the limit.
        if (value > (limit - digit) / 10) return limit;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

// The first character is skipped: "z12" gives 12, and "z" gives 0.
int PageNumber(std::string_view page)
{
    if (page.size() < 2) return 0;
    return static_cast<int>(LeadingNumber(page.substr(1), INT_MAX));
}

int64_t PlaceCodeNumber(std::string_view code) { return LeadingNumber(code, INT64_MAX); }

// Zones count from 0 and digits from 1, so zone 0 gives '1'.
char ZoneDigit(int zone) { return static_cast<char>('0' + static_cast<unsigned>(zone) + 1u); }
