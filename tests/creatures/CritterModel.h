// A small studio model for the creature tests, written into a temporary installation
// as "CModels\critter.mdl": sequences of activities 1 to 3 (two sharing activity 1
// with different weights, some looping), events 1004 and one beyond 5000, controllers
// (a full turn, a slide, a reversed turn), two body parts of 2 and 3 models and a
// two-node transition table.
#pragma once

#include <memory>

#include "SampleStudioModels.h"
#include "TempInstall.h"

namespace critter {

using namespace sampledata;

inline StudioSequenceSpec Sequence(const char* name, int activity, int weight, int frames, float fps, bool loops)
{
    StudioSequenceSpec s;
    s.name = name;
    s.activity = activity;
    s.activityWeight = weight;
    s.frames = frames;
    s.fps = fps;
    s.flags = loops ? 1 : 0;
    s.boxMin = {-4, -2, 0};
    s.boxMax = {4, 2, 3};
    StudioBlendSpec blend(1);
    s.blends = {blend};
    return s;
}

// Sequences: 0 "hover" (act 1, weight 1, 11 frames at 10/s, loops, movement 30, 40,
// events at 0, 2, 9 and a 5001 at 5), 1 "perch" (act 1, weight 3, 1 frame), 2 "walk" (act 3, loops,
// entry 1 exit 2), 3 "guard" (act 2, once), 4 "still" (act 7, weight 0), 5 "tilt"
// (a blend of 0 to 90 degrees), 6 "back" (entry 2 exit 1).
inline StudioModelSpec Description()
{
    StudioModelSpec m;
    m.name = "critter";
    m.eye = {0, 0, 6};
    StudioBoneSpec root;
    root.name = "root";
    m.bones = {root};
    m.controllers = {{0, 0x20, 0, 360, 0, 0}, {0, 0x01, 0, 10, 0, 1}, {0, 0x08, 30, -30, 0, 2}};
    StudioSequenceSpec hover = Sequence("hover", 1, 1, 11, 10, true);
    hover.movement = {30, 40, 0};
    hover.events = {{0, 1004, 0, "start"}, {2, 1004, 0, "flap"}, {9, 1004, 0, "late"}, {5, 5001, 0, "client"}};
    hover.entryNode = 1;
    hover.exitNode = 1;
    StudioSequenceSpec perch = Sequence("perch", 1, 3, 1, 10, false);
    StudioSequenceSpec walk = Sequence("walk", 3, 1, 5, 8, true);
    walk.entryNode = 1;
    walk.exitNode = 2;
    StudioSequenceSpec guard = Sequence("guard", 2, 1, 5, 8, false);
    guard.entryNode = 2;
    guard.exitNode = 2;
    StudioSequenceSpec still = Sequence("still", 7, 0, 3, 10, false);
    StudioSequenceSpec tilt = Sequence("tilt", 8, 1, 3, 10, false);
    tilt.blendType = {0x08, 0};
    tilt.blendStart = {0, 0};
    tilt.blendEnd = {90, 0};
    StudioSequenceSpec back = Sequence("back", 9, 1, 3, 10, false);
    back.entryNode = 2;
    back.exitNode = 1;
    back.nodeFlags = 1;
    m.sequences = {hover, perch, walk, guard, still, tilt, back};
    StudioTextureSpec t;
    t.name = "t.bmp";
    t.width = t.height = 2;
    t.pixels = {0, 0, 0, 0};
    t.palette.assign(768, 255);
    m.textures = {t};
    m.skins = {{0}};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {StudioTriangle("a"), StudioTriangle("b")}},
                   StudioBodyPartSpec{"head", 2, {StudioTriangle("c"), StudioTriangle("d"), StudioTriangle("e")}}};
    m.transitionNodes = 2;
    m.transitions = {0, 2, 1, 0};
    return m;
}

// An installation holding the critter model under the given file names.
inline std::unique_ptr<TempInstall> Install(std::initializer_list<const char*> files = {"critter.mdl"})
{
    auto install = std::make_unique<TempInstall>();
    const Bytes bytes = WriteStudioModel(Description());
    for (const char* f : files) install->Write(std::string("CModels/") + f, bytes);
    return install;
}

} // namespace critter
