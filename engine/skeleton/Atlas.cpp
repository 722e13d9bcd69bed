/*
 * Reads a texture atlas's text description into pages (images) and regions (named rectangles on
 * them), so that a skeleton can look a region up by name and map points of it to texture
 * coordinates. Loading from a file finds and reads the bytes, then takes the same path as loading
 * from text. A parser fills the atlas line by line; page textures are loaded next, and the
 * regions' coordinates are worked out last, because they need page sizes that may come from the
 * textures. A missing, unreadable or malformed atlas gives a logged warning and an empty atlas,
 * not a null pointer.
 */
#include "engine/skeleton/Atlas.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kTag = "skeleton";

// Carriage returns count as blanks, so files with Windows line endings read the same. Text made
// only of blanks gives an empty view; otherwise the result points into the caller's text.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Comma-separated values of a "key: a, b, c" line, trimmed; at most four are kept.
struct Values {
    std::array<std::string_view, 4> item{};
    std::size_t count = 0;
};

// There is at least one item, even for empty text, so callers may read item[0] without checking
// the count. "2, 4" gives two items, "a,,b" three with an empty middle one, and whatever follows a
// fourth comma is dropped.
Values splitValues(std::string_view text)
{
    Values values;
    while (values.count < values.item.size()) {
        const auto comma = text.find(',');
        values.item[values.count++] = trim(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return values;
}

bool parseInt(std::string_view text, int& out)
{
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12px" stops after the 2 and is refused, as is empty text.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseFloat(std::string_view text, float& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // std::from_chars also accepts "inf" and "nan"; the finite check keeps them out of the region
    // offsets.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

// Names match exactly, case included. An unknown name is not an error: it gives RGBA8888.
PixelFormat formatFromName(std::string_view name)
{
    struct Row {
        std::string_view name;
        PixelFormat format;
    };
    static constexpr Row kFormats[] = {
        {"Alpha", PixelFormat::A8},
        {"Intensity", PixelFormat::I8},
        {"LuminanceAlpha", PixelFormat::AI88},
        {"RGB565", PixelFormat::RGB565},
        {"RGBA4444", PixelFormat::RGBA4444},
        {"RGB888", PixelFormat::RGB888},
        {"RGBA8888", PixelFormat::RGBA8888},
    };
    for (const Row& row : kFormats)
        if (row.name == name) return row.format;
    return PixelFormat::RGBA8888;
}

// An unknown filter name falls back to Nearest and does not fail the parse.
TextureFilter filterFromName(std::string_view name)
{
    struct Row {
        std::string_view name;
        TextureFilter filter;
    };
    static constexpr Row kFilters[] = {
        {"Nearest", TextureFilter::Nearest},
        {"Linear", TextureFilter::Linear},
        {"MipMap", TextureFilter::MipMap},
        {"MipMapNearestNearest", TextureFilter::MipMapNearestNearest},
        {"MipMapLinearNearest", TextureFilter::MipMapLinearNearest},
        {"MipMapNearestLinear", TextureFilter::MipMapNearestLinear},
        {"MipMapLinearLinear", TextureFilter::MipMapLinearLinear},
    };
    for (const Row& row : kFilters)
        if (row.name == name) return row.filter;
    return TextureFilter::Nearest;
}

// Keeps the final slash so that a page name can be appended directly: "ui/hero.atlas" gives "ui/",
// and a bare file name gives an empty string.
std::string directoryOf(const std::string& file)
{
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// Maps a point of the upright region, as fractions sx and sy, to the page, undoing the rotation it
// was packed with. At 90 degrees the region's x runs backwards along v and its y along u: with u
// 0.25 to 0.5 and v 0.5 to 1, the point (0.25, 0.5) gives (0.375, 0.875). The parser admits only
// quarter turns, so the default case is the unrotated one.
Vec2 AtlasRegion::pageUV(float sx, float sy) const
{
    const float du = u2 - u, dv = v2 - v;
    switch (degrees) {
    case 90:
        return {u + sy * du, v + (1.0f - sx) * dv};
    case 180:
        return {u + (1.0f - sx) * du, v + (1.0f - sy) * dv};
    case 270:
        return {u + (1.0f - sy) * du, v + sx * dv};
    default:
        return {u + sx * du, v + sy * dv};
    }
}

// Reads the line-based format: a page name after a blank line (or at the start),
// "key: values" lines for the page until the first region name, then region names
// each followed by their own "key: values" lines.
class AtlasParser {
  public:
    // The text is borrowed, not copied, and parse() consumes it from the front, so a parser serves
    // for one run.
    AtlasParser(Atlas& atlas, std::string_view text) : atlas_(atlas), text_(text) {}

    // False with `error_` set on the first line that cannot be read.
    bool parse()
    {
        bool expectPage = true;
        bool inRegion = false;
        std::size_t lineNumber = 0;
        while (!text_.empty()) {
            const auto newline = text_.find('\n');
            const std::string_view line = trim(text_.substr(0, newline));
            text_.remove_prefix(newline == std::string_view::npos ? text_.size() : newline + 1);
            ++lineNumber;
            // A blank line only announces a page. The region before it stays open, and is
            // completed at the next region name or at the end of the text.
            if (line.empty()) {
                expectPage = true;
                continue;
            }
            const auto colon = line.find(':');
            if (expectPage) {
                // Only the first page name is refused for holding a colon, which catches text that
                // opens with a property line. After a later blank line the whole line is taken as
                // the name.
                if (colon != std::string_view::npos && atlas_.pages_.empty())
                    return fail(lineNumber, "a page image name was expected");
                atlas_.pages_.push_back(AtlasPage{});
                atlas_.pages_.back().name = std::string(line);
                expectPage = false;
                inRegion = false;
                continue;
            }
            if (colon == std::string_view::npos) {
                // A new name closes the region before it, so its missing size is reported against
                // the previous line. This must come before the push, since finishRegion() looks at
                // the last region.
                if (!finishRegion()) return fail(lineNumber - 1, regionWithoutSize());
                AtlasRegion region;
                region.name = std::string(line);
                // An index stays valid while more pages are added.
                region.page = static_cast<int>(atlas_.pages_.size() - 1);
                atlas_.regions_.push_back(std::move(region));
                inRegion = true;
                originalSet_ = false;
                sizeSet_ = false;
                continue;
            }
            const std::string_view key = trim(line.substr(0, colon));
            const Values values = splitValues(trim(line.substr(colon + 1)));
            const bool ok = inRegion ? regionProperty(atlas_.regions_.back(), key, values)
                                     : pageProperty(atlas_.pages_.back(), key, values);
            if (!ok) return fail(lineNumber, "a value of \"" + std::string(key) + "\" cannot be read");
        }
        // No name follows the last region, so it is closed here.
        if (!finishRegion()) return fail(lineNumber, regionWithoutSize());
        if (atlas_.regions_.empty()) return fail(lineNumber, "it names no region");
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    bool fail(std::size_t lineNumber, const std::string& what)
    {
        error_ = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    }

    // Callers pass a local array and copy from it only on success, because a failure may leave the
    // first few numbers written. Extra values are ignored.
    static bool ints(const Values& values, std::size_t n, int* out)
    {
        if (values.count < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!parseInt(values.item[i], out[i])) return false;
        return true;
    }

    static bool pageProperty(AtlasPage& page, std::string_view key, const Values& values)
    {
        if (key == "size") {
            int size[2];
            // Zero is allowed: the page then takes its size from its texture, if one loads.
            if (!ints(values, 2, size) || size[0] < 0 || size[1] < 0) return false;
            page.width = size[0];
            page.height = size[1];
        } else if (key == "format") {
            page.format = formatFromName(values.item[0]);
        } else if (key == "filter") {
            page.minFilter = filterFromName(values.item[0]);
            // A single filter name serves for both minifying and magnifying.
            page.magFilter = filterFromName(values.count > 1 ? values.item[1] : values.item[0]);
        } else if (key == "repeat") {
            // Looks for the letters, so "xy" repeats both ways, "x" one way and "none" neither.
            const std::string_view r = values.item[0];
            page.repeatX = r.find('x') != std::string_view::npos;
            page.repeatY = r.find('y') != std::string_view::npos;
        } else if (key == "pma") {
            page.premultipliedAlpha = values.item[0] == "true";
        }
        return true;  // other page keys carry nothing this runtime uses
    }

    bool regionProperty(AtlasRegion& region, std::string_view key, const Values& values)
    {
        int v[4];
        if (key == "xy") {
            if (!ints(values, 2, v)) return false;
            region.x = v[0];
            region.y = v[1];
        } else if (key == "size") {
            // Width and height are those of the upright region, before any rotation on the page.
            if (!ints(values, 2, v) || v[0] < 0 || v[1] < 0) return false;
            region.width = v[0];
            region.height = v[1];
            sizeSet_ = true;
        } else if (key == "bounds") {
            // Does the work of "xy" and "size" in one line, so it also counts as giving the size.
            if (!ints(values, 4, v) || v[2] < 0 || v[3] < 0) return false;
            region.x = v[0];
            region.y = v[1];
            region.width = v[2];
            region.height = v[3];
            sizeSet_ = true;
        } else if (key == "orig") {
            if (!ints(values, 2, v) || v[0] < 0 || v[1] < 0) return false;
            region.originalWidth = v[0];
            region.originalHeight = v[1];
            originalSet_ = true;
        } else if (key == "offset") {
            if (values.count < 2 || !parseFloat(values.item[0], region.offsetX) ||
                !parseFloat(values.item[1], region.offsetY))
                return false;
        } else if (key == "offsets") {
            if (!ints(values, 4, v) || v[2] < 0 || v[3] < 0) return false;
            region.offsetX = static_cast<float>(v[0]);
            region.offsetY = static_cast<float>(v[1]);
            region.originalWidth = v[2];
            region.originalHeight = v[3];
            originalSet_ = true;
        } else if (key == "rotate") {
            const std::string_view r = values.item[0];
            if (r == "true")
                region.degrees = 90;
            else if (r == "false")
                region.degrees = 0;
            else if (!parseInt(r, region.degrees))
                return false;
            // Brings the angle into 0..359, negatives included: -90 becomes 270 and 450 becomes
            // 90. An angle such as 45 is then refused, as pageUV() handles quarter turns only.
            region.degrees = ((region.degrees % 360) + 360) % 360;
            if (region.degrees % 90 != 0) return false;
        } else if (key == "index") {
            if (!parseInt(values.item[0], region.index)) return false;
        }
        return true;  // split, pad and custom keys are not used here
    }

    // Fills what a region left out once all of its lines are read. False when the region has no
    // size: every exporter writes one ("size" or "bounds"), so a region without it is the mark of
    // a file cut short (a cut key line even reads as a region name of its own).
    bool finishRegion()
    {
        // Equal counts mean the last region has already been completed.
        if (atlas_.regions_.empty() || sizeChecked_ == atlas_.regions_.size()) return true;
        sizeChecked_ = atlas_.regions_.size();
        AtlasRegion& region = atlas_.regions_.back();
        if (!sizeSet_) return false;
        // Without "orig" or "offsets" the original size is taken to be the packed one, as for an
        // image with no trimmed border.
        if (!originalSet_) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
            originalSet_ = true;
        }
        return true;
    }

    std::string regionWithoutSize() const
    {
        return "region \"" + atlas_.regions_.back().name + "\" has no size (is the file cut short?)";
    }

    Atlas& atlas_;
    std::string_view text_;
    std::string error_;
    // Both flags describe the region being read and are cleared at each region name.
    bool originalSet_ = true;
    bool sizeSet_ = true;
    std::size_t sizeChecked_ = 0;  // regions finished so far
};

Atlas* Atlas::createWithFile(const std::string& file)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        logf(LogLevel::Warning, kTag, "atlas not found: \"%s\"; its skeleton draws nothing", file.c_str());
        auto* empty = new Atlas();
        empty->autorelease();
        return empty;
    }
    std::vector<std::uint8_t> bytes;
    if (const std::string problem = readFile(path, FileKind::Atlas, bytes); !problem.empty()) {
        logf(LogLevel::Warning, kTag, "%s; its skeleton draws nothing", problem.c_str());
        auto* empty = new Atlas();
        empty->autorelease();
        return empty;
    }
    // The view borrows the bytes, which outlive the call; the names kept in the atlas are copies.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return createWithText(text, directoryOf(file), true, file);
}

// Returns an autoreleased atlas, so a caller that keeps it must retain it. With loadTextures false
// no image is touched, and only pages with a "size" line give their regions coordinates.
Atlas* Atlas::createWithText(std::string_view text, const std::string& imageDirectory, bool loadTextures,
                             const std::string& sourceName)
{
    auto* atlas = new Atlas();
    atlas->autorelease();
    AtlasParser parser(*atlas, text);
    if (!parser.parse()) {
        logf(LogLevel::Warning, kTag, "atlas \"%s\" is malformed (%s); its skeleton draws nothing",
             sourceName.c_str(), parser.error().c_str());
        // Drops what was read before the bad line, so that half an atlas is never used.
        atlas->pages_.clear();
        atlas->regions_.clear();
        return atlas;
    }
    for (AtlasPage& page : atlas->pages_) {
        // A refused page stays in the list without a texture, which keeps the regions' page
        // indices right.
        if (loadTextures && !FileUtils::isSafeAssetReference(page.name)) {
            logf(LogLevel::Warning, kTag,
                 "atlas \"%s\": page \"%s\" names a file outside the asset folder; not loaded",
                 sourceName.c_str(), page.name.c_str());
        } else if (loadTextures) {
            page.texture.reset(TextureCache::getInstance()->addImage(imageDirectory + page.name));
        }
        // A size given in the file wins over the texture's: coordinates are fractions, so they
        // still fit an image stored at another scale.
        if (page.texture && (page.width == 0 || page.height == 0)) {
            page.width = page.texture->getPixelsWide();
            page.height = page.texture->getPixelsHigh();
        }
    }
    for (AtlasRegion& region : atlas->regions_) {
        const AtlasPage& page = atlas->pages_[static_cast<std::size_t>(region.page)];
        // Without a page size there is nothing to divide by, so the region's coordinates stay as
        // they were constructed.
        if (page.width <= 0 || page.height <= 0) continue;
        const bool sideways = region.degrees == 90 || region.degrees == 270;
        const float pageW = static_cast<float>(page.width), pageH = static_cast<float>(page.height);
        region.u = static_cast<float>(region.x) / pageW;
        region.v = static_cast<float>(region.y) / pageH;
        // A sideways region swaps its sides on the page. One of 40 x 10 at (20, 30), turned 90
        // degrees on a 100 x 100 page, covers 10 x 40 there: u 0.2 to 0.3, v 0.3 to 0.7.
        const float boxW = static_cast<float>(sideways ? region.height : region.width);
        const float boxH = static_cast<float>(sideways ? region.width : region.height);
        region.u2 = (static_cast<float>(region.x) + boxW) / pageW;
        region.v2 = (static_cast<float>(region.y) + boxH) / pageH;
    }
    return atlas;
}

// Searches in file order, so the first of several regions with the same name wins, whatever their
// index. The pointer leads into the atlas's own list and must not outlive the atlas.
const AtlasRegion* Atlas::findRegion(std::string_view name) const
{
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

}  // namespace engine
