// The makeup face.
//
// Sections:
//   1. Tables: the frame's data, the categories, the face
//   2. Scene build
//   3. Item taps and the eye lenses

#include "game/makeup/MakeupView.hpp"

#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// One row per category, in thumbnail order. With `itemZeroIsNone` item 0 hides the face sprite
// and item k shows image number k; otherwise item k shows image number k + 1 and the sprite's
// first image is the face without a choice.
struct MakeupCategoryRow {
    const char* name;
    bool itemZeroIsNone;
    // Reaches the frame through kCategoryVoices, in row order.
    const char* voice;
};
// clang-format off
constexpr MakeupCategoryRow kMakeupCategories[] = {
    {"blusher",     true,  "Apply a nice blusher.mp3"},
    {"eye lenses",  false, "Pick some beautiful eye-lenses.mp3"},
    {"liner",       false, "Select a nice liner.mp3"},
    {"eye lashes",  false, "Choose the eye-lashes of your choice.mp3"},
    {"eye shadow",  true,  "Choose the eye-shadow.mp3"},
    {"hair style",  false, "Select a trendy hair style.mp3"},
    {"lipstick",    false, "Pick a nice shade of lipstick.mp3"},
};
// clang-format on
constexpr std::size_t kCategories = std::size(kMakeupCategories);
// Row c and slot c must describe the same category. This checks the counts, not the order, so a
// moved row needs its slot moved too.
static_assert(kCategories == MakeupView::MakeupCategorySlot.size());

// Gathers the voice column into an array of its own at compile time, since kLayout takes the
// voices apart from the rest of the rows.
constexpr auto kCategoryVoices = [] {
    std::array<const char*, kCategories> voices{};
    for (std::size_t c = 0; c < kCategories; ++c)
        voices[c] = kMakeupCategories[c].voice;
    return voices;
}();

// The item images of every category; the eye-lens to lipstick categories also have image 11.
constexpr const char* kChoiceImagePattern = "Makeup_Used_%d_%d.png";  // assets 1..7, 1..10
constexpr const char* kItemPattern = "Makeup_Panel_%d_%d.png";

// The face, in the order the sprites are added: faceSprites index, first image, design point, z.
struct FaceRow {
    // The place in faceSprites, not the place in this table: the third row fills faceSprites[7].
    int index;
    const char* file;
    Vec2 point;
    int z;
};
// clang-format off
constexpr FaceRow kFace[] = {
    {0, "Makeup_Character_1.png", {496, 288}, 2},
    {1, "Makeup_Character_3.png", {500, 464}, 1},
    {7, "Makeup_Used_1_1.png",    {499, 383}, 2},
    {8, "Makeup_Used_5_1.png",    {501, 478}, 2},
    {2, "Makeup_Character_2.png", {502, 464}, 2},
    {3, "Makeup_Used_7_0.png",    {500, 339}, 2},
    {4, "Makeup_Used_3_0.png",    {500, 508}, 2},
    {5, "Makeup_Used_2_0.png",    {501, 464}, 1},
    {6, "Makeup_Used_4_0.png",    {501, 472}, 2},
    {9, "Makeup_Used_6_0.png",    {500, 221}, 3},
};
// clang-format on

const char* firstImageOf(int faceIndex)
{
    // The rows stand in drawing order, so the index has to be searched for.
    for (const FaceRow& row : kFace)
        if (row.index == faceIndex) return row.file;
    return "";
}

constexpr Vec2 kThumbSlotPoints[] = {{68, 532}, {68, 356}, {68, 164}, {68, 518}, {68, 346}, {68, 174}};

// Eleven entries are items 0 to 10. Blusher and eye shadow spend item 0 on "none" and show images
// 1 to 10; the other five categories show images 1 to 11.
constexpr PanelDressupScene::Layout kLayout{
    .screenName = "Ambrelith : MakeupView",
    .background = "Makeup_Bg_Ipad.png",
    .leftPanelImage = "Makeup_Panel_L.png",
    .rightPanelImage = "Makeup_Panel_R.png",
    .thumbPattern = "Makeup_MainThumb_%d.png",
    .thumbSlotPoints = kThumbSlotPoints,
    .categoryVoices = kCategoryVoices,
    .itemEntries = 11,
    .rightPrevArrowY = 681,
    .openingVoice = "She needs a marvelous Indian look. So lets Choose some.mp3",
    .openingHold = 0.0f,
    .mainPanelSound = true,
    .categoryVoiceDelay = 0.5f,
    .categoryVoiceHold = 3.0f,
    .skipTintedItems = false,
    .pulseDown = 0.3f,
    .pulseUp = 0.2f,
    .completionVoice = "Well done, you did a wonderful job by giving her a perfect look.mp3",
};

constexpr int kPraiseKind = 10;
constexpr float kPraiseHold = 2.0f;
constexpr std::uint32_t kPraiseOneIn = 3;

// Returns a reference into Counter_R, so assigning to it stores the choice beyond this scene. Eye
// shadow, category 4, has slot 8 and so uses Counter_R[8].
int& choiceOf(int category)
{
    return Counter_R[MakeupView::MakeupCategorySlot[static_cast<std::size_t>(category)]];
}

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* MakeupView::createScene() { return sceneWithLayer<MakeupView>(); }

