// Materials and textures by name: model files name their materials by file name;
// each is loaded once from "material\" into a texture slot of the render context,
// glowing materials are marked, and night materials are paired with their day
// partners. Also the free functions the rest of the client loads fixed texture slots
// and registers Z-mesh models by path through.
#pragma once

#include "platform/Types.h"

// The slot of a material by name, loading "material\" + name on first use; -1 for an
// empty name.
int FindOrLoadMaterial(const char* name);
// Loads file into a fixed slot (the file name is also the key); true when the
// returned slot is not 0 (so slot 0 answers false although it loads).
bool LoadTextureAs(const char* file, int slot);
void ReleaseTextureSlot(int slot);
int FindTextureFile(const char* path);
// Sets the glow mark of the slot whose path equals path (ignoring case); the slot,
// or -1.
int SetTextureFlagByPath(const char* path, BYTE flag);
// Reads "World_Common\self_illumination.lst" and "World_Common\self_daynight.lst"
// once per process.
void LoadSelfIlluminationLists();
int LoadZMaterial(const char* name, int isGif);
int ReturnMinusOne();
// The model slot of folder + file, registering it with scale 0.02 in the next slot
// from 362 on when no slot has that path; -1 (and a warning) once slot 999 is used.
int LoadZModelByPath(const char* file, const char* folder);

// Forgets the once-only list flag and restarts LoadZModelByPath at 362 (for a fresh
// scene in tests).
void ResetMaterialState();
