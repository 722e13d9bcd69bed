#pragma once
// An action that plays a sound for its duration: the effect starts when the action starts
// (looping when `loop` is not 0) and is stopped when the action's time is over or the action
// is stopped. In a sequence, a CCSoundAction of 1 s plays at most the first second of its file.

#include "engine/action/ActionInterval.hpp"

#include <string>

class CCSoundAction : public engine::ActionInterval {
  public:
    static CCSoundAction* create(const std::string& file, float duration, int loop);
    ~CCSoundAction() override;

    virtual const std::string& getFileName() const { return fileName; }
    // The sound's id, 0 until started.
    virtual unsigned int getID() const { return soundId; }
    virtual int getIDD() const { return loop; }
    virtual bool init(const std::string& file, float duration, int loopFlag);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // A fresh action with the same file, duration and loop; reversed, it is the same.
    CCSoundAction* clone() const override;
    CCSoundAction* reverse() const override;

  private:
    std::string fileName;
    unsigned int soundId = 0;
    int loop = 0;
};
