// Animation pack entries: the input is the body of one entry of a pack whose
// directory also names a second entry after it; reading must stop inside the entry
// or fail with a message, never read outside the data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "app/YStream.h"
#include "objects/BaseObject.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

namespace {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

void PutEntry(std::vector<char>& out, const char* name, std::int32_t offset)
{
    char field[50] = {};
    std::snprintf(field, sizeof field, "%s", name);
    out.insert(out.end(), field, field + 50);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((offset >> (8 * i)) & 0xFF));
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
    static std::string root = [] {
        char folder[] = "/tmp/rhm-fuzz-pack-XXXXXX";
        const char* made = mkdtemp(folder);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    platform::SetInstallationRoot(root);
    if (size > 60000) return 0;
    // "PACK", two entries: the input, then a second entry that begins right after it.
    std::vector<char> pack = {'P', 'A', 'C', 'K', 2, 0};
    const std::int32_t first = 6 + 2 * 54;
    PutEntry(pack, "ani_walk1_1.ani", first);
    PutEntry(pack, "ani_etc.ani", first + static_cast<std::int32_t>(size));
    pack.insert(pack.end(), data, data + size);
    const char tail[] = "smd 0520bin\xFF";
    pack.insert(pack.end(), tail, tail + 12);
    std::ofstream(root + "/fuzz.ani", std::ios::binary).write(pack.data(), static_cast<std::streamsize>(pack.size()));

    static CYObject object("fuzz");
    if (object.graphic == nullptr) {
        auto* model = new CYModelNode("model");
        for (int i = 0; i < 3; ++i) {
            auto* bone = new CYNode("bone");
            bone->boneIndex = i;
            model->AddChild(bone);
            model->bones.push_back(bone);
        }
        model->boneCount = 3;
        object.SetGraphic(model);
    }
    CYAnimator animator;
    animator.Init(&object, object.graphic, 3, 2);
    g_sharedStream.OpenPack("fuzz.ani");
    animator.AddAnimation("ANI_WALK1_1", 0, 0);
    animator.AddAnimation("ANI_ETC", 1, 1);
    g_sharedStream.ClosePack();
    animator.Play(0, 0, 0.1f);
    animator.QueueNext(1);
    for (int i = 0; i < 4; ++i) animator.Advance(0.13f);
    return 0;
}
