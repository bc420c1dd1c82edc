/*
 * Links binary trees in both directions and stores general trees in them: the left link leads to
 * the next sibling, the right link to the first child, and the back link to the previous sibling
 * or, from a first child, to the parent. Whole-subtree enumerations share one iterative walk,
 * which a callback ends by returning false. The destroy methods gather nodes through that same
 * walk before deleting them.
 */
#include "radedoziraze/TreeNode.h"

#include <cassert>
#include <vector>

// ---- CBinaryTreeNode ------------------------------------------------------

void CBinaryTreeNode::SetLeft(CBinaryTreeNode* node)
{
    if (node) node->m_parent = this;
    m_left = node;
}

void CBinaryTreeNode::SetRight(CBinaryTreeNode* node)
{
    if (node) node->m_parent = this;
    m_right = node;
}

bool CBinaryTreeNode::RemoveLeft()
{
    if (!m_left) return false;
    m_left->m_parent = nullptr;
    m_left = nullptr;
    return true;
}

bool CBinaryTreeNode::RemoveRight()
{
    if (!m_right) return false;
    m_right->m_parent = nullptr;
    m_right = nullptr;
    return true;
}

// False for a root, and also when the parent holds this node on neither link; the back link is
// then left as it was.
bool CBinaryTreeNode::RemoveParent()
{
    if (!m_parent) return false;
    if (m_parent->m_left == this) m_parent->m_left = nullptr;
    else if (m_parent->m_right == this) m_parent->m_right = nullptr;
    else return false;
    m_parent = nullptr;
    return true;
}

void CBinaryTreeNode::RemoveAllLinks()
{
    RemoveLeft();
    RemoveRight();
    RemoveParent();
}

// Each node comes to the top of the stack three times, and the order picks the visit that calls
// proc. With B left and C right of A, left first, prefix gives A B C, midfix B A C and postfix B C
// A. The explicit stack keeps a long sibling chain, which is one deep left path, from exhausting
// the call stack.
bool CBinaryTreeNode::Walk(bool leftFirst, Order order, TREENODEENUMPROC proc, void* data)
{
    // stage 0: not entered yet, 1: first subtree done, 2: both subtrees done.
    struct Frame {
        CBinaryTreeNode* node;
        int stage;
    };
    std::vector<Frame> stack;
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        CBinaryTreeNode* n = f.node;
        // The next stage is stored before the push below can move the frame.
        const int stage = f.stage++;
        if ((order == Order::Prefix && stage == 0) || (order == Order::Midfix && stage == 1) ||
            (order == Order::Postfix && stage == 2)) {
            // After a prefix or midfix call the links of n are still read, so proc must not delete
            // n there.
            if (!proc(n, data)) return false;
        }
        if (stage == 2) {
            stack.pop_back();
            continue;
        }
        // Left first takes left at stage 0 and right at stage 1; otherwise the two comparisons
        // swap.
        CBinaryTreeNode* next = (stage == 0) == leftFirst ? n->m_left : n->m_right;
        if (next) stack.push_back({next, 0}); // may move f; it is not used again
    }
    return true;
}

bool CBinaryTreeNode::EnumChildrenLRPrefix(TREENODEENUMPROC proc, void* data)
{
    return Walk(true, Order::Prefix, proc, data);
}
bool CBinaryTreeNode::EnumChildrenLRMidfix(TREENODEENUMPROC proc, void* data)
{
    return Walk(true, Order::Midfix, proc, data);
}
bool CBinaryTreeNode::EnumChildrenLRPostfix(TREENODEENUMPROC proc, void* data)
{
    return Walk(true, Order::Postfix, proc, data);
}
bool CBinaryTreeNode::EnumChildrenRLPrefix(TREENODEENUMPROC proc, void* data)
{
    return Walk(false, Order::Prefix, proc, data);
}
bool CBinaryTreeNode::EnumChildrenRLMidfix(TREENODEENUMPROC proc, void* data)
{
    return Walk(false, Order::Midfix, proc, data);
}
bool CBinaryTreeNode::EnumChildrenRLPostfix(TREENODEENUMPROC proc, void* data)
{
    return Walk(false, Order::Postfix, proc, data);
}

