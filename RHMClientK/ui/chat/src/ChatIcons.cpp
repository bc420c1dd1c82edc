/*
 * Maps a flat icon number to its group and place in the group, and from that builds picture names
 * and the labels a player can type. MatchIconLabel goes the other way, from typed text to an icon
 * number.
 */
#include "chat/ChatIcons.h"

#include "app/UiFormat.h"
#include "platform/ByteText.h"

namespace chat {

bool ChatIconPlace(int icon, int& group, int& index)
{
    for (size_t g = 0; g < kChatIconGroups.size(); ++g) {
        const ChatIconGroup& entry = kChatIconGroups[g];
        if (icon >= entry.first && icon < entry.first + entry.count) {
            // Groups count from 1 and places from 0, so a group's first icon has index 0; code
            // that indexes the table must take the one off again.
            group = static_cast<int>(g) + 1;
            index = icon - entry.first;
            return true;
        }
    }
    return false;
}

std::string ChatIconPictureName(int icon)
{
    int group = 0, index = 0;
    if (!ChatIconPlace(icon, group, index)) return {};
    return std::string("chat_") + kChatIconGroups[static_cast<size_t>(group - 1)].letter + "_tag" +
           std::to_string(index);
}

std::vector<std::string> MakeChatIconLabels(std::string_view format)
{
    std::vector<std::string> labels;
    labels.reserve(kChatIconCount);
    for (int i = 0; i < kChatIconCount; ++i) {
        int group = 0, index = 0;
        ChatIconPlace(i, group, index);
        // Label i belongs to icon i; MatchIconLabel returns the position as the icon number, so
        // the order must stay.
        labels.push_back(FormatUiText(format, {group, index}, kChatIconLabelSize - 1));
    }
    return labels;
}

int MatchIconLabel(std::string_view afterSlash, const std::vector<std::string>& labels)
{
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::string& label = labels[i];
        // An empty label would match anything. The strict size test means a label matches only
        // with at least one more byte after it, and the first match wins.
        if (!label.empty() && label.size() < afterSlash.size() && platform::StartsWithNoCase(afterSlash, label))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace chat
