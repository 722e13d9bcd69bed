/*
 * Runs the image-swapping action on a sprite with no image and reads back which picture it shows.
 * Four generated PNGs differ only in size, so the sprite's content width tells which file is on
 * show, and 0 means no swap has happened yet. The cases cover zero-length swaps in a sequence, the
 * moment a lone swap lands, what cancels a pending timed swap, and copying. Time moves only
 * through the fixture's advance calls, so the order of runAction, advance and stop is what each
 * case tests.
 */
#include "game/toolkit/CCImageChange.hpp"

#include "AssetFolder.hpp"
#include "ToolkitFixture.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/particles/ParticleFixtures.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>

using engine::DelayTime;
using engine::Sequence;
using engine::Size;

namespace {

// Four images told apart by their sizes: "step1.png" 10 x 10 ... "step4.png" 40 x 40.
class ImageChange : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        assets_ = std::make_unique<toolkittest::AssetFolder>();
        for (unsigned i = 1; i <= 4; ++i)
            assets_->write("step" + std::to_string(i) + ".png", particles_test::makePng(10 * i, 10 * i));
        sprite_ = engine::Sprite::create();
        scene()->addChild(sprite_);
    }
    void TearDown() override
    {
        ToolkitFixture::TearDown();
        // The texture cache is a singleton that outlives the test, so it is emptied here to keep
        // these images from reaching a later one.
        engine::TextureCache::getInstance()->removeAllTextures();
        assets_.reset();
    }
    float shownSide() const { return sprite_->getContentSize().width; }

    std::unique_ptr<toolkittest::AssetFolder> assets_;
    engine::Sprite* sprite_ = nullptr;
};

TEST_F(ImageChange, ZeroLengthChangesInASequenceShowEachImageInTurnAndTheLastStays)
{
    // Swaps take no time and each delay takes 0.3 s, so the images appear at 0, 0.3, 0.6 and 0.9
    // s. The samples at 0.1, 0.4, 0.7 and 1.0 s fall inside those windows, and the one at 3.0 s
    // lies well past the end at 1.2 s.
    sprite_->runAction(Sequence::create(CCImageChange::create("step1.png", 0), DelayTime::create(0.3f),
                                        CCImageChange::create("step2.png", 0), DelayTime::create(0.3f),
                                        CCImageChange::create("step3.png", 0), DelayTime::create(0.3f),
                                        CCImageChange::create("step4.png", 0), DelayTime::create(0.3f)));
    const struct {
        double t;
        float side;
    } steps[] = {{0.1, 10}, {0.4, 20}, {0.7, 30}, {1.0, 40}, {3.0, 40}};
    double now = 0.0;
    for (const auto& s : steps) {
        // The table holds absolute times while advance takes a step, hence the difference.
        advance(s.t - now);
        now = s.t;
        EXPECT_FLOAT_EQ(shownSide(), s.side) << s.t;
    }
}

TEST_F(ImageChange, ZeroLengthChangeHappensAtTheNextActionUpdate)
{
    sprite_->runAction(CCImageChange::create("step2.png"));
    // runAction alone must not swap the image; the change needs a frame to pass.
    EXPECT_FLOAT_EQ(shownSide(), 0.0f);
    advanceFrames(2);
    EXPECT_FLOAT_EQ(shownSide(), 20.0f);
}

TEST_F(ImageChange, TheSwapOutlivesItsSequenceButNotTheTargetsOwnActions)
{
    auto* sequence = Sequence::create(CCImageChange::create("step3.png", 1.0f), DelayTime::create(1.0f));
    sprite_->runAction(sequence);
    advance(0.2);
    sprite_->stopAction(sequence);
    // The clock is now at 0.9 s, just short of the action's 1 s, and the next step takes it to 1.1
    // s. The image still arrives although the sequence was stopped at 0.2 s.
    advance(0.7);
    EXPECT_FLOAT_EQ(shownSide(), 0.0f);
    advance(0.2);
    EXPECT_FLOAT_EQ(shownSide(), 30.0f);

    engine::Sprite* other = engine::Sprite::create();
    scene()->addChild(other);
    other->runAction(CCImageChange::create("step3.png", 1.0f));
    advance(0.5);
    // Unlike stopAction on the sequence above, this cancels the pending swap: at 1.5 s, half a
    // second after it was due, the sprite is still empty.
    other->stopAllActions();
    advance(1.0);
    EXPECT_FLOAT_EQ(other->getContentSize().width, 0.0f);
}

TEST_F(ImageChange, ClonesAndReversesKeepTheFileAndDuration)
{
    auto* action = CCImageChange::create("step1.png", 0.7f);
    // A reverse is expected to be the same swap again, not a return to the earlier image.
    for (CCImageChange* copy : {action->clone(), action->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getFileName(), "step1.png");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.7f);
    }
}

}  // namespace
