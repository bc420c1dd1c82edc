// The screen photo: the primary buffer saved as a picture in the player's documents.
#include "world/ScreenPhoto.h"

#include <tarvofl/tarvofl.h>

#include <string>
#include <system_error>

#include "platform/AppFolders.h"
#include "platform/Types.h"

namespace {
LONG photoCounter = 0;
} // namespace

std::filesystem::path PhotoFolder()
{
    const auto documents = platform::DocumentsFolder();
    return documents.empty() ? documents : documents / "Photo";
}

std::filesystem::path CaptureScreenPhoto()
{
    const auto folder = PhotoFolder();
    if (folder.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path path;
    // A name is taken when any file of that name exists, readable or not, so no
    // photo is ever written over.
    do {
        path = folder / ("VuvirAvave" + std::to_string(photoCounter++) + ".jpg");
    } while (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && photoCounter < 0x7FFFFFFF);
    flCaptureScreen(path.c_str());
    return path;
}
