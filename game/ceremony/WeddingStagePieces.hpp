#pragma once
// The wedding stage that the doli arrival and the rounds around the fire both stand on:
// curtains, grass and carpet across the whole width, the mandap with its chair and kalash, the
// pandit on his stool, the fire pit, and the groom and the bride at the front. Each scene adds
// the rows in its own order (nodes of equal z draw in the order they were added, so the order
// decides what covers what) and reads the nodes back by row.
//
// Positions are design points: x times DesignScaleX and y times DesignScaleY, except the
// full-width rows, whose x is half the window width and whose y is used as written. Skeletons
// load at skeleton scale 1 and take the row's scale as node scale; they start no animation
// (each scene decides how its characters start).
//
// The nodes belong to the layer they were added to; this only points at them.

#include "engine/core/Geometry.hpp"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace engine {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class WeddingStagePieces {
  public:
    struct Row {
        const char* file;   // the image, or the skeleton's JSON
        const char* atlas;  // the skeleton's atlas; nullptr for an image
        engine::Vec2 position;
        bool fullWidth;
        float scale;  // skeleton rows only
        int z;
    };

    // Rows are numbered from 1.
    static constexpr int kFirePitFrontRow = 10;
    static constexpr int kPanditRow = 13;
    static constexpr int kGroomRow = 14;
    static constexpr int kBrideRow = 15;

    // clang-format off
    static constexpr std::array<Row, 15> kRows = {{
        {"FF_Curtain_1.png",             nullptr, {0, 507},   true,  1.0f,  0},  // 1
        {"FF_Curtain_2.png",             nullptr, {0, 489},   true,  1.0f,  0},  // 2
        {"FF_Grasss.png",                nullptr, {0, 328},   true,  1.0f,  0},  // 3
        {"FF_Carpet.png",                nullptr, {0, 170},   true,  1.0f,  0},  // 4
        {"FF_Chori_1.png",               nullptr, {514, 544}, false, 1.0f,  3},  // 5 back of the mandap
        {"FF_Chair.png",                 nullptr, {497, 384}, false, 1.0f,  3},  // 6
        {"Kalash_Back.png",              nullptr, {499, 399}, false, 1.0f,  3},  // 7
        {"Pandeet_Stool.png",            nullptr, {173, 199}, false, 1.0f,  3},  // 8
        {"Kund_1.png",                   nullptr, {510, 198}, false, 1.0f,  0},  // 9 back of the fire pit
        {"Kund_2.png",                   nullptr, {497, 209}, false, 1.0f,  6},  // 10 front of the fire pit
        {"FF_Chori_2.png",               nullptr, {525, 488}, false, 1.0f, 10},  // 11 front of the mandap
        {"Kalash_Front.png",             nullptr, {503, 316}, false, 1.0f,  9},  // 12
        {"pandit (2).json",              "pandit (2).atlas",             {157, 192}, false, 0.39f, 3},  // 13
        {"Front.json",                   "Front.atlas",                  {559, 210}, false, 0.5f,  4},  // 14 groom
        {"Quib new final_Front.json",    "Quib new final_Front.atlas",   {455, 185}, false, 0.8f,  4},  // 15 bride
    }};
    // clang-format on

    // Adds row `number` to `layer` and returns its node (nullptr for a number outside 1-15).
    engine::Node* add(engine::Node* layer, int number);
    // Adds the rows in the order given.
    void add(engine::Node* layer, std::initializer_list<int> numbers);

    // Plays the animation at `index` in the skeleton's data order on track 1, where the stage's
    // characters play everything; a skeleton without that many animations is left as it is.
    static void playListedAnimation(engine::SkeletonAnimation* skel, std::size_t index, bool loop);

    // The node of a row added earlier; nullptr before that, or of the other kind.
    engine::Node* node(int number) const;
    engine::Sprite* sprite(int number) const;
    engine::SkeletonAnimation* skeleton(int number) const;

  private:
    std::array<engine::Node*, kRows.size()> nodes_{};
};
