#pragma once
// An action after whose duration its target sprite shows the image `file`. On start the
// target is given a sequence of its own: wait the duration, then a one-frame animation of the
// image (0.1 s) that is not undone. So the swap happens even when the sequence that started
// this action is stopped meanwhile, unless the target's own actions are stopped; with
// duration 0 it happens at the target's next action update.

#include "engine/action/ActionInterval.hpp"

#include <string>

class CCImageChange : public engine::ActionInterval {
  public:
    static CCImageChange* create(const std::string& file, float duration);
    // Duration 0.
    static CCImageChange* create(const std::string& file);
    ~CCImageChange() override;

    virtual const std::string& getFileName() const { return fileName; }
    virtual bool init(const std::string& file, float duration);
    // Sets the file only.
    virtual bool init(const std::string& file);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // A fresh action with the same file and duration; reversed, it is the same.
    CCImageChange* clone() const override;
    CCImageChange* reverse() const override;

  private:
    std::string fileName;
};
