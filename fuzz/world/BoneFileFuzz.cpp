// Bone file chunks: any bytes after the magic must give a model node (perhaps cut
// short) or a chunk error, never a read outside the data or a cyclic tree.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzTarget.h"
#include "app/YStream.h"
#include "platform/Notice.h"
#include "world/BoneFile.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
    static auto* rv = new CRenderView();
    // Texture names fill the automatic slots; start again before they run out.
    if (rv->textureCount > 5000) rv->Reset();
    CYStream stream;
    if (!stream.OpenMemory(data, size, false)) return 0;
    auto model = std::make_unique<CYModelNode>("fuzz");
    ReadBoneChunks(stream, *rv, *model);
    int nodes = 0;
    model->CountNodes(nodes); // walks the tree: a cycle would never end
    return 0;
}
