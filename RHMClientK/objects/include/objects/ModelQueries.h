// Questions answered from a loaded studio model for the object whose record drives
// it: sequences by activity or name, rates, events, controllers, blends,
// transitions, body parts and boxes. Every index read from the model file is checked
// against its count; without a model each answers its stated default.
#pragma once

#include "app/Maths.h"
#include "objects/EntityRecord.h"

class CCModel;

struct ModelEvent {
    LONG event = 0;
    char options[65] = {};
};

int ModelPickSequenceForActivity(const CCModel* model, LONG activity);
int ModelHeaviestSequenceForActivity(const CCModel* model, LONG activity);
int ModelFindSequence(const CCModel* model, const char* name);
// Rate in steps of the 256-step cycle per second, ground speed in units per second.
void ModelSequenceRates(const CCModel* model, const CYEntityRecord& record, float& frameRate, float& groundSpeed);
LONG ModelSequenceFlags(const CCModel* model, const CYEntityRecord& record);
// The next event from index `from` whose frame lies in the cycle span start..end (256
// steps a cycle); its index + 1, or 0 when none is left.
int ModelNextEvent(const CCModel* model, const CYEntityRecord& record, ModelEvent* out, float start, float end,
                   int from);
float ModelSetController(const CCModel* model, CYEntityRecord& record, int index, float value);
float ModelSetBlend(const CCModel* model, CYEntityRecord& record, int index, float value);
int ModelFindTransition(const CCModel* model, int current, int goal, int* direction);
void ModelSetBodyPart(const CCModel* model, CYEntityRecord& record, int part, int value);
int ModelGetBodyPart(const CCModel* model, const CYEntityRecord& record, int part);
bool ModelSequenceBox(const CCModel* model, int sequence, Vec3& mins, Vec3& maxs);
void ModelEyePosition(const CCModel* model, Vec3& out);
inline bool IsSoundEventId(LONG id) { return id == 1004 || id == 1008; }
int ModelPrepareSequenceSounds(const CCModel* model, const char* name);
