/*
 * Cuts text to a pixel width and adds a suffix, estimating the byte count from the font's average
 * width instead of measuring again.
 */
#include "chat/FitText.h"

#include "tarvofox/FXFont.h"

namespace chat {

std::string FitTextToWidth(std::string_view text, int textWidth, int averageWidth, int width, std::string_view suffix)
{
    if (textWidth < width) return std::string(text);
    // A font without an average width still cuts (never divides by zero).
    const long long per = averageWidth > 0 ? averageWidth : 1;
    const long long n = 2LL * width / per - static_cast<long long>(suffix.size());
    size_t keep = 0;
    if (n > 0) {
        const auto limit = static_cast<size_t>(n);
        size_t at = 0;
        while (at < limit && at < text.size()) at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
        // Width 100, average 12 and a three-byte suffix give 16 - 3 = 13 bytes. Two-byte
        // characters step to 14, so 12 are kept and no pair is split.
        keep = at > limit ? limit - 1 : at;
        if (keep > text.size()) keep = text.size();
    }
    return std::string(text.substr(0, keep)) + std::string(suffix);
}

std::string FitTextToWidth(const FXFont* font, std::string_view text, int width, std::string_view suffix)
{
    if (!font) return std::string(text);
    return FitTextToWidth(text, font->getTextWidth(text), font->getTextAverageWidth(), width, suffix);
}

} // namespace chat
