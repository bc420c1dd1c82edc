// The world list, the object and scenery files, the lighting keys and the mesh export:
// the first byte picks the reader (the token files get their magic in front), the
// rest is the file. Any bytes must give entries, a refusal or a warning, never a read
// outside the data or a write past a table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzTarget.h"
#include "RecordingWorldFileSink.h"
#include "app/YStream.h"
#include "platform/Notice.h"
#include "radedoziraze/KWException.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/WorldFiles.h"

namespace {

class QuietNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

class NamingSink : public RecordingWorldFileSink {
public:
    LONG FindItemIdByName(const char* name) override
    {
        // Names starting with 'P' are portals, 'T' towers, others furniture, "" none.
        if (!name || !*name) return 0;
        if (name[0] == 'P') return 0x140001;
        if (name[0] == 'T') return 0x110001;
        return 0x30000 + static_cast<LONG>(std::strlen(name));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gKWProcessWarning = nullptr;
    static QuietNotices notices;
    platform::SetNoticeSink(&notices);
    return 0;
}

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t which = data[0] % 5;
    std::vector<BYTE> bytes;
    if (which == 0)
        bytes.assign(reinterpret_cast<const BYTE*>("yworld 1215bin"),
                     reinterpret_cast<const BYTE*>("yworld 1215bin") + 14);
    if (which == 1 || which == 2)
        bytes.assign(reinterpret_cast<const BYTE*>(kWorldFileMagic),
                     reinterpret_cast<const BYTE*>(kWorldFileMagic) + 14);
    bytes.insert(bytes.end(), data + 1, data + size);
    CYStream s;
    if (!s.OpenMemory(bytes.data(), bytes.size(), false)) return 0;
    NamingSink sink;
    switch (which) {
    case 0: {
        static WorldList list;
        ParseWorldList(s, list);
        break;
    }
    case 1:
        // The second byte of the data picks an outdoor world or a room.
        ParseWorldObjects(s, "fuzz", size > 1 && (data[1] & 1) ? 10001 : 0, sink);
        break;
    case 2: ParseWorldScenery(s, "fuzz", sink); break;
    case 3: {
        LightKeys keys{};
        ParseLightKeys(bytes.data(), bytes.size(), keys);
        break;
    }
    default: {
        CRenderView* rv = CreateRenderView();
        rv->textureCount = 0;
        ClearTextureNameIndex();
        delete ParseMeshExport(s, "fuzz", *rv);
        break;
    }
    }
    return 0;
}
