/*
 * Sends scripted touches and keys through the input queue and checks which listeners hear them, in
 * what order. Tests build nodes and listeners through the fixture, queue input, and advance a
 * frame, which is when handlers run. Handlers write lines such as "top began 0", with the
 * listener's name, the phase and the finger's id, and takeHeard() returns them for comparison.
 * Later groups cover claims and swallowing, changes made from inside a handler, and listeners tied
 * to the life and state of their nodes.
 */
#include "engine/input/EventDispatcher.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/scene/Layer.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using enginetest::Lines;

namespace {

class EventDispatcherTest : public enginetest::InputFixture {};

// The node drawn on top hears first: reverse draw order, by local z-order and then
// arrival, a node's negative children drawn (so heard) before it.
TEST_F(EventDispatcherTest, NodeDrawnOnTopHearsFirst)
{
    struct Case {
        const char* name;
        std::function<void(EventDispatcherTest&)> build;
        Lines heard;
    };
    // No listener here claims the finger, so each hears its beginning and nothing more, and the
    // lists show order alone. A z-order ranks a node among its siblings only: lowChild has 100 but
    // stays under high. Setting moved to 1 and back to 0 leaves the z-order as it was but makes it
    // the latest arrival, so it is heard first.
    const Case cases[] = {
        {"later sibling on top",
         [](EventDispatcherTest& t) {
             t.listenOneByOne(t.addNode(), "first", false);
             t.listenOneByOne(t.addNode(), "second", false);
         },
         {"second began 0", "first began 0"}},
        {"higher z on top whatever the arrival",
         [](EventDispatcherTest& t) {
             t.listenOneByOne(t.addNode(nullptr, 5), "high", false);
             t.listenOneByOne(t.addNode(nullptr, 1), "low", false);
         },
         {"high began 0", "low began 0"}},
        {"child above its parent",
         [](EventDispatcherTest& t) {
             Node* parent = t.addNode();
             t.listenOneByOne(parent, "parent", false);
             t.listenOneByOne(t.addNode(parent), "child", false);
         },
         {"child began 0", "parent began 0"}},
        {"negative child below its parent",
         [](EventDispatcherTest& t) {
             Node* parent = t.addNode();
             t.listenOneByOne(t.addNode(parent, -1), "under", false);
             t.listenOneByOne(parent, "parent", false);
         },
         {"parent began 0", "under began 0"}},
        {"a child of a lower sibling stays below the higher sibling",
         [](EventDispatcherTest& t) {
             Node* low = t.addNode(nullptr, 0);
             Node* high = t.addNode(nullptr, 1);
             t.listenOneByOne(t.addNode(low, 100), "lowChild", false);
             t.listenOneByOne(high, "high", false);
         },
         {"high began 0", "lowChild began 0"}},
        {"one node's listeners in registration order",
         [](EventDispatcherTest& t) {
             Node* node = t.addNode();
             t.listenOneByOne(node, "one", false);
             t.listenOneByOne(node, "two", false);
         },
         {"one began 0", "two began 0"}},
        {"a new z-order gives a new arrival",
         [](EventDispatcherTest& t) {
             Node* moved = t.addNode();
             t.listenOneByOne(moved, "moved", false);
             t.listenOneByOne(t.addNode(), "stayed", false);
             moved->setLocalZOrder(1);
             moved->setLocalZOrder(0);
         },
         {"moved began 0", "stayed began 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh start, or listeners from the row before would be heard as well.
        restart();
        c.build(*this);
        input.tap(10, 10);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
    }
}

TEST_F(EventDispatcherTest, FixedPrioritiesGoAroundTheNodeListeners)
{
    // The name is captured by value because the handler runs long after this helper has returned.
    // Returning false leaves the finger unclaimed, so the next listener gets its turn.
    auto fixed = [this](int priority, const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            write(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    // Negative priorities come before the node listeners and positive ones after, lowest number
    // first: -5, -1, nodes, 1. Equal priorities keep the order in which they were added.
    fixed(1, "plus one");
    fixed(-1, "minus one");
    listenOneByOne(addNode(), "node", false);
    fixed(-5, "minus five");
    fixed(1, "plus one again");
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"minus five", "minus one", "node began 0", "plus one", "plus one again"}));
}

TEST_F(EventDispatcherTest, OnlyAClaimedFingerReachesTheOtherHandlers)
{
    // Added first, so it lies under the other node and hears second. It claims the finger and
    // therefore gets the move and the end; the one above declines and hears only the beginning.
    listenOneByOne(addNode(), "below", true);
    listenOneByOne(addNode(), "above", false);
    input.touchDown(0, 5, 5);
    input.touchMove(0, 6, 6);
    input.touchUp(0, 7, 7);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"above began 0", "below began 0", "below moved 0", "below ended 0"}));
}

