#pragma once
// A node that is also a drawing target: a texture of whole pixels that nodes are
// drawn into, shown by its own sprite.
//
//   rt->beginWithClear(0, 0, 0, 0);   // or begin() to draw over what it holds
//   rt->drawNode(node);               // the node by its own transform: the texture's
//   rt->end();                        // bottom-left pixel is the origin of its parent
//   RefPtr<Image> picture = rt->newImage();   // rows top to bottom, premultiplied
//
// A new render texture is fully transparent. Drawing lands in the texture when end()
// is called (and at once on a flush). The node's content size is the texture's and
// its anchor the middle, so the sprite is centred on the node's position: a 1024 x
// 768 render texture at (512, 384) has its pixels on its parent's coordinates.
// Without a GL context the sizes still hold, drawing does nothing and read-backs
// are transparent.

#include "engine/core/Ref.hpp"
#include "engine/render/FrameBuffer.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace engine {

class Image;
class Sprite;

class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 bool depthStencil = false);
    RenderTexture();
    ~RenderTexture() override;
    using Node::init;
    bool init(int width, int height, PixelFormat format, bool depthStencil);

    // Draws go into the texture until end().
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture to a colour (premultiplied, as the texture holds it).
    void clear(float r, float g, float b, float a);
    // Draws `node` and its children into the texture by the node's own transform;
    // call between begin() and end().
    void drawNode(Node* node);

    // The texture's pixels, rows top to bottom (premultiplied RGBA).
    RefPtr<Image> newImage();
    // Writes the texture as a PNG in the writable directory (or at an absolute path),
    // with its alpha channel or as plain RGB; reports the "file" trace event.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);

    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return frameBuffer_.getTexture(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    static Renderer* renderer();

    FrameBuffer frameBuffer_;
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
};

}  // namespace engine
