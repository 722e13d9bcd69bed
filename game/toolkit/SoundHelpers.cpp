/*
 * Plays interface sounds and voice lines through the shared audio engine, with playOnce as the one
 * way in. Interface sounds drop the returned id, while voice lines store it in the global
 * TagVocal, which stopVoice reads; stopping therefore has to come before the new id is stored.
 */
#include "game/toolkit/SoundHelpers.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Node.hpp"

#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"

namespace {

unsigned int playOnce(const std::string& file)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopVoice() { engine::SimpleAudioEngine::getInstance()->stopEffect(TagVocal); }

// Plays `pattern` numbered `base` + arc4random() AND 3.
void playNumbered(const char* pattern, unsigned base)
{
    // The mask leaves 0 to 3, so with base 1 a random 6 gives 6 & 3 = 2 and plays number 3.
    playOnce(getFormatedString(pattern, static_cast<int>(base + (engine::Random::arc4random() & 3u))));
}

}  // namespace

void stopAndForget(unsigned int& soundId)
{
    // Zero means no sound is held, which makes repeated calls harmless.
    if (soundId == 0) return;
    engine::SimpleAudioEngine::getInstance()->stopEffect(soundId);
    soundId = 0;
}

void TapSound() { playOnce("common pick.mp3"); }
void TapButtonSound() { playOnce("Tap Button.mp3"); }
void MainPanelTapSound() { playOnce("main panel tap.mp3"); }
void PickSound() { playOnce("common pick.mp3"); }
void PopupOpenSound() { playOnce("window pop up open.mp3"); }
void PopupCloseSound() { playOnce("window pop up close.mp3"); }
void PutSound() { playOnce("put sound.mp3"); }
void ToolEntrySound() { playOnce("tool entry.mp3"); }
void playSFX(const std::string& file) { playOnce(file); }
void SparkleSound() { playNumbered("tap sparkle %d.mp3", 1); }
void PlaySparkle() { playNumbered("Sparkle %d.mp3", 2); }

void PlayVocal(engine::Node* host, float delay, const std::string& file)
{
    if (!host) {
        engine::logf(engine::LogLevel::Warning, "toolkit", "PlayVocal: no node to run \"%s\" on",
                     file.c_str());
        return;
    }
    // `file` is captured by value because the action runs after this function has returned and the
    // caller's string may be gone. The old line is stopped when the delay ends, so it keeps
    // sounding until then.
    auto* speak = engine::CallFunc::create([file] {
        stopVoice();
        TagVocal = playOnce(file);
    });
    host->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), speak, engine::DelayTime::create(2.0f)));
}

void PlayAppreciation(int kind)
{
    using namespace AppreciationVoices;
    const char* file = nullptr;
    switch (kind) {
    case 10:
    case 13:
    case 14:
        stopVoice();
        file = kStyle[engine::Random::arc4random() % kStyle.size()];
        break;
    case 15:
    case 16:
        stopVoice();
        file = kSparkle[engine::Random::arc4random() % kSparkle.size()];
        break;
    case 12:
        stopVoice();
        // The mask spans the table's 16 entries: a random 18 gives 18 & 15 = 2, a nullptr entry,
        // so nothing plays.
        file = kOrnament[engine::Random::arc4random() & 15u];
        break;
    default:
        return;
    }
    // A draw without a file leaves the old line stopped and TagVocal as it was.
    if (file) TagVocal = playOnce(file);
}
