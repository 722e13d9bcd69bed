/*
 * Fills a rectangle with one colour through a single quad without a texture. The create() and
 * init() overloads all lead to the three-argument init(), which stores colour, opacity and size as
 * node state. draw() reads that state each time, so later changes need no further update.
 */
#include "engine/scene/LayerColor.hpp"

#include "engine/director/Director.hpp"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }

bool LayerColor::init(const Color4B& color)
{
    const Size window = Director::getInstance()->getWinSize();
    return init(color, window.width, window.height);
}

bool LayerColor::init(const Color4B& color, float width, float height)
{
    // The qualified call matters: a virtual init() would come back to this class and recurse. It
    // also sets the window's size, so the layer's own size must be set after it.
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Size& size = getContentSize();
    // An empty or negative size draws nothing.
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    // The default blend mode expects premultiplied colour: white at opacity 128 becomes roughly
    // 128 in all four channels.
    const Color4B color = premultipliedColor(getColor(), getOpacity());
    const V2F_C4B_T2F_Quad quad = {{nodeToWorld.apply(Vec2(0, 0)), color, {}},
                                   {nodeToWorld.apply(Vec2(size.width, 0)), color, {}},
                                   {nodeToWorld.apply(Vec2(0, size.height)), color, {}},
                                   {nodeToWorld.apply(Vec2(size.width, size.height)), color, {}}};
    renderer.drawQuads(nullptr, blend_, &quad, 1);
}

}  // namespace engine