void CBinaryTreeNode::AssertChildrenConsistency() const
{
    // Only the links around this node: a full walk on every insert would make
    // building a large tree quadratic.
    assert(!m_left || m_left->m_parent == this);
    assert(!m_right || m_right->m_parent == this);
    assert(!m_parent || m_parent->m_left == this || m_parent->m_right == this);
}

namespace {

bool CollectNode(CBinaryTreeNode* node, void* data)
{
    static_cast<std::vector<CBinaryTreeNode*>*>(data)->push_back(node);
    return true;
}

void DeleteAll(std::vector<CBinaryTreeNode*>& nodes)
{
    // Collected first and deleted afterwards: a destructor does not unlink, so a
    // walk over freed nodes would read freed links.
    for (CBinaryTreeNode* n : nodes) delete n;
}

} // namespace

// This node is deleted too, so it must come from new, be unlinked from any parent beforehand and
// not be used afterwards.
void CBinaryTreeNode::DestroyAllChildren()
{
    std::vector<CBinaryTreeNode*> nodes;
    Walk(true, Order::Postfix, CollectNode, &nodes); // ends with this node
    DeleteAll(nodes);
}

// ---- CTreeNode ------------------------------------------------------------

CTreeNode* CTreeNode::GetFirstSibling()
{
    // Stops at a root, or where the node before holds this one as its child instead of its next
    // sibling.
    CTreeNode* cur = this;
    while (cur->GetPrevNode() && cur->GetPrevNode()->GetNextSibling() == cur) cur = cur->GetPrevNode();
    return cur;
}

CTreeNode* CTreeNode::GetParent() { return GetFirstSibling()->GetPrevNode(); }

// Counts from 0 at the first sibling: among a, b, c, 2 gives c and 3 gives null. A negative n
// gives the first.
CTreeNode* CTreeNode::GetNthSibling(int n)
{
    CTreeNode* cur = GetFirstSibling();
    for (int i = 0; i < n && cur; ++i) cur = cur->GetNextSibling();
    return cur;
}

CTreeNode* CTreeNode::GetLastSibling() { return ChainEnd(this); }

CTreeNode* CTreeNode::ChainEnd(CTreeNode* p)
{
    while (p->GetNextSibling()) p = p->GetNextSibling();
    return p;
}

// The end must be the last of its chain, since its sibling link is overwritten; the follower may
// bring its own chain along.
void CTreeNode::LinkAfter(CTreeNode* end, CTreeNode* follower)
{
    end->m_left = follower;
    follower->m_parent = end;
}

// The node may head a chain: p, q put before children c, d gives p, q, c, d.
void CTreeNode::InsertFirstChild(CTreeNode* p)
{
    if (!p) return;
    CTreeNode* c = GetFirstChild();
    if (c) {
        c->m_parent = nullptr;
        m_right = nullptr;
        LinkAfter(ChainEnd(p), c);
    }
    p->m_parent = this;
    m_right = p;
    AssertChildrenConsistency();
}

void CTreeNode::InsertLastChild(CTreeNode* p)
{
    if (!p) return;
    CTreeNode* c = GetFirstChild();
    if (c) LinkAfter(ChainEnd(c), p);
    else {
        p->m_parent = this;
        m_right = p;
    }
    AssertChildrenConsistency();
}

// A chain is spliced in whole: p, q inserted after a, where s followed, gives a, p, q, s.
void CTreeNode::InsertNextSibling(CTreeNode* p)
{
    if (!p) return;
    CTreeNode* s = GetNextSibling();
    if (s) {
        s->m_parent = nullptr;
        m_left = nullptr;
    }
    p->m_parent = this;
    m_left = p;
    if (s) LinkAfter(ChainEnd(p), s);
    AssertChildrenConsistency();
}

