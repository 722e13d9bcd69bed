// The photo shoot: categories, items, praise, the completion and the capture, on the placeholder
// pack (no GL context here: the capture's pixels are checked in PhotoClickViewGL.test.cpp).

#include "game/ceremony/PhotoClickView.hpp"

#include "CeremonyFixture.hpp"

#include "engine/core/Random.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/ceremony/PhotoFrame.hpp"
#include "game/toolkit/FormattedString.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Sprite;

constexpr const char* kTap = "Tap Button.mp3";
constexpr const char* kItemBurst = "ToolCompleteParticle.mp3";
constexpr const char* kCompletion = "PhaseCompleteParticle.mp3";
const std::vector<std::string> kPraise = {"awesome.mp3", "beautiful.mp3", "fantatic.mp3",
                                          "nice.mp3",    "sparkling.mp3", "unique.mp3"};

class PhotoTest : public ceremonytest::CeremonyFixture<PhotoClickView> {
  protected:
    void SetUp() override
    {
        CeremonyFixture::SetUp();
        photo_ = open();
    }

    void tapCategory(int c) { tapNode(photo_->categoryButtons[static_cast<std::size_t>(c)]); }
    void tapItem(int k) { tapNode(photo_->itemButtons[static_cast<std::size_t>(k)]); }
    // The red component of each item button: 255 free, 100 chosen.
    std::vector<int> tints() const
    {
        std::vector<int> out;
        for (const Sprite* item : photo_->itemButtons)
            out.push_back(item->getColor().r);
        return out;
    }
    std::size_t praiseSince(double from) const
    {
        const auto files = playedSince(from);
        return static_cast<std::size_t>(std::count_if(files.begin(), files.end(), [](const std::string& f) {
            return std::find(kPraise.begin(), kPraise.end(), f) != kPraise.end();
        }));
    }
    std::size_t count(const std::string& file) const
    {
        const auto files = playedSince(0.0);
        return static_cast<std::size_t>(std::count(files.begin(), files.end(), file));
    }
    PhotoFrame* frame() const
    {
        return dynamic_cast<PhotoFrame*>(photo_->getChildByTag(PhotoClickView::PhotoFrameTag));
    }
    std::filesystem::path capture() const { return writable_ / PhotoClickView::kCaptureFile; }
    static std::string bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    PhotoClickView* photo_ = nullptr;
};

TEST_F(PhotoTest, CurrentCategoryIgnoresItsTapAndAnotherShowsItsItemsWithItsVoiceOnce)
{
    advanceSinceOpen(6.0);
    double at = director()->getTotalTime();
    tapCategory(0);  // current, and pulsing: nothing
    EXPECT_TRUE(playedSince(at).empty());

    at = director()->getTotalTime();
    tapCategory(2);
    EXPECT_EQ(photo_->currentCategory, 2);
    EXPECT_EQ(playedSince(at), std::vector<std::string>{kTap});
    for (std::size_t k = 0; k < PhotoClickView::kItemCount; ++k)
        EXPECT_TRUE(shows(photo_->itemButtons[k],
                          getFormatedString("PhotoClick_PanelItem_3_%d.png", static_cast<int>(k + 1))));
    EXPECT_LT(photo_->itemButtons[0]->getScale(), 1.0f);  // growing in
    EXPECT_EQ(photo_->categoryButtons[0]->getScale(), 1.0f);
    EXPECT_EQ(photo_->categoryButtons[0]->getNumberOfRunningActions(), 0u);
    advance(0.6);
    EXPECT_EQ(photo_->itemButtons[0]->getScale(), 1.0f);
    EXPECT_NEAR(playTime("select some nice decoration.mp3"), at + 0.5, 0.05);

    // The gate's voice plays on the first return to it; a second visit plays nothing.
    advance(2.5);
    tapCategory(0);
    advance(0.6);
    EXPECT_TRUE(played("select an awesome gate for the entrance.mp3"));
    advance(2.5);
    tapCategory(2);
    advance(0.6);
    EXPECT_EQ(count("select some nice decoration.mp3"), 1u);
}

