/*
 * Passes place changes, titles, weather, music and the start position on to the loaded world. The
 * world is looked up afresh on each call, so a replaced world is picked up at once. With no world
 * loaded, changes to it are dropped and queries return false, kNoWorld or 0.
 */
#include "scene/WorldPlaceScene.h"

#include <cstdlib>

#include "app/GameContext.h"
#include "scene/World.h"
#include "world/Frame.h"

CYWorld* WorldPlaceScene::World() { return g_loadedWorld; }

bool WorldPlaceScene::HasWorld() const { return World() != nullptr; }
LONG WorldPlaceScene::WorldNumber() const { return World() ? World()->worldNumber : kNoWorld; }
LONG WorldPlaceScene::WorldCode() const { return World() ? World()->placeCode : 0; }

void WorldPlaceScene::ChangeWorld(DWORD world, const char* code)
{
    if (!World()) return;
    // Codes are ten digits; a longer or foreign text keeps what converts.
    const long long value = code ? std::strtoll(code, nullptr, 10) : 0;
    World()->ChangeWorld(static_cast<LONG>(world), static_cast<LONG>(value));
}

void WorldPlaceScene::SetEntryPortal(LONG portal)
{
    if (World()) World()->entryPortalId = portal;
}

void WorldPlaceScene::SetStartPosition(const Vec3& p, float azimuth)
{
    if (!World()) return;
    World()->startPosition = p;
    World()->startAzimuth = azimuth;
}

void WorldPlaceScene::SetTitle(const char* text)
{
    if (World()) World()->SetTitle(text);
}

void WorldPlaceScene::SetPlaceName(const char* text)
{
    // Null text clears the name.
    if (CYWorld* w = World()) w->placeName = text ? text : "";
}

void WorldPlaceScene::SetSeasonOption(int season)
{
    if (World()) World()->SetSeason(season);
}

void WorldPlaceScene::SetWeather(int flags)
{
    // The flags are bits, and the heavier one wins: 3 sets both rain bits and gives a rain count
    // of 99, not 40.
    if (World()) World()->SetWeather(flags);
}

bool WorldPlaceScene::ViewStarted() const { return World() && World()->worldReady != 0; }

void WorldPlaceScene::SetViewStarted(bool started)
{
    if (!World()) return;
    World()->worldReady = started ? 1 : 0;
    // The global copy must follow the world's field, so both are set together.
    g_worldReady = World()->worldReady;
}

void WorldPlaceScene::PlayMusic(int track)
{
    // Passing false lets the world choose: outdoors the track is replaced by a random one from 0
    // to 3, indoors only a negative track is replaced, by one from 4 to 7.
    if (World()) World()->PlayMusic(track, false);
}

void WorldPlaceScene::StopMusic()
{
    if (World()) World()->StopMusic();
}

void WorldPlaceScene::InvalidateBackground() { ::InvalidateBackground(); }

void WorldPlaceScene::PlaceLocalCharacterAtEntry()
{
    if (World()) World()->ResetCamera();
}
