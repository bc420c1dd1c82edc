// The settings store's text files are edited by hand: any bytes must read without
// a crash, and what the store writes back must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTarget.h"
#include "platform/Registry.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = platform::NormaliseSettingsText(text);
    if (platform::NormaliseSettingsText(once) != once) std::abort();
    return 0;
}
