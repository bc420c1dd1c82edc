// The renderer's file layer: a table of 30 open files; reads remove the texture mask.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tarvofl::detail {

using KwFile = std::FILE**; // address of the slot holding the stream

KwFile KwOpen(const char* path, const char* mode);
void KwClose(KwFile file);
std::size_t KwRead(void* buffer, std::size_t size, std::size_t count, KwFile file);      // unmasked
std::size_t KwWrite(const void* data, std::size_t size, std::size_t count, KwFile file); // plain
int KwGetc(KwFile file);                                                                 // -1 at the end
int KwFlush(KwFile file);
int KwError(KwFile file);

// Installed path for a texture name with its extension already mapped
// ("data\wall.css"); nothing when the name would leave the installation.
std::optional<std::string> ResolveTextureFile(const std::string& storedName);

// Reads a whole stored file through the layer (unmasked). Files larger than maxBytes
// are refused.
bool ReadStoredFile(const std::string& path, std::vector<unsigned char>& out, std::size_t maxBytes);

} // namespace tarvofl::detail
