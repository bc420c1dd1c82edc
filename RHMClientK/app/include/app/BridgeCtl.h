// The wrapper of the bridge control installed with the client, and the debug dialog
// that would host it. Nothing in the client creates either: they keep the control's
// programming interface known. Controls are reached through a small automation
// seam: a host creates a control by its class id, and every member is an invoke by
// dispatch id with typed arguments and result.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"

using DISPID = LONG;

// One argument or result of an invoke.
struct AutomationValue {
    enum class Type { empty, boolean, date, text };
    Type type = Type::empty;
    bool boolean = false;
    double date = 0; // days since 30 December 1899, as COleDateTime holds it
    CString text;

    static AutomationValue Boolean(bool b);
    static AutomationValue Date(double d);
    static AutomationValue Text(const char* t);
};

enum class InvokeKind { method = 1, propertyGet = 2, propertyPut = 4 };

class IAutomationControl {
public:
    virtual ~IAutomationControl() = default;
    // False when the control has no such member or refuses the arguments.
    virtual bool Invoke(DISPID id, InvokeKind kind, const std::vector<AutomationValue>& arguments,
                        AutomationValue* result) = 0;
};

struct ControlRect {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

// Creates controls by class id for a parent window; null when the class is unknown.
class IControlHost {
public:
    virtual ~IControlHost() = default;
    virtual std::unique_ptr<IAutomationControl> CreateControl(const char* classId, const char* windowName, DWORD style,
                                                              const ControlRect& rect, void* parent, UINT id) = 0;
};

class CBridgeCtl {
public:
    static constexpr const char* kClassId = "{AF6BEF6D-237B-46FC-AB2B-7147385CE309}";

    CBridgeCtl() = default;
    virtual ~CBridgeCtl() = default;

    // Dynamic creation: the runtime class's name and its factory of empty wrappers.
    virtual const char* GetRuntimeClassName() const { return "CBridgeCtl"; }
    static std::unique_ptr<CBridgeCtl> CreateObject() { return std::make_unique<CBridgeCtl>(); }

    // Creates the control window from the class id through the host; the class name
    // argument is not needed for that.
    bool Create(IControlHost& host, const char* className, const char* windowName, DWORD style, const ControlRect& rect,
                void* parent, UINT id);
    // Binds an existing control (the dialog's data exchange does this).
    void Attach(std::unique_ptr<IAutomationControl> control) { m_control = std::move(control); }
    bool IsBound() const { return m_control != nullptr; }

    // Dispatch 1: a boolean property; 2: a date property; 3 to 6: methods.
    bool GetBoolProperty();
    void SetBoolProperty(bool value);
    COleDateTime GetDateProperty();
    void SetDateProperty(const COleDateTime& value);
    void Method3();
    bool Method4();
    void Method5(const char* text);
    void Method6(const char* text);

private:
    AutomationValue Invoke(DISPID id, InvokeKind kind, std::vector<AutomationValue> arguments = {});
    std::unique_ptr<IAutomationControl> m_control;
};

// The debug dialog's template, kept as data.
struct BridgeDialogControl {
    UINT id = 0;
    const char* classId = nullptr;
    LONG x = 0, y = 0, width = 0, height = 0;
};
struct BridgeDialogTemplate {
    UINT id = 0;
    const char* caption = nullptr;
    int fontPoints = 0;
    const char* fontName = nullptr;
    BridgeDialogControl control;
};

class CBridgeCmdCreator {
public:
    static constexpr UINT IDD = 193;
    static constexpr UINT kBridgeControlId = 1098;
    static const BridgeDialogTemplate kTemplate;

    virtual ~CBridgeCmdCreator() = default;
    // Creates the template's control through the host and binds it to m_bridge.
    virtual bool DoDataExchange(IControlHost& host, void* dialogWindow);

    CBridgeCtl m_bridge;
};
