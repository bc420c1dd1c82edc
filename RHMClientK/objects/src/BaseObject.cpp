/*
 * Keeps an object's graphic together with the boxes measured from it, and projects the world box
 * onto the screen. LoadGraphic works only while there is no graphic, whereas LoadBoneFile replaces
 * the present one and measures again; both report success through OnGraphicLoaded.
 */
#include "objects/BaseObject.h"

#include <algorithm>

#include "world/BoneFile.h"
#include "world/GraphicObject.h"

void CYBaseObject::SetGraphic(CYGraphicObject* node)
{
    // Setting the same node again must do nothing, or the delete below would free the node about
    // to be kept.
    if (node == graphic) return;
    delete graphic;
    graphic = node;
}

// A matrix refreshes only worldBox. Null measures localBox instead and also writes the heading to
// the entity in degrees, so an object with a graphic needs its entity by then.
void CYBaseObject::UpdateBounds(const Matrix4x4* matrix)
{
    const BoxBounds empty = BoxBounds::Empty();
    if (matrix != nullptr) {
        worldBox = empty;
        if (graphic != nullptr) graphic->UpdateBounds(*matrix, worldBox);
        return;
    }
    localBox = empty;
    if (graphic == nullptr) return;
    // Measure in the object's own frame: the root's placement is taken off and put
    // back afterwards.
    CYNode* root = AsNode(graphic);
    NodeTransform saved;
    if (root != nullptr) {
        saved = root->transform;
        root->transform.position = {};
        root->transform.scale = {1, 1, 1};
        root->transform.rotation = {};
    }
    const float savedAzimuth = azimuth;
    const Vec3 savedOrigin = entity->origin;
    azimuth = 0;
    entity->origin = {};
    graphic->UpdateBounds(Matrix4x4::Identity(), localBox);
    if (root != nullptr) root->transform = saved;
    azimuth = savedAzimuth;
    entity->origin = savedOrigin;
    entity->angles.y = azimuth * kDegreesPerRadian;
    if (IsKindOf(CLASS_PLAYER)) {
        // An avatar collides as a fixed 240-unit column, whatever its mesh measures,
        // cut below the top of the head.
        localBox.min.x = localBox.min.y = -120.0f;
        localBox.max.x = localBox.max.y = 120.0f;
        // For a mesh from z 0 to 200 the top becomes 0 + 160 - 100 = 60.
        localBox.max.z = localBox.min.z + 0.8f * (localBox.max.z - localBox.min.z) - 100.0f;
        OnCollisionBoxChanged(localBox);
    }
}

HRESULT CYBaseObject::LoadGraphic(const char* path, int option)
{
    if (graphic != nullptr) return kLoadGraphicFailed;
    CYGraphicObject* node = LoadObjectModelFile(path, option);
    if (node == nullptr) return kLoadGraphicFailed;
    graphic = node;
    OnGraphicLoaded();
    return 0;
}

bool CYBaseObject::LoadBoneFile(const char* fileName, CRenderView& rv)
{
    CYModelNode* model = nullptr;
    // The two results are separate: a model that arrives with ok false is still installed, and the
    // caller gets false.
    const bool ok = LoadBoneModel(fileName, rv, model);
    if (model == nullptr) return false; // missing file or wrong magic: the graphic stays
    SetGraphic(model);
    UpdateBounds(nullptr);
    OnGraphicLoaded();
    return ok;
}

namespace {

Vec3 Add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

void CYBaseObject::GetScreenRect(IObjectView& view, LONG rect[4]) const
{
    // The rectangle starts inside out so that corners can only widen it. Left and top therefore
    // never exceed 1000, and right and bottom never fall below -1000.
    rect[0] = rect[1] = 1000;
    rect[2] = rect[3] = -1000;
    OrientedBox b;
    GetWorldBoundingBox(view, b);
    const Vec3 o = b.origin;
    const Vec3 corners[8] = {o,
                             Add(o, b.edgeA),
                             Add(o, b.edgeB),
                             Add(o, b.edgeC),
                             Add(Add(o, b.edgeA), b.edgeB),
                             Add(Add(o, b.edgeA), b.edgeC),
                             Add(Add(o, b.edgeB), b.edgeC),
                             Add(Add(Add(o, b.edgeA), b.edgeB), b.edgeC)};
    for (const Vec3& c : corners) {
        // A corner that Project leaves unwritten counts as (-1, -1).
        int x = -1, y = -1;
        view.Project(c, x, y);
        rect[0] = std::min<LONG>(rect[0], x);
        rect[1] = std::min<LONG>(rect[1], y);
        rect[2] = std::max<LONG>(rect[2], x);
        rect[3] = std::max<LONG>(rect[3], y);
    }
}
