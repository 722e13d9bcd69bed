/*
 * Turns one ScriptEvent into a call on the engine's input driver or on a Java callback, choosing
 * by kind and, for touches, by phase. The monkey's steps, the window's events and the script's all
 * come through play(), so they take the same path into the game. Nothing is kept between calls:
 * the driver is made afresh for each event.
 */
#include "app/EventPlayer.hpp"

#include "app/JavaCallbacks.hpp"

#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"

namespace host {
namespace {

// A Java argument as a trace value: scalars as they are, lists as their JSON text.
engine::TraceScalar traceScalar(const ScriptValue& v)
{
    switch (v.type) {
    case ScriptValue::Type::Null:
        return nullptr;
    case ScriptValue::Type::Bool:
        return v.boolean;
    case ScriptValue::Type::Number:
        // Whole numbers stay integers, so they enter the trace through a different TraceScalar
        // alternative than fractional ones.
        if (v.integral) return v.integer;
        return v.number;
    case ScriptValue::Type::String:
        return v.text;
    case ScriptValue::Type::Array:
        return v.toJson();
    }
    return nullptr;
}

}  // namespace

void EventPlayer::play(const ScriptEvent& event)
{
    engine::InputDriver driver;
    switch (event.kind) {
    case ScriptEvent::Kind::Touch:
        switch (event.phase) {
        case TouchPhase::Down:
            driver.touchDown(event.id, event.x, event.y);
            break;
        case TouchPhase::Move:
            driver.touchMove(event.id, event.x, event.y);
            break;
        case TouchPhase::Up:
            driver.touchUp(event.id, event.x, event.y);
            break;
        case TouchPhase::Cancel:
            driver.cancel(event.id);
            break;
        }
        break;
    case ScriptEvent::Kind::Key:
        driver.pressBack();
        break;
    case ScriptEvent::Kind::App:
        if (event.app == AppState::Background)
            driver.background();
        else
            driver.foreground();
        break;
    case ScriptEvent::Kind::Java: {
        std::vector<engine::TraceScalar> args;
        for (const ScriptValue& v : event.args)
            args.push_back(traceScalar(v));
        // The trace line goes out before the call, so whatever the callback traces in turn comes
        // after it. Only the local list is moved from; event.args is still whole for the call.
        engine::Trace::emit("input", {{"kind", "java"},
                                      {"callback", event.name},
                                      {"args", engine::TraceValue::makeList(std::move(args))}});
        JavaCallbacks::call(event.name, event.args);
        break;
    }
    case ScriptEvent::Kind::Screenshot:
        break;
    }
}

}  // namespace host
