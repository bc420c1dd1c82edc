// Item template files: any bytes after the magic must give templates or a file
// error, never a read outside the data or the table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTarget.h"
#include "RecordingCharacterScene.h"
#include "RecordingFurnitureHost.h"
#include "RecordingPlaceScene.h"
#include "app/YStream.h"
#include "objects/ItemObject.h"
#include "platform/Notice.h"
#include "scene/ItemFiles.h"
#include "world/InterfaceIcons.h"

namespace {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

class NullResources : public IItemResources {
public:
    LONG FindOrAddTexture(const char*) override { return 1; }
    LONG LoadZMaterial(const char*, int) override { return 2; }
    LONG LoadZModelByPath(const char*, const char*) override { return 3; }
    FXIcon* LoadInterfaceIcon(const char*, bool) override { return nullptr; }
    LONG SoundIndexByName(const char*) override { return -1; }
    void LockTexturePrefix() override {}
    void UnlockTexturePrefix() override {}
};

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
    // Templates such as trees choose their mesh through the place scene.
    static RecordingPlaceScene scene;
    static RecordingCharacterScene characters;
    SetPlaceScene(&scene);
    SetCharacterScene(&characters);
    // A portal's template takes its user's name from the furniture host.
    static furniture_test::RecordingFurnitureHost furniture; // installs itself
    static std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    std::vector<BYTE> bytes(kItemFileMagic, kItemFileMagic + kItemFileMagicBytes);
    bytes.insert(bytes.end(), data, data + size);
    LONG count = 0;
    if (g_sharedStream.OpenMemory(bytes.data(), bytes.size(), false)) {
        NullResources resources;
        ReadOpenItemFile(resources, table.data(), count);
    }
    FreeItemTemplates(table.data(), count);
    // Templates such as a fishing rod make interface icons of their own; each input
    // starts from an empty icon list, as a program reading its files once does.
    ResetInterfaceIcons();
    return 0;
}
