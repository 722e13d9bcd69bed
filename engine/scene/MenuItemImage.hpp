#pragma once
// A menu item drawn by images: the normal image, the selected image while a finger
// presses it, and the disabled image (the normal one when none is given) while it
// is disabled. Its content size is the normal image's.

#include "engine/scene/MenuItem.hpp"

#include <string>

namespace engine {

class Sprite;

class MenuItemImage : public MenuItem {
  public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);

    using MenuItem::init;
    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disabledImage, Callback callback);
    bool init(const std::string& normalImage, const std::string& selectedImage, Callback callback)
    {
        return init(normalImage, selectedImage, std::string(), std::move(callback));
    }

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  private:
    // Shows the image that fits the item's state.
    void updateImages();

    // Children of the item.
    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace engine
