#pragma once
// A picture to show on a sprite: a texture and the rectangle of it to show (in
// texture pixels, origin at the top left, as the texture's rows are stored).

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // The whole image of a file; nullptr (the texture cache logs the file) when it
    // does not load.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine
