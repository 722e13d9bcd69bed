#pragma once
// A host script: JSON lines of timed input that a headless run plays into the game.
//
// Each line is one object with the virtual time "t" (seconds, >= 0) and exactly one
// action:
//   {"t":1.5,"touch":"down"|"move"|"up"|"cancel","id":0,"x":512,"y":384}
//   {"t":2,"key":"back"}
//   {"t":3,"app":"background"|"foreground"}
//   {"t":4,"java":"getMorePath","args":["/tmp/more.png"]}
//   {"t":5,"screenshot":"title.png"}
// Coordinates are design points (1024 x 768, origin bottom left). Blank lines and
// lines starting with '#' are skipped. A bad line (not JSON, a missing or mistyped
// field, an unknown key or value) is reported with its line number and left out;
// the other lines still play. Events come back sorted by time, lines of the same
// time in file order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A JSON value as a script carries it: the arguments of a Java callback.
struct ScriptValue {
    enum class Type { Null, Bool, Number, String, Array };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    bool integral = false;  // a number written without fraction or exponent that fits 64 bits
    std::int64_t integer = 0;
    std::string text;
    std::vector<ScriptValue> items;

    // The value as JSON, for logs and errors.
    std::string toJson() const;
};

enum class TouchPhase { Down, Move, Up, Cancel };
enum class AppState { Background, Foreground };

const char* toString(TouchPhase phase);
const char* toString(AppState state);

struct ScriptEvent {
    enum class Kind { Touch, Key, App, Java, Screenshot };

    double t = 0.0;
    int line = 0;  // 1-based line of the script
    Kind kind = Kind::Touch;

    TouchPhase phase = TouchPhase::Down;  // Touch
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    AppState app = AppState::Background;  // App
    std::string name;                     // Java: the callback; Screenshot: the file
    std::vector<ScriptValue> args;        // Java

    // Events of each input kind, at time 0.
    static ScriptEvent touch(TouchPhase phase, int id, float x, float y);
    static ScriptEvent backKey();
    static ScriptEvent appState(AppState state);
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class Script {
  public:
    // `origin` names the script in error lines ("play.jsonl:3: ...").
    static Script parse(std::string_view text, std::string origin = "script");
    // A missing or unreadable file, one that is not a regular file or one larger than the
    // script cap gives an empty script and one error (line 0) saying which.
    static Script load(const std::string& path);

    const std::vector<ScriptEvent>& events() const { return events_; }
    const std::vector<ScriptError>& errors() const { return errors_; }
    const std::string& origin() const { return origin_; }
    // "origin:line: message" for each error, in line order.
    std::vector<std::string> errorLines() const;

    // Leaves out the event of `line` and records why (a check made after parsing,
    // such as an unknown Java callback).
    void reject(int line, std::string message);
    // Leaves out the events of every line given, in time linear in the script.
    void reject(std::vector<ScriptError> rejected);

  private:
    std::string origin_;
    std::vector<ScriptEvent> events_;
    std::vector<ScriptError> errors_;
};

}  // namespace host
