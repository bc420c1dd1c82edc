// The game-object face of a world's terrain: one block per world number in a small
// cache, holding the world's size, loading its terrain files into the one terrain
// grid when the world is entered and taking part in picking so that the ground can
// be hit.
#pragma once

#include "objects/BaseObject.h"

class CYBlock : public KindOf<CYObject, CLASS_BLOCK> {
public:
    CYBlock() : KindOf("Block Test") {}

    // Reads the world's terrain files into the grid unless they are there already.
    void Load(LONG worldNumber);
    float GetHeight(float x, float y) const;
    float GetLight(float x, float y) const; // 0..1
    LONG GetTile(float x, float y) const;

    // Segments pick the terrain first; every query then reaches the block's children.
    void TraceTest(TraceQuery& trace, IObjectView& view) override;
    // The terrain itself is drawn with the background; only the block's graphic and
    // children are drawn here.
    bool DrawSelf(IObjectView& view) override;
    // Deletes every cached block, this one included.
    void ReleaseGraphics() override;

    LONG blockWidth = 0;
    LONG blockHeight = 0;
    WORD mapsLoaded = 0;
};

inline constexpr int kBlockCacheSize = 50;
extern CYBlock* blockCache[kBlockCacheSize];

// The cache slot of a world number: (n mod 10000) + 10 (n / 10000), or -1 for a
// number whose slot would lie outside the cache or share another world's slot
// (a remainder of 10 or more, a negative number, a quotient of 5 or more).
int BlockCacheSlot(LONG worldNumber);
// The block of the world, created on first use, with the world's terrain read again
// every time (the grid holds one world at a time); null for a world without a slot.
CYBlock* GetBlock(LONG worldNumber, LONG width, LONG height);
// Deletes every cached block.
void ReleaseAllBlocks();
