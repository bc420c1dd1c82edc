// Animated model items: the studio model under the "TarvoModel" node, driven by the
// item's entity record.
#include <cstdio>

#include "objects/ItemObject.h"
#include "world/GraphicObject.h"
#include "world/StudioModel.h"

namespace {

CCModel* ModelUnder(CYGraphicObject* graphic)
{
    for (CYGraphicObject* n = graphic != nullptr ? graphic->child : nullptr; n != nullptr; n = n->next) {
        if (n->IsKindOf(kGraphicStudioModel)) return static_cast<CCModel*>(n);
    }
    return nullptr;
}

} // namespace

CYAnimatingItemObject::CYAnimatingItemObject(const CYAnimatingItemObject& source)
    : KindOf(source), modelName(source.modelName)
{
    if (CCModel* model = GetModel()) model->state = entity;
}

void CYAnimatingItemObject::LoadModel(const char* model)
{
    const char* text = model != nullptr ? model : "";
    auto* node = new CYNode("TarvoModel");
    auto* studio = new CCModel(text);
    char path[CCModel::kPathBytes];
    std::snprintf(path, sizeof path, "CModels\\%s", text);
    studio->Load(path);
    node->AddChild(studio);
    SetGraphic(node);
    studio->state = entity;
}

CCModel* CYAnimatingItemObject::GetModel() const { return ModelUnder(graphic); }
