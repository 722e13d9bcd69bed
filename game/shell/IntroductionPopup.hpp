#pragma once
// The story pop-up shown before each wedding activity and before the honeymoon menu: a card with
// the activity's story, read aloud by its story voice. The voice starts 0.8 s after the pop-up is
// built; Navigation() opens the activity of the running level when the voice's stored length
// plus 1 s has passed (the hand and foot decorations first play an introduction voice of
// 10.11 s), or 0.3 s after a tap on Skip, which silences everything.
//
// The story is chosen by the running level: 100 is the honeymoon; any other level takes the row
// of the scene id that the navigation table holds for it, and a level outside the table, like
// a scene id without a row, has no story (an empty card that still moves on after 1.8 s).
//
// Engine thread only.

#include "game/shell/ScreenLayer.hpp"

#include <string>

namespace engine {
class Label;
class Scene;
}  // namespace engine

// One row of the story table: the voice's length as stored (not measured), the voice and the text,
// shown exactly as it stands.
struct StoryRow {
    int sceneId;  // 100 for the honeymoon menu
    float length;
    const char* voice;
    const char* text;
};

class IntroductionPopup : public ScreenLayer {
  public:
    // A new scene holding one new, initialised pop-up layer.
    static engine::Scene* createScene();

    // The row for the running level, or nullptr when it has none.
    static const StoryRow* findStory();

    bool init() override;
    // Starts the story voice paused (its id in TagVocal), sets storyDuration and returns the
    // story text; "" and nothing else changed when the running level has no story.
    std::string getText();
    // Skip; every touch is claimed.
    using ScreenLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* card = nullptr;
    engine::Sprite* skip = nullptr;
    engine::Label* storyLabel = nullptr;
    float storyDuration = 0.0f;

  private:
    void startTimeline();
};
