/*
 * Tests the wrapper around an automation control without a real control. FakeHost creates a
 * FakeControl for the one known class id, and that control logs its invokes into the host's list.
 * The tests call the wrapper's typed methods, then compare the logged dispatch ids, invoke kinds
 * and argument types. The dialog test reaches the same wrapper through data exchange instead of a
 * direct Create.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BridgeCtl.h"

namespace {

struct Call {
    DISPID id;
    InvokeKind kind;
    std::vector<AutomationValue> arguments;
};

// A control that records each invoke and answers from a prepared result.
class FakeControl : public IAutomationControl {
public:
    // Keeps a reference to the host's list, so the log stays readable through the host, which must
    // outlive the control. The answer is a copy taken at creation: set host.answer before Create,
    // since later changes don't reach the control.
    FakeControl(std::vector<Call>& calls, AutomationValue answer) : m_calls(calls), m_answer(std::move(answer)) {}
    bool Invoke(DISPID id, InvokeKind kind, const std::vector<AutomationValue>& arguments,
                AutomationValue* result) override
    {
        m_calls.push_back({id, kind, arguments});
        if (id < 1 || id > 6) return false;
        // A caller that wants no return value may pass null for the result.
        if (result) *result = m_answer;
        return true;
    }

private:
    std::vector<Call>& m_calls;
    AutomationValue m_answer;
};

class FakeHost : public IControlHost {
public:
    std::unique_ptr<IAutomationControl> CreateControl(const char* classId, const char*, DWORD, const ControlRect& r,
                                                      void*, UINT id) override
    {
        created.push_back(std::string(classId) + " " + std::to_string(id) + " " + std::to_string(r.left) + "," +
                          std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
        // An unknown class id yields no control, but the attempt has already been logged in
        // created.
        if (std::string(classId) != CBridgeCtl::kClassId) return nullptr;
        return std::make_unique<FakeControl>(calls, answer);
    }
    std::vector<std::string> created;
    std::vector<Call> calls;
    AutomationValue answer;
};

} // namespace

TEST(BridgeCtl, EveryMemberInvokesItsDispatchId)
{
    FakeHost host;
    host.answer = AutomationValue::Boolean(true);
    // One answer serves both getters: its type stays boolean, while the date field is filled in
    // separately for GetDateProperty.
    host.answer.date = 45000.25;
    std::unique_ptr<CBridgeCtl> bridge = CBridgeCtl::CreateObject();
    EXPECT_STREQ(bridge->GetRuntimeClassName(), "CBridgeCtl");
    ASSERT_TRUE(bridge->Create(host, "any", "bridge", 0, ControlRect{1, 2, 3, 4}, nullptr, 7));
    EXPECT_EQ(host.created, (std::vector<std::string>{"{AF6BEF6D-237B-46FC-AB2B-7147385CE309} 7 1,2,3,4"}));

    EXPECT_TRUE(bridge->GetBoolProperty());
    bridge->SetBoolProperty(true);
    EXPECT_EQ(static_cast<double>(bridge->GetDateProperty()), 45000.25);
    bridge->SetDateProperty(COleDateTime(44000.5));
    bridge->Method3();
    EXPECT_TRUE(bridge->Method4());
    bridge->Method5("five");
    bridge->Method6("six");

    using T = AutomationValue::Type;
    // Rows follow the order of the calls above. A property shares one id between its get and its
    // put, so the invoke kind tells them apart.
    const struct {
        DISPID id;
        InvokeKind kind;
        std::vector<T> types;
    } rows[] = {
        {1, InvokeKind::propertyGet, {}},   {1, InvokeKind::propertyPut, {T::boolean}},
        {2, InvokeKind::propertyGet, {}},   {2, InvokeKind::propertyPut, {T::date}},
        {3, InvokeKind::method, {}},        {4, InvokeKind::method, {}},
        {5, InvokeKind::method, {T::text}}, {6, InvokeKind::method, {T::text}},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the same counter.
    ASSERT_EQ(host.calls.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(host.calls[i].id, rows[i].id) << i;
        EXPECT_EQ(host.calls[i].kind, rows[i].kind) << i;
        ASSERT_EQ(host.calls[i].arguments.size(), rows[i].types.size()) << i;
        for (size_t a = 0; a < rows[i].types.size(); ++a) EXPECT_EQ(host.calls[i].arguments[a].type, rows[i].types[a]);
    }
    // Positions follow the rows: 1 and 3 are the two puts, 6 and 7 the two text methods.
    EXPECT_TRUE(host.calls[1].arguments[0].boolean);
    EXPECT_EQ(host.calls[3].arguments[0].date, 44000.5);
    EXPECT_EQ(host.calls[6].arguments[0].text, "five");
    EXPECT_EQ(host.calls[7].arguments[0].text, "six");
}

TEST(BridgeCtl, UnboundWrapperAnswersEmpty)
{
    // Never created on a host, so there is no control to ask and the getters fall back to false
    // and zero.
    CBridgeCtl bridge;
    EXPECT_FALSE(bridge.IsBound());
    EXPECT_FALSE(bridge.GetBoolProperty());
    EXPECT_FALSE(bridge.Method4());
    EXPECT_EQ(static_cast<double>(bridge.GetDateProperty()), 0.0);
}

TEST(BridgeCmdCreator, TemplateControlIsBoundToTheWrapper)
{
    EXPECT_EQ(CBridgeCmdCreator::kTemplate.id, 193u);
    EXPECT_STREQ(CBridgeCmdCreator::kTemplate.caption, "Creating BridgeCmd..(for Debug only)");
    EXPECT_EQ(CBridgeCmdCreator::kTemplate.fontPoints, 10);
    EXPECT_STREQ(CBridgeCmdCreator::kTemplate.fontName, "System");
    FakeHost host;
    host.answer = AutomationValue::Boolean(true);
    CBridgeCmdCreator dialog;
    ASSERT_TRUE(dialog.DoDataExchange(host, nullptr));
    EXPECT_EQ(host.created, (std::vector<std::string>{"{AF6BEF6D-237B-46FC-AB2B-7147385CE309} 1098 10,11,180,92"}));
    // True can only come from the fake's answer, as an unbound wrapper returns false. This shows
    // that m_bridge itself was bound.
    EXPECT_TRUE(dialog.m_bridge.Method4());
}
