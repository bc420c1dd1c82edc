/*
 * Holds a look-at camera as eye, target and up vector and publishes the view they give. The
 * setters change these vectors and finish in Changed, which rebuilds the matrix, hands it to the
 * scene and derives the published angles. Setters take radians, while the published angles are in
 * degrees. The scene also supplies the field of view and the segment traces.
 */
#include "objects/Camera.h"

#include <tarvofl/tarvofl.h>

#include <cmath>

#include "app/Collision.h"
#include "objects/BaseObject.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/TerrainDraw.h"

PublishedView g_publishedView;
CYCamera* g_camera = nullptr;

void RenderViewCameraScene::SetViewMatrix(const Matrix4x4& m)
{
    if (g_renderView) g_renderView->SetMatrix(1, m);
    // The terrain and the weather draw through the three-row pipeline, not the render
    // view: without its camera rows the ground is drawn from the world's origin.
    for (int k = 0; k < 12; ++k) cameraTransform.m[k] = m.m[k];
}

// The follow publishes the view every game pass, moved or not: the frame redraws
// the background only when the view differs from the one it was drawn with.
void RenderViewCameraScene::InvalidateBackground() { ::InvalidateBackgroundView(); }

// Returns how far along the segment the first hit lies, from 0 to 1. The value 1 means a free
// path, and is also the answer when there is no root or view.
float RenderViewCameraScene::TraceSegment(const Vec3& from, const Vec3& to)
{
    if (!root || !view) return 1.0f;
    TraceQuery t;
    InitTraceResult(t);
    t.queryType = TraceQuery::segmentAlt;
    t.start = from;
    t.end = to;
    t.nearest = 1.0f;
    root->TraceTest(t, *view);
    return t.nearest;
}

float RenderViewCameraScene::FovX() const { return static_cast<float>(flGetFovX()); }
float RenderViewCameraScene::FovY() const { return static_cast<float>(flGetFovY()); }

namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 CameraAdd(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

constexpr float kPiF = 3.1415927f;

} // namespace

// A scene passed in is kept by pointer and has to outlive the camera. Construction publishes
// nothing; the first change does.
CYCamera::CYCamera(const Vec3& e, const Vec3& t, const Vec3& u, ICameraScene* scene)
    : eye(e), target(t), up(u), m_scene(scene ? scene : &m_defaultScene)
{
}

void CYCamera::ApplyView()
{
    Matrix4x4 m = Matrix4x4::Identity();
    MatrixLookAt(m, eye, target, up);
    g_publishedView.view = m;
    m_scene->SetViewMatrix(m);
}

void CYCamera::PublishView()
{
    const Vec3 d = Sub(target, eye);
    const float h = Vec3LengthXY(d);
    g_publishedView.eye = eye;
    g_publishedView.roll = 0;
    // An eye 100 above the target and 100 away from it horizontally gives pitch 45. The yaw is
    // taken from target to eye, half a turn away from GetYaw.
    g_publishedView.pitch = std::atan2(-d.z, h) / kPiF * 180.0f;
    g_publishedView.yaw = std::atan2(-d.y, -d.x) / kPiF * 180.0f;
    m_scene->InvalidateBackground();
}

void CYCamera::Changed()
{
    ApplyView();
    PublishView();
}

void CYCamera::SetFrom(const Vec3& p)
{
    eye = p;
    Changed();
}

void CYCamera::SetAt(const Vec3& p)
{
    target = p;
    Changed();
}

void CYCamera::SetUp(const Vec3& v)
{
    up = v;
    Changed();
}

void CYCamera::MoveTargetTo(const Vec3& p)
{
    const Vec3 offset = Sub(target, eye);
    target = p;
    eye = Sub(p, offset);
    Changed();
}

float CYCamera::GetYaw() const { return std::atan2(target.y - eye.y, target.x - eye.x); }

