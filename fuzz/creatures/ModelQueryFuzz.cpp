// The creature code's questions to a studio model: any bytes that load as a model are
// asked every query (activities, names, rates, events, controllers, blends,
// transitions, body parts, boxes) with indexes and values from the first 24 bytes,
// without a read outside the file. The rest is the model.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "StudioFuzzModel.h"
#include "objects/ModelQueries.h"

namespace {

constexpr std::size_t kQueryBytes = 24;

float FloatAt(const uint8_t* p)
{
    float f = 0;
    std::memcpy(&f, p, sizeof f);
    return f;
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::QuietenNotices();
    if (size < kQueryBytes) return 0;
    fuzzsupport::BytesModel loaded(std::string(reinterpret_cast<const char*>(data) + kQueryBytes, size - kQueryBytes));
    if (!loaded.Loaded()) return 0;
    CCModel& model = loaded.Model();
    CYEntityRecord record;
    record.sequence = static_cast<std::int8_t>(data[0]);
    record.body = static_cast<std::int16_t>(data[1] | data[2] << 8);
    const int index = static_cast<std::int8_t>(data[3]);
    const int other = static_cast<std::int8_t>(data[4]);
    const float value = FloatAt(data + 5);
    const float start = FloatAt(data + 9);
    const float end = FloatAt(data + 13);
    const LONG activity = static_cast<std::int8_t>(data[17]);

    (void)ModelPickSequenceForActivity(&model, activity);
    (void)ModelHeaviestSequenceForActivity(&model, activity);
    char name[9] = {};
    std::memcpy(name, data + 18, 6);
    (void)ModelFindSequence(&model, name);
    float rate = 0, speed = 0;
    ModelSequenceRates(&model, record, rate, speed);
    (void)ModelSequenceFlags(&model, record);
    ModelEvent event;
    for (int from = other < 0 ? 0 : other, n = 0;
         n < 64 && (from = ModelNextEvent(&model, record, &event, start, end, from)) != 0; ++n) {}
    (void)ModelSetController(&model, record, index, value);
    (void)ModelSetBlend(&model, record, index, value);
    int direction = other;
    (void)ModelFindTransition(&model, record.sequence, index, &direction);
    ModelSetBodyPart(&model, record, index, other);
    (void)ModelGetBodyPart(&model, record, index);
    Vec3 lo, hi, eye;
    (void)ModelSequenceBox(&model, index, lo, hi);
    ModelEyePosition(&model, eye);
    (void)ModelPrepareSequenceSounds(&model, name);
    model.Release();
    return 0;
}
