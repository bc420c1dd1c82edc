// The renderer's file layer: texture images are stored with every byte combined by
// exclusive or with one fixed mask byte (".css" holds JPEG data, ".dxr" GIF data).
// Reading removes the mask; writing never applies it. Writers of installation files
// use kTextureFileMask to make the stored form.
#pragma once

#include <cstddef>

namespace tarvofl {

inline constexpr unsigned char kTextureFileMask = 0xFF;

// Applies (or removes: the operation is its own inverse) the mask in place.
inline void MaskTextureBytes(unsigned char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<unsigned char>(data[i] ^ kTextureFileMask);
    }
}

} // namespace tarvofl
