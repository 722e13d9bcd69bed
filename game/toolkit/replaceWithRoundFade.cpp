/*
 * Wraps the incoming scene in a round fade transition and gives that to the director.
 */
#include "game/toolkit/replaceWithRoundFade.hpp"

#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"

void replaceWithRoundFade(engine::Scene* scene, float seconds)
{
    engine::Director::getInstance()->replaceScene(engine::TransitionRoundFade::create(seconds, scene));
}