// A claimed finger that the claimer swallows reaches nothing below it, all-at-once
// listeners included; an unclaimed or unswallowed finger goes on down.
TEST_F(EventDispatcherTest, SwallowedFingersStopAtTheirClaimer)
{
    struct Case {
        bool claims;
        bool swallows;
        Lines heard;
    };
    // Swallowing counts only together with a claim: in the last row the top listener asks to
    // swallow but declines the finger, so the others hear it in full.
    const Case cases[] = {
        {true, true, {"top began 0", "top moved 0", "top ended 0"}},
        {true,
         false,
         {"top began 0", "below began 0", "all began [0]", "top moved 0", "below moved 0", "all moved [0]",
          "top ended 0", "below ended 0", "all ended [0]"}},
        {false,
         true,
         {"top began 0", "below began 0", "all began [0]", "below moved 0", "all moved [0]", "below ended 0",
          "all ended [0]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claims " << c.claims << " swallows " << c.swallows);
        restart();
        // Added first, so it is the lowest node and hears last, after both one-by-one listeners.
        listenAllAtOnce(addNode(), "all");
        listenOneByOne(addNode(), "below", true);
        listenOneByOne(addNode(), "top", c.claims, c.swallows);
        input.touchDown(0, 1, 1);
        input.touchMove(0, 2, 2);
        input.touchUp(0, 3, 3);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
    }
}

TEST_F(EventDispatcherTest, AllAtOnceListenerHearsBothFingersOfAMove)
{
    // The test needs two fingers down at the same time, so multi-touch is switched on before any
    // input is queued.
    InputQueue::getInstance()->setMultipleTouchEnabled(true);
    listenAllAtOnce(addNode(), "pinch");
    input.touchDown(0, 100, 100);
    input.touchDown(1, 200, 200);
    input.touchMove(0, 90, 90);
    input.touchMove(1, 210, 210);
    // Finger 1 has already moved in the pending event, so this begins a second one. That event
    // still lists both fingers, although finger 0 has not moved again.
    input.touchMove(1, 220, 220);
    input.touchUp(0, 90, 90);
    // Finger 0 is up by now, so this move lists finger 1 alone.
    input.touchMove(1, 230, 230);
    input.touchUp(1, 230, 230);
    advanceFrames(1);
    // Moves reported together make one event; a finger that moves again starts the next.
    EXPECT_EQ(takeHeard(),
              (Lines{"pinch began [0]", "pinch began [1]", "pinch moved [0 1]", "pinch moved [0 1]",
                     "pinch ended [0]", "pinch moved [1]", "pinch ended [1]"}));
}

// A cancelled finger reaches the cancel handler, or the ended handler when there is none.
TEST_F(EventDispatcherTest, CancelledFingerReachesCancelOrEndedHandler)
{
    struct Case {
        bool cancelHandler;
        Lines heard;
    };
    const Case cases[] = {
        {true, {"one began 0", "all began [0]", "one cancelled 0", "all cancelled [0]"}},
        {false, {"one began 0", "all began [0]", "one ended 0", "all ended [0]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelHandler);
        restart();
        listenAllAtOnce(addNode(), "all", c.cancelHandler);
        // Claims without swallowing, so that the all-at-once listener underneath hears the same
        // finger.
        listenOneByOne(addNode(), "one", true, false, c.cancelHandler);
        input.touchDown(0, 1, 1);
        input.cancel(0);
        input.touchUp(0, 1, 1);  // the finger is gone: nothing more
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
    }
}

// Changes made by the top listener's began handler, and what the listener below
// hears of the same finger and of the next one.
TEST_F(EventDispatcherTest, ChangesFromInsideAHandlerAreSafe)
{
    struct Case {
        const char* name;
        std::function<void(EventDispatcherTest&, EventListener* below)> change;
        Lines heard;
    };
    // Disabling or removing takes effect at once, for the finger being handled too. A listener
    // added on top misses the current beginning and first hears finger 1. Disabling the dispatcher
    // lets the running event finish, so below still hears finger 0 begin, but its end and all of
    // finger 1 are lost.
    const Case cases[] = {
        {"disable the listener below",
         [](EventDispatcherTest&, EventListener* below) { below->setEnabled(false); },
         {"top began 0", "top began 1"}},
        {"remove the listener below",
         [](EventDispatcherTest& t, EventListener* below) { t.dispatcher()->removeEventListener(below); },
         {"top began 0", "top began 1"}},
        {"add a listener on top",
         [](EventDispatcherTest& t, EventListener*) {
             t.listenOneByOne(t.addNode(nullptr, 9), "new", false);
         },
         {"top began 0", "below began 0", "below ended 0", "new began 1", "top began 1", "below began 1",
          "below ended 1"}},
        {"disable the dispatcher",
         [](EventDispatcherTest& t, EventListener*) { t.dispatcher()->setEnabled(false); },
         {"top began 0", "below began 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        EventListener* below = listenOneByOne(addNode(), "below", true);
        EventListenerTouchOneByOne* top = listenOneByOne(addNode(), "top", false);
        bool changed = false;
        // Replaces the fixture's handler and captures locals by reference, so it may run only
        // within this pass of the loop. The flag makes the change happen once, on the first
        // finger; returning false keeps the listener below in play.
        top->onTouchBegan = [&](Touch* touch, Event*) {
            write("top began " + std::to_string(touch->getID()));
            if (!changed) c.change(*this, below);
            changed = true;
            return false;
        };
        input.tap(1, 1);
        advanceFrames(1);
        // A different finger id lets the expected lines tell the second touch from the first.
        input.touchDown(1, 1, 1);
        input.touchUp(1, 1, 1);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
    }
}

TEST_F(EventDispatcherTest, ANodeReleasedByItsOwnHandlerLivesUntilTheHandlerReturns)
{
    listenOneByOne(addNode(), "below", false);
    Node* doomed = addNode();
    auto* listener = listenOneByOne(doomed, "doomed", false);
    // The handler reads doomed after taking it out of the scene, so the node has to be kept alive
    // for the length of the call.
    listener->onTouchBegan = [this, doomed](Touch*, Event*) {
        doomed->removeFromParent();  // the scene held the last reference
        write(doomed->isRunning() ? "still running" : "gone from the scene");
        return false;
    };
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"gone from the scene", "below began 0"}));
    // The doomed node's listener went with it, while the touch still travelled on to the listener
    // below.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, ListenersGoWithTheirNode)
{
    Node* kept = addNode();
    listenOneByOne(kept, "kept", false);
    listenKeys(kept, "keys");
    Node* removed = addNode();
    listenOneByOne(removed, "removed", false);
    Node* child = addNode(removed);
    listenOneByOne(child, "child", false);
    // Two listeners on kept, one on removed and one on its child. Removing the subtree takes two
    // away and leaves a touch and a key listener.
    EXPECT_EQ(dispatcher()->getListenerCount(), 4u);

    removed->removeFromParent();  // with cleanup: the subtree's listeners go
    EXPECT_EQ(dispatcher()->getListenerCount(), 2u);
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::KEYBOARD), 1u);

    // Taken out without cleanup it stays registered but hears nothing until it is back.
    kept->retain();
    // The retain above is needed because the scene drops its reference here; without it the node
    // could be destroyed before it is added back.
    kept->removeFromParentAndCleanup(false);
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), Lines{});
    scene()->addChild(kept);
    // The scene holds the node again, so the test's own reference can go.
    kept->release();
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"kept began 0"}));
}

