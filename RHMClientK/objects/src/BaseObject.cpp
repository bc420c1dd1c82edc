#include "objects/BaseObject.h"

#include "world/BoneFile.h"
#include "world/GraphicObject.h"

void CYBaseObject::SetGraphic(CYGraphicObject* node)
{
    if (node == graphic) return;
    delete graphic;
    graphic = node;
}

void CYBaseObject::UpdateBounds(const Matrix4x4* matrix)
{
    const BoxBounds empty{{1e8f, 1e8f, 1e8f}, {-1e8f, -1e8f, -1e8f}};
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
    const bool ok = LoadBoneModel(fileName, rv, model);
    if (model == nullptr) return false; // missing file or wrong magic: the graphic stays
    SetGraphic(model);
    UpdateBounds(nullptr);
    OnGraphicLoaded();
    return ok;
}
