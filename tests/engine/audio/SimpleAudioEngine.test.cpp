/*
 * Drives the engine's shared SimpleAudioEngine instance against a recording back end and checks
 * what reaches it. The fixture swaps in a fresh recorder, a hand-set clock and full volumes before
 * each test, and removes the recorder and clock afterwards, because the engine instance outlives
 * the fixture. A test makes engine calls, then reads the recorder's list, the captured log lines
 * or the trace events. The last test replaces the recorder with the SDL back end's silent fallback
 * and looks only at the engine's own answers and the log.
 */
#include "engine/audio/SimpleAudioEngine.hpp"

#include "SoundFolder.hpp"

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/SdlAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::AudioRecord;
using engine::RecordingAudioBackend;
using engine::SimpleAudioEngine;

// Installs a recorder over a temp asset folder holding a few (empty) sound files;
// the engine only checks that they exist.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The files must exist before a test plays them: a name that is not found changes the
        // record and adds a log line, which several tests count.
        for (const char* name :
             {"common pick.mp3", "Tap Button.mp3", "main screen.mp3", "Apply some soap.mp3"})
            sounds_.put(name, "x");
        auto recorder = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before the move, since ownership passes to the engine on the
        // next line. It is good only while this recorder stays installed.
        rec_ = recorder.get();
        audio()->setBackend(std::move(recorder));
        // The clock reads now_ through the fixture, so a test moves time by assigning that field.
        audio()->setClock([this] { return now_; });
        // Volumes live in the shared engine, so a value left by an earlier test, such as 0.5 or
        // 0.7, would otherwise carry over into this one.
        audio()->setEffectsVolume(1.0f);
        audio()->setBackgroundMusicVolume(1.0f);
        // Drops whatever the setup calls above recorded, so that records()[0] is the test's own
        // first call.
        rec_->clear();
    }
    void TearDown() override
    {
        // The installed clock captures this fixture; left in place, it would read now_ after the
        // fixture is destroyed.
        audio()->setClock(nullptr);
        audio()->setBackend(nullptr);
    }
    static SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }

    SoundFolder sounds_{"audio-engine"};
    RecordingAudioBackend* rec_ = nullptr;
    double now_ = 0.0;
};

TEST_F(AudioEngineTest, IdsGrowAndAreNeverReused)
{
    const unsigned a = audio()->playEffect("common pick.mp3");
    const unsigned b = audio()->playEffect("common pick.mp3");
    // Ids start no lower than 1. The exact value depends on which tests ran earlier in the
    // process, so the other checks are relative to this one.
    EXPECT_GE(a, 1u);
    EXPECT_EQ(b, a + 1);
    audio()->stopEffect(b);
    audio()->stopAllEffects();
    const unsigned c = audio()->playEffect("Tap Button.mp3");
    EXPECT_EQ(c, b + 1) << "stopping frees no id for reuse";
    // rec_ still points at the recorder being replaced here, so nothing below this line may read
    // it.
    audio()->setBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(audio()->playEffect("Tap Button.mp3"), c + 1) << "ids carry over a change of back end";
}

