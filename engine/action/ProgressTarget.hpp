#pragma once
// What progress actions act on: a node kind with a percentage (a progress timer).

namespace engine {

class ProgressTarget {
  public:
    virtual ~ProgressTarget() = default;
    // 0 to 100.
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