MakeupView::MakeupView() : PanelDressupScene(kLayout) {}

void MakeupView::buildScene()
{
    createCharacter();
    createLeftPanel();
    createRightPanel();
}

void MakeupView::createCharacter()
{
    faceLayer = engine::Layer::create();
    addChild(faceLayer, 0);
    for (const FaceRow& row : kFace)
        faceSprites[static_cast<std::size_t>(row.index)] =
            createSprite(faceLayer, row.file, scaled(row.point), row.z);
    // The stored choices: -1 leaves the first image, or hides blusher and eye shadow.
    for (int c = 0; c < static_cast<int>(kCategories); ++c)
        showChoice(c, choiceOf(c));
    // Taken from the sprite rather than from kFace because the design point has been through
    // scaled() by now.
    lensRestPosition = faceSprites[kLensSprite]->getPosition();
}

void MakeupView::createRightPanel()
{
    PanelPages& panel = addItemPanel(static_cast<float>(I5_Width));
    fillItems(panel, 0, false);
    // Item 0 is "no blusher", tinted while none is stored.
    const int stored = choiceOf(0);
    tintItem(panel, stored == -1 ? 0 : stored);
}

// Panel files count items from 0 while face images count from 1: lipstick item 0 is
// "Makeup_Panel_7_0.png" and puts "Makeup_Used_7_1.png" on the face.
std::string MakeupView::itemFile(int category, int k) const
{
    return getFormatedString(kItemPattern, category + 1, k);
}

int MakeupView::storedItem(int category) const { return choiceOf(category); }

// Changes the sprite alone; the caller keeps Counter_R in step. Both the scene build and itemTap()
// come through here, so a restored face and a tapped one look the same.
void MakeupView::showChoice(int category, int k)
{
    const MakeupCategoryRow& row = kMakeupCategories[category];
    const int slot = MakeupCategorySlot[static_cast<std::size_t>(category)];
    Sprite* face = faceSprites[static_cast<std::size_t>(slot)];
    if (k == -1) {
        if (row.itemZeroIsNone)
            face->setVisible(false);
        else
            face->setTexture(firstImageOf(slot));
        return;
    }
    // Item 3 of blusher shows "Makeup_Used_1_3.png", item 3 of lipstick "Makeup_Used_7_4.png".
    face->setTexture(getFormatedString(kChoiceImagePattern, category + 1, row.itemZeroIsNone ? k : k + 1));
    // Needed after a "none" choice, which hid the sprite.
    face->setVisible(true);
}

// --- 3. Item taps and the eye lenses -----------------------------------------------------------

bool MakeupView::itemTap(int k)
{
    const int c = currentCategory;
    const MakeupCategoryRow& row = kMakeupCategories[c];
    PanelPages& panel = currentItemPanel();
    Sprite* item = entryAt(panel, k);
    // A second tap on the marked blusher or eye shadow item ends here, before any sound, effect or
    // stored value changes.
    if (row.itemZeroIsNone && isSelected(item)) return false;
    categoryUsed[static_cast<std::size_t>(c)] = true;
    TapEffect(item);
    TapButtonSound();

    // A reference: the assignments to `choice` below write straight into Counter_R.
    int& choice = choiceOf(c);
    const bool takeBack = !row.itemZeroIsNone && isSelected(item);
    if (takeBack) {
        setSelected(item, false);
        choice = -1;
        showChoice(c, -1);
        return true;
    }
    // The old mark has to go before `choice` is overwritten, as `choice` is what finds it. The
    // value -1 names no entry.
    if (choice != -1) setSelected(entryAt(panel, choice), false);
    setSelected(item, true);
    if (row.itemZeroIsNone && k == 0) {
        choice = -1;
        showChoice(c, -1);
        return true;
    }
    // While nothing is chosen, item 0 carries the mark but the stored value is -1, so the step for
    // the old choice skips it and it is cleared here.
    if (row.itemZeroIsNone) setSelected(entryAt(panel, 0), false);
    praiseWhenIdle(kPraiseKind, kPraiseHold, kPraiseOneIn);
    choice = k;
    Sprite* face = faceSprites[static_cast<std::size_t>(MakeupCategorySlot[static_cast<std::size_t>(c)])];
    // The position is in faceLayer's space but is used in this layer's, which agrees as long as
    // faceLayer stays unmoved and unscaled.
    addParticle(this, face->getPosition());
    showChoice(c, k);
    return true;
}

void MakeupView::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    const Vec2 p = faceLayer->convertToNodeSpace(touch->getLocation());
    // Worked out from the rest position and not the current one, so moves do not add up. A finger
    // 200 units to the right shifts the lenses by 200 * 0.0075 = 1.5 units.
    faceSprites[kLensSprite]->setPosition(lensRestPosition + (p - lensRestPosition) * EyeFollowFactor);
}

void MakeupView::onTouchLifted(engine::Touch*) { faceSprites[kLensSprite]->setPosition(lensRestPosition); }
