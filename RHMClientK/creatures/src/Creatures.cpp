#include "creatures/Creatures.h"

namespace {
constexpr LONG kLabelMesh = 361;
}

CPointEntity::CPointEntity(const char* objectName) : KindOf(objectName)
{
    LoadZMesh(kLabelMesh);
    UpdateBounds(nullptr);
    entity->solid = 0;
}

CPointEntity::CPointEntity(const CPointEntity& source) : KindOf(source)
{
    UpdateBounds(nullptr);
    entity->solid = 0;
}
