/*
 * Wraps an automation control so that typed calls become numbered invokes. Each property or method
 * packs its argument into an AutomationValue, goes through Invoke, and reads back the field of the
 * type it expects. The control comes from a host, either through Create or through the dialog,
 * which attaches one built from its template.
 */
#include "app/BridgeCtl.h"

AutomationValue AutomationValue::Boolean(bool b)
{
    AutomationValue v;
    v.type = Type::boolean;
    v.boolean = b;
    return v;
}

AutomationValue AutomationValue::Date(double d)
{
    AutomationValue v;
    v.type = Type::date;
    v.date = d;
    return v;
}

AutomationValue AutomationValue::Text(const char* t)
{
    AutomationValue v;
    v.type = Type::text;
    // A null pointer becomes empty text, so the assignment never sees null.
    v.text = t ? t : "";
    return v;
}

// The class name argument is ignored; kClassId decides which control is made.
bool CBridgeCtl::Create(IControlHost& host, const char*, const char* windowName, DWORD style, const ControlRect& rect,
                        void* parent, UINT id)
{
    m_control = host.CreateControl(kClassId, windowName, style, rect, parent, id);
    return m_control != nullptr;
}

AutomationValue CBridgeCtl::Invoke(DISPID id, InvokeKind kind, std::vector<AutomationValue> arguments)
{
    AutomationValue result;
    // An unbound wrapper or a refused invoke leaves the empty value, read as false/0.
    if (m_control && !m_control->Invoke(id, kind, arguments, &result)) result = AutomationValue{};
    return result;
}

// Reading and writing share id 1; only the invoke kind tells them apart.
bool CBridgeCtl::GetBoolProperty() { return Invoke(1, InvokeKind::propertyGet).boolean; }
void CBridgeCtl::SetBoolProperty(bool value) { Invoke(1, InvokeKind::propertyPut, {AutomationValue::Boolean(value)}); }
COleDateTime CBridgeCtl::GetDateProperty() { return COleDateTime(Invoke(2, InvokeKind::propertyGet).date); }
void CBridgeCtl::SetDateProperty(const COleDateTime& value)
{
    Invoke(2, InvokeKind::propertyPut, {AutomationValue::Date(static_cast<double>(value))});
}
void CBridgeCtl::Method3() { Invoke(3, InvokeKind::method); }
// False can be the control's own answer or mean that the call was refused or nothing is bound.
bool CBridgeCtl::Method4() { return Invoke(4, InvokeKind::method).boolean; }
void CBridgeCtl::Method5(const char* text) { Invoke(5, InvokeKind::method, {AutomationValue::Text(text)}); }
void CBridgeCtl::Method6(const char* text) { Invoke(6, InvokeKind::method, {AutomationValue::Text(text)}); }

const BridgeDialogTemplate CBridgeCmdCreator::kTemplate{
    CBridgeCmdCreator::IDD,
    "Creating BridgeCmd..(for Debug only)",
    10,
    "System",
    {CBridgeCmdCreator::kBridgeControlId, CBridgeCtl::kClassId, 10, 11, 170, 81}};

bool CBridgeCmdCreator::DoDataExchange(IControlHost& host, void* dialogWindow)
{
    const BridgeDialogControl& c = kTemplate.control;
    // The template stores width and height but the host takes edges: 10, 11, 170, 81 becomes left
    // 10, top 11, right 180, bottom 92.
    const ControlRect rect{c.x, c.y, c.x + c.width, c.y + c.height};
    m_bridge.Attach(host.CreateControl(c.classId, "", 0, rect, dialogWindow, c.id));
    return m_bridge.IsBound();
}
