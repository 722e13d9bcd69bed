/*
 * Builds the pop-up as a stack of sprites and waits for a tap on Close. The flag given to create
 * decides whether init calls addPhoto, which needs the frame sprite to exist already, because the
 * photo becomes its child and is centred by its size. A failure while reading or decoding the
 * capture just ends addPhoto early: photo stays null and the rest of the pop-up is built as usual.
 * Closing runs on the layer itself, as a short delay followed by its own removal.
 */
#include "game/ceremony/PhotoFrame.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/ceremony/PhotoClickView.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <cstdint>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

constexpr const char* kScreenName = "TalvorinPart2 : PhotoFrame";
constexpr const char* kBackdropFile = "Complete_PopupBg.png";
constexpr const char* kFrameFile = "Camera_Frame.png";
constexpr const char* kCloseFile = "Setting_Close.png";
constexpr const char* kSaveFile = "SaveToGallery.png";
constexpr Vec2 kCloseDesign{914, 673};
// At a vertical design scale of 2 the button stands at 673 * 2 - 15 = 1331.
constexpr float kCloseDrop = 15.0f;  // below the scaled y, not scaled
constexpr int kPhotoZ = -1;          // behind the frame picture
// A capture of 1024 by 768 covers 768 by 576 in the frame's space.
constexpr float kPhotoScale = 0.75f;
constexpr float kCloseDelay = 0.3f;

constexpr float kKeyBackDelay = 1.0f;

}  // namespace

PhotoFrame* PhotoFrame::create(bool showCapture)
{
    return engine::createAutoreleased<PhotoFrame>(showCapture);
}

bool PhotoFrame::init() { return init(false); }

bool PhotoFrame::init(bool showCapture)
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2.0f, win.height / 2.0f};
    backdrop = createSprite(this, kBackdropFile, centre);
    frame = createSprite(this, kFrameFile, centre);
    if (showCapture) addPhoto();
    closeButton = createSprite(
        this, kCloseFile, {kCloseDesign.x * DesignScaleX(), kCloseDesign.y * DesignScaleY() - kCloseDrop});
    saveButton = createSprite(this, kSaveFile, OffscreenPosition);
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    // A one-by-one listener, as made above: while the frame is open no touch reaches the scene.
    static_cast<engine::EventListenerTouchOneByOne*>(touchListener)->setSwallowTouches(true);
    return true;
}

void PhotoFrame::addPhoto()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + PhotoClickView::kCaptureFile;
    // Straight from the file: the cache may hold the picture of an earlier capture.
    const std::vector<std::uint8_t> bytes = files->readBackWrittenFile(path);
    if (bytes.empty()) return;  // logged
    // adopt takes over the reference that new created, so each early return below releases the
    // object without further code.
    auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    if (!image->initWithImageData(bytes.data(), bytes.size(), path)) return;
    auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    if (!texture->initWithImage(image.get())) {
        engine::log("PhotoFrame: the capture %s does not make a texture; the frame shows no photo",
                    path.c_str());
        return;
    }
    photo = engine::Sprite::createWithTexture(texture.get());
    // A child's position counts from the frame's lower left corner, so half the content size is
    // the centre.
    const engine::Size size = frame->getContentSize();
    photo->setPosition({size.width / 2.0f, size.height / 2.0f});
    photo->setScale(kPhotoScale);
    frame->addChild(photo, kPhotoZ);
}

bool PhotoFrame::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    if (contains(closeButton, point)) {
        // Comes first, so that a second tap during the 0.3 s cannot start another removal.
        disableInput();
        TapSound();
        TapEffect(closeButton);
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()));
    }
    // Claiming the touch is what makes swallowing work: a touch that is not claimed would go on to
    // the scene below.
    return true;
}
