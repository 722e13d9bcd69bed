#pragma once
// The base of what the event dispatcher hands to listeners. An event lives for one
// dispatch; listeners must not keep it.

namespace engine {

class Node;

class Event {
  public:
    enum class Type { TOUCH, KEYBOARD };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return type_; }

    // The listeners after the current one do not hear this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the listener being called (nullptr for a fixed-priority listener).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }

  private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
