#include "game/shell/replaceWithRoundFade.hpp"

#include "engine/director/Director.hpp"

void replaceWithRoundFade(engine::Scene* scene, float seconds)
{
    // The engine has no round fade yet: the scene is replaced directly until it does.
    static_cast<void>(seconds);
    engine::Director::getInstance()->replaceScene(scene);
}
