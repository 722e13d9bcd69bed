#pragma once
// The stand-in for a screen or activity that is not built yet: a layer of the class's own name
// (so traces and tests name the scene), alone in a new scene. A class becomes a stand-in with
//     class BathView : public PlaceholderScene<BathView> {};
// and is later replaced in place by the real class of that name.

#include "engine/core/Ref.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

template <class T> class PlaceholderScene : public engine::Layer {
  public:
    // A new scene holding one new, initialised layer of the class.
    static engine::Scene* createScene()
    {
        engine::Scene* scene = engine::Scene::create();
        if (T* layer = engine::createAutoreleased<T>()) scene->addChild(layer);
        return scene;
    }
};
