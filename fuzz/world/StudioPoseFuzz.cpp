// Studio model poses and drawing: any bytes that load as a model are posed and drawn
// from any owner state (sequence, frame, controllers, blends, body, skin, mouth) and
// their model data read, without a read outside the files or the working arrays. The
// first 16 bytes are the state; the rest is the model and every companion file.
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "StudioFuzzModel.h"
#include "app/GameContext.h"
#include "world/ModelState.h"
#include "world/RenderView.h"

namespace {

constexpr std::size_t kStateBytes = 16;

CRenderView& View()
{
    static platform::video::HeadlessPresenter presenter;
    static CRenderView* rv = [] {
        flInit(&presenter, nullptr);
        flViewport(0, 0, 800, 600);
        fluPerspective(45, 1.3333334f, -20, -3000);
        flEnable(GL_DEPTH_TEST);
        CRenderView* v = CreateRenderView();
        Matrix4x4 view;
        MatrixLookAt(view, Vec3{0, -60, 20}, Vec3{0, 0, 0}, Vec3{0, 0, 1});
        v->SetMatrix(1, view);
        return v;
    }();
    return *rv;
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::QuietenNotices();
    if (size < kStateBytes) return 0;
    CRenderView& rv = View();
    fuzzsupport::BytesModel loaded(std::string(reinterpret_cast<const char*>(data) + kStateBytes, size - kStateBytes));
    if (!loaded.Loaded()) return 0;
    CCModel& model = loaded.Model();
    CYModelState record;
    record.sequence = static_cast<std::int8_t>(data[0]);
    std::int32_t frameBits = 0;
    std::memcpy(&frameBits, data + 1, 4);
    std::memcpy(&record.frame, &frameBits, 4);
    std::memcpy(record.controller, data + 5, 4);
    std::memcpy(record.blending, data + 9, 2);
    record.body = static_cast<std::int16_t>(data[11] | data[12] << 8);
    record.skin = static_cast<std::int8_t>(data[13]);
    model.mouth = data[14];
    model.state = &record;

    model.SetSkin(data[15] & 3);
    model.SetBodyGroup(data[15] >> 4, data[15] & 7);
    model.Advance(0.05f);
    model.PoseBones();
    rv.SetMatrix(0, Matrix4x4::Identity());
    model.Render(rv);

    const StudioModelData d = model.Data();
    StudioSequenceInfo s;
    StudioEventInfo e;
    for (int i = 0; i < d.SequenceCount() && i < 64; ++i) {
        if (d.Sequence(i, s))
            for (int k = 0; k < s.eventCount && k < 16; ++k) d.Event(i, k, e);
    }
    d.Transition(data[0] & 7, data[1] & 7);
    d.EyePosition();
    return 0;
}