TEST_F(PhotoTest, ChoosingTintsOneItemPerCategoryAndShowsItOnTheSet)
{
    Sprite* gate = photo_->placedItems[Gate];
    EXPECT_FALSE(gate->isVisible());
    tapItem(1);
    EXPECT_EQ(tints(), (std::vector<int>{255, 100, 255, 255, 255}));
    EXPECT_EQ(photo_->itemChoice[0], 1);
    EXPECT_TRUE(gate->isVisible());
    EXPECT_TRUE(shows(gate, "PhotoClick_UsedItem_1_2.png"));
    EXPECT_TRUE(played(kItemBurst));

    tapItem(3);  // another item moves the tint and replaces the image
    EXPECT_EQ(tints(), (std::vector<int>{255, 255, 255, 100, 255}));
    EXPECT_TRUE(shows(gate, "PhotoClick_UsedItem_1_4.png"));

    // Another category keeps its own choice; coming back tints the gate's choice again.
    advance(1.0);
    tapCategory(1);
    EXPECT_EQ(tints(), (std::vector<int>{255, 255, 255, 255, 255}));
    tapItem(0);
    EXPECT_TRUE(shows(photo_->placedItems[Carpet], "PhotoClick_UsedItem_2_1.png"));
    advance(1.0);
    tapCategory(0);
    EXPECT_EQ(tints(), (std::vector<int>{255, 255, 255, 100, 255}));

    tapItem(3);  // the chosen one again: off the set, but the category still counts
    EXPECT_EQ(tints(), (std::vector<int>{255, 255, 255, 255, 255}));
    EXPECT_EQ(photo_->itemChoice[0], -1);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(photo_->categoryUsed[0]);
}

TEST_F(PhotoTest, PraiseWaitsForTheOpeningAndForThreeSecondsAfterTheLast)
{
    struct Choice {
        double at;
        bool praised;
    };
    // 2: within the first 5 s; 6 and 7: the first praise locks the next 3 s; 9.5: free again.
    const Choice choices[] = {{2.0, false}, {6.0, true}, {7.0, false}, {9.5, true}};
    int item = 0;
    for (const Choice& c : choices) {
        advanceSinceOpen(c.at);
        const double at = director()->getTotalTime();
        tapItem(item++ % 2);  // alternate, so every tap chooses
        EXPECT_EQ(praiseSince(at), c.praised ? 1u : 0u) << c.at;
    }
}

TEST_F(PhotoTest, PraiseWaitsForACategoryVoice)
{
    advanceSinceOpen(6.0);
    tapCategory(1);  // its voice runs on the layer for 0.5 + 2 s
    advance(1.0);
    double at = director()->getTotalTime();
    tapItem(0);
    EXPECT_EQ(praiseSince(at), 0u);
    advance(2.0);
    at = director()->getTotalTime();
    tapItem(1);
    EXPECT_EQ(praiseSince(at), 1u);
}

TEST_F(PhotoTest, CompletesOnceAtTheEndOfTheTouchThatUsesTheLastCategory)
{
    for (int c : {0, 1, 2}) {
        if (c != 0) tapCategory(c);
        tapItem(c);
        advance(0.5);
    }
    tapItem(2);  // the decoration taken off again still counts
    tapCategory(3);
    EXPECT_EQ(count(kCompletion), 0u);
    const engine::Vec2 item = worldCentreOf(photo_->itemButtons[4]);
    input_.touchDown(0, item.x, item.y);
    advanceFrames(1);
    EXPECT_EQ(count(kCompletion), 0u);  // not at the touch's start
    input_.touchUp(0, item.x, item.y);
    advanceFrames(1);
    EXPECT_EQ(count(kCompletion), 1u);
    EXPECT_TRUE(photo_->photoCompleted);
    advance(0.25);
    EXPECT_GT(photo_->levelButton->getScale(), 1.0f);  // pulsing up to 1.05
    EXPECT_LE(photo_->levelButton->getScale(), 1.05f);

    tapItem(1);  // choosing goes on, the completion does not come again
    tapCategory(0);
    tapItem(0);
    EXPECT_EQ(count(kCompletion), 1u);
}

TEST_F(PhotoTest, CaptureWritesTheFileRestoresTheSceneAndOpensTheFrame)
{
    engine::Scene* scene = director()->getRunningScene();
    scene->setScaleY(0.9f);
    ASSERT_FALSE(std::filesystem::exists(capture()));
    const double at = director()->getTotalTime();
    tapNode(photo_->cameraButton);
    EXPECT_TRUE(std::filesystem::exists(capture()));
    ASSERT_FALSE(trace_->events("file").empty());
    EXPECT_EQ(trace_->events("file").back().fieldText("path"), "PhotoSave_Save.png");
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.9f);
    for (const engine::Node* node :
         std::vector<engine::Node*>{photo_->leftPanel, photo_->rightPanel, photo_->levelButton,
                                    photo_->cameraButton, photo_->nextButton, photo_->backButton})
        EXPECT_TRUE(node->isVisible());
    const auto sounds = playedSince(at);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "common pick.mp3"), sounds.end());
    EXPECT_EQ(sounds.back(), "camera click.mp3");
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getLocalZOrder(), 1000);
    EXPECT_EQ(frame()->getPositionY(), 50.0f);
    EXPECT_NE(frame()->photo, nullptr);
}