TEST_F(AudioEngineTest, MissingFileLogsOneLineAndStillGetsAFreshId)
{
    engine::LogCapture log;
    const unsigned before = audio()->playEffect("common pick.mp3");
    const unsigned id = audio()->playEffect("no such voice.mp3");
    EXPECT_EQ(id, before + 1);
    EXPECT_EQ(log.count("no such voice.mp3"), 1u);
    // Exactly one line in the whole capture also proves that the effect that was found logged
    // nothing.
    EXPECT_EQ(log.records().size(), 1u);
    audio()->playBackgroundMusic("no such music.mp3", true);
    EXPECT_EQ(log.count("no such music.mp3"), 1u);
    const auto plays = rec_->records("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].found);
    // The missing file is still passed to the back end, marked as not found, under the same id the
    // caller received.
    EXPECT_FALSE(plays[1].found);
    EXPECT_EQ(plays[1].id, id);
}

// Each call reaches the back end as one record stamped with the engine's clock,
// and is reported as one "audio" trace event of the same op.
TEST_F(AudioEngineTest, EveryCallIsRecordedAndTraced)
{
    engine::TraceCapture trace;
    // The steps capture this by reference and the second one fills it in, so the pause, resume and
    // stop steps must run after that one.
    unsigned soap = 0;  // the id of the effect the single-effect calls name
    struct Step {
        std::function<void()> call;
        const char* op;
        const char* file;
        bool loop;
        float pan;
        float gain;
        float volume;
        bool namesSoap;
    };
    // Row order is call order, and each row is matched to a record by index. Fields an op does not
    // use hold the values expected in its record: empty file, no loop, pan 0, gain 1, volume 0.
    const Step steps[] = {
        {[&] { audio()->playBackgroundMusic("main screen.mp3", true); }, "playMusic", "main screen.mp3", true,
         0, 1, 0, false},
        {[&] { soap = audio()->playEffect("Apply some soap.mp3", false, 1.0f, -0.5f, 0.25f); }, "playEffect",
         "Apply some soap.mp3", false, -0.5f, 0.25f, 0, true},
        {[&] { audio()->playEffect("common pick.mp3", true); }, "playEffect", "common pick.mp3", true, 0, 1,
         0, false},
        {[&] { audio()->pauseEffect(soap); }, "pauseEffect", "", false, 0, 1, 0, true},
        {[&] { audio()->resumeEffect(soap); }, "resumeEffect", "", false, 0, 1, 0, true},
        {[&] { audio()->stopEffect(soap); }, "stopEffect", "", false, 0, 1, 0, true},
        {[&] { audio()->pauseAllEffects(); }, "pauseAllEffects", "", false, 0, 1, 0, false},
        {[&] { audio()->resumeAllEffects(); }, "resumeAllEffects", "", false, 0, 1, 0, false},
        {[&] { audio()->stopAllEffects(); }, "stopAllEffects", "", false, 0, 1, 0, false},
        {[&] { audio()->setEffectsVolume(0.0f); }, "effectsVolume", "", false, 0, 1, 0.0f, false},
        {[&] { audio()->setBackgroundMusicVolume(0.5f); }, "musicVolume", "", false, 0, 1, 0.5f, false},
        {[&] { audio()->pauseBackgroundMusic(); }, "pauseMusic", "", false, 0, 1, 0, false},
        {[&] { audio()->resumeBackgroundMusic(); }, "resumeMusic", "", false, 0, 1, 0, false},
        {[&] { audio()->stopBackgroundMusic(); }, "stopMusic", "", false, 0, 1, 0, false},
    };
    constexpr std::size_t kSteps = std::size(steps);
    for (std::size_t i = 0; i < kSteps; ++i) {
        // Step 3, for example, runs at 1.5. Multiples of a half are exact in binary, so the times
        // below can be compared with plain equality.
        now_ = 0.5 * static_cast<double>(i);
        steps[i].call();
    }
    const auto& records = rec_->records();
    const auto events = trace.events("audio");
    // These are fatal checks because the loop below indexes both lists up to kSteps.
    ASSERT_EQ(records.size(), kSteps);
    ASSERT_EQ(events.size(), kSteps);
    for (std::size_t i = 0; i < kSteps; ++i) {
        const Step& want = steps[i];
        const AudioRecord& got = records[i];
        SCOPED_TRACE(want.op);
        EXPECT_EQ(got.op, want.op);
        EXPECT_EQ(events[i].fieldText("op"), want.op);
        EXPECT_EQ(got.time, 0.5 * static_cast<double>(i));
        EXPECT_EQ(got.file, want.file);
        EXPECT_EQ(events[i].fieldText("file"), want.file);
        EXPECT_EQ(got.loop, want.loop);
        EXPECT_EQ(got.pan, want.pan);
        EXPECT_EQ(got.gain, want.gain);
        EXPECT_EQ(got.volume, want.volume);
        // Ids are compared just for the steps tied to the soap effect; the looped pick sound gets
        // an id of its own, which is not checked here.
        if (want.namesSoap) {
            EXPECT_EQ(got.id, soap);
            EXPECT_EQ(events[i].fieldText("id"), std::to_string(soap));
        }
    }
    // Index 2 is the looped pick sound and index 10 the music volume step, so inserting a row
    // above either one shifts these numbers.
    EXPECT_EQ(events[2].fieldText("loop"), "true");
    EXPECT_EQ(events[10].fieldText("value"), "0.5");
}

TEST_F(AudioEngineTest, VolumesAreClampedAndNaNIsRefused)
{
    struct Case {
        float set;
        float expected;
        bool logs;
    };
    // The rows depend on their order: NaN must leave the volume as it was, and the 0.7 it expects
    // is what the row before it set.
    const Case cases[] = {
        {0.3f, 0.3f, false},
        {-0.5f, 0.0f, false},
        {1.5f, 1.0f, false},
        {0.7f, 0.7f, false},
        {std::numeric_limits<float>::quiet_NaN(), 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        engine::LogCapture log;
        audio()->setEffectsVolume(c.set);
        audio()->setBackgroundMusicVolume(c.set);
        EXPECT_EQ(audio()->getEffectsVolume(), c.expected);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.expected);
        ASSERT_FALSE(rec_->records().empty());
        // The last record belongs to the music setter, which runs second. For NaN it must still
        // show 0.7, never the refused value.
        EXPECT_EQ(rec_->records().back().volume, c.expected);
        // A refused value logs one line per setter, hence two; clamping -0.5 or 1.5 logs nothing.
        EXPECT_EQ(log.records().size(), c.logs ? 2u : 0u);
    }
}

TEST_F(AudioEngineTest, MusicPlayingStateFollowsTheCalls)
{
    struct Case {
        const char* steps;  // p play, P pause, r resume, s stop, e the track runs out
        bool playing;
    };
    // "psr" and "r" show that resuming cannot start music that is stopped or was never played, and
    // "pPp" that a new play overrides a pause.
    const Case cases[] = {
        {"", false},   {"p", true},    {"pP", false}, {"pPr", true}, {"ps", false},
        {"pe", false}, {"psr", false}, {"r", false},  {"pPp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Clears what the previous row left playing or paused; the rows that don't begin with a
        // play rely on it.
        audio()->stopBackgroundMusic();
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'p':
                // Played without looping, as a track that is to run out in the 'e' step must be.
                audio()->playBackgroundMusic("main screen.mp3", false);
                break;
            case 'P':
                audio()->pauseBackgroundMusic();
                break;
            case 'r':
                audio()->resumeBackgroundMusic();
                break;
            case 's':
                audio()->stopBackgroundMusic();
                break;
            case 'e':
                // The end of the track comes from the back end, not from an engine call, so the
                // engine has to notice it when asked whether music is playing.
                rec_->finishMusic();
                break;
            }
        }
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), c.playing);
    }
}

