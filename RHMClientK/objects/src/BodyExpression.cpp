/*
 * Finds nodes of a graphic tree by name and plays a texture animation on one node of a player.
 * AttachTo looks up the node and starts StepFrame as think callback, each step writes one texture
 * and books the next, and Detach restores a resting texture. The table is flat, row after row,
 * with columns entries in each row.
 */
#include <vector>

#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "platform/CString.h"
#include "world/GraphicObject.h"

// Walks depth first with its own stack. The child is pushed last and so visited before the
// sibling; the first match in that order wins, ignoring case.
CYGraphicObject* CYBaseObject::FindGraphicNode(const char* nodeName) const
{
    if (!graphic || !nodeName) return nullptr;
    std::vector<CYGraphicObject*> pending{graphic};
    while (!pending.empty()) {
        CYGraphicObject* g = pending.back();
        pending.pop_back();
        if (CString(g->name).CompareNoCase(nodeName) == 0) return g;
        if (g->GetNext()) pending.push_back(g->GetNext());
        if (g->GetChild()) pending.push_back(g->GetChild());
    }
    return nullptr;
}

LONG GetNodeTexture(const CYGraphicObject* node)
{
    if (!node) return -1;
    if (node->IsKindOf(kGraphicSMDMesh)) return static_cast<const CYSMDMesh*>(node)->texture;
    if (node->IsKindOf(kGraphic2DImage)) return static_cast<const CY2DImage*>(node)->texture;
    return -1;
}

void SetNodeTexture(CYGraphicObject* node, LONG texture)
{
    if (!node) return;
    if (node->IsKindOf(kGraphicSMDMesh)) static_cast<CYSMDMesh*>(node)->texture = texture;
    if (node->IsKindOf(kGraphic2DImage)) static_cast<CY2DImage*>(node)->texture = texture;
}

bool CYBodyExpressionItemObject::AttachTo(const ItemPlacement& placement)
{
    // Failure here or at the node lookup leaves the object unattached, so the caller still owns
    // it.
    if (parent || !placement.holder) return false;
    if (placement.holder->IsKindOf(CLASS_PLAYER)) {
        CYGraphicObject* found = placement.holder->FindGraphicNode(secondName.c_str());
        if (!found) return false;
        node = found;
        nextThinkTime = GetGameContext()->drawTime;
        thinkCallback = static_cast<ThinkFn>(&CYBodyExpressionItemObject::StepFrame);
    }
    // The expression animates the wearer's node; it has no graphic of its own to place.
    placement.holder->AttachChild(this);
    return true;
}

bool CYBodyExpressionItemObject::Detach()
{
    if (parent && parent->IsKindOf(CLASS_PLAYER)) {
        // Leaves the node on the first texture of the current row: with 4 columns and row 2 that
        // is table[8].
        if (node && columns > 0 && currentRow >= 0 && currentRow < rows)
            SetNodeTexture(node, table[static_cast<size_t>(currentRow * columns)]);
        thinkCallback = nullptr;
        node = nullptr;
    }
    return CYItemObject::Detach();
}

bool CYBodyExpressionItemObject::DrawSelf(IObjectView& view)
{
    KindOf::DrawSelf(view);
    return !(flags & 0x40);
}

void CYBodyExpressionItemObject::StepFrame()
{
    if (!node || rows <= 0 || columns <= 0) return;
    const LONG shown = GetNodeTexture(node);
    // If the node shows the first texture of another row, the animation moves to that row and
    // starts over. With 3 columns, finding table[3] on the node selects row 1.
    for (LONG r = 0; r < rows; ++r) {
        if (r != currentRow && table[static_cast<size_t>(r * columns)] == shown) {
            currentRow = r;
            currentFrame = 0;
            break;
        }
    }
    if (currentFrame >= columns) currentFrame = 0;
    SetNodeTexture(node, table[static_cast<size_t>(currentRow * columns + currentFrame)]);
    // Timings are indexed by frame alone, so all rows share them.
    nextThinkTime = GetGameContext()->drawTime + timings[static_cast<size_t>(currentFrame)];
    ++currentFrame;
}
