// Gib pieces a creature bursts into: copies of the gib item template that fly off,
// bounce, leave blood and fade. Nothing in the client calls the spawners; they are
// ready for a creature class that does.
#pragma once

#include <vector>

#include "creatures/Creatures.h"

// The class of the gib template's copies: the piece's own blood, decals, material
// and how long it lies before it fades.
class CGib : public KindOf<CBaseMonster, CLASS_FROG> {
    RHM_ITEM_CLONE(CGib)
public:
    using KindOf::KindOf;
    // Waits until the piece lies still, then fades after its life time.
    void WaitLandThink();
    // What the mover reports when the piece touches something.
    void Contact(CYBaseObject* other);
    // A sticky piece: removed at once by anything but the world; the world holds it.
    void StickyContact(CYBaseObject* other);

    LONG gibBlood = -1; // -1 none
    LONG decalsLeft = 0;
    LONG material = 0;
    float lifeTime = 0;
    bool sticky = false;
};

// The gib template's copy set up to bounce, or null (and a warning) when the item
// data hold no gib template or it is not a gib.
CGib* MakeGibPiece(CYBaseObject* besides);
// The spawners: each copies the creature's blood kind, scales its pieces' speed by
// how dead the creature is and caps it at 1500. The pieces join the creature's tree.
std::vector<CGib*> MakeStickyGibs(CBaseMonster& creature, int count);
CGib* MakeHeadGib(CBaseMonster& creature);
std::vector<CGib*> MakeRandomGibs(CBaseMonster& creature, int count, bool flesh);
