// The foot decoration's configuration of the decoration scene.

#include "game/bath/LegDecoration.hpp"

#include "engine/core/Ref.hpp"
#include "engine/scene/Scene.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

namespace {

// clang-format off
constexpr SparkleTable kToeRingSparklePoints = {{
    {1, {{64, 89}}},
    {1, {{71, 80}}},
    {2, {{36, 69}, {108, 75}}},
    {1, {{73, 74}}},
    {1, {{72, 77}}},
    {1, {{77, 84}}},
    {1, {{79, 89}}},
    {1, {{70, 84}}},
    {1, {{74, 96}}},
    {1, {{71, 84}}},
}};
// Every row starts with its number of points and then lists them: the fourth row says 5 and holds
// five pairs, the second says 1 and holds one. Count and list agree in all ten rows, so adding or
// removing a point means changing the count as well.
constexpr SparkleTable kAnkletSparklePoints = {{
    {4, {{192, 773}, {167, 527}, {206, 518}, {164, 377}}},
    {1, {{185, 789}}},
    {4, {{143, 755}, {158, 589}, {133, 422}, {123, 301}}},
    {5, {{190, 776}, {170, 706}, {230, 462}, {121, 440}, {182, 288}}},
    {4, {{190, 785}, {139, 529}, {246, 448}, {125, 342}}},
    {3, {{180, 800}, {190, 528}, {134, 289}}},
    {4, {{180, 766}, {349, 746}, {193, 495}, {279, 541}}},
    {2, {{181, 792}, {177, 517}}},
    {3, {{183, 765}, {211, 568}, {167, 344}}},
    {3, {{187, 774}, {184, 546}, {180, 358}}},
}};
// clang-format on

const OrnamentSceneConfig kFootConfig{
    .screenName = "TalvorinBridge : LegDecoration",
    .backgroundFile = "LegMehandi_Bg_Ipad.png",
    .limb = {"LegDecoration_Leg.png", {544, 374}},
    .nailOverlay = {"LegDecoration_Nail.png", {545, 618}},
    .nailColour = {"LegDecoration_NailColor.png", {545, 619}},
    .wornOrnament = {"LegDecoration_Used_2_3.png", {502, 166}},
    .thumbPattern = "LegDecoration_MainThumb_%d.png",
    .panelPattern = "LegDecoration_PanelThumb_%d_%d.png",  // assets 1..2, 1..11
    .wornPattern = "LegDecoration_Used_2_%d.png",
    .ringPattern = "LegDecoration_Used_1_%d.png",
    .newStickerZ = 103,
    .openingLine = "Your selection sense is awesome, her feet looks beautiful, thank you so much.mp3",
    .completionLine = nullptr,
    .categoryLines = {"Choose an awesome toe ring.mp3", "Select a stylish anklet.mp3",
                      "Select a nice nail paint colour.mp3"},
    .stopAllAtLevel = true,
    .ringSparkles = &kToeRingSparklePoints,
    .wornSparkles = &kAnkletSparklePoints,
    .logSparkleItem = true,
};

}  // namespace

// The template argument decides which class is built, so the layer in the new scene comes from the
// constructor below and carries the foot's configuration.
engine::Scene* LegDecoration::createScene() { return sceneWithLayer<LegDecoration>(); }

// The class overrides nothing and holds no state of its own; what sets it apart from the hand goes
// in through kFootConfig. That constant and the two sparkle tables it points to have static
// storage, so the pointers stay valid for the layer's whole life.
LegDecoration::LegDecoration() : HandDecoration(kFootConfig) {}
