// The two base characters of the sample installation: a bone file (skeleton, rest
// pose, texture list, one mesh per dress part, bone boxes) and an animation pack of
// the 68 body animations for each, with the textures in each character's folder
// "Texture", and an object model file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// The bytes of a base character's bone file; gender 0 (M1_CHARACTER) or 1.
std::vector<std::uint8_t> CharacterBoneFile(int gender);
// The bytes of its animation pack.
std::vector<std::uint8_t> CharacterAnimationPack(int gender);
// The bone count of the sample skeleton.
int CharacterBoneCount();

bool WriteCharacterSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
