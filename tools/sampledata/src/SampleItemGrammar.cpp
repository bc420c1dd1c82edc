/*
 * Supplies a small item grammar and writes it to Item/item.ycd below the given folder.
 */
#include "SampleItemGrammar.h"

#include "SampleFiles.h"

namespace sampledata {

// Each class names its parent after the colon, and a parent such as CLASS_FURNITURE stands before
// the classes built on it.
std::string ItemGrammarText()
{
    return "// Object classes and the fields the editor shows for them.\n"
           "CLASS_ITEM : CLASS_NONE [ name string price integer ]\n"
           "CLASS_FURNITURE : CLASS_ITEM [ texture choices [ 0 wood 1 stone 2 cloth ] flags flags ]\n"
           "CLASS_CHAIR : CLASS_FURNITURE [ seats integer ]\n"
           "CLASS_STAND : CLASS_FURNITURE [ light integer ]\n";
}

// Returns what WriteBytes reports, with error passed through.
bool WriteItemGrammarSample(const std::filesystem::path& folder, std::string* error)
{
    return WriteBytes(folder / "Item" / "item.ycd", ItemGrammarText(), error);
}

} // namespace sampledata
