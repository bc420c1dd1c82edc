/*
 * Builds small trees from Named nodes and checks the links, counts, walks and deletion of
 * CBinaryTreeNode and CTreeNode. A walk gets Record as its callback and a Visit through the void
 * pointer, and Record notes each name until it reaches the one to stop at. Link tests compare the
 * sibling order as one joined string and then check the back links. Most nodes live on the stack
 * and may only be unlinked; the tree that is destroyed is built with new.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radedoziraze/TreeNode.h"

namespace {

// A node with a name to recognise it by. When a deaths list is given, the destructor appends the
// name to it, which makes the order of deletion visible; the list must outlive the node.
struct Named : CTreeNode {
    explicit Named(std::string n, std::vector<std::string>* deaths = nullptr) : name(std::move(n)), died(deaths) {}
    ~Named() override
    {
        if (died) died->push_back(name);
    }
    std::string name;
    std::vector<std::string>* died;
};

struct Visit {
    std::vector<std::string> seen;
    std::string stopAt;
};

// Walk callback: data must be a Visit and the node a Named, since both casts are unchecked. The
// name is stored before the comparison, so the node that stops the walk is the last one in seen.
bool Record(CBinaryTreeNode* node, void* data)
{
    auto* v = static_cast<Visit*>(data);
    const std::string& n = static_cast<Named*>(node)->name;
    v->seen.push_back(n);
    return n != v->stopAt;
}

using Names = std::vector<std::string>;

// Joins the names of the direct children in sibling order, so one string shows both membership and
// order. The children must be Named.
std::string Children(CTreeNode& parent)
{
    std::string s;
    for (CTreeNode* c = parent.GetFirstChild(); c; c = c->GetNextSibling()) s += static_cast<Named*>(c)->name;
    return s;
}

// The invariant of the links after any change: every link has its back link.
void ExpectConsistent(CTreeNode* root)
{
    // The walk also takes in the siblings of root and what hangs beneath them. For a first child
    // the previous node is its parent; for a later one it is the sibling before it.
    root->EnumChildrenAndSiblingsDepthFirst(
        [](CBinaryTreeNode* n, void*) {
            auto* t = static_cast<CTreeNode*>(n);
            if (t->GetNextSibling()) {
                EXPECT_EQ(t->GetNextSibling()->GetPrevNode(), t);
            }
            if (t->GetFirstChild()) {
                EXPECT_EQ(t->GetFirstChild()->GetPrevNode(), t);
            }
            return true;
        },
        nullptr);
}

} // namespace

TEST(BinaryTreeNode, SixEnumerationOrdersAndEarlyStop)
{
    // root(L(LL, LR), R)
    Named root("root"), l("L"), r("R"), ll("LL"), lr("LR");
    root.SetLeft(&l);
    root.SetRight(&r);
    l.SetLeft(&ll);
    l.SetRight(&lr);
    struct {
        bool (CBinaryTreeNode::*fn)(TREENODEENUMPROC, void*);
        Names want;
    } cases[] = {
        {&CBinaryTreeNode::EnumChildrenLRPrefix, {"root", "L", "LL", "LR", "R"}},
        {&CBinaryTreeNode::EnumChildrenLRMidfix, {"LL", "L", "LR", "root", "R"}},
        {&CBinaryTreeNode::EnumChildrenLRPostfix, {"LL", "LR", "L", "R", "root"}},
        {&CBinaryTreeNode::EnumChildrenRLPrefix, {"root", "R", "L", "LR", "LL"}},
        {&CBinaryTreeNode::EnumChildrenRLMidfix, {"R", "root", "LR", "L", "LL"}},
        {&CBinaryTreeNode::EnumChildrenRLPostfix, {"R", "LR", "LL", "L", "root"}},
    };
    for (auto& c : cases) {
        Visit v;
        // Every order starts at root and must report true, meaning that the callback never asked
        // to stop.
        EXPECT_TRUE((root.*c.fn)(Record, &v));
        EXPECT_EQ(v.seen, c.want);
    }
    Visit stop;
    stop.stopAt = "L";
    // The callback's false ends the whole walk and becomes its result: LL, LR and R are not
    // visited.
    EXPECT_FALSE(root.EnumChildrenLRPrefix(Record, &stop));
    EXPECT_EQ(stop.seen, (Names{"root", "L"}));
}

TEST(BinaryTreeNode, LinkRemoval)
{
    CBinaryTreeNode p, a, b;
    p.SetLeft(&a);
    p.SetRight(&b);
    EXPECT_TRUE(a.RemoveParent());
    EXPECT_EQ(p.GetLeft(), nullptr);
    // The first call cleared both ends of the link, so there is no parent left to remove; p has no
    // left child either.
    EXPECT_FALSE(a.RemoveParent());
    EXPECT_FALSE(p.RemoveLeft());
    // Overwriting a link leaves the old child pointing at a parent that no longer
    // holds it: its RemoveParent is refused.
    p.SetLeft(&a);
    p.SetLeft(&b);
    EXPECT_EQ(a.GetParent(), &p);
    EXPECT_FALSE(a.RemoveParent());
    // Clears the parent link of the child as well as the links held by p.
    p.RemoveAllLinks();
    EXPECT_EQ(p.GetLeft(), nullptr);
    EXPECT_EQ(p.GetRight(), nullptr);
    EXPECT_EQ(b.GetParent(), nullptr);
}

TEST(TreeNode, CountsParentsAndSiblings)
{
    Named p("P"), a("A"), b("B"), c("C"), a1("1"), a2("2"), other("X");
    EXPECT_EQ(p.GetChildrenBeneathCount(), 0);
    EXPECT_EQ(p.GetChildrenCount(), 0);
    p.InsertLastChild(&a);
    p.InsertLastChild(&b);
    p.InsertLastChild(&c);
    a.InsertLastChild(&a1);
    a.InsertLastChild(&a2);
    // The first count takes the direct children only (A, B, C); the second takes all descendants,
    // adding 1 and 2 to make 5.
    EXPECT_EQ(p.GetChildrenBeneathCount(), 3);
    EXPECT_EQ(p.GetChildrenCount(), 5);
    EXPECT_EQ(a.GetChildrenCount(), 2);
    EXPECT_EQ(c.GetParent(), &p);
    EXPECT_EQ(c.GetFirstSibling(), &a);
    EXPECT_EQ(a2.GetParent(), &a);
    // The argument is not a step count from the node itself: one step back from C would be B, yet
    // -1 gives A.
    EXPECT_EQ(b.GetNthSibling(2), &c);
    EXPECT_EQ(c.GetNthSibling(-1), &a);
    EXPECT_EQ(a.GetLastSibling(), &c);
    // A root's sibling has no parent.
    p.InsertNextSibling(&other);
    // The previous node of other is p, but as a sibling and not as a parent, so GetParent has to
    // tell the two uses of that link apart.
    EXPECT_EQ(other.GetParent(), nullptr);
    EXPECT_EQ(p.GetParent(), nullptr);
    ExpectConsistent(&p);
}

TEST(TreeNode, InsertCarriesTheFollowingChain)
{
    Named p("P"), a("A"), b("B"), x("x"), y("y"), m("m"), n("n"), z("z");
    p.InsertLastChild(&a);
    a.InsertLastSibling(&b);
    x.InsertNextSibling(&y); // x, y
    // x brings y along, and the old children follow the end of that chain: x, y, A, B.
    p.InsertFirstChild(&x);
    EXPECT_EQ(Children(p), "xyAB");
    m.InsertNextSibling(&n); // m, n
    // The chain m, n goes in between x and its former next sibling y.
    x.InsertNextSibling(&m);
    EXPECT_EQ(Children(p), "xmnyAB");
    p.InsertLastChild(&z);
    EXPECT_EQ(Children(p), "xmnyABz");
    ExpectConsistent(&p);
}

TEST(TreeNode, RemoveKeepsChildrenAndClosesTheGap)
{
    Named p("P"), a("A"), b("B"), c("C"), b1("b");
    p.InsertLastChild(&a);
    p.InsertLastChild(&b);
    p.InsertLastChild(&c);
    b.InsertLastChild(&b1);
    // A middle child leaves: A and C are joined, while b keeps its own child and loses both its
    // previous and next links.
    EXPECT_TRUE(b.RemoveParent());
    EXPECT_EQ(Children(p), "AC");
    EXPECT_EQ(b.GetPrevNode(), nullptr);
    EXPECT_EQ(b.GetNextSibling(), nullptr);
    EXPECT_EQ(b.GetFirstChild(), &b1);
    EXPECT_FALSE(b.RemoveParent());
    // The first child leaves: its next sibling becomes the first child.
    EXPECT_TRUE(a.RemoveParent());
    EXPECT_EQ(Children(p), "C");
    EXPECT_EQ(c.GetPrevNode(), &p);
    EXPECT_TRUE(c.RemoveParent());
    EXPECT_EQ(p.GetFirstChild(), nullptr);
    ExpectConsistent(&p);
}

TEST(TreeNode, EnumerationOrders)
{
    // P(A(a1, a2), B) followed by the root sibling Q(q1)
    Named p("P"), a("A"), b("B"), a1("a1"), a2("a2"), q("Q"), q1("q1");
    p.InsertLastChild(&a);
    p.InsertLastChild(&b);
    a.InsertLastChild(&a1);
    a.InsertLastChild(&a2);
    p.InsertNextSibling(&q);
    q.InsertLastChild(&q1);
    // All walks start at P. The forms with siblings take in P and Q; the children forms begin
    // beneath P and leave Q out. Breadth first finishes a row before the next, but visits the
    // children of Q before those of P. Outer first is the exact reverse of the depth first order
    // with siblings.
    struct {
        bool (CTreeNode::*fn)(TREENODEENUMPROC, void*);
        Names want;
    } cases[] = {
        {&CTreeNode::EnumSiblings, {"P", "Q"}},
        {&CTreeNode::EnumChildrenBeneath, {"A", "B"}},
        {&CTreeNode::EnumChildrenAndSiblingsDepthFirst, {"P", "A", "a1", "a2", "B", "Q", "q1"}},
        {&CTreeNode::EnumChildrenDepthFirst, {"A", "a1", "a2", "B"}},
        {&CTreeNode::EnumSiblingsAndChildrenBreadthFirst, {"P", "Q", "q1", "A", "B", "a1", "a2"}},
        {&CTreeNode::EnumChildrenBreadthFirst, {"A", "B", "a1", "a2"}},
        {&CTreeNode::EnumChildrenAndSiblingsOuterFirst, {"q1", "Q", "B", "a2", "a1", "A", "P"}},
    };
    for (auto& c : cases) {
        Visit v;
        EXPECT_TRUE((p.*c.fn)(Record, &v));
        EXPECT_EQ(v.seen, c.want);
    }
    Visit leaf;
    // With nothing to visit, a walk still counts as completed and returns true.
    EXPECT_TRUE(a1.EnumChildrenDepthFirst(Record, &leaf));
    EXPECT_TRUE(a1.EnumChildrenBreadthFirst(Record, &leaf));
    EXPECT_TRUE(leaf.seen.empty());
    Visit stop;
    stop.stopAt = "a1";
    EXPECT_FALSE(p.EnumChildrenAndSiblingsDepthFirst(Record, &stop));
    EXPECT_EQ(stop.seen, (Names{"P", "A", "a1"}));
}

TEST(TreeNode, DestroyDeletesDeepestFirstAndSurvivesLongChains)
{
    Names died;
    auto* p = new Named("P", &died);
    auto* a = new Named("A", &died);
    p->InsertLastChild(a);
    p->InsertLastChild(new Named("B", &died));
    a->InsertLastChild(new Named("a1", &died));
    p->InsertNextSibling(new Named("Q", &died));
    // Deletes p itself too, so p and a must not be used afterwards. The order is the depth first
    // one (P, A, a1, B, Q) reversed, so each node goes after everything beneath it.
    p->DestroyAllChildrenAndSiblings();
    EXPECT_EQ(died, (Names{"Q", "B", "a1", "A", "P"}));

    // A chain far longer than a recursive walk could bear.
    auto* root = new Named("r");
    CTreeNode* last = root;
    for (int i = 0; i < 200000; ++i) {
        auto* n = new Named("n");
        // Appending at the remembered end spares a walk from root for each new node. With root
        // itself, the row holds 200001 nodes.
        last->InsertNextSibling(n);
        last = n;
    }
    Visit v;
    EXPECT_TRUE(root->EnumSiblingsAndChildrenBreadthFirst(Record, &v));
    EXPECT_EQ(v.seen.size(), 200001u);
    root->DestroyAllChildren();
}
