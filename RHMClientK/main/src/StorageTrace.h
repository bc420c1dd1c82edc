// Where the room's furniture, seats and portals stand on the screen, what an open
// storage box holds and where its rows and buttons are, whether the furniture's
// interior box is open and where its close corner is, whether a dragged item is drawn
// under the pointer, and what the inventory's shown page holds, on
// standard error as they change: for a user reading along, and for tests that drive
// the running client with SDL events (open a wardrobe by a double click, take an item
// out, drag one in) and wait for each step to show.
#pragma once

#include <vector>

#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class CYBaseObject;
class FXObject;
class FXTarvoMainWindow;
class FXWindow;

void TellStorage(FXTarvoMainWindow* window);

// The window under `under` that sends command `id` to `target` (a dialog's button).
const FXWindow* SenderOf(const FXWindow* under, const FXObject* target, FXSelector id);

// Where a world object can be picked on the screen: the middle of its box's top
// (which shows first from the usual camera above), else the box's middle, when it
// lies in the picture and a pick there finds that object.
// A pick that finds `held` (the flower in a vase, say) counts for the object too.
bool PickablePoint(CYBaseObject* object, int& x, int& y, const CYBaseObject* held = nullptr);

// Lines worked out from picks (where a thing can be picked on the screen) cost rays
// through the world for every thing in the picture, so such lines of what only the
// picture shows are worked out again only when they may have changed: after a frame was
// drawn anew, and only when what a pick meets or looks through moved since they were
// last worked out (the camera, the world's solid things by their boxes and nodes, the
// characters). What flies or glows in the picture (flocks, particles) is never picked
// and so moves nothing here.
class PickedLines {
public:
    // True when the lines are to be worked out again now.
    bool Due();

private:
    LONG m_frame = -1;
    std::vector<unsigned char> m_ground;
};