TEST_F(AudioEngineTest, EffectArgumentsOutOfRangeAreClamped)
{
    // The last three arguments are pitch, pan and gain. Pan 3 becomes 1 and gain 2 becomes 1; in
    // the next call pan -3 becomes -1 and gain -1 becomes 0. A pitch of 0 or -1 is not raised to a
    // small positive value but replaced by the normal 1.
    audio()->playEffect("common pick.mp3", false, 0.0f, 3.0f, 2.0f);
    audio()->playEffect("common pick.mp3", false, -1.0f, -3.0f, -1.0f);
    const auto plays = rec_->records("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 1.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_EQ(plays[1].pitch, 1.0f);
    EXPECT_EQ(plays[1].pan, -1.0f);
    EXPECT_EQ(plays[1].gain, 0.0f);
}

// With no device the engine still behaves as if it played: ids, volumes, state.
TEST_F(AudioEngineTest, NoDeviceFallsBackToSilenceWithOneLogLine)
{
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string savedDriver = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    auto backend = engine::SdlAudioBackend::openOrSilent();
    // The environment is restored before the first fatal check, so a failure there cannot leave
    // the bad driver name to later tests. A variable that was unset is removed again, not set to
    // an empty string.
    if (saved)
        ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_STREQ(backend->getName(), "silent");
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("no audio device"), 1u);

    audio()->setBackend(std::move(backend));
    const unsigned a = audio()->playEffect("common pick.mp3");
    EXPECT_EQ(audio()->playEffect("common pick.mp3"), a + 1);
    audio()->stopEffect(a);
    audio()->setEffectsVolume(0.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    audio()->playBackgroundMusic("main screen.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The capture has been open since before the fallback, so this shows that playing, stopping
    // and pausing in silence add no lines of their own.
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