// Swings the eye around the target, keeping its height and horizontal distance. Looking straight
// down leaves no horizontal direction, so the heading is stored in the up vector, where SetPitch
// finds it again.
void CYCamera::SetYaw(float angle)
{
    const Vec3 d = Sub(target, eye);
    const float h = Vec3LengthXY(d);
    if (h <= 0.00001f) up = {std::cos(angle), std::sin(angle), 0};
    else eye = Sub(target, {std::cos(angle) * h, std::sin(angle) * h, d.z});
    Changed();
}

// The angle is the eye's elevation above the target, at unchanged distance: at distance 100 and 30
// degrees the eye sits 50 higher and about 86.6 back.
void CYCamera::SetPitch(float angle)
{
    const Vec3 d = Sub(target, eye);
    const float dist = Vec3Length(d);
    Vec3 dir{d.x, d.y, 0};
    if (Vec3LengthXY(dir) <= 0.00001f) {
        dir = {up.x, up.y, 0};
        up = {0, 0, 1};
    }
    Vec3Normalize(dir);
    eye = Sub(target, Scale(dir, std::cos(angle) * dist));
    eye.z = target.z + std::sin(angle) * dist;
    Changed();
}

void CYCamera::SetDistance(float d)
{
    Vec3 dir = Sub(target, eye);
    // The eye on the target gives no direction: it stays where it is.
    if (Vec3Normalize(dir) == 0) dir = {0, 0, 0};
    eye = Sub(target, Scale(dir, d));
    Changed();
}

// Turns a screen offset into a world offset at the target's distance: dx 50 at distance 1000 with
// FovX 500 moves 100 units along right. A zero field of view gives no movement on that axis.
Vec3 CYCamera::PanDelta(float dx, float dy, Vec3& forward) const
{
    forward = Sub(target, eye);
    const float dist = Vec3Length(forward);
    Vec3 right, camUp;
    Vec3Cross(forward, up, right);
    Vec3Normalize(right);
    Vec3Cross(right, forward, camUp);
    Vec3Normalize(camUp);
    const float fx = m_scene->FovX(), fy = m_scene->FovY();
    const float sx = fx != 0 ? dx * dist / fx : 0;
    const float sy = fy != 0 ? dy * dist / fy : 0;
    return Sub(Scale(right, sx), Scale(camUp, sy));
}

void CYCamera::Pan(float dx, float dy)
{
    Vec3 f;
    const Vec3 m = PanDelta(dx, dy, f);
    eye = CameraAdd(eye, m);
    target = CameraAdd(eye, f);
    Changed();
}

// Follows the line from the eye through the shifted target to the plane at the target's height,
// then moves eye and target by the gap between that point and the target. The shift has no
// vertical part, so both keep their height.
void CYCamera::PanGround(float dx, float dy)
{
    Vec3 f;
    const Vec3 m = PanDelta(dx, dy, f);
    const float denom = target.z - m.z - eye.z;
    // A line almost parallel to that plane has no usable crossing, so nothing moves.
    if (std::fabs(denom) > 1e-6f) {
        const float k = (target.z - eye.z) / denom;
        const Vec3 x = CameraAdd(eye, Scale(Sub(Sub(target, m), eye), k));
        const Vec3 shift = Sub(target, x);
        eye = CameraAdd(eye, shift);
        target = CameraAdd(target, shift);
    }
    Changed();
}

// Tests the view before each move and stops once both trace directions are free. The attempts are
// a quarter turn to one side, a quarter turn to the other, half a turn, and finally the original
// yaw from steeply above, about 78.5 degrees. That last placement is not tested again.
void CYCamera::AvoidObstacles(const Vec3& point, float yaw)
{
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const Vec3 raised{point.x, point.y, point.z + 95.0f};
        if (m_scene->TraceSegment(raised, eye) >= 1.0f && m_scene->TraceSegment(eye, raised) >= 1.0f) return;
        switch (attempt) {
        case 1:
            MoveTargetTo(point);
            SetYaw(yaw + kPiF / 2);
            break;
        case 2: SetYaw(yaw - kPiF / 2); break;
        case 3: SetYaw(yaw + kPiF); break;
        default:
            SetYaw(yaw);
            SetPitch(1.3707963f);
            break;
        }
    }
}
