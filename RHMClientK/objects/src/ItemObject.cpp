/*
 * Fills and empties the tables that item templates carry: body-expression textures and timings,
 * furniture texture sets, light positions and user text. The tables are flat arrays sized from
 * counts, and the indexed setters ignore an index outside them. ReleaseGraphics clears a class's
 * own data and then calls its parent's version.
 */
#include "objects/ItemObject.h"

#include "objects/FurnitureObject.h"
#include "platform/ByteText.h"

CYItemObject::CYItemObject(const char* objectName, const ItemAttachRecord* attachRecord) : KindOf(objectName)
{
    if (attachRecord) attach = *attachRecord;
    flags = kItemFlagDefault;
}

void CYItemObject::SetUserText(const char* text) { platform::CopyText(userText, sizeof userText, text); }

// Negative counts become 0, giving empty tables. The vectors are sized from the members rows and
// columns, so those must be declared before timings and table in the class.
CYBodyExpressionItemObject::CYBodyExpressionItemObject(const char* objectName, const char* second, LONG rowCount,
                                                       LONG columnCount, const ItemAttachRecord* a)
    : KindOf(objectName, a), secondName(second ? second : ""), rows(rowCount < 0 ? 0 : rowCount),
      columns(columnCount < 0 ? 0 : columnCount), timings(static_cast<size_t>(columns), 0.0f),
      table(static_cast<size_t>(rows) * static_cast<size_t>(columns), -1)
{
}

void CYBodyExpressionItemObject::SetTiming(int column, float seconds)
{
    if (column >= 0 && column < columns) timings[static_cast<size_t>(column)] = seconds;
}

void CYBodyExpressionItemObject::SetTableValue(int row, int column, LONG texture)
{
    // Rows lie one after another: with 4 columns, row 2, column 1 is entry 9.
    if (row >= 0 && row < rows && column >= 0 && column < columns)
        table[static_cast<size_t>(row * columns + column)] = texture;
}

// Call this before the texture and price setters: it resizes both lists and wipes what they
// stored, textures to -1 and prices to 0. It adds no elements, so the list must already be long
// enough.
void CYFurnitureItemObject::SetElement(int element, const char* elementName, LONG sets, LONG perSet)
{
    if (element < 0 || static_cast<size_t>(element) >= elements.size()) return;
    Element& e = elements[static_cast<size_t>(element)];
    e.name = elementName ? elementName : "";
    e.setCount = sets < 0 ? 0 : sets;
    e.texturesPerSet = perSet < 0 ? 0 : perSet;
    e.textures.assign(static_cast<size_t>(e.setCount) * static_cast<size_t>(e.texturesPerSet), -1);
    e.defaults.assign(static_cast<size_t>(e.setCount), 0);
}

void CYFurnitureItemObject::SetElementTexture(int element, int set, int slot, LONG texture)
{
    if (element < 0 || static_cast<size_t>(element) >= elements.size()) return;
    Element& e = elements[static_cast<size_t>(element)];
    if (set < 0 || set >= e.setCount || slot < 0 || slot >= e.texturesPerSet) return;
    // With 3 textures per set, set 1, slot 2 is entry 5.
    e.textures[static_cast<size_t>(set * e.texturesPerSet + slot)] = texture;
}

void CYFurnitureItemObject::SetTextureSetPrice(int element, int set, SHORT value)
{
    if (element < 0 || static_cast<size_t>(element) >= elements.size()) return;
    Element& e = elements[static_cast<size_t>(element)];
    if (set >= 0 && set < e.setCount) e.defaults[static_cast<size_t>(set)] = value;
}

void CYStandFurnitureItemObject::SetLightPosition(int index, float x, float y, float z)
{
    if (index >= 0 && index < 3) lightPositions[index] = {x, y, z};
}

// ---- shut-down of templates: the records their clones borrow go ----

void CYItemObject::ReleaseGraphics()
{
    userText[0] = '\0';
    attach = ItemAttachRecord{};
    CYObject::ReleaseGraphics();
}

void CYBodyExpressionItemObject::ReleaseGraphics()
{
    // Zero counts make the setters refuse later writes to the emptied vectors.
    rows = columns = 0;
    currentRow = currentFrame = 0;
    table.clear();
    timings.clear();
    secondName.clear();
    KindOf::ReleaseGraphics();
}

void CYFurnitureItemObject::ReleaseGraphics()
{
    elementCount = 0;
    elements.clear();
    KindOf::ReleaseGraphics();
}
