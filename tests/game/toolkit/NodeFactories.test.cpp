/*
 * Calls each factory for sprites, buttons, backgrounds, labels and skeletons, and checks the
 * parent, position, z order and scale of what it returns. Most tests enlarge the window first,
 * because the factories scale the node to the window but leave the given point as it is. Missing
 * images, fonts and skeleton files must still yield a usable node. The skeleton tests also check
 * who owns the shared data and that a scale is applied only once.
 */
#include "game/toolkit/NodeFactories.hpp"

#include "AssetFolder.hpp"
#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"
#include "ToolkitSkeleton.hpp"

#include "engine/input/InputDriver.hpp"
#include "engine/particles/ParticleFixtures.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/toolkit/Globals.hpp"

#include <gtest/gtest.h>

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

using toolkittest::PrintTo;

// Serves two purposes: as a type derived from Layer it shows that the design scale reaches
// subclasses, and its handler records who called it for the button test.
class SceneLayer : public engine::Layer {
  public:
    void onButton(engine::Ref* button) { tapped.push_back(button); }
    std::vector<engine::Ref*> tapped;
};

enum class ParentKind { Layer, DerivedLayer, Sprite, Scene, PlainNode };

Node* makeParent(ParentKind kind, engine::Scene* scene)
{
    Node* parent = nullptr;
    switch (kind) {
    case ParentKind::Layer:
        parent = engine::Layer::create();
        break;
    case ParentKind::DerivedLayer:
        parent = engine::createAutoreleased<SceneLayer>();
        break;
    case ParentKind::Sprite:
        parent = Sprite::create();
        break;
    case ParentKind::PlainNode:
        parent = Node::create();
        break;
    case ParentKind::Scene:
        // The scene is already the root, so it is returned before the addChild below, which would
        // add it to itself.
        return scene;
    }
    scene->addChild(parent);
    return parent;
}

struct SpriteCase {
    const char* name;
    ParentKind parent;
    float winWidth, winHeight;
    float scaleX, scaleY;
};

class SpriteFactories : public toolkittest::ToolkitFixture,
                        public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteFactories, DesignScaleOnlyOnLayersAndKeepThePointAsGiven)
{
    allowMissingAsset("a.png");
    const SpriteCase& c = GetParam();
    director()->setDesignResolutionSize(c.winWidth, c.winHeight, engine::ResolutionPolicy::EXACT_FIT);
    Node* parent = makeParent(c.parent, scene());
    // One sprite per overload. The first two give no z order and must end up at 0, the other two
    // pass 7.
    const Sprite* made[] = {
        createSprite(parent, "a.png", 512, 384),
        createSprite(parent, "a.png", Vec2(512, 384)),
        createSprite(parent, "a.png", Vec2(512, 384), 7),
        createSprite(parent, "a.png", 512, 384, 7),
    };
    for (const Sprite* sprite : made) {
        EXPECT_EQ(sprite->getParent(), parent);
        // The point is not scaled with the sprite: on the doubled window it stays at (512, 384),
        // although the centre there is (1024, 768).
        EXPECT_EQ(sprite->getPosition(), Vec2(512, 384));
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scaleY);
    }
    EXPECT_EQ(made[0]->getLocalZOrder(), 0);
    EXPECT_EQ(made[1]->getLocalZOrder(), 0);
    EXPECT_EQ(made[2]->getLocalZOrder(), 7);
    EXPECT_EQ(made[3]->getLocalZOrder(), 7);
}

// Landscape windows are measured against 1024 x 768, so 2048 x 1536 gives 2 and 2. The portrait
// row is measured against 768 x 1024 instead: 1024 / 768 = 4/3 and 1536 / 1024 = 1.5. Parents that
// are not layers leave the scale at 1 on any window.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteFactories,
    ::testing::Values(SpriteCase{"LayerAtDesignSize", ParentKind::Layer, 1024, 768, 1, 1},
                      SpriteCase{"LayerOnDoubleWindow", ParentKind::Layer, 2048, 1536, 2, 2},
                      SpriteCase{"DerivedLayerOnDoubleWindow", ParentKind::DerivedLayer, 2048, 1536, 2, 2},
                      SpriteCase{"LayerOnPortraitWindow", ParentKind::Layer, 1024, 1536, 4.0f / 3.0f, 1.5f},
                      SpriteCase{"SpriteOnDoubleWindow", ParentKind::Sprite, 2048, 1536, 1, 1},
                      SpriteCase{"SceneOnDoubleWindow", ParentKind::Scene, 2048, 1536, 1, 1},
                      SpriteCase{"PlainNodeOnDoubleWindow", ParentKind::PlainNode, 2048, 1536, 1, 1}),
    [](const auto& c) { return std::string(c.param.name); });

