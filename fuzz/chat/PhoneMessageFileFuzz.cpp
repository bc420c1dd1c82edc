// Input: the bytes of a hand phone's local message copy. Whatever is read back must
// write out as a prefix of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzTarget.h"
#include "chat/HandPhoneMessages.h"

int FuzzOneInput(const uint8_t* bytes, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto records = chat::DecodePhoneMessageFile(input);
    const std::string again = chat::EncodePhoneMessageFile(records);
    if (input.substr(0, again.size()) != again) std::abort();
    return 0;
}
