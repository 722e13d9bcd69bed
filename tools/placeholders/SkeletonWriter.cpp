/*
 * Builds the three matching parts of a skeleton: the page picture, the atlas text that locates
 * regions on it, and the JSON that places them in the skeleton. One list of regions drives both
 * the picture and the atlas, so their rectangles agree. The region names are also the attachment
 * names in the JSON, which is how a runtime joins the two, so a name must be changed in all of
 * them together.
 */
#include "tools/placeholders/SkeletonWriter.hpp"

#include "tools/placeholders/Placeholder.hpp"
#include "tools/placeholders/TextPainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assets {
namespace {

constexpr const char* kBodySlot = "body";
constexpr const char* kEditorVersion = "3.7.94";
constexpr double kSwayDegrees = 2.0;
constexpr int kPadding = 2;

std::string quoted(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters for UTF-8 text: where char is signed, its bytes from 0x80 up are
            // negative and would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

struct Point {
    double x = 0, y = 0;
};

// Spreads `count` points over the body box (x centred on the root, y up from its feet).
std::vector<Point> spreadOverBody(std::size_t count, int width, int height)
{
    std::vector<Point> points;
    // The grid is as near to square as the count allows and fills from the top left. Five points
    // give 3 columns and 2 rows; on a 300 x 200 body the first lands at (-100, 150) and the fifth
    // at (0, 50). With no points there are no columns, and the guard on the next line avoids
    // dividing by zero.
    const auto cols = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const std::size_t rows = cols == 0 ? 0 : (count + cols - 1) / cols;
    for (std::size_t i = 0; i < count; ++i) {
        const double cx = (static_cast<double>(i % cols) + 0.5) / static_cast<double>(cols);
        const double cy = (static_cast<double>(rows - i / cols) - 0.5) / static_cast<double>(rows);
        points.push_back({std::round((cx - 0.5) * width), std::round(cy * height)});
    }
    return points;
}

struct Region {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // on the page, top-left origin
};

std::string regionJson(double x, double y, int width, int height)
{
    return "{\"x\":" + formatNumber(x) + ",\"y\":" + formatNumber(y) + ",\"width\":" + std::to_string(width) +
           ",\"height\":" + std::to_string(height) + "}";
}

// White with the authored alpha, as the editor writes a slot colour (RRGGBBAA).
std::string slotColour(double alpha)
{
    // Room for eight digits and the terminator, which relies on an alpha from 0 to 1. An alpha of
    // 0.5 gives ffffff80.
    char text[9];
    std::snprintf(text, sizeof text, "ffffff%02x", static_cast<unsigned>(std::lround(alpha * 255.0)));
    return text;
}

}  // namespace

SkeletonFiles buildSkeleton(const ManifestRow& row, const std::string& pageName, TextPainter& painter)
{
    const std::uint64_t hash = fnv1a(row.name);
    const std::vector<std::string> bones = row.list("bones");
    std::vector<ManifestSlot> slotList = row.slots();
    // The body slot is always there, first and opaque.
    std::erase_if(slotList, [](const ManifestSlot& s) { return s.name == kBodySlot; });
    // Keeps the order of slotList, so the regions and slot points below can be matched by index.
    std::vector<std::string> slots;
    for (const ManifestSlot& s : slotList)
        slots.push_back(s.name);

    // Page: the body region on top, the slot regions in rows below it.
    const int slotSide = std::clamp(std::min(row.width, row.height) / 6, 16, 64);
    // The last square in a line needs no padding after it, hence the extra padding added to the
    // width. A 200 x 120 row has squares of 20, so 202 / 22 gives 9 per line. The lower bound of 1
    // matters because perRow is a divisor below.
    const int perRow = std::max(1, (row.width + kPadding) / (slotSide + kPadding));
    const int slotRows = (static_cast<int>(slots.size()) + perRow - 1) / perRow;
    std::vector<Region> regions{{kBodySlot, 0, 0, row.width, row.height}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int col = static_cast<int>(i) % perRow;
        const int line = static_cast<int>(i) / perRow;
        regions.push_back({slots[i], col * (slotSide + kPadding),
                           row.height + kPadding + line * (slotSide + kPadding), slotSide, slotSide});
    }
    // With 10 slots the 200 x 120 example needs two lines, so the page is 120 + 2 + 2 * 22 = 166
    // high.
    const int pageHeight = row.height + (slotRows == 0 ? 0 : kPadding + slotRows * (slotSide + kPadding));

    SkeletonFiles files;
    files.page = Canvas(row.width, pageHeight, {0, 0, 0, 0});
    for (const Region& r : regions) {
        // The body carries the row's own name as its label. Seeding with the row's hash makes a
        // slot's colour depend on the skeleton as well as on the slot's name.
        const std::string label = r.name == kBodySlot ? row.name : r.name;
        files.page.blit(makePlaceholderImage(r.width, r.height, label, fnv1a(r.name, hash), painter), r.x,
                        r.y);
    }

    // The blank line at the start marks a new page in this atlas format. Below, orig equals size
    // because no transparent edges are trimmed, and index -1 says that a region is not part of a
    // numbered sequence.
    files.atlas = "\n" + pageName + "\nsize: " + std::to_string(row.width) + "," +
                  std::to_string(pageHeight) + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : regions) {
        const std::string size = std::to_string(r.width) + ", " + std::to_string(r.height);
        files.atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " +
                       std::to_string(r.y) + "\n  size: " + size + "\n  orig: " + size +
                       "\n  offset: 0, 0\n  index: -1\n";
    }

