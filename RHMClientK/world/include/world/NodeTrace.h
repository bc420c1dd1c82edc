// A pick through graphic-node trees: the query's geometry and the node it hit. The
// graphic objects' Pick fills it; the object library's query adds the object hit.
#pragma once

#include "app/Collision.h"

class CYGraphicObject;

struct NodeTrace : TraceGeometry {
    CYGraphicObject* hitNode = nullptr;
};
