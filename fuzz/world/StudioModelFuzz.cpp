// Studio models: any bytes as the model, its texture companion and its group file
// must be refused or pass every check without a read outside; a file that passes
// is loaded, its textures resampled, without a read outside either.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "StudioFuzzModel.h"
#include "world/StudioModelFile.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::QuietenNotices();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckStudioModel(bytes);
    CheckStudioTextures(bytes, bytes);
    CheckStudioAnimation(bytes, 0, bytes);
    fuzzsupport::NoTextures sink;
    StudioModelFiles files;
    // The same bytes stand for the model and every companion file.
    LoadStudioModelFiles(
        "m.mdl",
        [&](const std::string&, std::string& out) {
            out = bytes;
            return true;
        },
        sink, files);
    ResetStudioTextureIdsForTest();
    return 0;
}
