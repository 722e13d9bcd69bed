/*
 * Ties a sound effect to the life of an interval action: starting the action plays the file and
 * keeps the returned id, and stopping it uses that id to end the sound.
 */
#include "game/toolkit/CCSoundAction.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"

CCSoundAction* CCSoundAction::create(const std::string& file, float duration, int loop)
{
    return engine::createAutoreleased<CCSoundAction>(file, duration, loop);
}

CCSoundAction::~CCSoundAction() = default;

bool CCSoundAction::init(const std::string& file, float duration, int loopFlag)
{
    if (!initWithDuration(duration)) return false;
    fileName = file;
    loop = loopFlag;
    return true;
}

void CCSoundAction::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    soundId = engine::SimpleAudioEngine::getInstance()->playEffect(fileName, loop != 0, 1.0f, 0.0f, 1.0f);
}

void CCSoundAction::stop()
{
    // Read before the base class's stop, which clears the target; read afterwards, it would be
    // null and the sound would never be stopped.
    const bool running = getTarget() != nullptr;
    ActionInterval::stop();
    // Stopped twice (a sequence and then its node), the sound is stopped once.
    if (running) engine::SimpleAudioEngine::getInstance()->stopEffect(soundId);
}

CCSoundAction* CCSoundAction::clone() const { return create(fileName, getDuration(), loop); }

CCSoundAction* CCSoundAction::reverse() const { return clone(); }