TEST_F(EventDispatcherTest, NodeOutsideTheRunningSceneOrPausedHearsNothing)
{
    // This scene is held but not run, so its listener is registered yet must stay silent
    // throughout.
    RefPtr<Scene> other(Scene::create());
    Node* elsewhere = Node::create();
    other->addChild(elsewhere);
    listenOneByOne(elsewhere, "elsewhere", false);
    Node* paused = addNode();
    listenOneByOne(paused, "paused", false);
    // Pausing is tried both ways: through the dispatcher for one node and through the node's own
    // pause() for the other.
    dispatcher()->pauseEventListenersForTarget(paused);
    Node* pausedNode = addNode();
    listenOneByOne(pausedNode, "paused node", false);
    pausedNode->pause();
    listenOneByOne(addNode(), "here", false);
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"here began 0"}));

    dispatcher()->resumeEventListenersForTarget(paused);
    pausedNode->resume();
    input.tap(1, 1);
    advanceFrames(1);
    // Resumed listeners return to their place in draw order, last added first; the one in the
    // other scene still hears nothing.
    EXPECT_EQ(takeHeard(), (Lines{"here began 0", "paused node began 0", "paused began 0"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherOrListenerHearsNothing)
{
    EventListener* listener = listenOneByOne(addNode(), "touch", false);
    dispatcher()->setEnabled(false);
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), Lines{});
    // The dispatcher is switched on before the listener is switched off, so each switch is shown
    // to silence the touch by itself.
    dispatcher()->setEnabled(true);
    listener->setEnabled(false);
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), Lines{});
    listener->setEnabled(true);
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"touch began 0"}));
}

