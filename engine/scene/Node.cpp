/*
 * Keeps a tree of nodes and carries transforms, life-cycle calls and drawing down through it. The
 * setters only mark cached transforms stale; getNodeToParentTransform rebuilds the local matrix on
 * demand, and visit combines it with the parent's while walking the tree in draw order. A parent
 * holds one reference for each child, taken in insertChild and given back on removal or
 * destruction. Entering and leaving resume and pause the node in the Director's Scheduler and
 * ActionManager, which are handed plain pointers to it, so its entries there have to be withdrawn
 * before it dies.
 */
#include "engine/scene/Node.hpp"

#include "engine/action/Action.hpp"
#include "engine/action/ActionManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Scheduler.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

// One counter serves all nodes and starts at 1, so two arrivals are not equal and sorting by
// z-order, then arrival, meets no ties.
std::uint64_t nextArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// A function-local static is constructed on first use, so a hook can be installed during static
// initialisation, whatever order the source files are initialised in.
Node::CleanupHook& cleanupHookSlot()
{
    static Node::CleanupHook hook;
    return hook;
}

void runCleanupHook(Node* node)
{
    if (const Node::CleanupHook& hook = cleanupHookSlot()) hook(node);
}

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }

}  // namespace

Node::CleanupHook Node::setCleanupHook(CleanupHook hook)
{
    return std::exchange(cleanupHookSlot(), std::move(hook));
}

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : orderOfArrival_(nextArrival()) {}

Node::~Node()
{
    for (Node* child : children_) {
        // A child with another owner outlives this node, so its link is cut first; the release may
        // also destroy the child, after which it cannot be written to.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Nothing may call back into a node that is gone.
    scheduler().unscheduleAllForTarget(this);
    // The derived parts are already destroyed here: a virtual call or typeid on the node inside
    // the hook sees a plain Node.
    runCleanupHook(this);
}

bool Node::init() { return true; }

// --- Transform and appearance ---

void Node::invalidateTransform()
{
    // Two flags, because different readers clear them: getNodeToParentTransform clears the first
    // and visit the second. Asking for the transform between two frames therefore does not hide
    // the move from the next visit.
    transformDirty_ = true;
    visitDirty_ = true;
}

void Node::setPosition(const Vec2& position)
{
    if (position == position_) return;
    position_ = position;
    invalidateTransform();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == anchorPoint_) return;
    anchorPoint_ = anchor;
    // Derived from size and anchor, so setContentSize recomputes it as well: a 200 x 100 node with
    // anchor (0.5, 0.5) gets (100, 50).
    anchorPointInPoints_ = Vec2(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    invalidateTransform();
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    invalidateTransform();
}

void Node::setContentSize(const Size& size)
{
    if (size == contentSize_) return;
    contentSize_ = size;
    anchorPointInPoints_ = Vec2(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    invalidateTransform();
}

void Node::setScale(float scaleX, float scaleY)
{
    if (scaleX == scaleX_ && scaleY == scaleY_) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    invalidateTransform();
}

float Node::getScale() const
{
    assert(scaleX_ == scaleY_ && "getScale on a node with different x and y scales");
    return scaleX_;
}

void Node::setRotation(float degrees)
{
    if (degrees == rotation_) return;
    rotation_ = degrees;
    invalidateTransform();
}

// --- Identity and order ---

void Node::giveArrival() { orderOfArrival_ = nextArrival(); }

void Node::setLocalZOrder(int z)
{
    if (z == localZOrder_) return;
    localZOrder_ = z;
    giveArrival();
    if (parent_) parent_->childrenSorted_ = false;
}

std::string Node::getClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; if it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // For "engine::Sprite" the last "::" is at index 6, so 8 characters go and "Sprite" is left.
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

// --- Children ---

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) return insertChild(child, localZOrder);
    // Set before the insertion, so an onEnter run by insertChild already sees the tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) return insertChild(child, localZOrder);
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    assert(child && "addChild with no child");
    assert(child != this && "a node cannot be its own child");
    assert((!child || !child->parent_) && "the child already has a parent");
    // The asserts above vanish in a build with NDEBUG; from here on the same misuse becomes a call
    // that changes nothing in the tree.
    if (!child || child == this) return;
    if (child->parent_) {
        log("addChild: the node already has a parent; ignored");
        return;
    }
    child->retain();
    // Written directly, since setLocalZOrder returns early on an equal value and would then give
    // no new arrival.
    child->localZOrder_ = localZOrder;
    child->giveArrival();
    child->parent_ = this;
    // The cached world transform may come from an earlier place in the tree, so the next visit
    // must rebuild it even if neither node has moved.
    child->visitDirty_ = true;
    children_.push_back(child);
    childrenSorted_ = false;
    // Under a running parent the child enters at once; otherwise it waits until the parent's own
    // onEnter reaches it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->parent_ != this) return;
    // The exit callbacks run first and may change the children.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched for only now, because the callbacks above may have changed the list and made an
    // earlier iterator invalid.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || child->parent_ != this) return;  // removed by a callback
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    std::vector<Node*> leaving;
    // Emptied before any callback runs: a child added by an exit callback lands in the fresh list
    // and stays, and a removeChild on a leaving sibling finds nothing to erase, so the sibling's
    // reference is given back just once, below.
    leaving.swap(children_);
    for (Node* child : leaving) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    assert(child && child->parent_ == this && "reorderChild of a node that is not a child");
    if (!child || child->parent_ != this) return;
    child->setLocalZOrder(localZOrder);
}

