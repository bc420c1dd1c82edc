// Settings that make runs of the client repeatable for tests, read from the
// environment:
//   RHM_FRAME_STEP_MS  the game's clock moves this many milliseconds (1..1000) with
//                      each frame shown, whatever the real time, and the game runs one
//                      update a frame (the fishing's long timers count by it too)
//   RHM_RANDOM_SEED    the game's generators start from this seed
//   RHM_SCENE_REPORT   each frame an input script keeps also writes the scene (the
//                      avatar, its rod, the world's flocks with their member counts,
//                      distances from home and heights) to this file with the frame's
//                      number appended
#pragma once

#include <string>

#include "platform/Types.h"

// Installs the frame-step clock when RHM_FRAME_STEP_MS asks for it; passesShown gives
// the frames shown so far. False when the clock stays the real one.
bool InstallFrameStepClock(DWORD (*passesShown)());
void RemoveFrameStepClock();
// Seeds the game's generator, the creatures' generator and the C library's when
// RHM_RANDOM_SEED is set.
void SeedGeneratorsFromEnvironment();
// The scene as text: "player X Y Z azimuth DEGREES action N" where the user's avatar
// stands and faces and what it does; with a rod in its hand "rod stage S ripple R
// float F cast X Y Z water W fish ID" (the rod's fishing stage and ripples, the float
// shown, the cast point and whether it lies on a water cell (known while the cast is
// valid or the float out), the hooked fish or -1);
// "light L", the picture's light factor as a share of 255;
// the same two lines for each other player seen, the first as "other NAME X Y Z ..."
// (blanks in the name as '_'); then a "flock NAME X Y Z members N active A" line for each flock, each followed by a
// "member DISTANCE HEIGHT GROUND" line for each of its members (the distance from its
// home across the ground, its height and the ground's below it).
std::string SceneReport();
// Writes the report for a kept frame when RHM_SCENE_REPORT is set.
void WriteSceneReportIfAsked(unsigned frameNumber);
