#include "ui/SwearWords.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/PathResolver.h"

std::vector<std::string> ReadSwearList(const unsigned char* data, std::size_t size)
{
    std::vector<std::string> words;
    if (!data || size < 2) return words;
    const auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
    std::size_t at = 2;
    for (int i = 0; i < count; ++i) {
        const std::size_t left = size - at;
        const std::size_t window = left < kSwearWordLimit + 1 ? left : kSwearWordLimit + 1;
        const void* nul = std::memchr(data + at, 0, window);
        if (!nul) break; // cut short, or a word longer than the format allows
        const std::size_t length = static_cast<const unsigned char*>(nul) - (data + at);
        words.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length + 1;
    }
    return words;
}

std::vector<std::string> LoadSwearList()
{
    const auto path = platform::ResolveInstallFile("Interface\\swear.lst");
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return {};
    // The list is a few kilobytes; anything larger than the words a count can name is
    // never read.
    constexpr std::size_t kMostBytes = 2 + 32767 * (kSwearWordLimit + 1);
    std::vector<unsigned char> bytes;
    bytes.reserve(4096);
    char c;
    while (bytes.size() < kMostBytes && in.get(c)) bytes.push_back(static_cast<unsigned char>(c));
    return ReadSwearList(bytes.data(), bytes.size());
}

bool ContainsSwearWord(const std::string& text, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        const std::size_t at = text.find(word);
        if (at == std::string::npos) continue;
        // Walk by characters until the walk reaches or passes the occurrence.
        std::size_t pos = 0;
        while (pos < at) pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
        if (pos == at) return true;
    }
    return false;
}

std::string SwearReplacement(int iconNumber)
{
    std::string s = "  ";
    s += '\x01';
    s += static_cast<char>((iconNumber & 0xFF) + 1);
    s += static_cast<char>(((iconNumber >> 8) & 0xFF) + 1);
    s += '\x02';
    s += "  ";
    return s;
}
