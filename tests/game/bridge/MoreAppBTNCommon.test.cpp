/*
 * Drives the promotion layer through frames and checks when its image appears and which taps it
 * reports to Java. The fixture puts a MoreAppBTNCommon into the scene; tests then set
 * isMoreAppShowFromService and MoreAppPath, directly or through NativeCallbacks, and advance time
 * so that the layer can poll them. Once showing is allowed and the file decodes, the image appears
 * and polling ends. Results are read from the sprite, the java trace events and the log.
 */
#include "game/bridge/MoreAppBTNCommon.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/GameFixture.hpp"
#include "game/bridge/NativeCallbacks.hpp"

#include <fstream>

namespace {

using engine::InputQueue;

// The promotion layer as the title screen and the level map hold it: inside their own layer at
// z 100, its image placed at (60, 80).
class PromotionButton : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Tests reuse file names such as more.png, so a texture left in the shared cache by an
        // earlier test could stand in for the file written now.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Layer* screen = engine::Layer::create();
        scene()->addChild(screen);
        // Opened before the button is made, because its init already calls Java. initCalls_ keeps
        // those events after this capture ends with SetUp.
        engine::TraceCapture trace;
        button_ = engine::createAutoreleased<MoreAppBTNCommon>();
        ASSERT_NE(button_, nullptr);
        initCalls_ = trace.events("java");
        screen->addChild(button_, 100);
        // Init parks the image at (100000, 100000), where no tap would reach it.
        button_->moreAppSprite->setPosition({60.0f, 80.0f});
    }

    // The tap cases count on the default size: centred at (60, 80), a 100 by 60 picture reaches 50
    // to each side and 30 up and down. Four bytes a pixel make 100 * 60 * 4 = 24000 bytes.
    std::string picture(const std::string& name, int width = 100, int height = 60)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
        auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
        EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
        const std::string path = (writable_ / name).string();
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
    std::string notAPicture(const std::string& name)
    {
        const std::string path = (writable_ / name).string();
        // Begins like a PNG but has no image data, so the file exists and still cannot be decoded.
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << "\x89PNG half written";
        return path;
    }
    bool shown() const { return button_->moreAppSprite->isVisible(); }
    // Taps at a point of the button's layer (design points: the layer is not moved).
    void tap(engine::Vec2 point)
    {
        // Both touches are queued before the single frame below runs, so callers can check the
        // outcome as soon as tap returns.
        InputQueue::getInstance()->touchDown(0, point, InputQueue::Space::Design);
        InputQueue::getInstance()->touchUp(0, point, InputQueue::Space::Design);
        advance(1.0 / 60.0);
    }
    std::size_t clicks(const engine::TraceCapture& trace) const
    {
        std::size_t n = 0;
        // The comparison adds 0 or 1, so other Java calls in the trace do not count.
        for (const auto& e : trace.events("java"))
            n += e.fieldText("method") == "MoreAppBTNOnClickListenerF";
        return n;
    }

    MoreAppBTNCommon* button_ = nullptr;
    std::vector<engine::TraceEvent> initCalls_;
};

TEST_F(PromotionButton, InitTurnsThePopUpOffHidesTheButtonAndParksAnEmptyImage)
{
    ASSERT_EQ(initCalls_.size(), 2u);
    EXPECT_EQ(initCalls_[0].fieldText("method"), "mainScreenFalse");
    EXPECT_EQ(initCalls_[1].fieldText("method"), "hideMore");
    // A second button is needed because SetUp has already moved the first one's image.
    MoreAppBTNCommon* fresh = engine::createAutoreleased<MoreAppBTNCommon>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->moreAppSprite->isVisible());
    EXPECT_EQ(fresh->moreAppSprite->getPosition().x, 100000.0f);
    EXPECT_EQ(fresh->moreAppSprite->getPosition().y, 100000.0f);
    EXPECT_EQ(fresh->moreAppSprite->getLocalZOrder(), 20);
    EXPECT_EQ(fresh->moreAppSprite->getContentSize().width, 0.0f);
}

enum class File { None, Missing, Picture, NotPicture };

