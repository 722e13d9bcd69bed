/*
 * Drives the singleton audio engine over a real SDL_mixer device on the dummy driver, so decoding,
 * channel use and the end of playback happen as they would with sound. Set-up writes short WAV
 * tones to a temp folder, opens the back end, keeps a raw pointer to it and moves ownership to the
 * engine. Tests then act through the engine and look at the result through that pointer,
 * Mix_Volume or captured log lines. Playback ends on another thread, so waiting for an end is done
 * by bounded polling.
 */
#include "engine/audio/SdlAudioBackend.hpp"

#include "SoundFolder.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"

#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using engine::SdlAudioBackend;
using engine::SimpleAudioEngine;
namespace fs = std::filesystem;

// Emits the lowest byte first whatever the host's byte order, as WAV requires: 22050 is 0x5622, so
// two bytes come out as 22 56.
void putLE(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// A mono 16-bit PCM tone of `ms` milliseconds at 22050 Hz.
void writeTone(const fs::path& path, int ms)
{
    constexpr std::uint32_t kRate = 22050;
    // Multiplying before dividing keeps the fraction of a second: 22050 * 20 / 1000 gives 441
    // samples. The product must fit 32 bits, which holds up to 194783 ms.
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(ms) / 1000;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes plus two bytes per
    // sample, so 918 for 441 samples.
    putLE(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with the mono 16-bit format.
    putLE(out, kRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out << "data";
    putLE(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate);
        // Going through int16_t gives a negative sample its two's complement bits, so -1 is
        // written as ff ff. The peak of 8000 is well inside the 16-bit range.
        putLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffffu, 2);
    }
}

// Waits (bounded, never asserted on) for the audio thread to get somewhere.
bool eventually(const std::function<bool()>& done)
{
    // Gives up after 1000 sleeps of 5 ms, about five seconds. The final call after the loop
    // catches a condition that came true during the last sleep.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// The engine on SDL_mixer over SDL's "dummy" driver: a real mixer and audio
// thread with no sound card.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeTone(sounds_ / "tap sparkle 1.mp3", 20);  // SDL_mixer goes by content, not the name
        writeTone(sounds_ / "Tap Button.mp3", 20);
        writeTone(sounds_ / "level screen.mp3", 20);
        sounds_.put("broken.mp3", "not a sound at all");
        auto backend = SdlAudioBackend::open();
        ASSERT_NE(backend, nullptr);
        // The raw pointer has to be taken before the move below empties the unique_ptr.
        sdl_ = backend.get();
        audio()->setBackend(std::move(backend));
        // The engine is shared by the whole process, so the volume is set here rather than left to
        // what an earlier test chose.
        audio()->setEffectsVolume(1.0f);
    }
    // Runs before the fixture's members are destroyed, so the engine gives up the back end while
    // the sound folder still exists.
    void TearDown() override { audio()->setBackend(nullptr); }
    static SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }

    SoundFolder sounds_{"sdl-audio"};
    SdlAudioBackend* sdl_ = nullptr;
};

TEST_F(SdlAudioTest, ShortEffectPlaysToItsEndAndItsIdGoesStale)
{
    const unsigned id = audio()->playEffect("tap sparkle 1.mp3");
    EXPECT_TRUE(sdl_->isEffectPlaying(id));
    ASSERT_TRUE(eventually([&] { return !sdl_->isEffectPlaying(id); }));
    // The stale id names nothing: stopping, pausing or resuming it leaves a newer
    // effect alone.
    const unsigned loop = audio()->playEffect("Tap Button.mp3", true);
    audio()->stopEffect(id);
    audio()->pauseEffect(id);
    audio()->resumeEffect(id);
    // Zero is not handed out as an id, so this must also leave the loop playing.
    audio()->stopEffect(0);
    EXPECT_TRUE(sdl_->isEffectPlaying(loop));
    EXPECT_EQ(sdl_->getPlayingEffectCount(), 1u);
}

TEST_F(SdlAudioTest, StopPauseAndResumeActOnOneEffect)
{
    const unsigned a = audio()->playEffect("Tap Button.mp3", true);
    const unsigned b = audio()->playEffect("tap sparkle 1.mp3", true);
    audio()->pauseEffect(a);
    EXPECT_TRUE(sdl_->isEffectPlaying(a)) << "a paused effect is still there";
    audio()->resumeEffect(a);
    audio()->stopEffect(b);
    EXPECT_FALSE(sdl_->isEffectPlaying(b));
    EXPECT_TRUE(sdl_->isEffectPlaying(a));
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    EXPECT_TRUE(sdl_->isEffectPlaying(a));
    audio()->stopAllEffects();
    EXPECT_EQ(sdl_->getPlayingEffectCount(), 0u);
}

