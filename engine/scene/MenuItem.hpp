#pragma once
// The base of a menu's buttons: a node that a Menu selects while a finger presses
// it and activates when the finger lifts on it, calling its callback with itself.
// A disabled item is neither selected nor activated.

#include "engine/scene/Node.hpp"

#include <functional>

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override { return init(nullptr); }
    virtual bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The finger is on the item / has left it.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback (when enabled).
    virtual void activate();

    // The item's content rectangle in its own space: what a finger must press.
    Rect rect() const { return Rect(Vec2::ZERO, getContentSize()); }

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
