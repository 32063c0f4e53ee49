/*
 * Checks nodes from three sides: how children are ordered, placed and coloured, how actions and
 * schedules follow a node on and off the stage, and how long nodes live. The first group mostly
 * reads results straight from a small tree without running a frame. The second steps a driver with
 * a running scene, since actions and ticks advance only with frames, 60 to the second. Nodes come
 * autoreleased, so a test that keeps one without a parent holds it in a RefPtr.
 */
#include <gtest/gtest.h>

#include "TestActions.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"

using namespace engine;
using engine::testing::Driver;

namespace {

// No frame runs between a change and this read, so getChildren() itself must already give the
// sorted order.
std::vector<int> tagsInDrawOrder(Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

// Rotation and scaling go through floating point, so the points are compared with a small
// tolerance and not for equality.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

TEST(Node, ChildrenDrawByZThenArrivalAndReorderIsANewArrival) {
    Driver driver;
    auto* parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), -1, 4);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{4, 2, 1, 3}));
    // Moving tag 1 to the z it already has changes nothing; moving it away and back makes it
    // the latest arrival among equals.
    parent->getChildByTag(1)->setLocalZOrder(5);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{4, 2, 1, 3}));
    parent->getChildByTag(1)->setLocalZOrder(4);
    parent->getChildByTag(1)->setLocalZOrder(5);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{4, 2, 3, 1}));
    // Tag 2 comes from z 0 to z 5 and lands behind 3 and 1, which were there before it.
    parent->reorderChild(parent->getChildByTag(2), 5);
    EXPECT_EQ(tagsInDrawOrder(parent), (std::vector<int>{4, 3, 1, 2}));
}

TEST(Node, TransformPlacesTheAnchorAndMirrorsAboutIt) {
    Driver driver;
    auto* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    // Half of 100x50 is taken off the position: 200 - 50 = 150 and 300 - 25 = 275.
    EXPECT_EQ(node->getBoundingBox(), (Rect{150, 275, 100, 50}));

    node->setScaleX(-1);  // mirrored about the anchor: same box, flipped corners
    EXPECT_EQ(node->getBoundingBox(), (Rect{150, 275, 100, 50}));
    // The local origin lies 50 left of the anchor, so the mirror puts it 50 to the right: 200 + 50
    // = 250.
    expectNear(node->getNodeToParentTransform().apply(Vec2{0, 0}), {250, 275});

    // Sets both axes, which also undoes the mirroring above.
    node->setScale(2);
    node->setRotation(90);  // clockwise: local +x points down
    // The point is 50 right of the anchor, 100 after scaling. A clockwise quarter turn makes that
    // 100 downwards, so y is 300 - 100 = 200.
    expectNear(node->getNodeToParentTransform().apply(Vec2{100, 25}), {200, 200});
    // Scaled to 200x100 and turned, the box is 100 wide and 200 tall around (200, 300), which puts
    // its corner at (150, 200).
    expectNear(node->getBoundingBox().origin, {150, 200});

    auto* ignoring = Node::create();
    ignoring->setContentSize({100, 50});
    ignoring->setAnchorPoint({0.5f, 0.5f});
    ignoring->setIgnoreAnchorPointForPosition(true);
    ignoring->setPosition(10, 20);
    // With the anchor ignored, the position gives the lower left corner directly.
    EXPECT_EQ(ignoring->getBoundingBox(), (Rect{10, 20, 100, 50}));
}

TEST(Node, ConvertsBetweenNodeAndWorldSpace) {
    Driver driver;
    auto* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(20, 30);
    parent->addChild(child);
    // The child's corner is (20 - 5, 30 - 5) = (15, 25) in the parent; doubled and moved by 100 it
    // is (130, 150). The AR variants below measure from the anchor instead: (20, 30) becomes (140,
    // 160).
    expectNear(child->convertToWorldSpace({0, 0}), {130, 150});
    expectNear(child->convertToNodeSpace({130, 150}), {0, 0});
    expectNear(child->convertToWorldSpaceAR({0, 0}), {140, 160});
    expectNear(child->convertToNodeSpaceAR({140, 160}), {0, 0});
}

