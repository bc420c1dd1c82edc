// What the replicated object model uses of the engine library: packets, ids and id
// sets, GUIDs, dates, vectors and dead reckoning, the replicated object and record
// bases, the replication manager and the value texts.
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"
#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOClientBase.h"
#include "radedoziraze/EOClientObject.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWDump.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/KWGuid.h"
#include "radedoziraze/SSPacket.h"
