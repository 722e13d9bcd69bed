#pragma once
// The sounds of every scene: interface sounds that fire and forget, and the scripted voice
// channel TagVocal, which holds one line at a time. Every sound is one audio-engine effect
// with no loop, pitch 1, pan 0 and gain 1; none checks the sound switches (the effects
// volume mutes them). A fire-and-forget sound can only be cut by stopping all effects.
// Engine thread only.

#include <array>
#include <string>

namespace engine {
class Node;
}

void TapSound();           // "common pick.mp3"
void TapButtonSound();     // "Tap Button.mp3"
void MainPanelTapSound();  // "main panel tap.mp3"
void PickSound();          // "common pick.mp3"
void PopupOpenSound();     // "window pop up open.mp3"
void PopupCloseSound();    // "window pop up close.mp3"
void PutSound();           // "put sound.mp3"
void ToolEntrySound();     // "tool entry.mp3"
void playSFX(const std::string& file);
// "tap sparkle 1.mp3" to "tap sparkle 4.mp3", by arc4random().
void SparkleSound();
// "Sparkle 2.mp3" to "Sparkle 5.mp3", by arc4random().
void PlaySparkle();

// Stops the effect `soundId` holds, if it holds one, and forgets it (sets it to 0), so that a
// caller that stops on every frame stops the sound once and then nothing.
void stopAndForget(unsigned int& soundId);

// Schedules `file` as the next voice line, `delay` seconds from now, on `host`: the host runs
// wait `delay`, then (stop TagVocal, play the line, keep its id in TagVocal), then wait 2 s, so
// it is busy for delay + 2 s. Stopping the host's actions before the line starts cancels it;
// afterwards the line plays on.
void PlayVocal(engine::Node* host, float delay, const std::string& file);

// A random praise line of `kind` at once, through the voice channel. Kinds 10, 12, 13, 14, 15
// and 16 stop the current line first; some draws of kind 12 play nothing in its place. Other
// kinds change nothing.
void PlayAppreciation(int kind);

// The praise tables, one file per draw; nullptr where a draw plays nothing.
namespace AppreciationVoices {
// Kinds 10, 13, 14: arc4random() mod 6.
inline constexpr std::array<const char*, 6> kStyle = {
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "pretty.mp3", "stylish.mp3",
};
// Kinds 15, 16: arc4random() mod 6.
inline constexpr std::array<const char*, 6> kSparkle = {
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "sparkling.mp3", "unique.mp3",
};
// Kind 12: arc4random() AND 15.
inline constexpr std::array<const char*, 16> kOrnament = {
    "amazing.mp3",           // 0
    "awesome.mp3",           // 1
    nullptr,                 // 2
    "beautiful.mp3",         // 3
    "impressive.mp3",        // 4
    "lovely.mp3",            // 5
    nullptr,                 // 6
    "nice anklet.mp3",       // 7
    "perfect.mp3",           // 8
    "perfect.mp3",           // 9
    "pretty.mp3",            // 10
    "so different.mp3",      // 11
    "sparkling anklet.mp3",  // 12
    nullptr,                 // 13
    nullptr,                 // 14
    nullptr,                 // 15
};
}  // namespace AppreciationVoices
