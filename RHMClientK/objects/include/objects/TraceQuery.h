// The pick and trace query of the object tree: the graphic pick's geometry and node,
// and the object hit and the object the trace passes through (its own mover, say).
// Filled by its user and emptied by InitTraceResult.
#pragma once

#include "world/NodeTrace.h"

class CYBaseObject;

struct TraceQuery : NodeTrace {
    CYBaseObject* hitObject = nullptr;
    CYBaseObject* ignoreObject = nullptr;
};
