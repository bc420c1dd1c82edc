// The first bytes choose the arguments' kinds and values; the rest is the template.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "app/UiFormat.h"

// Decodes up to seven arguments, each a kind byte and up to eight value bytes, then formats what
// is left as the template. The second byte sets the limit, from 1 to 1021. Output longer than that
// traps.
int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t argCount = data[0] % 8;
    const size_t limit = 1 + data[1] * 4u;
    size_t at = 2;
    std::vector<std::string> texts;
    // Arguments hold views into these strings; growing the vector would move them and leave the
    // views dangling.
    texts.reserve(argCount);
    std::vector<UiArg> args;
    for (size_t i = 0; i < argCount && at < size; ++i) {
        const uint8_t kind = data[at++] % 3;
        uint64_t bits = 0;
        const size_t n = size - at < 8 ? size - at : 8;
        std::memcpy(&bits, data + at, n);
        at += n;
        if (kind == 0) args.emplace_back(static_cast<int64_t>(bits));
        else if (kind == 1) {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            args.emplace_back(d);
        } else {
            // A value of 1000 gives 400 letters 'm'.
            texts.emplace_back(static_cast<size_t>(bits % 600), static_cast<char>('a' + bits % 26));
            args.emplace_back(std::string_view(texts.back()));
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data + at), size - at);
    const std::string out = FormatUiText(text, args, limit);
    if (out.size() > limit) __builtin_trap();
    return 0;
}
