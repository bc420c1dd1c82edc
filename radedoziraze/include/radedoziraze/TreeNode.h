// Intrusive tree nodes: a class derives from a node and the links live inside the
// object. Neither class owns the nodes it links, except the bulk-destroy calls.
#pragma once

class CBinaryTreeNode;

// Returning false stops an enumeration, which then returns false.
using TREENODEENUMPROC = bool (*)(CBinaryTreeNode* node, void* data);

class CBinaryTreeNode {
public:
    CBinaryTreeNode() = default;
    CBinaryTreeNode(const CBinaryTreeNode&) = default; // copies the links as they are
    CBinaryTreeNode& operator=(const CBinaryTreeNode&) = default;
    virtual ~CBinaryTreeNode() = default; // does not unlink

    CBinaryTreeNode* GetLeft() const { return m_left; }
    CBinaryTreeNode* GetRight() const { return m_right; }
    CBinaryTreeNode* GetParent() const { return m_parent; }

    // Overwrites the link without unlinking what it held before.
    void SetLeft(CBinaryTreeNode* node);
    void SetRight(CBinaryTreeNode* node);
    bool RemoveLeft();
    bool RemoveRight();
    bool RemoveParent();
    void RemoveAllLinks();

    // Each visits this node and its whole subtree; LR takes the left subtree first,
    // RL the right; Prefix visits a node before its subtrees, Midfix between them,
    // Postfix after them. The walks keep their own stack, so deep trees and long
    // sibling chains do not exhaust the thread's stack.
    bool EnumChildrenLRPrefix(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenLRMidfix(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenLRPostfix(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenRLPrefix(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenRLMidfix(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenRLPostfix(TREENODEENUMPROC proc, void* data);

    // Checks the back links around this node (debug builds assert on a broken one).
    void AssertChildrenConsistency() const;

    // Deletes every node of both subtrees, deepest first, then this node. All of
    // them must be heap objects.
    void DestroyAllChildren();

protected:
    enum class Order { Prefix, Midfix, Postfix };
    bool Walk(bool leftFirst, Order order, TREENODEENUMPROC proc, void* data);

    CBinaryTreeNode* m_left = nullptr;
    CBinaryTreeNode* m_right = nullptr;
    CBinaryTreeNode* m_parent = nullptr;
};

// An ordered tree of any branching over the same three links: left = next
// sibling, right = first child, parent = previous node (the previous sibling, or
// the parent for a first child). Nodes without a previous node are roots; a root
// may have following siblings (a forest).
class CTreeNode : public CBinaryTreeNode {
public:
    CTreeNode* GetNextSibling() const { return static_cast<CTreeNode*>(m_left); }
    CTreeNode* GetFirstChild() const { return static_cast<CTreeNode*>(m_right); }
    CTreeNode* GetPrevNode() const { return static_cast<CTreeNode*>(m_parent); }

    CTreeNode* GetFirstSibling();
    CTreeNode* GetParent();
    CTreeNode* GetNthSibling(int n);
    CTreeNode* GetLastSibling();

    // Each inserts p together with the siblings that follow p.
    void InsertFirstChild(CTreeNode* p);
    void InsertLastChild(CTreeNode* p);
    void InsertNextSibling(CTreeNode* p);
    void InsertLastSibling(CTreeNode* p);

    // Takes this node (with its children) out of the tree; its next sibling takes
    // its place. False when it has no previous node.
    bool RemoveParent();

    int GetChildrenCount();        // all descendants
    int GetChildrenBeneathCount(); // direct children

    bool EnumSiblings(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenBeneath(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenAndSiblingsDepthFirst(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenDepthFirst(TREENODEENUMPROC proc, void* data);
    bool EnumSiblingsAndChildrenBreadthFirst(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenBreadthFirst(TREENODEENUMPROC proc, void* data);
    bool EnumChildrenAndSiblingsOuterFirst(TREENODEENUMPROC proc, void* data);

    void DestroyAllChildrenAndSiblings();

private:
    static CTreeNode* ChainEnd(CTreeNode* p);
    static void LinkAfter(CTreeNode* end, CTreeNode* follower);
};
