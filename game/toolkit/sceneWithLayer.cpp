/*
 * Logs an error naming the class of a layer whose init failed.
 */
#include "game/toolkit/sceneWithLayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"

#include <string>

void reportFailedLayerInit(const engine::Node& layer)
{
    // The name is held in a local so that the pointer from c_str() stays valid during the log
    // call.
    const std::string name = layer.getClassName();
    engine::logf(engine::LogLevel::Error, "scenes", "%s: the layer failed to initialise; its scene is empty",
                 name.c_str());
}
