// The panel's skin readers on arbitrary bytes: the container's section search and
// line splitting, and the GIF decoder with the shape built from what it decodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/Notice.h"
#include "sorvikweb/GifDecoder.h"
#include "sorvikweb/SkinContainer.h"
#include "sorvikweb/SkinLayout.h"

namespace {
class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};
} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static QuietNotices quiet;
    platform::SetNoticeSink(&quiet);

    sorvikweb::SkinImage image;
    if (sorvikweb::DecodeSkinGif(data, size, image)) {
        const auto runs = sorvikweb::KeyCutRuns(image, 0, 0);
        (void)runs;
    }

    sorvikweb::SkinContainer container(std::vector<std::uint8_t>(data, data + size));
    std::string section;
    if (container.FindSkinSection("[Help]", section)) {
        sorvikweb::SkinSection parsed;
        sorvikweb::ParseSkinSection(section, parsed);
    }
    return 0;
}
