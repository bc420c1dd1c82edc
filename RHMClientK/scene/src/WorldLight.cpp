// The time of day of an outdoor world (twelve lighting keys blended by the minute
// of the local clock), the weather counts, the background music and area names.
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/GameContext.h"
#include "app/Strings.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

Vec3 g_sunDirections[4] = {{-0.707f, 0, 0.707f}, {-0.316f, 0, 0.9487f}, {0.316f, 0, 0.9487f}, {0.2425f, 0, 0.97f}};

namespace {
constexpr unsigned kLightFogDensity = 2914, kLightFogStart = 2915;
constexpr float kShadeLevel = 117.0f / 255.0f;
constexpr int kSunIndex = 3;

bool LightOutdoor(LONG n) { return static_cast<DWORD>(n) < static_cast<DWORD>(kRoomWorldStart); }

bool SameKey(const LightKey& a, const LightKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

void InitSunDirections()
{
    g_sunDirections[0] = {-0.707f, 0, 0.707f};
    g_sunDirections[1] = {-0.316f, 0, 0.9487f};
    g_sunDirections[2] = {0.316f, 0, 0.9487f};
    g_sunDirections[3] = {0.2425f, 0, 0.97f};
}

void CYWorld::InterpolateLightKey(int h, int m, LightKey& out) const
{
    const auto key = [this](int k) {
        const auto it = lightKeys.find(k);
        return it != lightKeys.end() ? it->second : kBuiltinLightKeys[static_cast<size_t>(k)];
    };
    const LightKey a = key(((h % 12) + 12) % 12), b = key((((h + 1) % 12) + 12) % 12);
    LONG LightKey::*const words[] = {&LightKey::fogStart,    &LightKey::fogDensity, &LightKey::fogRed,
                                     &LightKey::fogGreen,    &LightKey::fogBlue,    &LightKey::tintRed,
                                     &LightKey::tintGreen,   &LightKey::tintBlue,   &LightKey::sunLevel,
                                     &LightKey::keyReserved, &LightKey::tintMode};
    for (auto w : words) {
        const long long d = (static_cast<long long>(b.*w) - a.*w) * m / 60; // wide: the words are the file's
        out.*w = static_cast<LONG>(a.*w + d);
    }
    out.night = a.night;
    out.keySpare = a.keySpare + (b.keySpare - a.keySpare) * static_cast<float>(m) * (1.0f / 60.0f);
}

void CYWorld::LightingStep()
{
    const COleDateTime& now = GetGameContext()->now;
    const int h = now.GetHour() % 12, m = now.GetMinute();
    LightKey blended;
    InterpolateLightKey(h, m, blended);
    if (m / 3 == lastLightStep) return;
    lastLightStep = m / 3;
    lastLightHour = h;
    CRenderView* rv = g_renderView;
    const bool changed = !SameKey(blended, currentLight);
    if (changed) {
        currentLight = blended;
        if (rv) rv->lightLevel = std::clamp(static_cast<float>(blended.sunLevel) / 255.0f, 0.0f, 1.0f);
        flSetSaturation(0, blended.tintRed, blended.tintGreen, blended.tintBlue, blended.tintMode);
        sunIndex = kSunIndex;
        if (rv) rv->lampsLit = (blended.night & 0xFF) != 0 ? 1 : 0;
        g_fogColour[0] = static_cast<float>(blended.fogRed) / 255.0f;
        g_fogColour[1] = static_cast<float>(blended.fogGreen) / 255.0f;
        g_fogColour[2] = static_cast<float>(blended.fogBlue) / 255.0f;
        flFogfv(0, g_fogColour);
        g_fogDensity = static_cast<float>(blended.fogDensity) / 255.0f;
        flFogf(kLightFogDensity, g_fogDensity / 255.0f);
        // A start from a lighting file may be any word: wrapped, never overflowed.
        g_fogStart = static_cast<LONG>(static_cast<std::int64_t>(blended.fogStart) * 512);
        flFogf(kLightFogStart, static_cast<float>(g_fogStart / 512));
    }
    // Every revision sets the shade and the sun's direction; they go before the
    // terrain light is rebuilt, so the rebuild already sees them.
    if (rv) {
        rv->shadeLevel = kShadeLevel;
        const Vec3& d = g_sunDirections[std::clamp<LONG>(sunIndex, 0, 3)];
        rv->lightDir[0] = d.x, rv->lightDir[1] = d.y, rv->lightDir[2] = d.z;
    }
    if (changed) {
        RebuildTerrainLight();
        // The background is drawn in the light: a new light redraws it, however
        // recently it was drawn (the camera no longer redraws it every game pass).
        InvalidateBackground();
    }
}

void CYWorld::SetWeather(LONG weather)
{
    weatherFlags = weather;
    weatherFlags16 = static_cast<SHORT>(weather);
    rainCount = 0;
    snowCount = 0;
    if (weather & 1) rainCount = 40;
    if (weather & 2) rainCount = 99;
    if (weather & 4) snowCount = 20;
    if (weather & 8) snowCount = 70;
}

// ---- music --------------------------------------------------------------------------

void CYWorld::PlayMusic(LONG track, bool keep)
{
    if (musicMuted == 1) return;
    if (!keep || musicTrack == -1) {
        // Seeded from the game's clock (the context's `now`, in seconds), so a test
        // that sets the clock gets the same pick every time.
        std::srand(static_cast<unsigned>(static_cast<long long>(static_cast<double>(GetGameContext()->now) * 86400.0)));
        if (LightOutdoor(worldNumber)) track = std::rand() % 4;
        else if (track < 0) track = std::rand() % 4 + 4;
    }
    if (track == musicTrack && musicHandle != -1) return;
    if (musicHandle != -1) StopMusic();
    musicTrack = track;
    musicHandle = static_cast<LONG>(Host().PlayMusicTrack(track));
}

void CYWorld::StopMusic()
{
    if (musicTrack >= 0) Host().StopSound(musicTrack);
    musicHandle = -1;
}

void CYWorld::MuteMusic()
{
    musicMuted = 1;
    StopMusic();
}

void CYWorld::UnmuteMusic()
{
    musicMuted = 0;
    PlayMusic(musicTrack, true);
}

bool CYWorld::IsMusicTrackValid() const
{
    if (static_cast<DWORD>(worldNumber) >= static_cast<DWORD>(kRoomWorldStart))
        return musicTrack >= 4 && musicTrack <= 7;
    return musicTrack >= 0 && musicTrack <= 3;
}

void CYWorld::SetMusicVolume(float volume)
{
    if (musicHandle != -1) Host().SetSoundVolume(musicHandle, volume, musicTrack > 0xFFFF);
}

const char* CYWorld::GetAreaName() const
{
    if (worldNumber >= 0 && worldNumber <= 3) return GetUiString(325 + static_cast<int>(worldNumber));
    return "Anonymous Area";
}
