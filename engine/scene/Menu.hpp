#pragma once
// A layer of menu items with its own touch handling: a finger that goes down on an
// enabled, visible item is claimed (and swallowed, so nothing below hears it); the
// item shows as selected while the finger stays on it, and is activated when the
// finger lifts on it. Sliding onto another item selects that one instead; lifting
// off every item, or a cancelled touch, activates nothing.
//
// Like a layer it covers the window and ignores its anchor for its position; it
// starts at the window's centre, so an item at (0, 0) sits in the middle.

#include "engine/scene/Layer.hpp"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
  public:
    // Menu::create(a, b, nullptr) as well as Menu::create(a, b); null items are skipped.
    template <class... Items> static Menu* create(Items... items)
    {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    using Layer::init;
    bool init(const std::vector<MenuItem*>& items);

    // A disabled menu claims no finger.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The item pressed now, or nullptr.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The topmost enabled, visible item under the finger.
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);

    RefPtr<MenuItem> selectedItem_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
