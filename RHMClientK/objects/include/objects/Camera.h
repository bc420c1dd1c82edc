// The one scene camera: eye, target and up. Every change rebuilds the view matrix,
// hands it to the scene, publishes the view angles program-wide and tells the scene
// to invalidate the static background (the running client's scene redraws it only
// when the view differs from the one it was drawn with).
#pragma once

#include <deque>

#include "app/Maths.h"
#include "objects/SceneObjectRef.h"

class CYBaseObject;
class IObjectView;

// What the camera needs of the scene: a narrow seam with a default over the render
// context and the world's object tree.
class ICameraScene {
public:
    virtual ~ICameraScene() = default;
    virtual void SetViewMatrix(const Matrix4x4& view) = 0;
    virtual void InvalidateBackground() = 0;
    // The fraction of the segment that is free of obstacles (1: it reaches the end).
    virtual float TraceSegment(const Vec3& from, const Vec3& to) = 0;
    // The renderer's projection factors.
    virtual float FovX() const = 0;
    virtual float FovY() const = 0;
};

// The scene of the running client: the render context and the objects below the
// root (none until a world exists: every segment is free).
class RenderViewCameraScene : public ICameraScene {
public:
    void SetViewMatrix(const Matrix4x4& view) override;
    void InvalidateBackground() override;
    float TraceSegment(const Vec3& from, const Vec3& to) override;
    float FovX() const override;
    float FovY() const override;

    ObjectRef<CYBaseObject> root;
    IObjectView* view = nullptr;
};

// The program-wide view every camera change publishes (degrees).
struct PublishedView {
    Matrix4x4 view;
    Vec3 eye;
    float roll = 0;
    float pitch = 0;
    float yaw = 0;
};
extern PublishedView g_publishedView;

class CYCamera {
public:
    // scene: null for the default scene (kept for the camera's life).
    CYCamera(const Vec3& eye, const Vec3& target, const Vec3& up, ICameraScene* scene = nullptr);

    void ApplyView();
    void PublishView();
    void SetFrom(const Vec3& p);
    void SetAt(const Vec3& p);
    void SetUp(const Vec3& v);
    // Moves the target there, keeping the eye's offset.
    void MoveTargetTo(const Vec3& p);
    float GetYaw() const;
    void SetYaw(float angle);
    void SetPitch(float angle);
    void SetDistance(float d);
    void Pan(float dx, float dy);
    void PanGround(float dx, float dy);
    // Up to four turns until the segment between the raised point and the eye is clear.
    void AvoidObstacles(const Vec3& point, float yaw);

    Vec3 eye, target, up;
    std::deque<Vec3> eyeHistory, targetHistory, upHistory;

private:
    void Changed();
    Vec3 PanDelta(float dx, float dy, Vec3& forward) const;

    RenderViewCameraScene m_defaultScene;
    ICameraScene* m_scene = nullptr;
};

// The game's one camera: made when the game scene starts, deleted when it ends; null
// before and after.
extern CYCamera* g_camera;
