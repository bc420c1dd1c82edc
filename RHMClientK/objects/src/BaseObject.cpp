#include "objects/BaseObject.h"

#include "world/BoneFile.h"
#include "world/GraphicObject.h"

CYBaseObject::~CYBaseObject() { delete graphic; }

void CYBaseObject::SetGraphic(CYGraphicObject* node)
{
    if (node == graphic) return;
    delete graphic;
    graphic = node;
}

void CYBaseObject::UpdateBounds(const Matrix4x4* matrix)
{
    bounds.min = {1e8f, 1e8f, 1e8f};
    bounds.max = {-1e8f, -1e8f, -1e8f};
    if (graphic == nullptr) return;
    graphic->UpdateBounds(matrix != nullptr ? *matrix : Matrix4x4::Identity(), bounds);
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
