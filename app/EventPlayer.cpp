#include "app/EventPlayer.hpp"

#include "app/JavaCallbacks.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputQueue.hpp"

namespace host {
namespace {

using engine::InputQueue;

// A Java argument as a trace value: scalars as they are, lists as their JSON text.
engine::TraceScalar traceScalar(const ScriptValue& v)
{
    switch (v.type) {
    case ScriptValue::Type::Null: return nullptr;
    case ScriptValue::Type::Bool: return v.boolean;
    case ScriptValue::Type::Number:
        if (v.integral) return v.integer;
        return v.number;
    case ScriptValue::Type::String: return v.text;
    case ScriptValue::Type::Array: return v.toJson();
    }
    return nullptr;
}

}  // namespace

void EventPlayer::play(const ScriptEvent& event)
{
    InputQueue* queue = InputQueue::getInstance();
    switch (event.kind) {
    case ScriptEvent::Kind::Touch: {
        engine::Trace::emit("input", {{"touch", toString(event.phase)}, {"id", event.id}, {"x", event.x}, {"y", event.y}});
        const engine::Vec2 point(event.x, event.y);
        switch (event.phase) {
        case TouchPhase::Down: queue->touchDown(event.id, point, InputQueue::Space::Design); break;
        case TouchPhase::Move: queue->touchMove(event.id, point, InputQueue::Space::Design); break;
        case TouchPhase::Up: queue->touchUp(event.id, point, InputQueue::Space::Design); break;
        case TouchPhase::Cancel: queue->touchCancel(event.id); break;
        }
        break;
    }
    case ScriptEvent::Kind::Key:
        engine::Trace::emit("input", {{"key", "back"}});
        queue->keyDown(engine::EventKeyboard::KeyCode::KEY_BACK);
        queue->keyUp(engine::EventKeyboard::KeyCode::KEY_BACK);
        break;
    case ScriptEvent::Kind::App:
        engine::Trace::emit("input", {{"app", toString(event.app)}});
        if (event.app == AppState::Background) queue->enterBackground();
        else queue->enterForeground();
        break;
    case ScriptEvent::Kind::Java: {
        std::vector<engine::TraceScalar> args;
        for (const ScriptValue& v : event.args) args.push_back(traceScalar(v));
        engine::Trace::emit("input", {{"java", event.name}, {"args", engine::TraceValue::makeList(std::move(args))}});
        JavaCallbacks::call(event.name, event.args);
        break;
    }
    case ScriptEvent::Kind::Screenshot: break;
    }
}

}  // namespace host
