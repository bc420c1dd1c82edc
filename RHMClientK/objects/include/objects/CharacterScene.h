// What characters need of the scene around them and of the main window: the terrain
// under a point, the world number, the travel map, the selection and the label and
// icon drawing of the overlay. One narrow seam: the scene and the main window bind
// the real one; without one, a do-nothing scene answers (dry land at height 0,
// outdoors, nothing selected, nothing drawn).
#pragma once

#include "platform/Types.h"

class CYCharacter;

class ICharacterScene {
public:
    virtual ~ICharacterScene() = default;
    // True when the terrain cell under (x, y) is water.
    virtual bool IsWater(float, float) const { return false; }
    virtual float GroundHeight(float, float) const { return 0; }
    // 9999 and above: a room.
    virtual LONG WorldNumber() const { return 0; }
    // Hides the travel map when it is shown.
    virtual void HideTravelMap() {}
    // The main window's selected object.
    virtual bool IsSelected(const CYCharacter&) const { return false; }
    // The character is going: the main window and the local character forget it.
    virtual void ForgetCharacter(const CYCharacter&) {}
    virtual void DrawStatusIcon(int, int, int) {}
    // Text in a colour, with an outline colour (0: none) and a drawing-bridge style.
    virtual void DrawLabel(const char*, int, int, DWORD, DWORD, int) {}
};

// The scene characters use; never null.
ICharacterScene& CharacterScene();
// null: back to the do-nothing scene.
void SetCharacterScene(ICharacterScene* scene);