TEST_F(PhotoTest, FrameSwallowsTouchesAndClosesAfterItsTap)
{
    tapNode(photo_->cameraButton);
    ASSERT_NE(frame(), nullptr);
    PhotoFrame* open = frame();
    double at = director()->getTotalTime();
    // (The camera lies under the frame's Close button.)
    for (const engine::Node* node :
         std::vector<engine::Node*>{photo_->levelButton, photo_->itemButtons[0], photo_->categoryButtons[1]})
        tapNode(node);
    EXPECT_TRUE(playedSince(at).empty());
    EXPECT_EQ(photo_->itemChoice[0], -1);

    at = director()->getTotalTime();
    tapNode(open->closeButton);
    EXPECT_EQ(playedSince(at), std::vector<std::string>{"common pick.mp3"});
    tapItem(0);  // the scene reacts again while the frame still shows
    EXPECT_EQ(photo_->itemChoice[0], 0);
    EXPECT_EQ(frame(), open);
    advance(0.3);
    EXPECT_EQ(frame(), nullptr);
}

// The frame is the scene's child like any other: once it has removed itself nothing holds it.
TEST_F(PhotoTest, ClosedFrameIsFreed)
{
    tapNode(photo_->cameraButton);
    ASSERT_NE(frame(), nullptr);
    engine::RefPtr<PhotoFrame> watch(frame());
    EXPECT_EQ(watch->getReferenceCount(), 2u);  // the scene and this test
    tapNode(watch->closeButton);
    advance(0.4);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // this test alone
}

// A second capture while the first frame is still closing: the new frame shows the new file,
// not the texture the closing frame still holds.
TEST_F(PhotoTest, SecondCaptureShowsTheNewPicture)
{
    tapNode(photo_->cameraButton);
    PhotoFrame* first = frame();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->photo, nullptr);
    engine::Texture2D* firstPicture = first->photo->getTexture();
    tapNode(first->closeButton);
    tapNode(photo_->cameraButton);  // the first frame is still closing
    PhotoFrame* second = nullptr;
    for (engine::Node* child : photo_->getChildren())
        if (child != first && child->getTag() == PhotoClickView::PhotoFrameTag)
            second = dynamic_cast<PhotoFrame*>(child);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->photo, nullptr);
    EXPECT_NE(second->photo->getTexture(), firstPicture);
}

// A capture that is not saved opens the frame without a photo: nothing is read through a link the
// save refused, nor from whatever else stands at the path, an earlier capture included.
TEST_F(PhotoTest, UnsavedCaptureOpensTheFrameWithoutAPhoto)
{
    namespace fs = std::filesystem;
    const fs::path other = writable_ / "other.png";
    fs::copy_file(fs::path(BRIDAL_ASSET_PACK_DIR) / "Camera_Frame.png", other);
    const std::string otherBytes = bytesOf(other);
    struct Case {
        const char* name;
        bool savedBefore;  // a good capture first, its frame closed
        void (*plant)(const fs::path& capture, const fs::path& other);
    };
    const Case cases[] = {
        {"a link to another picture", false,
         [](const fs::path& capture, const fs::path& picture) { fs::create_symlink(picture, capture); }},
        {"a link in place of a saved capture", true,
         [](const fs::path& capture, const fs::path& picture) {
             fs::remove(capture);
             fs::create_symlink(picture, capture);
         }},
        {"a folder", false, [](const fs::path& capture, const fs::path&) { fs::create_directory(capture); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(capture());
        if (c.savedBefore) {
            tapNode(photo_->cameraButton);
            ASSERT_NE(frame(), nullptr);
            ASSERT_NE(frame()->photo, nullptr);
            tapNode(frame()->closeButton);
            advance(0.4);
        }
        c.plant(capture(), other);
        tapNode(photo_->cameraButton);
        ASSERT_FALSE(trace_->events("file").empty());
        EXPECT_EQ(trace_->events("file").back().fieldText("ok"), "false");
        ASSERT_NE(frame(), nullptr);
        EXPECT_EQ(frame()->photo, nullptr);
        EXPECT_EQ(frame()->frame->getChildren().size(), 0u);
        tapNode(frame()->closeButton);
        advance(0.4);
        ASSERT_EQ(frame(), nullptr);
        EXPECT_EQ(bytesOf(other), otherBytes);
    }
}

TEST_F(PhotoTest, FrameWithoutACaptureFileShowsNoPhoto)
{
    PhotoFrame* lone = PhotoFrame::create();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->photo, nullptr);
    EXPECT_EQ(lone->frame->getChildren().size(), 0u);
}

}  // namespace