void CTreeNode::InsertLastSibling(CTreeNode* p)
{
    if (!p) return;
    LinkAfter(ChainEnd(this), p);
    AssertChildrenConsistency();
}

// Takes this node out with its children, while its next sibling closes the gap. Removing b from a,
// b, c links a to c; removing a makes b the first child. A root returns false and keeps its
// siblings.
bool CTreeNode::RemoveParent()
{
    CTreeNode* q = GetPrevNode();
    if (!q) return false;
    CTreeNode* s = GetNextSibling();
    if (s) {
        s->m_parent = nullptr;
        m_left = nullptr;
    }
    // Either the previous sibling holds this node on its left link or the parent holds it on its
    // right; that same link then receives s.
    CBinaryTreeNode** link = q->m_left == this ? &q->m_left : (q->m_right == this ? &q->m_right : nullptr);
    m_parent = nullptr;
    if (link) {
        *link = s;
        if (s) s->m_parent = q;
    }
    q->AssertChildrenConsistency();
    return true;
}

// Counts descendants at every depth, without this node, because the walk starts at its first
// child.
int CTreeNode::GetChildrenCount()
{
    int count = 0;
    EnumChildrenDepthFirst(
        [](CBinaryTreeNode*, void* d) {
            ++*static_cast<int*>(d);
            return true;
        },
        &count);
    return count;
}

int CTreeNode::GetChildrenBeneathCount()
{
    int count = 0;
    for (CTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling()) ++count;
    return count;
}

bool CTreeNode::EnumSiblings(TREENODEENUMPROC proc, void* data)
{
    // Starts here, not at the first sibling, and reads the next link after the callback, which
    // therefore must not delete the node.
    for (CTreeNode* n = this; n; n = n->GetNextSibling())
        if (!proc(n, data)) return false;
    return true;
}

bool CTreeNode::EnumChildrenBeneath(TREENODEENUMPROC proc, void* data)
{
    CTreeNode* c = GetFirstChild();
    return c ? c->EnumSiblings(proc, data) : true;
}

// Right before left means children before later siblings: a with child a1, then b, gives a, a1, b.
bool CTreeNode::EnumChildrenAndSiblingsDepthFirst(TREENODEENUMPROC proc, void* data)
{
    return EnumChildrenRLPrefix(proc, data);
}

bool CTreeNode::EnumChildrenDepthFirst(TREENODEENUMPROC proc, void* data)
{
    CTreeNode* c = GetFirstChild();
    return c ? c->EnumChildrenAndSiblingsDepthFirst(proc, data) : true;
}

// Later siblings come before children, but not level by level: a with child a1 and b with child b1
// give a, b, b1, a1.
bool CTreeNode::EnumSiblingsAndChildrenBreadthFirst(TREENODEENUMPROC proc, void* data)
{
    return EnumChildrenLRPrefix(proc, data);
}

bool CTreeNode::EnumChildrenBreadthFirst(TREENODEENUMPROC proc, void* data)
{
    CTreeNode* c = GetFirstChild();
    return c ? c->EnumSiblingsAndChildrenBreadthFirst(proc, data) : true;
}

// Each node follows its children and later siblings: the same tree gives b1, b, a1, a.
bool CTreeNode::EnumChildrenAndSiblingsOuterFirst(TREENODEENUMPROC proc, void* data)
{
    return EnumChildrenLRPostfix(proc, data);
}

// Deletes this node, its later siblings and everything beneath them; earlier siblings stay.
void CTreeNode::DestroyAllChildrenAndSiblings()
{
    std::vector<CBinaryTreeNode*> nodes;
    Walk(true, Order::Postfix, CollectNode, &nodes);
    DeleteAll(nodes);
}
