// What characters need of the scene around them and of the main window: the terrain
// under a point, the world number, the travel map, the selection and the label and
// icon drawing of the overlay. One narrow seam: the program binds its own
// (main/ProgramScene); until then a quiet scene answers (dry land at height 0,
// outdoors, nothing selected, nothing drawn) for the tools and tests that make
// characters without a window.
#pragma once

#include "platform/Types.h"

class CYBaseObject;
class CYCharacter;

class ICharacterScene {
public:
    virtual ~ICharacterScene() = default;
    // True when the terrain cell under (x, y) is water.
    virtual bool IsWater(float, float) const = 0;
    virtual float GroundHeight(float, float) const = 0;
    // 9999 and above: a room.
    virtual LONG WorldNumber() const = 0;
    // The world's own object, which a walk into the ground bumps into; null without a world.
    virtual CYBaseObject* WorldObject() const = 0;
    // Hides the travel map when it is shown.
    virtual void HideTravelMap() = 0;
    // The main window's selected object.
    virtual bool IsSelected(const CYCharacter&) const = 0;
    // The character is going: the main window and the local character forget it.
    virtual void ForgetCharacter(const CYCharacter&) = 0;
    virtual void DrawStatusIcon(int, int, int) = 0;
    // Text in a colour, with an outline colour (0: none) and a drawing-bridge style.
    virtual void DrawLabel(const char*, int, int, DWORD, DWORD, int) = 0;
    // A line of the debug display (debug level above 0).
    virtual void DrawDebugText(int, int, const char*, DWORD) = 0;
};

// The installed scene; asked for before the program installed its own, it stops the
// program naming the seam (platform/Seam.h).
ICharacterScene& CharacterScene();
// Installs a scene (null: none); the caller keeps it alive.
void SetCharacterScene(ICharacterScene* scene);