TEST(Node, OpacityAndColourCascadeOnlyWhenAsked) {
    Driver driver;
    auto* parent = Node::create();
    auto* child = Node::create();
    auto* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    // Cascading changes the displayed value alone; the node's own opacity is untouched and can
    // come back when the parent does.
    EXPECT_EQ(grandchild->getOpacity(), 255);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Multiplied channel by channel over 255: 128 * 255, 255 * 0 and 255 * 128 give 128, 0 and
    // 128.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
    // A child added later picks up the parent's displayed values at once.
    auto* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST(Node, InstantActionFiresAtTheNextActionStep) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    int fired = 0;
    scene->runAction(core_test::Call::create([&] { ++fired; }));
    EXPECT_EQ(fired, 0);
    // The action counts as running from the call on, though its callback waits for the step.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    driver.step();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

// Always born at the same address, so a new node can take the place of one just freed.
class SameAddressNode : public Node {
public:
    static SameAddressNode* create() { return createAutoreleased<SameAddressNode>(); }
    static void* operator new(std::size_t size);
    // Does nothing, because the storage is static and was never taken from the heap.
    static void operator delete(void*) {}
};

// Stands after the class because it needs the complete type for its size. There is room for one
// object, so a second may be made only once the first has been destroyed.
alignas(SameAddressNode) unsigned char g_sameAddress[sizeof(SameAddressNode)];

void* SameAddressNode::operator new(std::size_t size) {
    EXPECT_EQ(size, sizeof(g_sameAddress));
    return g_sameAddress;
}

// An action started while the manager is stepping must not be stepped in that same pass. The two
// cases are a node whose turn is still to come and a new node that could be mistaken for a freed
// one by its address.
TEST(Node, AnInstantActionStartedFromACallBackFiresAtTheNextStep) {
    struct Case {
        const char* name;
        // Called from the first node's action; returns the node to start the instant action on.
        std::function<Node*(Scene*, Node* other)> target;
    };
    const Case cases[] = {
        {"a node whose actions step later", [](Scene*, Node* other) { return other; }},
        {"a new node where a freed one lived",
         [](Scene* scene, Node* other) {
             // This has to free the node on the spot, since the next line builds another in the
             // same memory. After that, `other` serves only as an address to compare.
             other->removeFromParent();
             auto* reborn = SameAddressNode::create();
             EXPECT_EQ(static_cast<Node*>(reborn), other);
             scene->addChild(reborn);
             return static_cast<Node*>(reborn);
         }},
    };
    for (const Case& c : cases) {
        Driver driver;
        auto* scene = Scene::create();
        driver.runScene(scene);
        auto* first = Node::create();
        auto* other = SameAddressNode::create();
        scene->addChild(first);
        scene->addChild(other);
        // The long probes give both nodes a running action beforehand, with `first` ahead of
        // `other`, so the turn of `other` is still to come when the callback fires.
        first->runAction(core_test::Probe::create(10, [](float) {}));
        other->runAction(core_test::Probe::create(10, [](float) {}));
        driver.step();
        int fired = 0;
        first->runAction(core_test::Call::create(
            [&] { c.target(scene, other)->runAction(core_test::Call::create([&] { ++fired; })); }));
        driver.step();
        EXPECT_EQ(fired, 0) << c.name;
        driver.step();
        EXPECT_EQ(fired, 1) << c.name;
    }
}

TEST(Node, ActionsAndSchedulesOfANodeOffStageWaitUntilItEnters) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    // Nothing else holds the node during the 30 frames it spends without a parent.
    RefPtr<Node> node = Node::create();
    // A value no real progress takes, so "was not called" differs from "called with 0".
    float progress = -1;
    int ticks = 0;
    node->runAction(core_test::Probe::create(1, [&](float t) { progress = t; }));
    node->schedule([&](float) { ++ticks; }, "tick");
    driver.step(30);
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node.get());
    driver.step(30);
    // The 30 frames off stage do not count: 30 of the 60 frames in one second make 0.5.
    EXPECT_NEAR(progress, 0.5f, 1e-5);
    EXPECT_EQ(ticks, 30);
    driver.step(30);
    // Compared exactly, since an action has to end on 1 and not on a rounded sum of frame times.
    EXPECT_EQ(progress, 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(Node, RemovalWithCleanupStopsActionsAndSchedulesWithoutCleanupTheyResume) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    struct Case {
        bool cleanup;
        std::size_t actionsAfterReAdd;
        int ticksAfterReAdd;
    };
    for (const Case& c : {Case{true, 0, 0}, Case{false, 1, 10}}) {
        RefPtr<Node> node = Node::create();
        scene->addChild(node.get());
        int ticks = 0;
        // At 100 s the action cannot end by itself in these 20 frames, so if it is gone, the
        // cleanup removed it.
        node->runAction(core_test::Probe::create(100, [](float) {}));
        node->schedule([&](float) { ++ticks; }, "tick");
        driver.step(5);
        node->removeFromParentAndCleanup(c.cleanup);
        driver.step(5);
        EXPECT_EQ(ticks, 5) << c.cleanup;  // off stage: nothing runs either way
        scene->addChild(node.get());
        driver.step(10);
        EXPECT_EQ(node->getNumberOfRunningActions(), c.actionsAfterReAdd) << c.cleanup;
        EXPECT_EQ(ticks, 5 + c.ticksAfterReAdd) << c.cleanup;
        // The schedule holds `ticks` by reference and the scene outlives this round, so the node
        // must leave before that local does.
        node->removeFromParent();
    }
}

