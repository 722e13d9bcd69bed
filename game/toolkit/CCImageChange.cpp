/*
 * Carries an image name through an interval action and leaves the swap to a separate sequence on
 * the target. This action's own running time only makes an enclosing sequence wait.
 */
#include "game/toolkit/CCImageChange.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/Node.hpp"

CCImageChange* CCImageChange::create(const std::string& file, float duration)
{
    return engine::createAutoreleased<CCImageChange>(file, duration);
}

CCImageChange* CCImageChange::create(const std::string& file)
{
    return engine::createAutoreleased<CCImageChange>(file);
}

CCImageChange::~CCImageChange() = default;

bool CCImageChange::init(const std::string& file, float duration)
{
    if (!initWithDuration(duration)) return false;
    fileName = file;
    return true;
}

bool CCImageChange::init(const std::string& file)
{
    fileName = file;
    return true;
}

void CCImageChange::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(fileName);
    // With a single frame this is the animation's whole length, not how long the image stays.
    animation->setDelayPerUnit(0.1f);
    // With a duration of 2, the frame is set about 2 s after the start.
    target->runAction(engine::Sequence::create(engine::DelayTime::create(getDuration()),
                                               engine::Animate::create(animation)));
}

void CCImageChange::stop() { ActionInterval::stop(); }

CCImageChange* CCImageChange::clone() const { return create(fileName, getDuration()); }

// The earlier image is not stored, so there is nothing to swap back to.
CCImageChange* CCImageChange::reverse() const { return clone(); }
