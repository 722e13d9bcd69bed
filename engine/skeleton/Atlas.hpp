#pragma once
// A texture atlas in the skeletal-animation editor's text format (the 3.x layout
// with xy/size/orig/offset lines and the 4.x layout with bounds/offsets lines):
// pages, each one image, holding named regions.
//
// Lifetime: an Atlas is reference counted; skeleton data made from it retains it,
// and each page retains its texture, so emptying the texture cache leaves a loaded
// skeleton drawable.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Texture2D.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextureFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear,
};

struct AtlasPage {
    std::string name;           // image file name, relative to the atlas file's folder
    RefPtr<Texture2D> texture;  // nullptr when the image is missing: its regions draw nothing
    int width = 0, height = 0;  // page size in pixels (from the file, else from the image)
    PixelFormat format = PixelFormat::RGBA8888;
    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    bool repeatX = false, repeatY = false;
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;                               // index into Atlas::getPages()
    int x = 0, y = 0;                           // top-left corner in the page, pixels, y down
    int width = 0, height = 0;                  // packed size before rotation
    int originalWidth = 0, originalHeight = 0;  // size before whitespace was stripped
    float offsetX = 0.0f, offsetY = 0.0f;       // stripped pixels on the left and at the bottom
    int degrees = 0;                            // 0, 90, 180 or 270, counter-clockwise in the page
    int index = -1;
    float u = 0.0f, v = 0.0f, u2 = 0.0f, v2 = 0.0f;  // the region's box in the page, 0..1, v down

    // Page coordinates (0..1, v down) of a point given as fractions of the packed
    // image (sx to the right, sy down), taking the region's rotation into account.
    Vec2 pageUV(float sx, float sy) const;
};

class Atlas : public Ref {
  public:
    // Reads the file and loads its page images through the texture cache. Never
    // nullptr: a missing or malformed file logs one line and gives an empty atlas.
    static Atlas* createWithFile(const std::string& file);
    // Parses atlas text; page images are looked up in `imageDirectory` when
    // `loadTextures` is set. Never nullptr (see createWithFile).
    static Atlas* createWithText(std::string_view text, const std::string& imageDirectory,
                                 bool loadTextures = true, const std::string& sourceName = "atlas");

    // The first region of that name, or nullptr.
    const AtlasRegion* findRegion(std::string_view name) const;
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    bool isEmpty() const { return regions_.empty(); }

  private:
    friend class AtlasParser;
    Atlas() = default;

    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
