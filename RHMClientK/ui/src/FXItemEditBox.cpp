/*
 * Edits the selected world object: its position, azimuth and scale, and the named fields that the
 * edit tables list for its class. show() loads the object through Fill, which also remembers its
 * starting place. Typing in a place field moves the object at once and refreshes the other place
 * fields, while typed or chosen field values go into the edit tables and are copied to an item
 * when OK is pressed. Cancel applies the remembered place again.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "objects/ItemObject.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTextField.h"
#include "ui/ItemEditGrammar.h"
#include "ui/WorldEditBoxes.h"
#include "world/GraphicObject.h"

// The range from ID_POSITION to ID_AZIMUTH has to take in the X, Y and Z ids as well, since they
// have no entry of their own; ID_SCALE is mapped separately.
static const FXMapEntry FXItemEditBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXItemEditBox::ID_OK, FXItemEditBox::onCmdOk),
    TFX_MAPFUNC(SEL_COMMAND, FXItemEditBox::ID_DISMISS, FXItemEditBox::onCmdDismiss),
    TFX_MAPFUNCS(SEL_CHANGED, FXItemEditBox::ID_POSITION, FXItemEditBox::ID_AZIMUTH, FXItemEditBox::onChangedPlace),
    TFX_MAPFUNC(SEL_CHANGED, FXItemEditBox::ID_SCALE, FXItemEditBox::onChangedPlace),
    TFX_MAPFUNC(SEL_CHANGED, FXItemEditBox::ID_VALUE, FXItemEditBox::onChangedValue),
    TFX_MAPFUNC(SEL_COMMAND, FXItemEditBox::ID_CHOICE, FXItemEditBox::onCmdChoice),
    TFX_MAPFUNC(SEL_COMMAND, FXItemEditBox::ID_FIELDS, FXItemEditBox::onCmdFieldRow),
};
TFX_IMPLEMENT(FXItemEditBox, FXDialogBox, FXItemEditBoxMap, TFX_COUNT(FXItemEditBoxMap))

namespace {

// Gives the form that ReadThree takes back: 1.5, 0 and -2 become "1.5000 0.0000 -2.0000".
std::string Format3(const float v[3])
{
    char text[96];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", static_cast<double>(v[0]), static_cast<double>(v[1]),
                  static_cast<double>(v[2]));
    return text;
}

std::string Format1(float v)
{
    // Room for the largest float: a sign, 39 digits, the point and four decimals make 45
    // characters, plus the terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    return text;
}

// One number filling the whole text (blanks around it allowed); false otherwise.
bool ReadNumber(const std::string& text, float& out)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(start, &end);
    // strtof leaves end at the start when it finds no number at all, as with an empty text.
    if (end == start) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    // Written only after both checks, so a failed read leaves the caller's value as it was: " 2.5
    // " gives 2.5, while "2.5m" changes nothing.
    out = v;
    return true;
}

// Three numbers separated by blanks; false unless all three are there and nothing follows.
bool ReadThree(const std::string& text, float out[3])
{
    float v[3] = {};
    int used = 0;
    // The blank before %n skips trailing blanks, and %n stores how far the scan got without adding
    // to the count of 3. For "1 2 3 " used is 6 and text[6] is the terminator, so it passes; for
    // "1 2 3 x" text[6] is 'x' and it fails.
    if (std::sscanf(text.c_str(), "%f %f %f %n", &v[0], &v[1], &v[2], &used) != 3 || text[static_cast<size_t>(used)])
        return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return true;
}

// The kind is checked before the cast, because a graphic need not be a node. Callers get null for
// a missing object, a missing graphic or another kind, and then leave out the scale.
CYNode* NodeOf(const CYBaseObject* object)
{
    return object && object->graphic && object->graphic->IsKindOf(kGraphicNode) ? static_cast<CYNode*>(object->graphic)
                                                                                : nullptr;
}

// The label is created before the field so that it comes first in the row.
FXTextField* LabelledField(FXComposite* row, const char* label, FXint columns, FXObject* target, FXuint id,
                           bool fill = true)
{
    new FXLabel(row, label);
    return new FXTextField(row, columns, target, id, TEXTFIELD_NORMAL | (fill ? LAYOUT_FILL_X : 0u));
}

} // namespace

FXItemEditBox::FXItemEditBox(FXApp* app, IWorldEditHost& host)
    : FXDialogBox(app, kWorldEditTitle, DECOR_TITLE | DECOR_BORDER, 0, 0, kWidth, kHeight), m_host(&host)
{
    FXVerticalFrame* body = WorldEditBody(this);
    auto* row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_position = LabelledField(row, "Postion : ", 24, this, ID_POSITION);
    row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_x = LabelledField(row, "X : ", 7, this, ID_X);
    m_y = LabelledField(row, "Y : ", 7, this, ID_Y);
    m_z = LabelledField(row, "Z : ", 7, this, ID_Z);
    row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_azimuth = LabelledField(row, "AZ : ", 7, this, ID_AZIMUTH, false);
    row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    m_scale = LabelledField(row, "Scale : ", 20, this, ID_SCALE);
    m_fields = new FXList(body, this, ID_FIELDS, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    m_value = new FXTextField(body, 30, this, ID_VALUE, TEXTFIELD_NORMAL | LAYOUT_FILL_X);
    // The combo box and the text field above it edit the same value. One of them is shown at a
    // time, depending on the type of the selected field, and the text field is the one shown at
    // first.
    m_choices = new FXComboBox(body, 28, this, ID_CHOICE, COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    m_choices->hide();
    row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXButton(row, "OK", nullptr, this, ID_OK);
    new FXButton(row, "Cancel", nullptr, this, ID_DISMISS);
}

FXItemEditBox::~FXItemEditBox() = default;

void FXItemEditBox::show()
{
    Fill(m_host->SelectedObject());
    FXDialogBox::show();
}

// Reads the live object rather than the text fields, so the rounding to four decimals in the
// fields does not creep back into the object.
FXItemEditBox::Place FXItemEditBox::Current() const
{
    Place p;
    if (!m_object) return p;
    // An entity's origin takes precedence over the node's position; the node serves when there is
    // no entity. The scale below comes from the node in either case.
    if (m_object->entity) {
        p.x = m_object->entity->origin.x;
        p.y = m_object->entity->origin.y;
        p.z = m_object->entity->origin.z;
    } else if (const CYNode* node = NodeOf(m_object)) {
        p.x = node->transform.position.x;
        p.y = node->transform.position.y;
        p.z = node->transform.position.z;
    }
    p.azimuth = m_object->azimuth;
    if (const CYNode* node = NodeOf(m_object)) {
        p.scale[0] = node->transform.scale.x;
        p.scale[1] = node->transform.scale.y;
        p.scale[2] = node->transform.scale.z;
    }
    return p;
}

// Moves, turns and scales the object at once; the static layer shows it anew.
void FXItemEditBox::Apply(const Place& p)
{
    if (!m_object) return;
    PlaceObjectNode(*m_object, Vec3{p.x, p.y, p.z}, p.azimuth);
    if (CYNode* node = NodeOf(m_object)) {
        // The scale must be set before the bounds are updated, or the box used for picking would
        // keep the old size.
        node->SetScale(p.scale[0], p.scale[1], p.scale[2]);
        // The world box it is picked by takes the new size as its drawing does.
        const Matrix4x4 identity = Matrix4x4::Identity();
        m_object->UpdateBounds(&identity);
    }
    m_host->InvalidateBackground();
}

// Writes the place into every field but the one being typed in.
void FXItemEditBox::ShowPlace(const Place& p, FXuint except)
{
    const float position[3] = {p.x, p.y, p.z};
    // Rewriting the field in use would turn a typed "2" into "2.0000" under the user's hands.
    // Passing 0 as the exception refreshes every field.
    if (except != ID_POSITION) m_position->setText(Format3(position));
    if (except != ID_X) m_x->setText(Format1(p.x));
    if (except != ID_Y) m_y->setText(Format1(p.y));
    if (except != ID_Z) m_z->setText(Format1(p.z));
    if (except != ID_AZIMUTH) m_azimuth->setText(Format1(p.azimuth));
    if (except != ID_SCALE) m_scale->setText(Format3(p.scale));
}

// Points into the edit tables, so writing through the result changes the stored value itself.
// Returns null when there is no object (class -1) or no selected row (-1).
std::string* FXItemEditBox::ValueOf(FXint n) const
{
    if (m_class < 0 || n < 0) return nullptr;
    return ItemFieldValue(GetItemEditTables(), m_class, static_cast<size_t>(n));
}

std::string FXItemEditBox::FieldValue(FXint n) const
{
    const std::string* v = ValueOf(n);
    return v ? *v : std::string();
}

void FXItemEditBox::ShowFieldRow(FXint n)
{
    std::string name;
    BYTE type = 0;
    if (!ItemField(GetItemEditTables(), m_class, static_cast<size_t>(n), name, type)) return;
    const std::string text = name + " : " + FieldValue(n);
    // Row n of the list stands for field n. A row that exists is rewritten in place and a missing
    // one is appended, which is why Fill adds the fields in order from 0.
    if (n < m_fields->getNumItems()) {
        m_fields->getItem(n)->setText(text);
        m_fields->update();
    } else {
        m_fields->appendItem(text);
    }
}

void FXItemEditBox::Fill(CYBaseObject* object)
{
    m_object = object;
    m_class = object ? static_cast<int>(object->GetTypeCode()) : -1;
    m_field = -1;
    // Taken after m_object is set, since Current reads from it; this is the place that Cancel
    // returns to.
    m_before = Current();
    ShowPlace(m_before, 0);
    m_fields->clearItems();
    const size_t count = m_class >= 0 ? ItemFieldCount(GetItemEditTables(), m_class) : 0;
    for (size_t n = 0; n < count; ++n) ShowFieldRow(static_cast<FXint>(n));
    // No field is selected yet (m_field is -1), so text typed here is ignored until a row is
    // picked.
    m_value->setText("");
    m_value->show();
    m_choices->clearItems();
    m_choices->hide();
    recalc();
}

FXTextField* FXItemEditBox::Field(FXuint id) const
{
    switch (id) {
    case ID_POSITION: return m_position;
    case ID_X: return m_x;
    case ID_Y: return m_y;
    case ID_Z: return m_z;
    case ID_AZIMUTH: return m_azimuth;
    case ID_SCALE: return m_scale;
    case ID_VALUE: return m_value;
    default: return nullptr;
    }
}

// Makes row n the one being edited and shows the editor that suits its type. Returns false and
// leaves the current selection alone when the row does not exist.
bool FXItemEditBox::SelectField(FXint n)
{
    std::string name;
    BYTE type = 0;
    if (m_class < 0 || n < 0 || !ItemField(GetItemEditTables(), m_class, static_cast<size_t>(n), name, type))
        return false;
    m_field = n;
    m_fields->setCurrentItem(n);
    const std::string value = FieldValue(n);
    if (type == kFieldChoices) {
        m_choices->clearItems();
        const auto& all = GetItemEditTables().choices;
        const auto it = all.find(name);
        if (it != all.end()) {
            for (const auto& [number, choice] : it->second) {
                // The entry carries its number in the item data, where onCmdChoice reads it back.
                const FXint at =
                    m_choices->appendItem(choice, reinterpret_cast<void*>(static_cast<std::intptr_t>(number)));
                // The stored value is the number as text, so the value "3" selects the entry
                // numbered 3.
                if (std::to_string(number) == value) m_choices->setCurrentItem(at);
            }
        }
        m_value->hide();
        m_choices->show();
    } else {
        m_value->setText(value);
        m_choices->hide();
        m_value->show();
    }
    recalc();
    return true;
}

long FXItemEditBox::onChangedPlace(FXObject*, FXSelector sel, void*)
{
    const FXuint id = FXSELID(sel);
    const FXTextField* field = Field(id);
    if (!m_object || !field) return 1;
    // Starting from the current place means that a change to one field keeps the other components.
    Place p = Current();
    const std::string& text = field->getText();
    bool read = false;
    switch (id) {
    case ID_POSITION: {
        float v[3] = {p.x, p.y, p.z};
        // On failure v still holds the old position, so the assignments below change nothing.
        read = ReadThree(text, v);
        p.x = v[0];
        p.y = v[1];
        p.z = v[2];
        break;
    }
    case ID_X: read = ReadNumber(text, p.x); break;
    case ID_Y: read = ReadNumber(text, p.y); break;
    case ID_Z: read = ReadNumber(text, p.z); break;
    case ID_AZIMUTH: read = ReadNumber(text, p.azimuth); break;
    case ID_SCALE: read = ReadThree(text, p.scale); break;
    default: break;
    }
    // A text still being typed ("1.", "") leaves the object where it is.
    if (!read) return 1;
    Apply(p);
    ShowPlace(p, id);
    return 1;
}

long FXItemEditBox::onChangedValue(FXObject*, FXSelector, void*)
{
    // No selected field gives a null pointer, and the typed text is then dropped.
    if (std::string* v = ValueOf(m_field)) {
        *v = m_value->getText();
        ShowFieldRow(m_field);
    }
    return 1;
}

// A choices field keeps the chosen entry's number.
long FXItemEditBox::onCmdChoice(FXObject*, FXSelector, void*)
{
    const FXint at = m_choices->getCurrentItem();
    std::string* v = ValueOf(m_field);
    // Nothing is stored when no field is selected or the combo box has no current entry.
    if (!v || at < 0) return 1;
    *v = std::to_string(static_cast<long long>(reinterpret_cast<std::intptr_t>(m_choices->getItemData(at))));
    ShowFieldRow(m_field);
    return 1;
}

long FXItemEditBox::onCmdFieldRow(FXObject*, FXSelector, void* data)
{
    // The list passes the row number itself in the pointer argument.
    SelectField(static_cast<FXint>(reinterpret_cast<std::intptr_t>(data)));
    return 1;
}

long FXItemEditBox::onCmdOk(FXObject*, FXSelector, void*)
{
    // Only an item takes the key values; for another kind of object, or none, OK just closes the
    // box. Every field is written, whether or not it was edited.
    if (auto* item = dynamic_cast<CYItemObject*>(m_object)) {
        const size_t count = ItemFieldCount(GetItemEditTables(), m_class);
        for (size_t n = 0; n < count; ++n) {
            std::string name;
            BYTE type = 0;
            if (ItemField(GetItemEditTables(), m_class, n, name, type))
                item->SetKeyValue(name.c_str(), FieldValue(static_cast<FXint>(n)).c_str());
        }
    }
    hide();
    return 1;
}

long FXItemEditBox::onCmdDismiss(FXObject*, FXSelector, void*)
{
    if (m_object) {
        // Undoes the moves, turns and scaling that were applied while typing.
        Apply(m_before);
        ShowPlace(m_before, 0);
    }
    hide();
    return 1;
}
