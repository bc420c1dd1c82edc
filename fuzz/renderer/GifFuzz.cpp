// The GIF reader over arbitrary bytes: it either fails or yields exactly
// width x height texels.
#include <tarvofl/flTesting.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzTarget.h"

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvofl::testing::Decoded out;
    if (tarvofl::testing::DecodeGif(data, size, out)) {
        if (out.width <= 0 || out.height <= 0 || out.width > 4096 || out.height > 4096 || out.pixels == nullptr) {
            std::abort();
        }
        volatile unsigned char last = out.pixels[static_cast<std::size_t>(out.width) * out.height * 3 - 1];
        (void)last;
    }
    tarvofl::testing::FreeDecoded(out);
    return 0;
}