    std::string& j = files.json;
    j = "{\n\"skeleton\":{\"hash\":" + quoted(hashText(hash)) + ",\"spine\":" + quoted(kEditorVersion) +
        ",\"width\":" + std::to_string(row.width) + ",\"height\":" + std::to_string(row.height) +
        ",\"images\":\"\"},\n";

    // The root must come first, as the format wants a parent listed before its children. The other
    // bones hang directly on it, so their points count from the root.
    j += "\"bones\":[\n{\"name\":\"root\"}";
    const std::vector<Point> bonePoints = spreadOverBody(bones.size(), row.width, row.height);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        j += ",\n{\"name\":" + quoted(bones[i]) +
             ",\"parent\":\"root\",\"x\":" + formatNumber(bonePoints[i].x) +
             ",\"y\":" + formatNumber(bonePoints[i].y) + "}";
    }
    // Slots are drawn in the order listed, so the body lies behind the named slots. Opaque slots
    // leave out the colour, since opaque white is the default.
    j += "\n],\n\"slots\":[\n{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"}";
    for (const ManifestSlot& s : slotList) {
        j += ",\n{\"name\":" + quoted(s.name) + ",\"bone\":\"root\",\"attachment\":" + quoted(s.name);
        if (s.alpha < 1.0) j += ",\"color\":" + quoted(slotColour(s.alpha));
        j += "}";
    }
    // A region is placed by its centre, so half the height puts its lower edge at the root: a
    // height of 120 gives y 60 and spans 0 to 120.
    j += "\n],\n\"skins\":{\n\"default\":{\n\"body\":{\"body\":" +
         regionJson(0.0, row.height / 2.0, row.width, row.height) + "}";
    const std::vector<Point> slotPoints = spreadOverBody(slots.size(), row.width, row.height);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        j += ",\n" + quoted(slots[i]) + ":{" + quoted(slots[i]) + ":" +
             regionJson(slotPoints[i].x, slotPoints[i].y, slotSide, slotSide) + "}";
    }
    j += "\n}\n},\n\"animations\":{";
    const std::vector<ManifestAnimation> animations = row.animations();
    for (std::size_t i = 0; i < animations.size(); ++i) {
        // An animation of 2 seconds gets keys at 0, 1 and 2 with angles 0, 2 and 0. It ends as it
        // began, so it loops without a jump, and the last key is what gives it its length. All
        // slots are on the root and sway with it.
        const double d = animations[i].seconds;
        j += std::string(i == 0 ? "\n" : ",\n") + quoted(animations[i].name) +
             ":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":" + formatNumber(d / 2) +
             ",\"angle\":" + formatNumber(kSwayDegrees) + "},{\"time\":" + formatNumber(d) +
             ",\"angle\":0}]}}}";
    }
    j += "\n}\n}\n";
    return files;
}

}  // namespace assets
