// The item template files of the sample installation, with the icons and textures
// their records name. The list of item names serves the world files too, so that
// what a world places exists as a template.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

struct SampleItem {
    int kind;         // the record's kind code
    std::string name; // the template's name, as the file holds it
    std::string key;  // the writer's short name for it, which names its icon and model
};
// Every record the three files hold, in file order (item_dress.yb, item_furniture.yb, item.yb).
const std::vector<SampleItem>& SampleItems();
// The number of templates the loader makes from them.
int SampleItemTemplateCount();

bool WriteItemSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
