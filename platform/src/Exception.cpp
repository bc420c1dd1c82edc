/*
 * Copies what() into the caller's buffer, cut to max - 1 bytes and zero-terminated; the result is
 * 1 either way.
 */
#include "platform/Exception.h"

#include <cstring>

int CException::GetErrorMessage(char* buffer, unsigned max, unsigned* /*helpContext*/) const
{
    if (!buffer || max == 0) return 1;
    const char* text = what();
    size_t n = std::strlen(text);
    if (n > max - 1) n = max - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return 1;
}
