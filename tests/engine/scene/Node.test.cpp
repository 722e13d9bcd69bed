/*
 * Exercises the node tree: drawing order, transforms and bounding boxes, lookups, and what removal
 * does to a node's running work. Several geometry tests work on loose nodes, while those that need
 * time to pass attach their nodes to the fixture's scene and step it with advance or
 * advanceFrames. Nodes come from create or are put in the autorelease pool by hand, so a test that
 * uses a node after removing it and running more frames retains it first.
 */
#include "engine/scene/Node.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class NodeTest : public enginetest::EngineFixture {};

// A node that writes its name down when drawn.
class DrawnNode : public Node {
  public:
    // The string is borrowed, so it must outlive every draw of the node.
    DrawnNode(std::string name, std::string* out) : out_(out) { setName(std::move(name)); }
    void draw(Renderer&, const AffineTransform&) override { *out_ += getName(); }

  private:
    std::string* out_;
};

// Compares with a tolerance, because rotation leaves rounding errors that an exact Rect comparison
// could reject.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

TEST_F(NodeTest, ChildrenDrawByLocalZThenArrival)
{
    struct Case {
        std::string name;
        int za, zb, zc;
        std::function<void(Node& a, Node& b, Node& c)> change;
        std::string order;  // P is the parent
    };
    // Children with a negative z draw before the parent and the rest after it, so z values 1, 0
    // and -1 for A, B and C give C, P, B, A.
    const std::vector<Case> cases = {
        {"arrival order", 0, 0, 0, [](Node&, Node&, Node&) {}, "PABC"},
        {"by z, negatives under the parent", 1, 0, -1, [](Node&, Node&, Node&) {}, "CPBA"},
        {"the same z keeps the place", 0, 0, 0, [](Node& a, Node&, Node&) { a.setLocalZOrder(0); }, "PABC"},
        {"a new z is a new arrival", 0, 0, 0,
         [](Node& a, Node&, Node&) {
             // Going to 1 and back to 0 is not neutral: a real change of z puts A behind the
             // siblings that already have that z, so it ends after B and C.
             a.setLocalZOrder(1);
             a.setLocalZOrder(0);
         },
         "PBCA"},
        {"reorder with the same z keeps the place", 0, 0, 0,
         [](Node& a, Node&, Node&) { a.getParent()->reorderChild(&a, 0); }, "PABC"},
        {"reorder to another z", 0, 0, 0, [](Node& a, Node&, Node&) { a.getParent()->reorderChild(&a, -2); },
         "APBC"},
    };
    for (const Case& c : cases) {
        std::string drawn;
        auto* parent = new DrawnNode("P", &drawn);
        parent->autorelease();
        DrawnNode* kids[3] = {new DrawnNode("A", &drawn), new DrawnNode("B", &drawn),
                              new DrawnNode("C", &drawn)};
        const int zs[3] = {c.za, c.zb, c.zc};
        for (int i = 0; i < 3; ++i) {
            kids[i]->autorelease();
            parent->addChild(kids[i], zs[i]);
        }
        Renderer renderer;
        parent->visit(renderer, AffineTransform::IDENTITY, false);  // sorts once
        // The change has to hit a list that is already sorted; otherwise the first sort alone
        // could give the right order and a missed re-sort would go unnoticed.
        c.change(*kids[0], *kids[1], *kids[2]);
        drawn.clear();
        parent->visit(renderer, AffineTransform::IDENTITY, false);
        EXPECT_EQ(drawn, c.order) << c.name;
    }
}

