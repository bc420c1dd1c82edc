// The editor's class grammar of the sample installation ("Item\item.ycd"): a few
// item classes with typed fields and one choices list.
#pragma once

#include <filesystem>
#include <string>

namespace sampledata {

std::string ItemGrammarText();
bool WriteItemGrammarSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
