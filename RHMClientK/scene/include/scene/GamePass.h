// The glue between the game loop and the game objects: the scene built once while
// loading shows, one game pass of the objects (the local character, the other
// players, the own replicated state, the merchants, the world and the camera), the
// dynamic objects of each frame with the debug statistics, and the tear-down.
#pragma once

#include "objects/GameObjects.h"
#include "platform/Types.h"

class CRenderView;
class IObjectView;

// The world's calls to the game server (log-on name, placement privilege, putting
// down and taking back): the program installs its connection's for the run.
class IWorldServerCalls;
class IWorldMainWindow;
IWorldServerCalls& WorldServerCalls();
void SetWorldServerCalls(IWorldServerCalls* calls);
// What a world change does to the main window (its selection, notice line, dialogs,
// chat bar and world kind), which the program answers for the run, with or without a
// main window. Either asked for before it was installed stops the program naming it.
IWorldMainWindow& WorldMainWindow();
void SetWorldMainWindow(IWorldMainWindow* window);

// The game's seconds clock (tests set their own; null: the program's).
using GamePassClock = float (*)();
void SetGamePassClock(GamePassClock clock);
// The clock set above; null while the game runs on the program's own.
GamePassClock CurrentGamePassClock();

// The scene: templates, effects, the world, the actions, the two base avatars, the
// placeholder local character, the camera, the cursor and the item point node.
void InitGameScene(CRenderView& rv);
// The base avatars alone (as the scene loads them); false when a bone file is missing.
bool LoadBaseAvatars(CRenderView& rv);
void UpdateGameFrame();
void UpdateGameFrame(ReplicatedPlayers& players);
void UpdateCharacters(ReplicatedPlayers& players);
// The local avatar was put at a place's entry. The place's people come with the own
// cast: at the first pass that has it, an avatar put where somebody (another player
// or a merchant) already stands steps to the nearest free spot around it.
void ArrivedAtEntry();
// The frame's clock, stepped once a frame whether the frame is drawn or kept: the
// frames counted for the statistics and the draw time the game's update and the
// objects read. False before a place's view has started (the clock stands).
bool StepFrameClock();
// Steps the frame's clock and draws the avatars and merchants (the statistics after).
void DrawDynamicObjects(IObjectView& view);
void DestroyGameObjects();
// Deletes the old local character and makes one of the body (sex 2: the second).
void MakeLocalCharacter(LONG sex, LONG skin);