TEST_F(NodeTest, InvisibleNodesDrawNothingButKeepTheirBox)
{
    std::string drawn;
    auto* parent = new DrawnNode("P", &drawn);
    parent->autorelease();
    auto* child = new DrawnNode("C", &drawn);
    child->autorelease();
    parent->addChild(child);
    parent->setContentSize(Size(10.0f, 10.0f));
    parent->setVisible(false);
    Renderer renderer;
    parent->visit(renderer, AffineTransform::IDENTITY, false);
    // Hiding the parent also hides its child, which is itself still visible: neither letter is
    // written.
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(parent->getBoundingBox(), Rect(0.0f, 0.0f, 10.0f, 10.0f));
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRectInTheParent)
{
    struct Case {
        std::string name;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Rect box;
    };
    // A 100 by 50 box turned by 45 degrees spans (100 + 50) / sqrt(2), about 106.07, both ways;
    // half of that, about 53.03, is its reach from the centre.
    const float half = 150.0f / std::sqrt(2.0f) / 2.0f;
    // Boxes come out with positive sizes: scaling by -1 about the corner at 0 covers x from -100
    // to 0, hence origin -100 and width 100. An ignored anchor shifts the placement but stays the
    // pivot of the scale: the unscaled box covers 0 to 100 around 50, so scale 2 covers -50 to
    // 150.
    const std::vector<Case> cases = {
        {"centre anchor", {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
        {"corner anchor, scaled", {0, 0}, {10, 20}, 2, 2, 0, false, {10, 20, 200, 100}},
        {"separate scales", {0.5f, 0.5f}, {200, 100}, 2, 0.5f, 0, false, {100, 87.5f, 200, 25}},
        {"quarter turn", {0.5f, 0.5f}, {200, 100}, 1, 1, 90, false, {175, 50, 50, 100}},
        {"eighth turn",
         {0.5f, 0.5f},
         {200, 100},
         1,
         1,
         45,
         false,
         {200 - half, 100 - half, 2 * half, 2 * half}},
        {"mirrored", {0, 0}, {0, 0}, -1, 1, 0, false, {-100, 0, 100, 50}},
        {"zero scale", {0.5f, 0.5f}, {200, 100}, 0, 0, 0, false, {200, 100, 0, 0}},
        {"ignores its anchor", {0.5f, 0.5f}, {0, 0}, 1, 1, 0, true, {0, 0, 100, 50}},
        {"ignores its anchor, scaled", {0.5f, 0.5f}, {0, 0}, 2, 2, 0, true, {-50, -25, 200, 100}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        expectRect(node->getBoundingBox(), c.box, c.name);
    }
}

TEST_F(NodeTest, RotationIsClockwise)
{
    Node* node = Node::create();
    node->setRotation(90.0f);
    // The node has no parent and sits at the origin, so world space shows its own rotation alone;
    // with y pointing up, a clockwise quarter turn takes +x to -y.
    const Vec2 p = node->convertToWorldSpace(Vec2(10.0f, 0.0f));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, -10.0f, 1e-5f);
}

TEST_F(NodeTest, SpacesConvertBothWaysThroughTheParents)
{
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(20.0f, 10.0f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10.0f, 10.0f);
    parent->addChild(child);
    scene()->addChild(parent);

    // The child's corner is 5 below its anchor, which sits at (10, 10) in a parent of scale 2.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0.0f, 0.0f)), Vec2(100.0f, 60.0f));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(100.0f, 60.0f)), Vec2(0.0f, 0.0f));
    // The AR variants measure from the anchor instead of the corner: (10, 10) * 2 + (100, 50) =
    // (120, 70).
    EXPECT_EQ(child->convertToWorldSpaceAR(Vec2(0.0f, 0.0f)), Vec2(120.0f, 70.0f));
    EXPECT_EQ(child->convertToNodeSpaceAR(Vec2(120.0f, 70.0f)), Vec2(0.0f, 0.0f));
}

TEST_F(NodeTest, ConvertingIntoAZeroScaleNodeGivesAFarPointThatNoBoxHolds)
{
    Node* parent = Node::create();
    parent->setScale(0.0f);
    Node* child = Node::create();
    child->setContentSize(Size(1e6f, 1e6f));
    parent->addChild(child);
    // A zero scale has no inverse, so no exact answer exists; the point must still be finite, and
    // so far out that even the child's box of a million units misses it.
    const Vec2 p = parent->convertToNodeSpace(Vec2(512.0f, 384.0f));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GE(std::fabs(p.x), AffineTransform::FAR_COORDINATE / 2);
    EXPECT_FALSE(child->getBoundingBox().containsPoint(p));
    // Here the zero scale sits in the parent, not in the node asked, so the far point has to carry
    // through the chain.
    EXPECT_FALSE(child->getBoundingBox().containsPoint(child->convertToNodeSpace(Vec2(0.0f, 0.0f))));
}

TEST_F(NodeTest, OpacityAndColourAreTheNodesOwnAndReadBackExactly)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(254);
    parent->setColor(Color3B{100, 100, 100});
    EXPECT_EQ(parent->getOpacity(), 254);
    EXPECT_EQ(parent->getColor(), (Color3B{100, 100, 100}));
    // The getters report a node's own values; the parent's colour and opacity do not show up in
    // the child's.
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, DepthIsKeptButDoesNotMoveTheBox)
{
    Node* node = Node::create();
    node->setContentSize(Size(10, 20));
    node->setPosition(5, 6);
    const Rect flat = node->getBoundingBox();
    EXPECT_EQ(node->getPositionZ(), 0.0f);
    node->setPositionZ(17.0f);
    EXPECT_EQ(node->getPositionZ(), 17.0f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getBoundingBox(), flat);
}

TEST_F(NodeTest, IdentityAndChildLookups)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    EXPECT_EQ(a->getTag(), Node::kInvalidTag);
    parent->addChild(a, 3, 42);
    parent->addChild(b, 1, "bee");
    b->setUserValue(7);
    EXPECT_EQ(a->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(42), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    // b was added with z 1, so a lookup by tag 1 finds nothing: z and tag are separate numbers.
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    EXPECT_EQ(b->getUserValue(), 7);
    EXPECT_EQ(b->getClassName(), "Node");
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // only the pool holds it now
}

TEST_F(NodeTest, RemovingWithCleanupSilencesTheNode)
{
    std::vector<Node*> cleaned;
    // The hook is static, so it is shared by all nodes, and this lambda refers to a local vector;
    // the last line of the test puts the previous hook back.
    const Node::CleanupHook previous = Node::setCleanupHook([&](Node* n) { cleaned.push_back(n); });
    Node* node = Node::create();
    scene()->addChild(node);
    int fired = 0;
    node->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    node->schedule([&](float) { ++fired; }, 0.0f, "tick");
    node->scheduleUpdate();
    advanceFrames(1);
    ASSERT_EQ(fired, 1);
    // Removal drops the scene's reference; this one keeps the node readable for the checks and
    // frames that follow.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(node));
    EXPECT_EQ(cleaned, std::vector<Node*>{node});
    // These thirty frames would raise the count if the timer had survived.
    advance(0.5);
    EXPECT_EQ(fired, 1);
    node->release();
    Node::setCleanupHook(previous);
}

TEST_F(NodeTest, RemovingWithoutCleanupPausesAndReaddingResumes)
{
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    advance(0.5);
    // This reference carries the node through the half second it spends without a parent; it is
    // given up once the scene holds the node again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(node->isRunning());
    advance(0.5);
    // The move stood at 30 of 60 when the node left; had it gone on, this half second would have
    // brought it to 60.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    scene()->addChild(node);
    node->release();
    advance(0.5);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree)
{
    // Logs after the base onEnter and before the base onExit. The base call is what passes the
    // event to the children, so entering is recorded from the bottom up and leaving from the top
    // down.
    struct Watched : Node {
        void onEnter() override
        {
            Node::onEnter();
            log->push_back("enter " + getName());
        }
        void onExit() override
        {
            log->push_back("exit " + getName());
            Node::onExit();
        }
        std::vector<std::string>* log = nullptr;
    };
    std::vector<std::string> log;
    auto make = [&](const std::string& name) {
        auto* n = new Watched();
        n->autorelease();
        n->setName(name);
        // Has to be set before the node enters a running scene, since both overrides write through
        // this pointer.
        n->log = &log;
        return n;
    };
    Watched* parent = make("parent");
    parent->addChild(make("child"));
    EXPECT_FALSE(parent->isRunning());
    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "exit parent", "exit child"}));
}

}  // namespace
