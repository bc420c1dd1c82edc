// The pictures the two base characters wear: skin in the three tones a player can
// choose, the face and its blinks, hair, and the clothes the dress items put on the
// body's parts. Every texture of "M1_CHARACTER\Texture\" and "F1_CHARACTER\Texture\"
// is painted here from its name, so the bone file, the default dress, the shop's
// clothes and the face agree on where skin, cloth and hair lie.
//
// The body's boxes take their picture in bands, top to bottom (see SampleCharacters):
//   arm  upper arm | forearm | hand        leg  thigh | calf | foot
//   body chest | hips                      head, hair, hat  one band
// and the face plate shows the whole face picture on its front.
#pragma once

#include <cstdint>
#include <string>

#include "SampleTextures.h"

namespace sampledata {

inline constexpr int kSkinTypes = 3;
// The tone of skin type 0 (light), 1 (tan) and 2 (dark), 0xRRGGBB.
std::uint32_t SkinTone(int skinType);

// How many bands a body part's picture has ("m_leg" -> 3); 1 for an unknown part.
int PartBands(const std::string& part);

// Whether an installation name ("M1_CHARACTER\Texture\x.jpg") lies in a base
// character's texture folder.
bool IsCharacterTexture(const std::string& installName);

// The picture of a character texture, by its file name (the folder may be given):
//   "<part>.jpg"                     the bone file's own: the default dress, skin type 0
//   "<item>_<part><skin>.jpg"        what a dress item puts on that part for a skin type
//   "<m|f>_face<row><frame>.gif"     a face: row 0 calm, row 1 smiling; frame 0 eyes
//                                    open, 1 half shut, 2 shut; the key colour round it
RgbImage CharacterTexture(const std::string& name);

// The colour a dress item's cloth (or hair) is painted in, by the item's sample key.
std::uint32_t DressColour(const std::string& item);

} // namespace sampledata
