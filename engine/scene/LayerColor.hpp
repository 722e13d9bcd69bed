#pragma once
// A layer filled with one colour: a solid rectangle of its content size (the
// window unless given), drawn with its colour and opacity under the engine's
// alpha rule (premultiplied vertex colour, ONE / ONE_MINUS_SRC_ALPHA by default).

#include "engine/render/Renderer.hpp"
#include "engine/scene/Layer.hpp"

namespace engine {

class LayerColor : public Layer {
  public:
    // Transparent black over the window.
    static LayerColor* create();
    // `color`'s alpha becomes the layer's opacity.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
