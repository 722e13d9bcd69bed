#pragma once
// A new scene holding one new, initialised and autoreleased layer of class T: the body of
// every scene's createScene(). A layer whose init fails is dropped with one log line naming
// its class, and the scene stays empty.

#include "engine/scene/Scene.hpp"

namespace engine {
class Node;
}

// Logs that `layer`'s init failed; the layer is about to be deleted.
void reportFailedLayerInit(const engine::Node& layer);

template <class T> engine::Scene* sceneWithLayer()
{
    engine::Scene* scene = engine::Scene::create();
    T* layer = new T();
    if (!layer->init()) {
        reportFailedLayerInit(*layer);
        delete layer;
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}
