#include "app/EventPlayer.hpp"

#include "app/JavaPartStandIn.hpp"
#include "app/MouseFingers.hpp"
#include "app/Script.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/Node.hpp"

#include "game/bridge/demoClass.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

class EventPlayerTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        JavaPartStandIn::install();
    }
    void TearDown() override
    {
        JavaPartStandIn::uninstall();
        EngineFixture::TearDown();
    }

    // An all-at-once listener that, like a scene picking up a sticker, switches the view's
    // multi-touch on from its first began handler, and writes down every call: the phase and
    // the ids of its touches.
    engine::Node* listen()
    {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        auto note = [this](const char* phase, const std::vector<engine::Touch*>& touches) {
            std::string line = phase;
            for (const engine::Touch* t : touches)
                line += " " + std::to_string(t->getID());
            heard.push_back(line);
        };
        listener->onTouchesBegan = [note](const std::vector<engine::Touch*>& touches, engine::Event*) {
            demoClass::setMultiTouchOn(true);
            note("began", touches);
        };
        listener->onTouchesMoved = [note](const std::vector<engine::Touch*>& touches, engine::Event*) {
            note("moved", touches);
        };
        listener->onTouchesEnded = [note](const std::vector<engine::Touch*>& touches, engine::Event*) {
            note("ended", touches);
        };
        engine::Node* node = engine::Node::create();
        scene()->addChild(node);
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    std::vector<std::string> heard;
};

// The desktop's mirrored finger and a script's second id both come to a multi-finger scene as
// a second touch, in the same frame as the first finger's press switches multi-touch on.
TEST_F(EventPlayerTest, SecondFingerReachesAnAllAtOnceListenerAsASecondTouch)
{
    MouseFingers mouse;
    std::vector<ScriptEvent> fromMouse = mouse.press(300, 300, true);
    for (const ScriptEvent& e : mouse.motion(280, 290, true))
        fromMouse.push_back(e);
    for (const ScriptEvent& e : mouse.release(280, 290))
        fromMouse.push_back(e);

    const Script script = Script::parse(R"({"t":0,"touch":"down","id":0,"x":300,"y":300}
{"t":0,"touch":"down","id":1,"x":724,"y":468}
{"t":0,"touch":"move","id":0,"x":280,"y":290}
{"t":0,"touch":"move","id":1,"x":744,"y":478}
{"t":0,"touch":"up","id":1,"x":744,"y":478}
{"t":0,"touch":"up","id":0,"x":280,"y":290}
)");
    ASSERT_TRUE(script.errors().empty());

    struct Case {
        const char* source;
        std::vector<ScriptEvent> events;
    };
    const Case cases[] = {{"mouse with the modifier held", fromMouse},
                          {"script with ids 0 and 1", script.events()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        heard.clear();
        engine::InputQueue::getInstance()->setMultipleTouchEnabled(false);
        engine::Node* node = listen();
        for (const ScriptEvent& e : c.events)
            EventPlayer::play(e);
        advanceFrames(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"began 0", "began 1", "moved 0 1", "ended 1", "ended 0"}));
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace host
