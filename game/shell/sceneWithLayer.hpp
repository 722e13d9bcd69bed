#pragma once
// A new scene holding one new, initialised and autoreleased layer of class T: the body of
// every screen's createScene().

#include "engine/core/Ref.hpp"
#include "engine/scene/Scene.hpp"

template <class T> engine::Scene* sceneWithLayer()
{
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = engine::createAutoreleased<T>()) scene->addChild(layer);
    return scene;
}