using Factories = toolkittest::ToolkitFixture;

TEST_F(Factories, TextureSpriteTakesItsZOrderAfterArrival)
{
    Node* layer = makeParent(ParentKind::Layer, scene());
    // adopt takes over the reference that new created instead of adding one, so the texture is
    // freed when this pointer and its other holders let go.
    auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    ASSERT_TRUE(texture->initWithSize(30, 20));
    Sprite* sprite = createSprite(layer, texture.get(), 10, 20, -3);
    EXPECT_EQ(sprite->getTexture(), texture.get());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20));
    EXPECT_EQ(sprite->getLocalZOrder(), -3);
    EXPECT_EQ(sprite->getPosition(), Vec2(10, 20));
}

TEST_F(Factories, AMissingImageStillGivesAnEmptySprite)
{
    allowMissingAsset("no such image.png");
    Sprite* sprite = createSprite(scene(), "no such image.png", 1, 2);
    // A caller gets a sprite of zero size that is already in the scene, not a null pointer.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(sprite->getParent(), scene());
}

TEST_F(Factories, ButtonSitsInItsOwnMenuAndCallsItsParentsHandler)
{
    toolkittest::AssetFolder assets;
    // Real images are written because the button's size comes from them, and the tap below depends
    // on that size.
    assets.write("button.png", particles_test::makePng(40, 30));
    assets.write("button on.png", particles_test::makePng(40, 30));
    director()->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    auto* layer = engine::createAutoreleased<SceneLayer>();
    scene()->addChild(layer);
    engine::MenuItemImage* button =
        createButton(layer, "button.png", "button on.png", &SceneLayer::onButton, 200, 100);
    ASSERT_NE(button, nullptr);
    auto* menu = dynamic_cast<engine::Menu*>(button->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getLocalZOrder(), 0);
    // The menu carries the position and the button inside it carries the scale.
    EXPECT_EQ(menu->getPosition(), Vec2(200, 100));
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 2.0f);
    // Around (200, 100) a 40 x 30 button reaches only to (220, 115), while the doubled one reaches
    // to (240, 130). The tap therefore lands only if touches are tested against the scaled size.
    engine::InputDriver().tap(230, 125);  // inside the doubled button only
    advanceFrames(1);
    EXPECT_EQ(layer->tapped, std::vector<engine::Ref*>{button});
    // The cache is shared by the whole process, so the images from this test's temporary folder
    // must not stay there for later tests.
    engine::TextureCache::getInstance()->removeAllTextures();
}

struct BackgroundCase {
    const char* name;
    bool wideFlag;
    const char* wideFile;
    float scale;  // on a 2048 x 1536 window
};

class Backgrounds : public toolkittest::ToolkitFixture,
                    public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Backgrounds, SitAtTheWindowCentreAndScaleUnlessWide)
{
    allowMissingAsset("bg.png");
    allowMissingAsset("bg wide.png");
    const BackgroundCase& c = GetParam();
    isIphone5 = c.wideFlag;
    director()->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    Sprite* background = createBackground(scene(), "bg.png", c.wideFile);
    EXPECT_EQ(background->getParent(), scene());
    EXPECT_EQ(background->getPosition(), Vec2(1024, 768));
    EXPECT_FLOAT_EQ(background->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(background->getScaleY(), c.scale);
    // The flag is global and would carry over into later tests. The checks above are non-fatal, so
    // a failed one does not skip this line.
    isIphone5 = false;
}

// The first two rows pass the same wide file and differ only in the flag: with it the background
// keeps scale 1, without it the scale is the window's 2.
INSTANTIATE_TEST_SUITE_P(Table, Backgrounds,
                         ::testing::Values(BackgroundCase{"WideFileOnWideScreen", true, "bg wide.png", 1},
                                           BackgroundCase{"WideFileWithoutTheFlag", false, "bg wide.png", 2},
                                           BackgroundCase{"NoWideFile", true, "", 2}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Factories, LabelsSitAboveAtZOneWithTheirAnchorTagAndColour)
{
    allowMissingAsset("no such font.ttf");
    director()->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    Node* layer = makeParent(ParentKind::Layer, scene());
    const engine::Color3B rose{200, 40, 90};
    // The two factories must agree on everything checked below, even though the first is given a
    // font file that does not exist.
    engine::Label* labels[] = {
        createLabel(layer, "Hello", "no such font.ttf", 100, 200, 30, rose, 12),
        createLabelSystem(layer, "Hello", "Arial", 100, 200, 30, rose, 12),
    };
    for (engine::Label* label : labels) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), layer);
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getTag(), 12);
        EXPECT_EQ(label->getColor(), rose);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
        EXPECT_EQ(label->getPosition(), Vec2(100, 200));
        EXPECT_FLOAT_EQ(label->getScaleX(), 2);
        EXPECT_FLOAT_EQ(label->getScaleY(), 2);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
        EXPECT_EQ(label->getDimensions(), engine::Size(0, 0));
        // The font size stays at 30 on the doubled window; the enlargement comes from the node's
        // scale alone.
        EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    }
}