struct ShowCase {
    const char* name;
    bool allowed;
    File file;
    bool shown;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class PromotionShowRule : public PromotionButton, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(PromotionShowRule, ShowsOnlyAnAllowedImageThatLoaded)
{
    // Set directly, without the wait for the next frame that NativeCallbacks brings, so the layer
    // sees both values from the first frame on.
    isMoreAppShowFromService = GetParam().allowed;
    switch (GetParam().file) {
    case File::None:
        MoreAppPath.clear();
        break;
    case File::Missing:
        MoreAppPath = (writable_ / "nowhere.png").string();
        break;
    case File::Picture:
        MoreAppPath = picture("more.png");
        break;
    case File::NotPicture:
        MoreAppPath = notAPicture("more.png");
        break;
    }
    advance(0.1);
    EXPECT_EQ(shown(), GetParam().shown);
    // A width of 0 shows that no picture was put on the sprite at all, which is more than the
    // sprite being hidden.
    EXPECT_EQ(button_->moreAppSprite->getContentSize().width, GetParam().shown ? 100.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PromotionShowRule,
                         ::testing::Values(ShowCase{"NotAllowed", false, File::Picture, false},
                                           ShowCase{"NoPath", true, File::None, false},
                                           ShowCase{"MissingFile", true, File::Missing, false},
                                           ShowCase{"UndecodableFile", true, File::NotPicture, false},
                                           ShowCase{"AllowedPicture", true, File::Picture, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PromotionButton, ShowsOnTheFirstFrameAfterThePathArrives)
{
    NativeCallbacks::isMoreAppShowFromService(true);
    // Many frames pass with permission but no path, so a layer that checked just once would fail
    // here.
    advance(0.5);
    EXPECT_FALSE(shown());
    NativeCallbacks::getMorePath(picture("more.png"));
    advance(1.0 / 60.0);
    EXPECT_TRUE(shown());
}

TEST_F(PromotionButton, WaitsForTheJavaPartToAllowIt)
{
    NativeCallbacks::getMorePath(picture("more.png"));
    advance(0.5);
    EXPECT_FALSE(shown());
    NativeCallbacks::isMoreAppShowFromService(true);
    advance(1.0 / 60.0);
    EXPECT_TRUE(shown());
}

TEST_F(PromotionButton, FileStillBeingWrittenIsTriedAgainOnceItChanges)
{
    engine::LogCapture log;
    isMoreAppShowFromService = true;
    MoreAppPath = notAPicture("more.png");
    advance(0.5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(log.count("more.png"), 1u);  // one line, not one a frame
    // Overwrites the same path with a whole picture. A failed load must not be final, yet must not
    // be repeated while the file is unchanged, or the log would get a line each frame.
    picture("more.png");
    advance(1.0 / 60.0);
    EXPECT_TRUE(shown());
}

TEST_F(PromotionButton, StopsPollingOnceTheImageShows)
{
    isMoreAppShowFromService = true;
    MoreAppPath = picture("first.png");
    advance(1.0 / 60.0);
    ASSERT_TRUE(shown());
    // If the layer were still polling, this 30 by 30 picture would change the width from 100 to
    // 30.
    MoreAppPath = picture("second.png", 30, 30);
    advance(0.5);
    EXPECT_EQ(button_->moreAppSprite->getContentSize().width, 100.0f);
}

struct TapCase {
    const char* name;
    bool imageShown;
    engine::Vec2 point;
    // Used for the Java calls and for the log lines alike, since a hit produces one of each.
    std::size_t clicks;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class PromotionTap : public PromotionButton, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PromotionTap, ReportsATapOnTheShownImageOnly)
{
    if (GetParam().imageShown) {
        isMoreAppShowFromService = true;
        MoreAppPath = picture("more.png");
    }
    // This frame loads the picture. The captures open after it, so they hold just what the tap
    // causes.
    advance(1.0 / 60.0);
    engine::TraceCapture trace;
    engine::LogCapture log;
    tap(GetParam().point);
    EXPECT_EQ(clicks(trace), GetParam().clicks);
    EXPECT_EQ(log.count("imgMoreAppBTN Touch"), GetParam().clicks);
    // The point is recorded for misses too, and even before the image shows, so it says nothing
    // about whether the image was hit.
    EXPECT_EQ(button_->touchPoint.x, GetParam().point.x);
    EXPECT_EQ(button_->touchPoint.y, GetParam().point.y);
}

// The image spans x 10..110 and y 50..110 once shown.
INSTANTIATE_TEST_SUITE_P(Cases, PromotionTap,
                         ::testing::Values(TapCase{"BeforeTheImageShows", false, {60.0f, 80.0f}, 0},
                                           TapCase{"OnTheImage", true, {60.0f, 80.0f}, 1},
                                           TapCase{"OnTheImagesEdge", true, {10.0f, 50.0f}, 1},
                                           TapCase{"BesideTheImage", true, {111.0f, 80.0f}, 0},
                                           TapCase{"FarAway", true, {900.0f, 700.0f}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PromotionButton, TouchEndWritesThePoint)
{
    engine::LogCapture log;
    tap({12.5f, 40.0f});
    // Written although no image is shown. Both numbers have six decimals and there is no space
    // after the comma, so 12.5 and 40 give this text.
    EXPECT_EQ(log.count("12.500000,40.000000"), 1u);
}

TEST_F(PromotionButton, TouchMethodSwitchesTouchesOffForItsDelay)
{
    isMoreAppShowFromService = true;
    MoreAppPath = picture("more.png");
    advance(1.0 / 60.0);
    engine::TraceCapture trace;
    // Disables the listener at once and enables it again after the given seconds of frame time.
    // The tap in between uses 1/60 s, so advance(0.5) takes the clock to about 0.517, past the
    // delay.
    button_->Touch_Method(0.5f);
    EXPECT_FALSE(button_->touchListener->isEnabled());
    tap({60.0f, 80.0f});
    EXPECT_EQ(clicks(trace), 0u);
    advance(0.5);
    EXPECT_TRUE(button_->touchListener->isEnabled());
    tap({60.0f, 80.0f});
    EXPECT_EQ(clicks(trace), 1u);
}

TEST_F(PromotionButton, CreateSceneHoldsOneButtonLayer)
{
    engine::Scene* made = MoreAppBTNCommon::createScene();
    ASSERT_EQ(made->getChildrenCount(), 1u);
    EXPECT_EQ(made->getTraceName(), "MoreAppBTNCommon");
}

}  // namespace