TEST_F(SdlAudioTest, RepeatedEffectIsDecodedOnce)
{
    // Six plays of two different files leave two cache entries: the cache counts files, not plays.
    for (int i = 0; i < 5; ++i)
        audio()->playEffect("Tap Button.mp3");
    audio()->playEffect("tap sparkle 1.mp3");
    EXPECT_EQ(sdl_->getCachedEffectCount(), 2u);
}

TEST_F(SdlAudioTest, CacheOverBudgetDropsSoundsThatAreNotPlaying)
{
    // With a budget of zero every decoded sound is over budget, so whether an entry stays depends
    // only on whether it is playing.
    sdl_->setCacheBudget(0);
    const unsigned a = audio()->playEffect("Tap Button.mp3", true);
    audio()->playEffect("tap sparkle 1.mp3", true);
    EXPECT_EQ(sdl_->getCachedEffectCount(), 2u) << "playing sounds are kept";
    audio()->stopAllEffects();
    EXPECT_FALSE(sdl_->isEffectPlaying(a));
    // Both earlier sounds are idle by now, so decoding a third drops them and leaves one entry.
    audio()->playEffect("level screen.mp3", true);
    EXPECT_EQ(sdl_->getCachedEffectCount(), 1u) << "the next sound decoded makes room";
}

TEST_F(SdlAudioTest, ChannelPoolGrowsThenDropsWithOneLogLine)
{
    engine::LogCapture log;
    std::vector<unsigned> ids;
    ids.reserve(SdlAudioBackend::kMaxChannels);
    // Looping keeps each channel occupied, so no short tone can end and free one before the pool
    // is full.
    for (int i = 0; i < SdlAudioBackend::kMaxChannels; ++i)
        ids.push_back(audio()->playEffect("Tap Button.mp3", true));
    EXPECT_EQ(sdl_->getChannelCount(), SdlAudioBackend::kMaxChannels);
    EXPECT_EQ(sdl_->getPlayingEffectCount(), static_cast<std::size_t>(SdlAudioBackend::kMaxChannels));
    EXPECT_EQ(log.count("dropped"), 0u);
    const unsigned dropped = audio()->playEffect("Tap Button.mp3", true);
    EXPECT_EQ(dropped, ids.back() + 1) << "a dropped effect still gets its id";
    EXPECT_FALSE(sdl_->isEffectPlaying(dropped));
    EXPECT_EQ(log.count("dropped"), 1u);
    audio()->stopEffect(ids.front());
    const unsigned after = audio()->playEffect("Tap Button.mp3", true);
    EXPECT_TRUE(sdl_->isEffectPlaying(after)) << "a stopped effect's channel is used again";
}

TEST_F(SdlAudioTest, EffectsVolumeScalesPlayingAndLaterEffects)
{
    const unsigned full = audio()->playEffect("Tap Button.mp3", true, 1.0f, 0.0f, 1.0f);
    const unsigned half = audio()->playEffect("Tap Button.mp3", true, 1.0f, 0.0f, 0.5f);
    ASSERT_TRUE(sdl_->isEffectPlaying(full) && sdl_->isEffectPlaying(half));
    // The first two effects took the first two channels.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64. Passing -1 reads a channel's volume
    // without changing it.
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2);
    audio()->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(1, -1), 0);
    audio()->playEffect("tap sparkle 1.mp3", true);
    EXPECT_EQ(Mix_Volume(2, -1), 0);
    // Coming back from zero to 64 shows that the effect's own gain is kept apart from the master
    // volume; scaling the current channel volume would stay at zero.
    audio()->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(SdlAudioTest, MissingOrUndecodableFileGivesAnIdAndSilence)
{
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {{"absent.mp3", "not found"}, {"broken.mp3", "cannot decode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each row starts the counts at zero, so each file must log its own
        // single line.
        engine::LogCapture log;
        const unsigned id = audio()->playEffect(c.file);
        EXPECT_GT(id, 0u);
        EXPECT_FALSE(sdl_->isEffectPlaying(id));
        EXPECT_EQ(log.count(c.file), 1u);
        EXPECT_EQ(log.count(c.logged), 1u);
    }
}

TEST_F(SdlAudioTest, MusicLoopsOrRunsOut)
{
    audio()->playBackgroundMusic("level screen.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("level screen.mp3", false);
    // The track is 20 ms long and does not loop, so the state turns false without any call from
    // the test.
    EXPECT_TRUE(eventually([] { return !audio()->isBackgroundMusicPlaying(); }));
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, SecondDeviceBackEndIsRefused)
{
    engine::LogCapture log;
    // The fixture's back end already holds the device, so open() gives null while openOrSilent()
    // still returns a usable object.
    EXPECT_EQ(SdlAudioBackend::open(), nullptr);
    EXPECT_EQ(log.count("already open"), 1u);
    EXPECT_STREQ(SdlAudioBackend::openOrSilent()->getName(), "silent");
}

}  // namespace
