// The item models of the sample's furniture and goods: each kind its own shape in its
// own colours, at the size the thing has (the game draws item models at 0.02 of their
// file units in a world whose unit is a centimetre).
#pragma once

#include <string>

#include "SampleModels.h"

namespace sampledata {

// File units per centimetre of an item model.
inline constexpr float kItemModelUnitsPerCm = 50.0f;

// The model written as "Furniture\<name>.z" for the item template called name; a name
// without a shape of its own gets a wooden crate half a metre high.
ZWriteMesh SampleFurnitureModel(const std::string& name);

} // namespace sampledata
