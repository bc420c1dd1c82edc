// The icons of the sample wall sets' variants, drawn so that the interior dialog's
// variant page shows which wall each one is: a plain wall of bricks, a wall of
// panels and a wall with an arch.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

// True for the installation names ("Interface\wall_arch.gif") of the icons written here;
// the item sample leaves them to this writer.
bool IsWallSetIcon(const std::string& installName);
bool WriteWallSetIcons(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
