/*
 * Follows one touch at a time over a set of items and activates the one it is released on. A touch
 * that begins on an item sets tracking_; moves then shift the highlight held in selectedItem_, and
 * an end or cancel clears both. Hit testing is repeated at each step, so items may be disabled,
 * hidden or moved during a touch.
 */
#include "engine/scene/Menu.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/MenuItem.hpp"

namespace engine {
namespace {

// A node shows only when it and all its ancestors are visible.
bool isShown(const Node* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return createAutoreleased<Menu>(items); }

bool Menu::init(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    // The position places the layer's lower left corner, so an item at (0, 0) sits at the window's
    // centre: (480, 320) in a 960x640 window.
    setPosition(window.width * 0.5f, window.height * 0.5f);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers hold a bare pointer to the menu, so the listener must not outlive it.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const
{
    const std::vector<Node*>& children = getChildren();
    MenuItem* found = nullptr;
    // The item drawn last is on top.
    for (Node* child : children) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isEnabled() || !item->isVisible()) continue;
        // The touch is converted to the item's own space, so rect() has to be in that space too.
        if (!item->rect().containsPoint(item->convertToNodeSpace(touch->getLocation()))) continue;
        if (!found || item->getLocalZOrder() > found->getLocalZOrder() ||
            (item->getLocalZOrder() == found->getLocalZOrder() &&
             item->getOrderOfArrival() > found->getOrderOfArrival())) {
            found = item;
        }
    }
    return found;
}

void Menu::select(MenuItem* item)
{
    // Moves within one item stop here, so selected() is not called again for each of them.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset(item);
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch)
{
    // A second finger is refused while one is tracked. Hidden ancestors are checked here, since
    // itemForTouch() looks only at the item's own visibility.
    if (tracking_ || !enabled_ || !isShown(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    // Sliding off every item clears the highlight but keeps tracking, so sliding back selects
    // again.
    if (tracking_) select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch)
{
    if (!tracking_) return;
    tracking_ = false;
    // This reference keeps the item alive once select(nullptr) drops the menu's own. State is
    // reset before activate(), and no member is used after it, so the action may change the menu.
    RefPtr<MenuItem> item = selectedItem_;
    select(nullptr);
    // Only an item still in the menu and still under the finger fires.
    if (item && item->getParent() == this && itemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch*)
{
    tracking_ = false;
    select(nullptr);
}

}  // namespace engine
