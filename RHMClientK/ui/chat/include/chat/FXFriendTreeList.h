// The hand phone's friend tree: group rows at the top level (their data word the
// group's id), friend rows below them (their data a pointer to the friend's account
// name, owned by the friend list). Rows are laid out one even row height apart; a
// friend row dropped on a group, or on a friend of that group, moves the friend there
// on the server first.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXTreeList.h"

namespace chat {
class IFriendMoveCalls {
public:
    virtual ~IFriendMoveCalls() = default;
    // HP_MoveFriendToGroup: false when the transport failed.
    virtual bool MoveFriendToGroup(int groupId, const std::string& friendId, DWORD& result) = 0;
};
} // namespace chat

class FXFriendTreeList : public FXTreeList {
    TFX_DECLARE(FXFriendTreeList)
public:
    static constexpr FXuint kOptions =
        TREELIST_SINGLESELECT | TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES;
    static constexpr FXint kWidth = 165, kHeight = 139;

    FXFriendTreeList(FXComposite* parent, FXObject* target, FXSelector id, FXuint options, FXint x, FXint y, FXint w,
                     FXint h);

    void layout() override;
    long onPaint(FXObject*, FXSelector, void*);
    FXTreeItem* getItemAt(FXint x, FXint y) const override;

    // (font height + 1, at least the minimum) + 2, rounded down to an even number.
    FXint friendRowHeight() const;
    void setMinRowHeight(FXint h)
    {
        m_minRowHeight = h;
        recalc();
    }
    // The hand phone's friend list hands the tree its server calls when it takes the
    // tree over; a drop before that is a fault of the phone's making.
    void setMoveCalls(chat::IFriendMoveCalls* calls) { m_calls = calls; }
    void setSelectionColours(FXColor back, FXColor text)
    {
        m_selBackColor = back;
        m_selTextColor = text;
    }

    // The drop of the dragged friend row on the row at (x, y) (view coordinates):
    // false when not handled (no row there, or neither it nor its parent takes drops).
    bool DropFriend(FXTreeItem* dragged, FXint x, FXint y);
    FXTreeItem* GetDropTarget() const { return m_dropTarget; }
    FXTreeItem* GetMovedRow() const { return m_dragged; }

    // Row data: a group's id; a friend's account name (null for a group row).
    static int GroupIdOf(const FXTreeItem* row);
    static void SetGroupId(FXTreeItem* row, int id);
    static const std::string* AccountOf(const FXTreeItem* row);

protected:
    FXFriendTreeList() = default;

    void drawRow(FXDCWindow& dc, const FXTreeItem* item, FXint x, FXint y, FXint rowH) const override;

private:
    FXint m_minRowHeight = 0;
    chat::IFriendMoveCalls* m_calls = nullptr;
    FXTreeItem* m_dropTarget = nullptr;
    FXTreeItem* m_dragged = nullptr;
};
