/*
 * Builds a button from up to three sprites laid over one another as children of the item, and
 * keeps at most one of them visible. The init step makes the sprites and takes the item's size
 * from the normal one. After that each state change goes first to the MenuItem base, which stores
 * the flag, and then to updateImages, which reads the flags back and picks the sprite.
 */
#include "engine/scene/MenuItemImage.hpp"

#include "engine/scene/Sprite.hpp"

namespace engine {
namespace {

Sprite* addImage(Node& item, const std::string& file)
{
    // An empty name means no such image was given; the null kept by init makes updateImages fall
    // back to the normal image.
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(Vec2::ZERO);
    item.addChild(sprite);
    return sprite;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback)
{
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback)
{
    return createAutoreleased<MenuItemImage>(normalImage, selectedImage, disabledImage, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalImage, const std::string& selectedImage,
                         const std::string& disabledImage, Callback callback)
{
    if (!MenuItem::init(std::move(callback))) return false;
    // A missing normal image still gives an item (of size 0), like a missing sprite.
    normal_ = Sprite::create(normalImage);
    normal_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(normal_);
    selected_ = addImage(*this, selectedImage);
    disabled_ = addImage(*this, disabledImage);
    setContentSize(normal_->getContentSize());
    updateImages();
    return true;
}

void MenuItemImage::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::updateImages()
{
    Sprite* shown = normal_;
    // Disabled wins over pressed: a disabled item that is still selected shows the disabled image,
    // or the normal one if it has none, but not the selected image.
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* image : {normal_, selected_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
