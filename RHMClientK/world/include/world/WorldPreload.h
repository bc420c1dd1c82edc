// The world resources loaded once before the first frame, and the series the scenery
// loads on demand by number.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

// Where each preload series continues.
extern LONG nextArtifactModel, nextLampModel, nextGrassTexture, nextTileTexture, nextAlphaTexture;

// The shared world resources: artefact and lamp models, grass sprites, tree models,
// terrain tiles and alpha masks (each series but the trees continuing from its
// counter), then the snow texture and the label and point models.
void PreloadWorldResources();
void PreloadWorldModels();
void LoadArtifactModel(int n);
void LoadLampModel(int n);
void LoadTreeModels(int kind);
void LoadGrassTexture(int n);
void LoadTileTexture(int n);
void LoadAlphaTexture(int n);
// "world_tree" + the tree kind's file prefix ("tree_w01_" ...).
CString TreeFilePrefix(int kind);
inline int TreeModelSlot(int kind, int part) { return 230 + 4 * kind + part; }
