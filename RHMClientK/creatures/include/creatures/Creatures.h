// The creature classes: point entities with the flocks that lead them, and the
// animated creatures (butterflies, locusts, crabs) drawn by studio models.
#pragma once

#include "creatures/Vector.h"
#include "objects/ItemObject.h"

class CBaseToggle : public KindOf<CYAnimatingItemObject, CLASS_TOGGLE> { public: using KindOf::KindOf; };
class CBaseMonster : public KindOf<CBaseToggle, CLASS_MONSTER> { public: using KindOf::KindOf; };

class CButterfly : public KindOf<CBaseMonster, CLASS_INSECT> { public: using KindOf::KindOf; };
class CLocust : public KindOf<CButterfly, CLASS_LOCUST> { public: using KindOf::KindOf; };
class CCrab : public KindOf<CButterfly, CLASS_CRAB> { public: using KindOf::KindOf; };

// An invisible marker: it carries the label model but its record's solid kind 0 keeps
// the base drawing from ever drawing it.
class CPointEntity : public KindOf<CYItemObject, CLASS_POINT_ENTITY> { RHM_ITEM_CLONE(CPointEntity)
public:
    explicit CPointEntity(const char* objectName);
    CPointEntity(const CPointEntity& source);
    LONG GetCapabilityFlags() const override { return 0; }
    // The base drawing, which skips a record of solid kind 0 and walks on below.
    bool DrawSelf(IObjectView& view) override { return CYBaseObject::DrawSelf(view); }
};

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
