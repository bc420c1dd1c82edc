// Studio models: any bytes as the model, its texture companion and its group file
// must be refused or pass every check without a read outside; a file that passes
// is loaded, its textures resampled, without a read outside either.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Notice.h"
#include "world/StudioModelFile.h"

namespace {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

class NoTextures : public IStudioTextureSink {
public:
    int ImageTexture(const char*) override { return 1; }
    void Upload(int, int, int, const std::vector<std::uint8_t>&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckStudioModel(bytes);
    CheckStudioTextures(bytes, bytes);
    CheckStudioAnimation(bytes, 0, bytes);
    NoTextures sink;
    StudioModelFiles files;
    // The same bytes stand for the model and every companion file.
    LoadStudioModelFiles("m.mdl", [&](const std::string&, std::string& out) {
        out = bytes;
        return true;
    }, sink, files);
    ResetStudioTextureIdsForTest();
    return 0;
}
