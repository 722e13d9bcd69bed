/*
 * Builds the loading overlay as three tagged children of the caller's node and takes them down
 * again by those tags. No pointer is kept between the two calls, so the tags are the only link and
 * both calls need the same parent.
 */
#include "game/toolkit/LoadingOverlay.hpp"

#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"

namespace {

constexpr int kBackgroundZ = 455564566;
// Above the backdrop's z-order, so the spinner and title are drawn over it.
constexpr int kForegroundZ = 564646566;

}  // namespace

void AddLoadingScreen(engine::Node* parent)
{
    if (!parent) return;
    const float centreX = engine::Director::getInstance()->getWinSize().width / 2.0f;

    // Nothing checks for an overlay already there: two adds stack two sets, and a removal takes
    // one child per tag.
    engine::Sprite* background = createBackground(parent, "Loading_Bgipad.png");
    background->setLocalZOrder(kBackgroundZ);
    background->setTag(kLoadingBackgroundTag);
    // The backdrop is stretched wider than the window on the wide layout.
    if (isIphone5) background->setScaleX(1.3f * DesignScaleX());

    engine::Sprite* spinner = createSprite(parent, "Loading_Loading.png", centreX, 200.0f, kForegroundZ);
    spinner->setTag(kLoadingSpinnerTag);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 20.0f)));

    engine::Sprite* title = createSprite(parent, "Main_MultiTitle_13.png", centreX, 550.0f, kForegroundZ);
    title->setTag(kLoadingTitleTag);
}

void RemoveLoadingScreen(engine::Node* parent)
{
    if (!parent) return;
    for (int tag : {kLoadingBackgroundTag, kLoadingSpinnerTag, kLoadingTitleTag})
        if (engine::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}
