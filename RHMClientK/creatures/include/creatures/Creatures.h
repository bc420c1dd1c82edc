// The creature classes: point entities with the flocks that lead them, and the
// animated creatures (butterflies, locusts, crabs) drawn by studio models.
#pragma once

#include "objects/ItemObject.h"

class CBaseToggle : public KindOf<CYAnimatingItemObject, CLASS_TOGGLE> { public: using KindOf::KindOf; };
class CBaseMonster : public KindOf<CBaseToggle, CLASS_MONSTER> { public: using KindOf::KindOf; };

class CButterfly : public KindOf<CBaseMonster, CLASS_INSECT> { public: using KindOf::KindOf; };
class CLocust : public KindOf<CButterfly, CLASS_LOCUST> { public: using KindOf::KindOf; };
class CCrab : public KindOf<CButterfly, CLASS_CRAB> { public: using KindOf::KindOf; };

class CPointEntity : public KindOf<CYItemObject, CLASS_POINT_ENTITY> { public: using KindOf::KindOf; };

// A flock leader: it spawns creatures from the template of its member kind.
class CButterflyFlock : public KindOf<CPointEntity, CLASS_BIRD_FLOCKER> {
public:
    CButterflyFlock(const char* objectName, LONG kind, LONG sound) : KindOf(objectName), memberKind(kind), soundIndex(sound) {}
    LONG memberKind = 0;
    LONG soundIndex = -1;
    LONG flockSize = 4;
    float radius = 50;
    float speed = 125;
};