// A claim does not outlive its finger, even when the claimer could not hear it end.
TEST_F(EventDispatcherTest, ClaimEndsWithTheFingerWhileTheListenerIsOff)
{
    auto* listener = listenOneByOne(addNode(), "touch", true);
    input.touchDown(0, 1, 1);
    advanceFrames(1);
    EXPECT_EQ(listener->getClaimedTouchCount(), 1u);
    // Switched off between the finger's start and end, so the listener holds a claim whose end it
    // will not hear.
    listener->setEnabled(false);
    input.touchUp(0, 1, 1);
    advanceFrames(1);
    EXPECT_EQ(listener->getClaimedTouchCount(), 0u);
    listener->setEnabled(true);
    // The same finger id begins anew. A claim left over from before could make this touch look
    // already owned.
    input.touchDown(0, 1, 1);
    input.touchMove(0, 2, 2);
    advanceFrames(1);
    // No "ended" line stands between the two beginnings, since the first touch ended while the
    // listener was off.
    EXPECT_EQ(takeHeard(), (Lines{"touch began 0", "touch began 0", "touch moved 0"}));
}

TEST_F(EventDispatcherTest, KeyListenersHearPressAndRelease)
{
    listenKeys(addNode(), "keys");
    EventListener* off = listenKeys(addNode(), "off");
    off->setEnabled(false);
    // One call yields both a press and a release; the menu key below is released without a press
    // and is still reported.
    input.pressBack();
    input.keyUp(EventKeyboard::KeyCode::KEY_MENU);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(),
              (Lines{"keys pressed KEY_BACK", "keys released KEY_BACK", "keys released KEY_MENU"}));
}

TEST_F(EventDispatcherTest, StoppedEventReachesNoFurtherListener)
{
    listenOneByOne(addNode(), "below", false);
    auto* top = listenOneByOne(addNode(), "top", false);
    // This handler writes nothing and declines the finger, so an empty list can only mean that
    // stopping the event kept it from the listener below.
    top->onTouchBegan = [](Touch*, Event* event) {
        event->stopPropagation();
        return false;
    };
    input.tap(1, 1);
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), Lines{});
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefusedWithALogLine)
{
    // Four attempts fail and log one line each: a listener without a began handler, then three
    // more registrations of a listener that is already in place, by node, by priority and with a
    // null node. The one good registration is what remains.
    LogCapture log;
    auto* noHandler = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(noHandler, addNode());
    auto* twice = listenOneByOne(addNode(), "twice");
    dispatcher()->addEventListenerWithSceneGraphPriority(twice, addNode());
    dispatcher()->addEventListenerWithFixedPriority(twice, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(twice, nullptr);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(log.records().size(), 4u);
}

}  // namespace
