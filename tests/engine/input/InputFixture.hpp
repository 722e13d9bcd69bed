#pragma once
// The engine fixture with input: listeners that write down what they hear, one line
// per call ("top began 0", "pinch moved [0 1]", "keys released KEY_BACK"), and the
// input driver that tests push fingers and keys through, as a host would.

#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/Node.hpp"

#include <string>
#include <utility>
#include <vector>

namespace enginetest {

class InputFixture : public EngineFixture {
  public:  // for the tables of cases, whose steps take the fixture
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A fresh start inside one test: for tables of cases.
    void restart()
    {
        TearDown();
        SetUp();
        heard.clear();
    }

    // A plain node added to `parent` (the running scene by default).
    engine::Node* addNode(engine::Node* parent = nullptr, int z = 0)
    {
        engine::Node* node = engine::Node::create();
        (parent ? parent : scene())->addChild(node, z);
        return node;
    }

    // A one-by-one listener on `node` that claims every finger when `claims`.
    engine::EventListenerTouchOneByOne* listenOneByOne(engine::Node* node, const std::string& name,
                                                       bool claims = true, bool swallows = false,
                                                       bool cancelHandler = true)
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](engine::Touch* touch, engine::Event*) {
            write(name + " began " + std::to_string(touch->getID()));
            return claims;
        };
        listener->onTouchMoved = [this, name](engine::Touch* touch, engine::Event*) {
            write(name + " moved " + std::to_string(touch->getID()));
        };
        listener->onTouchEnded = [this, name](engine::Touch* touch, engine::Event*) {
            write(name + " ended " + std::to_string(touch->getID()));
        };
        if (cancelHandler) {
            listener->onTouchCancelled = [this, name](engine::Touch* touch, engine::Event*) {
                write(name + " cancelled " + std::to_string(touch->getID()));
            };
        }
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    engine::EventListenerTouchAllAtOnce* listenAllAtOnce(engine::Node* node, const std::string& name,
                                                         bool cancelHandler = true)
    {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        auto record = [this, name](const char* what) {
            return [this, name, what](const std::vector<engine::Touch*>& touches, engine::Event*) {
                std::string ids;
                for (const engine::Touch* touch : touches)
                    ids += (ids.empty() ? "" : " ") + std::to_string(touch->getID());
                write(name + " " + what + " [" + ids + "]");
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        if (cancelHandler) listener->onTouchesCancelled = record("cancelled");
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    engine::EventListenerKeyboard* listenKeys(engine::Node* node, const std::string& name)
    {
        auto* listener = engine::EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](engine::EventKeyboard::KeyCode key, engine::Event*) {
            write(name + " pressed " + engine::toString(key));
        };
        listener->onKeyReleased = [this, name](engine::EventKeyboard::KeyCode key, engine::Event*) {
            write(name + " released " + engine::toString(key));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    void write(const std::string& line) { heard.push_back(line); }
    // What was heard since the last call.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    engine::InputDriver input;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

}  // namespace enginetest
