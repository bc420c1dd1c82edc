// The chat icon table: 126 pictures in seven groups, numbered in table order, which
// the icon picker shows on its tabs and the chat line inserts for a typed "/" and
// label. The main window loads the pictures and registers them with the rich-text
// font in this order, so that an icon's number is its place in the table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace chat {

struct ChatIconGroup {
    char letter;
    int first;
    int count;
};

inline constexpr std::array<ChatIconGroup, 7> kChatIconGroups = {{
    {'a', 0, 18},
    {'b', 18, 18},
    {'c', 36, 11},
    {'d', 47, 21},
    {'e', 68, 15},
    {'f', 83, 31},
    {'g', 114, 12},
}};
inline constexpr int kChatIconCount = 126;
static_assert(kChatIconGroups.back().first + kChatIconGroups.back().count == kChatIconCount);

// Labels are kept in buffers of this size, terminator included.
inline constexpr size_t kChatIconLabelSize = 20;

// Language strings the table is made from.
inline constexpr int kIconLabelFormatString = 664; // two numbers: the group (from 1), the place in it
inline constexpr int kIconItemPrefixString = 619;

// The picture name of icon i: "chat_<letter>_tag<k>"; empty outside the table.
std::string ChatIconPictureName(int icon);
// The group (from 1) and place in the group (from 0) of icon i; false outside.
bool ChatIconPlace(int icon, int& group, int& index);

// The label of every icon, in table order: the format filled with the group number
// and the place in the group, at most 19 bytes (never splitting a character). The
// format is a language string, so it is filled by the checked formatter.
std::vector<std::string> MakeChatIconLabels(std::string_view format);

// The first label that the bytes after a "/" start with and that leaves at least one
// byte after it, compared without regard to case; -1 when none does.
int MatchIconLabel(std::string_view afterSlash, const std::vector<std::string>& labels);

} // namespace chat
