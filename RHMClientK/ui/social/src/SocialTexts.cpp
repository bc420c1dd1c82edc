/*
 * Turns levels, ranks, counts and jail choices into the texts, numbers and bar lengths that the
 * social dialogs work with. The functions share no changing state, and out-of-range levels and
 * jail choices get a fixed answer.
 */
#include "social/SocialTexts.h"

#include <algorithm>

#include "app/Strings.h"
#include "chat/FXHandPhone.h"

namespace {
constexpr int kStaffTitle = 746, kHelperTitle = 747, kTopTitle = 1016, kFirstTitle = 1012, kFirstSubTitle = 707;
constexpr size_t kRoleBytes = 24;
} // namespace

// Ranks 1 to 20 override the level. Level 30 gives g = 29 / 24 = 1, so title 1013, then subtitle
// 707 + 5 / 3 = 708, and returns 29 % 3 + 1 = 3. Levels 97 to 99 get no subtitle.
int GetLevelTitle(int level, int rank, std::string& title)
{
    if (rank == 1) {
        title = GetUiString(kStaffTitle);
        return 0;
    }
    if (rank >= 2 && rank <= 20) {
        title = GetUiString(kHelperTitle);
        return 0;
    }
    if (level <= 0) {
        title = "error";
        return 0;
    }
    if (level >= 100) {
        title = GetUiString(kTopTitle);
        return 3;
    }
    const int g = (level - 1) / 24;
    title = GetUiString(kFirstTitle + g);
    if (level <= 96) {
        title += "/";
        title += GetUiString(kFirstSubTitle + ((level - 1) % 24) / 3);
    }
    return (level - 1) % 3 + 1;
}

// Empty pieces are kept: "a/" gives "a" and "", and an empty input gives one empty piece.
std::vector<std::string> SplitHouses(const std::string& houses)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t slash = houses.find('/', from);
        if (slash == std::string::npos) break;
        pieces.push_back(houses.substr(from, slash - from));
        from = slash + 1;
    }
    pieces.push_back(houses.substr(from));
    return pieces;
}

std::string FlowerCountText(LONG value)
{
    if (value >= 100000) return "MAX";
    if (value < 0) return "Error";
    return std::to_string(value);
}

// With a largest value of 200, icon width 10 and span 500, a value of 100 gives 100 * 500 / (10 *
// 200) = 25.
std::array<int, 4> FlowerBarLengths(const std::array<LONG, 4>& values, const std::array<int, 4>& iconWidths, int span)
{
    std::array<int, 4> lengths{};
    const LONG m = *std::max_element(values.begin(), values.end());
    if (m <= 0) return lengths;
    for (size_t k = 0; k < 4; ++k) {
        const std::int64_t divisor = std::int64_t{iconWidths[k]} * m;
        if (divisor <= 0 || values[k] <= 0) continue;
        lengths[k] = static_cast<int>(std::int64_t{values[k]} * span / divisor);
    }
    return lengths;
}

std::string TrimRole(const std::string& text)
{
    std::string role = text;
    const size_t feed = role.rfind('\n');
    if (feed != std::string::npos) role.resize(feed);
    return role.size() > kRoleBytes ? chat::CutOnCharacter(role, kRoleBytes) : role;
}

int StaffRoleString(int rank)
{
    static constexpr int kRoles[] = {243, 245, 246, 255, 256};
    return rank >= 1 && rank <= 5 ? kRoles[rank - 1] : 0;
}

int JailDayItems(int rank) { return rank >= 1 && rank <= 5 ? rank + 1 : 1; }

// Hour entry 0 is refused with -1, while day entry 0 is accepted.
int JailHours(int dayItem, int hourItem)
{
    if (dayItem < 0 || dayItem > 5 || hourItem < 1 || hourItem > 5) return -1;
    return kJailDays[static_cast<size_t>(dayItem)] * 24 + kJailHours[static_cast<size_t>(hourItem)];
}
