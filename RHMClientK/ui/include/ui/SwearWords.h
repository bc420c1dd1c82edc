// The words the chat filter replaces: "Interface\swear.lst", a signed 16-bit
// little-endian count and that many NUL-ended strings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kSwearWordLimit = 999;

// The words of a swear list's bytes. A count of 0 or below gives none; data that ends
// early keeps the words read so far; a word that runs past 999 bytes without its NUL
// ends the list (it is not a word of the format).
std::vector<std::string> ReadSwearList(const unsigned char* data, std::size_t size);
// The installation's list; empty when the file is missing.
std::vector<std::string> LoadSwearList();

// True when some word occurs first at a character boundary of text (a byte of 0x80 or
// more starts a two-byte character); only each word's first occurrence counts.
bool ContainsSwearWord(const std::string& text, const std::vector<std::string>& words);
// The text shown in place of a filtered one: two blanks, the icon code of the swear
// icon, two blanks.
std::string SwearReplacement(int iconNumber);
