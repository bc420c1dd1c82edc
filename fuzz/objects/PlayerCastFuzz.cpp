// Another player's cast with arbitrary member values (position, heading, action, the
// fishing record, dress ids, skin, names and sign) shown as a character.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "RecordingCharacterScene.h"
#include "RecordingFishingHost.h"
#include "RecordingPlaceScene.h"
#include "app/GameContext.h"
#include "objects/FishingSequence.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceScene.h"
#include "replica/Players.h"
#include "scene/GamePass.h"

namespace {

class OpenScene : public RecordingPlaceScene {
public:
    OpenScene()
    {
        project = [](const Vec3&, int& x, int& y) {
            x = 400;
            y = 300;
            return true;
        };
    }
};

struct Reader {
    const uint8_t* p;
    size_t n;
    template <class T>
    T Take()
    {
        T v{};
        if (n >= sizeof v) {
            std::memcpy(&v, p, sizeof v);
            p += sizeof v;
            n -= sizeof v;
        }
        return v;
    }
    std::string Text()
    {
        const size_t len = std::min<size_t>(Take<uint8_t>(), n);
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len;
        n -= len;
        return s;
    }
};

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    static OpenScene scene;
    // Made before the characters, so that it is still installed when they go at exit.
    static RecordingCharacterScene characters;
    static CYCharacter male(0, "m"), female(1, "f");
    SetPlaceScene(&scene);
    // A fishing record makes the character fish: its sounds and effects go to the host,
    // a fresh one each input so that nothing piles up.
    RecordingFishingHost fishing;
    SetFishingHost(&fishing);
    g_baseAvatarModels[0] = &male;
    g_baseAvatarModels[1] = &female;
    Reader r{data, size};
    in_stage_client::PlayerCast cast;
    const C3DVector p{r.Take<float>(), r.Take<float>(), r.Take<float>()},
        v{r.Take<float>(), r.Take<float>(), r.Take<float>()};
    cast.Position().SetByRemote(&p, &v);
    cast.m_az.value = r.Take<float>();
    cast.m_actionIndex.value = r.Take<int32_t>();
    cast.m_avatarSex.value = r.Take<int32_t>();
    cast.m_skinType.value = r.Take<int32_t>();
    cast.m_avatarStatusFlags.value = r.Take<uint32_t>();
    cast.m_name.value = CString(r.Text().c_str());
    cast.m_nickName.value = CString(r.Text().c_str());
    cast.m_pubInform.value = CString(r.Text().c_str());
    const size_t worn = r.Take<uint8_t>() % 16, having = r.Take<uint8_t>() % 20;
    for (size_t i = 0; i < worn; ++i) cast.m_wearingItemTypes.value.push_back(r.Take<int32_t>());
    for (size_t i = 0; i < having; ++i) cast.m_havings.value.push_back(r.Take<int32_t>());
    CYGameContext* ctx = GetGameContext();
    ctx->drawTime = r.Take<float>();
    ctx->prevGameTime = r.Take<float>();
    if (CYRemoteCharacter* c = CreatePlayerCharacter(cast, 5)) {
        for (int i = 0; i < 3; ++i) {
            ApplyPlayerState(*c, cast);
            ApplyPlayerLooks(*c, cast);
            c->Update();
        }
    }
    for (auto& [owner, c] : g_playerCharacters) delete c;
    g_playerCharacters.clear();
    g_baseAvatarModels[0] = g_baseAvatarModels[1] = nullptr;
    SetFishingHost(nullptr);
    SetPlaceScene(nullptr);
    return 0;
}
