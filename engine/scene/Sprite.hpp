#pragma once
// A node that shows a rectangle of a texture (or a solid rectangle without one).
//
// Its content size is the size of the texture rectangle it shows. Changing the
// image (setTexture, setSpriteFrame) resets the rectangle, and so the content
// size, to the whole new image. A file that does not load gives an empty sprite of
// size 0 (the texture cache logs one line naming the file); create() never returns
// nullptr. The sprite retains its texture.
//
// Drawing: one quad through Renderer::drawQuads, with the sprite's blend function.
// The blend function defaults to ALPHA_PREMULTIPLIED when the texture has
// premultiplied alpha (or there is none) and to ALPHA_NON_PREMULTIPLIED
// otherwise, following each change of texture until setBlendFunc is called.
// Vertex colour, the premultiplied rule: on a premultiplied texture (or none) the
// colour is multiplied by the opacity, (r*a, g*a, b*a, a); on a straight-alpha
// texture it is (r, g, b, a). Opacity and colour are the sprite's own.

#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    // An empty sprite: no texture, size 0.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    bool init() override;
    // Each gives the sprite its image and returns false (leaving the sprite empty)
    // when there is none.
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole image of a file; a file that does not load leaves the image as it is.
    void setTexture(const std::string& file);
    // The whole texture (nullptr: no image, size 0).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture to show, in texture pixels from its top left; it is
    // also the new content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    // A new frame of what the sprite shows now; nullptr without a texture.
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    void adoptTexture(Texture2D* texture);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendSet_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