TEST(Node, ACallbackMayRemoveItsOwnTarget) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    bool ran = false;
    node->runAction(core_test::Call::create([&] {
        node->removeFromParent();
        // Written after the removal, so the callback's own captures must still be alive although
        // its target has just dropped its actions.
        ran = true;
    }));
    driver.step(2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(driver.director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// An action has one target at a time, so running it on a second node leaves the first pairing
// alone and returns a different object. The copy keeps the callback, so both add to the same
// counter.
TEST(Node, RunningAnActionThatIsAlreadyRunningRunsACopy) {
    Driver driver;
    auto* scene = Scene::create();
    driver.runScene(scene);
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int calls = 0;
    auto* action = core_test::Probe::create(1, [&](float) { ++calls; });
    a->runAction(action);
    Action* second = b->runAction(action);
    EXPECT_NE(second, action);
    EXPECT_EQ(action->getTarget(), a);
    EXPECT_EQ(second->getTarget(), b);
    driver.step();
    EXPECT_EQ(calls, 2);
}

TEST(Node, FindsChildrenByTagAndName) {
    Driver driver;
    auto* parent = Node::create();
    auto* named = Node::create();
    parent->addChild(named, 0, "hero");
    parent->addChild(Node::create(), 0, 7);
    EXPECT_EQ(parent->getChildByName("hero"), named);
    EXPECT_EQ(parent->getChildByTag(7)->getTag(), 7);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByName("hero");
    EXPECT_EQ(parent->getChildByName("hero"), nullptr);
}

TEST(Node, TheLiveCountFollowsEveryNodeMadeAndDestroyed) {
    Driver driver;
    // A baseline, so nodes that already exist do not disturb the sums below.
    const std::size_t before = Node::liveCount();
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create());
    parent->addChild(Sprite::create());
    // Takes away the pool's references, leaving the parent to the RefPtr and the children to the
    // parent. Without this the pool would still hold the children, and removing them would not
    // lower the count.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Node::liveCount(), before + 3) << "subclasses count, and the pool's release keeps them";
    parent->removeAllChildren();
    EXPECT_EQ(Node::liveCount(), before + 1);
    parent.reset();
    EXPECT_EQ(Node::liveCount(), before);
}

}  // namespace
