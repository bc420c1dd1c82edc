// Cutting a text to a width in pixels for the board dialogs: a text that fits is used
// whole; a longer one keeps as many bytes as twice the width holds average characters,
// less the suffix, never splitting a two-byte character, and gets the suffix.
#pragma once

#include <string>
#include <string_view>

class FXFont;

namespace chat {

// averageWidth and textWidth in pixels (a font's average character width and the
// text's width in it).
std::string FitTextToWidth(std::string_view text, int textWidth, int averageWidth, int width, std::string_view suffix);
// The same measured with the font (whole text without a font).
std::string FitTextToWidth(const FXFont* font, std::string_view text, int width, std::string_view suffix);

} // namespace chat
