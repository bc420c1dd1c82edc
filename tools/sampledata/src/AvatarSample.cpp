/*
 * Supplies the language strings and three procedural disc pictures for avatars; the strings are
 * handed out as a view, the pictures written to the folder.
 */
#include "AvatarSample.h"

#include "SampleTextures.h"

namespace sampledata {

std::span<const SampleString> AvatarSampleStrings()
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const SampleString kStrings[] = {
        {5, "Welcome! Have a look around."},
        {6, "Hello! Take your time, everything is on sale."},
        {7, "Thank you for the deal!"},
        {8, "Good fishing today!"},
        {9, "Fishing merchant"},
        {10, "Merchant"},
        {324, "%s has come in."},
    };
    return kStrings;
}

// The first failed write stops the chain.
bool WriteAvatarSample(const std::filesystem::path& folder, std::string* error)
{
    // The pointer, and the two bodies' pictures of the character editor.
    return WriteTexture(folder, "Interface/cursor.gif", Disc(16, 0xFFFFFF), error) &&
           WriteTexture(folder, "Interface/M1_CHARACTER.gif", Disc(64, 0x5078C8), error) &&
           WriteTexture(folder, "Interface/F1_CHARACTER.gif", Disc(64, 0xC86478), error);
}

} // namespace sampledata