TEST_F(Factories, SkeletonOnSharedDataStartsIdleFromTheSetupPose)
{
    auto data = toolkittest::characterData();
    // Draining first lets pending releases happen before the count is taken. Otherwise the
    // starting count could include references that vanish later, and the comparison at the end
    // would fail.
    engine::AutoreleasePool::current().drain();
    const auto references = data->getReferenceCount();
    engine::SkeletonAnimation* skel =
        createSkeletonAnimationWithData(scene(), data.get(), 0.8f, {300, 40}, 4);
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->getSkeletonData(), data.get());
    EXPECT_EQ(skel->getParent(), scene());
    EXPECT_EQ(skel->getLocalZOrder(), 4);
    EXPECT_EQ(skel->getPosition(), Vec2(300, 40));
    EXPECT_FLOAT_EQ(skel->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(skel->getScaleY(), 0.8f);
    ASSERT_NE(skel->getCurrent(0), nullptr);
    EXPECT_EQ(skel->getCurrent(0)->getAnimationName(), "Idle");
    EXPECT_TRUE(skel->getCurrent(0)->getLoop());
    EXPECT_FLOAT_EQ(skel->findSlot("Dress")->getColor().a, 128.0f / 255.0f);
    skel->removeFromParent();
    // Once the skeleton has left the scene, the drain drops what the pool still holds of it. A
    // count that did not return to its start would mean the factory had kept a reference or given
    // away the caller's.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(data->getReferenceCount(), references);  // the caller's data stays the caller's
}

TEST_F(Factories, SkeletonFromFilesLoadsAtScaleOneAndTakesTheNodeScale)
{
    toolkittest::AssetFolder assets;
    assets.write("character.json", std::string(toolkittest::kCharacterJson));
    assets.write("character.atlas", std::string());
    engine::SkeletonAnimation* skel =
        createSkeletonAnimation(scene(), "character.json", "character.atlas", 2.0f, {100, 0}, 3);
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->getAnimationList().size(), 5u);
    EXPECT_EQ(skel->getCurrent(0), nullptr);  // no animation is set
    EXPECT_FLOAT_EQ(skel->getScaleX(), 2.0f);
    skel->updateWorldTransform();
    // The bone stays at 50 because the scale of 2 sits on the node only. Had it been applied on
    // loading as well, the bone would be at 100 and the character drawn four times its size.
    EXPECT_NEAR(skel->findBone("body")->getWorldY(), 50.0f, 1e-4);  // the data itself is not scaled
}

TEST_F(Factories, SkeletonFromMissingFilesIsAnEmptyScaledCharacter)
{
    allowMissingAsset("no such.json");
    allowMissingAsset("no such.atlas");
    engine::SkeletonAnimation* skel =
        createSkeletonAnimation(scene(), "no such.json", "no such.atlas", 1.5f, {10, 20}, 2);
    // Failed loading still returns a node with its parent, z order and scale in place; it just has
    // no animation playing.
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->getParent(), scene());
    EXPECT_EQ(skel->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(skel->getScaleX(), 1.5f);
    EXPECT_EQ(skel->getCurrent(0), nullptr);
}

}  // namespace
