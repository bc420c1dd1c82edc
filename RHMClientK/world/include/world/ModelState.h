// The animation state a studio model reads every frame from its owner: the owner's
// logic writes the sequence, controllers, blends, skin and body, and the model writes
// back the frame and sets sequenceEnded when the frame passes the sequence's last.
#pragma once

#include "platform/Types.h"

struct CYModelState {
    LONG skin = 0;
    LONG body = 0;
    LONG sequence = 0;
    float frame = 0;
    float animTime = 0;
    float frameRate = 1.0f;
    BYTE controller[4] = {};
    BYTE blending[2] = {};
    BYTE sequenceEnded = 0;
};
