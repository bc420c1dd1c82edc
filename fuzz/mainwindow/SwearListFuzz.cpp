// Input: the bytes of a swear list. The words read are then used to filter the same
// bytes as a chat text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "ui/SwearWords.h"

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto words = ReadSwearList(data, size);
    for (const std::string& w : words)
        if (w.size() > kSwearWordLimit) __builtin_trap();
    ContainsSwearWord(std::string(reinterpret_cast<const char*>(data), size), words);
    return 0;
}
