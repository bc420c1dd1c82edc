// The sample's share for the shops: the hair shop's, the basket shop's and the second
// trade window's pictures, the purchases' language strings, and the stand-in server's
// merchants, their goods and a second demo account.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "SampleStrings.h"

namespace sampledata {

bool WriteShopSkins(const std::filesystem::path& folder, std::string* error);
std::span<const SampleString> ShopSampleStrings();
// Server lines: a merchant in the sample room with the goods
// and a second demo account.
std::string ShopServerConfig();
// The item id the loader gives the sample template of that key ("f_gloves"); 0 for none.
std::uint32_t SampleTemplateId(const std::string& key);

} // namespace sampledata
