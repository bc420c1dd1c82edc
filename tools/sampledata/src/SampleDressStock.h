// The shops' stock in the dress file: hair worn in the hair slot for both body kinds,
// the body-kind dress the shops sell under their fixed item ids (393929 to 393932 for
// women, 393961 to 393964 for men) with a set of each, men's running shoes after them,
// and the unnamed spare records that bring the dress templates up to those
// ids.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleActingFurniture.h"

namespace sampledata {

// The item ids (kind 6 << 16 | index) of the women's and the men's shop dress.
inline constexpr std::uint32_t kWomensShopDress = 393929;
inline constexpr std::uint32_t kMensShopDress = 393961;
inline constexpr int kShopDressPerBodyKind = 4;

// The records that follow the dress file's own, given how many dress templates
// (kind 6) come before them; none when there are already too many to reach the ids.
std::vector<SampleRecordBytes> DressStockRecords(int dressBefore);

// The stand-in server's lines that fill a room's wardrobe and chest (the place's
// furniture lines of those numbers) with the owner's clothes.
std::string StoredClothesServerConfig(const std::string& place, int wardrobe, int chest);

} // namespace sampledata
