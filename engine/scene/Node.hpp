#pragma once
// The scene graph's node: a transform (position and depth, anchor point, scale, rotation),
// appearance (opacity, colour, visibility), identity (tag, name, user value), a
// z-ordered list of children, the actions it runs and the callbacks it schedules.
//
// Sections: transform and appearance; identity; children; space conversion;
// actions; scheduling; life cycle; drawing.
//
// Lifetime: a parent retains its children. create() returns an autoreleased node
// that the frame's pool frees unless something adopts it (addChild, runAction).
// Removing a node with cleanup stops its actions, unschedules its callbacks and
// removes its input listeners (the cleanup hook), so nothing fires on it again;
// destroying a node does the same.
//
// Rules:
// - Rotation is in degrees, clockwise. The anchor point is a fraction of the
//   content size; the position is where the anchor lands in the parent, unless the
//   node ignores the anchor for its position (layers and scenes do): then the
//   position is where its bottom-left corner would be unscaled, and scaling and
//   rotation still happen about the anchor.
// - Opacity and colour are the node's own: they do not cascade to children, and
//   reading one back gives exactly the value set.
// - Children draw by local z-order, then by arrival. Setting a different z-order gives
//   the child a new arrival (it goes on top of its new z-order's siblings); setting
//   the same z-order keeps its place.
// - The bounding box is the axis-aligned box of the transformed content rectangle
//   in the parent's space; an invisible node keeps its box.
// - Converting into the space of a node whose transform cannot be inverted (a zero
//   scale) gives a far-off point that no box contains.
// - A node that is not in the running scene has its actions and timers paused; they
//   start ticking when it enters (onEnter) and stop when it leaves (onExit).

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    // Called with a node when it is cleaned up and again when it is destroyed: the
    // place where the input module drops the node's listeners.
    using CleanupHook = std::function<void(Node*)>;
    // Installs the hook and returns the previous one.
    static CleanupHook setCleanupHook(CleanupHook hook);

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- Transform and appearance ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // The depth along the view axis. The renderer projects orthographically, so the depth
    // changes neither the drawing nor the bounding box; it is kept and read back as set.
    void setPositionZ(float z) { positionZ_ = z; }
    float getPositionZ() const { return positionZ_; }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The uniform scale; x and y should be equal (the x scale is returned).
    float getScale() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- Identity and order ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserValue(int value) { userValue_ = value; }
    int getUserValue() const { return userValue_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Stored for node kinds that draw by it; children still draw by local z-order.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    // Grows with every addChild and every change of local z-order.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // The node's dynamic class without namespace ("Sprite", "BathView").
    std::string getClassName() const;

    // --- Children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    Node* getParent() const { return parent_; }
    // In arrival order until the next draw, input dispatch or sortAllChildren(), then in draw order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // The first child with the tag or name (in getChildren() order), or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // Gives `child` a local z-order (same rule as setLocalZOrder).
    virtual void reorderChild(Node* child, int localZOrder);
    // Puts the children in draw order: by local z-order, then by arrival.
    void sortAllChildren();

    // --- Spaces ---
    // Node kinds whose drawing is not their content rectangle (skeletons) override it.
    virtual Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Actions ---
    // Starts the action on this node and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Scheduling ---
    // The per-frame update(dt), lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed callbacks: every `interval` seconds (every frame for 0), firing repeat + 1
    // times in all (for ever with kRepeatForever), the first after `delay` (see Scheduler).
    using Callback = std::function<void(float)>;
    void schedule(Callback callback, const std::string& key) { schedule(std::move(callback), 0.0f, key); }
    void schedule(Callback callback, float interval, const std::string& key)
    {
        schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
    }
    void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Member selectors: void T::selector(float), with T this node's class.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f)
    {
        schedule(bindSelector(selector), interval, repeat, delay, selectorKey(selector));
    }
    template <class T> void scheduleOnce(void (T::*selector)(float), float delay)
    {
        scheduleOnce(bindSelector(selector), delay, selectorKey(selector));
    }
    template <class T> void unschedule(void (T::*selector)(float)) { unschedule(selectorKey(selector)); }
    template <class T> bool isScheduled(void (T::*selector)(float)) const
    {
        return isScheduled(selectorKey(selector));
    }

    // Every timer and the update.
    void unscheduleAllCallbacks();

    // Freezes or restarts this node's actions and timers (not its children's).
    virtual void pause();
    virtual void resume();
    // Between pause() and resume(); a paused node's input listeners hear nothing.
    bool isPaused() const { return paused_; }

    // --- Life cycle ---
    // Called when the node joins the running scene (after its children), and when it
    // leaves it (before its children).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, unschedules, drops listeners; recursively for the children.
    virtual void cleanup();

    // --- Drawing ---
    // Draws the subtree: children with a negative z-order, then this node, then the
    // other children. Invisible nodes draw nothing, children included.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node alone, with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Draws the subtree with the node's own transform taken as its world transform
    // (a render texture's pixels stand for the parent's space), then leaves the
    // cached world transforms to be worked out again on the next ordinary visit.
    void visitWithOwnTransform(Renderer& renderer)
    {
        visit(renderer, AffineTransform::IDENTITY, true);
        invalidateTransform();
    }

  protected:
    // The transform changed: the cached transforms are stale.
    void invalidateTransform();
    // The node-to-world transform of the last visit.
    const AffineTransform& getVisitTransform() const { return worldTransform_; }

  private:
    template <class T> Callback bindSelector(void (T::*selector)(float))
    {
        static_assert(std::is_base_of_v<Node, T>, "a selector must belong to a node class");
        T* self = static_cast<T*>(this);
        return [self, selector](float dt) { (self->*selector)(dt); };
    }
    template <class T> static std::string selectorKey(void (T::*selector)(float))
    {
        // The pointer's bytes, behind a byte that no readable key starts with.
        std::string key(1 + sizeof(selector), '\x01');
        std::memcpy(key.data() + 1, &selector, sizeof(selector));
        return key;
    }

    void insertChild(Node* child, int localZOrder);
    void giveArrival();

    Vec2 position_;
    float positionZ_ = 0.0f;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    int userValue_ = 0;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    std::uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenSorted_ = true;

    bool running_ = false;
    bool paused_ = false;
    mutable bool transformDirty_ = true;
    bool visitDirty_ = true;
    mutable AffineTransform transform_;
    AffineTransform worldTransform_;
};

}  // namespace engine