void Node::sortAllChildren()
{
    if (childrenSorted_) return;
    // Mostly sorted already: an insertion sort is the cheap stable choice.
    for (std::size_t i = 1; i < children_.size(); ++i) {
        // Larger neighbours shift right until the node's slot is found: for z-orders 0, 2, 1 the
        // last node passes the 2 and stops after the 0.
        Node* node = children_[i];
        std::size_t j = i;
        while (j > 0 && (children_[j - 1]->localZOrder_ > node->localZOrder_ ||
                         (children_[j - 1]->localZOrder_ == node->localZOrder_ &&
                          children_[j - 1]->orderOfArrival_ > node->orderOfArrival_))) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = node;
    }
    childrenSorted_ = true;
}

// --- Spaces ---

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!transformDirty_) return transform_;
    Vec2 origin = position_;
    // For an unscaled, unrotated node this cancels the anchor subtracted at the end, leaving the
    // corner at position_. With size 100 x 100, anchor (0.5, 0.5), position (0, 0) and scale 2,
    // origin is (50, 50) and the translation 50 - 2 * 50 = -50 on both axes, so the node grows
    // about its centre.
    if (ignoreAnchorPointForPosition_) origin += anchorPointInPoints_;
    float a = scaleX_, b = 0.0f, c = 0.0f, d = scaleY_;
    if (rotation_ != 0.0f) {
        // Clockwise degrees are a negative mathematical angle.
        const float radians = -degreesToRadians(rotation_);
        // At 90 degrees the cosine is 0 and the sine -1, so the node's x axis (1, 0) maps to (0,
        // -1), which points down where y grows upwards.
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        a = cosine * scaleX_;
        b = sine * scaleX_;
        c = -sine * scaleY_;
        d = cosine * scaleY_;
    }
    const Vec2 anchor = anchorPointInPoints_;
    transform_ = {
        a, b, c, d, origin.x - (a * anchor.x + c * anchor.y), origin.y - (b * anchor.x + d * anchor.y)};
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const
{
    // Applies the node's own transform first, then each ancestor's up to the root. It does not
    // read the matrix cached by visit, so moves made since the last frame count.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

// --- Actions ---

Action* Node::runAction(Action* action)
{
    assert(action && "runAction with no action");
    if (!action) return nullptr;
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { actionManager().removeAction(action); }

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager().removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const
{
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ---

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a bare pointer to this node, so the entry must not outlive it; the
    // destructor unschedules everything for that reason.
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(Callback callback, float delay, const std::string& key)
{
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause()
{
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume()
{
    paused_ = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- Life cycle ---
// Index loops: a callback may add or remove children while they run.

void Node::onEnter()
{
    // running_ is still false during this loop, so insertChild does not enter a child that a
    // callback adds; the loop rereads the size and reaches it, which keeps it from entering twice.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->onEnter();
    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish()
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->onExitTransitionDidStart();
}

void Node::onExit()
{
    // Paused and marked as not running before the children leave, so a child added by one of their
    // exit callbacks is not entered into a departing tree.
    pause();
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->onExit();
}

void Node::cleanup()
{
    // Leaves the tree itself alone: parent, children and running_ keep their values, and detaching
    // is up to the caller, as in removeChild.
    stopAllActions();
    unscheduleAllCallbacks();
    runCleanupHook(this);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->cleanup();
}

// --- Drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty)
{
    if (!visible_) {
        // Remember a moved ancestor for when this node shows again.
        if (parentDirty) visitDirty_ = true;
        return;
    }
    // Handed on to the children, so a moved node refreshes the world transforms below it, while an
    // unmoved subtree reuses its cached ones.
    const bool dirty = parentDirty || visitDirty_;
    if (dirty) {
        worldTransform_ = getNodeToParentTransform().concat(parentToWorld);
        visitDirty_ = false;
    }
    // The split below relies on this order: with z-orders -1, 0, 3 the first loop draws the -1 and
    // stops at index 1, the node draws itself, and the second loop goes on from there.
    sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, worldTransform_, dirty);
    }
    draw(renderer, worldTransform_);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, worldTransform_, dirty);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
