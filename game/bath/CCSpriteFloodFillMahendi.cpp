// The brush painter.
//
// Sections:
//   1. Tables: the brush, the paint sounds
//   2. Captures: drawing one node into a render texture and reading it back
//   3. Set-up: init, the brush, the canvas, the colour pictures
//   4. Touches: the stroke, its stamps and the paint sound

#include "game/bath/CCSpriteFloodFillMahendi.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/BrushStamps.hpp"
#include "game/toolkit/CCTexture2DMutable.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using engine::Color4B;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kLogTag = "painter";
constexpr const char* kBrushFile = "drawingBrush.png";
constexpr int kBrushZ = -1;
// Alpha 0 also serves as the mark for "not painted yet": stamp() tests it in paintedPlane, and
// brush pixels holding it fall under the alpha threshold, so a cleared brush lays down nothing.
constexpr Color4B kNothing{0, 0, 0, 0};
constexpr Color4B kOpaqueWhite{255, 255, 255, 255};
// The stamp's lower-left corner lies this share of the brush's size below and left of the point.
constexpr float kStampOffsetShare = 0.3f;
// The paint sound starts where a square of this side at the current point meets the picture.
constexpr float kSoundProbeSide = 5.0f;

// Offsets added to both stroke points, by brush mode.
constexpr Vec2 kModeOffsets[CCSpriteFloodFillMahendi::kBrushModes] = {{0, 0}, {0, 50}, {-200, 100}};

// The paint sound of each view (and brush mode; -1 for any mode). `tagSFX` keeps the id in the
// bath's sound global instead of soundId. A view without a row plays nothing.
struct PaintSoundRow {
    // Compared with currentView, which the scene sets through setCurrentView().
    int view;
    int mode;
    const char* file;
    // onTouchesEnded() stops the id in soundId, so a sound kept in TagSFX is not stopped by
    // lifting the finger here.
    bool tagSFX;
};
// clang-format off
constexpr PaintSoundRow kPaintSounds[] = {
    {50, -1, "haldi apply.mp3",      false},
    {51, -1, "nail paint apply.mp3", false},
    {52,  0, "nail paint apply.mp3", false},
    {52,  1, "cotton ball.mp3",      true},
};
// clang-format on

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

// --- 2. Captures -------------------------------------------------------------------------------

// Draws `node` alone into `target` (cleared first when asked) with the running scene's y-scale
// at 1, renders at once and reads the target back, rows top to bottom. Null when the read-back
// fails.
engine::RefPtr<engine::Image> capture(engine::Node* node, engine::RenderTexture* target, bool clearFirst)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // The scene's own y-scale would otherwise stretch the captured picture. With no running scene
    // there is nothing to save or put back.
    const float savedScaleY = running ? running->getScaleY() : 1.0f;
    if (running) running->setScaleY(1.0f);
    if (clearFirst)
        target->beginWithClear(0, 0, 0, 0);
    else
        target->begin();
    target->drawNode(node);
    target->end();
    // Drawing merely queues commands. The flush has to run while the y-scale is still 1 and before
    // newImage() reads the target, or the read-back would miss the node.
    if (engine::Renderer* renderer = director->getRenderer()) renderer->flush();
    if (running) running->setScaleY(savedScaleY);
    return target->newImage();
}

// A new editable RGBA8888 texture of width x height pixels holding what `image` has there (rows
// that it lacks stay transparent), uploaded. Null when no buffer can be had.
engine::RefPtr<CCTexture2DMutable> editableCopy(const engine::Image* image, int width, int height)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    const std::size_t length = rowBytes * static_cast<std::size_t>(height);
    // calloc gives zeroed, so transparent, pixels. A size of 0 asks for one byte, so that null can
    // mean nothing but a failed allocation.
    auto* buffer = static_cast<std::uint8_t*>(std::calloc(length == 0 ? 1 : length, 1));
    if (!buffer) return nullptr;
    // A null image or one in another pixel format is not an error here: the caller then gets a
    // fully transparent texture, not null.
    if (image && image->getPixelFormat() == engine::PixelFormat::RGBA8888) {
        // Copies only what both hold, so a read-back of another size never overruns either.
        const int rows = std::min(height, image->getHeight());
        // The picture is cropped, never scaled. For a width of 480 and an image 600 wide, 1920
        // bytes are copied per row, while the source advances by its own 2400 bytes and the buffer
        // by 1920.
        const std::size_t bytes = std::min(rowBytes, static_cast<std::size_t>(image->getWidth()) * 4u);
        const std::size_t imageRow = static_cast<std::size_t>(image->getWidth()) * 4u;
        for (int y = 0; y < rows; ++y)
            std::memcpy(buffer + rowBytes * static_cast<std::size_t>(y),
                        image->getData() + imageRow * static_cast<std::size_t>(y), bytes);
    }
    auto texture = engine::RefPtr<CCTexture2DMutable>::adopt(new CCTexture2DMutable());
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    if (!texture->initWithData(buffer, engine::PixelFormat::RGBA8888, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), size)) {
        // When the texture refuses the data, the buffer still belongs to this function. After a
        // success it is left with the texture and must not be freed here.
        std::free(buffer);
        return nullptr;
    }
    return texture;
}

// Texture calls take float points, so integer loop indices are converted here in one place.
Vec2 pixel(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// --- 3. Set-up ---------------------------------------------------------------------------------

engine::Scene* CCSpriteFloodFillMahendi::scene() { return sceneWithLayer<CCSpriteFloodFillMahendi>(); }

CCSpriteFloodFillMahendi::CCSpriteFloodFillMahendi()
{
    // Each plane starts transparent. createTexture() later makes plane 0 white, and
    // Change_Texture() fills the plane of its mode.
    for (Plane& plane : sourcePlanes)
        for (Column& column : plane)
            column.fill(kNothing);
    for (Column& column : paintedPlane)
        column.fill(kNothing);
    for (BrushColumn& column : brushPixels)
        column.fill(kNothing);
}

CCSpriteFloodFillMahendi::~CCSpriteFloodFillMahendi()
{
    // Balances the retain() in createTexture(). The pointer is null when no canvas was made.
    if (canvasTexture) canvasTexture->release();
}

bool CCSpriteFloodFillMahendi::init()
{
    if (!Layer::init()) return false;

    paintListener = engine::EventListenerTouchOneByOne::create();
    paintListener->setSwallowTouches(false);
    paintListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
    paintListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
    paintListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        paintListener, this);
    // The listener stays off until the brush has been created and captured, because
    // onTouchesMoved() dereferences brushSprite.
    paintListener->setEnabled(false);

    paintEnabled = true;

    brushSprite = engine::Sprite::create(kBrushFile);
    // Position and anchor at the origin make the brush fill its render texture from the corner; an
    // offset would cut part of it off in the capture.
    brushSprite->setPosition({0, 0});
    brushSprite->setAnchorPoint({0, 0});
    addChild(brushSprite, kBrushZ);
    brushSprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    brushSprite->setScale(1.0f);

    Get_BrushData();
    brushMode = 0;
    paintListener->setEnabled(true);
    return true;
}

void CCSpriteFloodFillMahendi::update(float) {}

void CCSpriteFloodFillMahendi::setBrushSize(float scale)
{
    // The pixels must be captured again after a change of scale, since stamp() reads brushPixels
    // and not the sprite. As the mode falls back to 0, a stroke in mode 1 or 2 needs
    // Change_Texture() to be called after this.
    brushSprite->setScale(scale);
    Get_BrushData();
    brushMode = 0;
}

void CCSpriteFloodFillMahendi::Get_BrushData()
{
    // One whole-pixel size serves the render texture, the copied texture and the loops, cut to
    // the brush buffer, so no read or write passes either.
    const engine::Size box = brushSprite->getBoundingBox().size;
    // The bounding box includes the sprite's scale, and fractions are dropped: a 64-pixel brush at
    // scale 0.7 measures 44.8 and counts as 44. At scale 2 it would be 128 and is then cut to 100.
    const int wholeWidth = static_cast<int>(std::max(box.width, 0.0f));
    const int wholeHeight = static_cast<int>(std::max(box.height, 0.0f));
    brushWidth = std::min(wholeWidth, kMaxBrushSize);
    brushHeight = std::min(wholeHeight, kMaxBrushSize);
    if (brushWidth != wholeWidth || brushHeight != wholeHeight)
        engine::logf(engine::LogLevel::Warning, kLogTag,
                     "the brush \"%s\" is %d x %d pixels at scale %.2f; only its first %d x %d pixels paint",
                     kBrushFile, wholeWidth, wholeHeight, static_cast<double>(brushSprite->getScaleX()),
                     brushWidth, brushHeight);
    // Clearing comes before the early returns below, so a failed capture leaves an empty brush and
    // not the previous one.
    for (BrushColumn& column : brushPixels)
        column.fill(kNothing);
    // The render texture has a fixed size, so a new brush size needs a new one. The old one is
    // removed so that captures do not pile up as children.
    if (brushCapture) {
        removeChild(brushCapture, true);
        brushCapture = nullptr;
    }
    if (brushWidth <= 0 || brushHeight <= 0) {
        engine::logf(engine::LogLevel::Warning, kLogTag,
                     "the brush \"%s\" has no pixels; strokes paint nothing", kBrushFile);
        // With both sizes at 0 the loops in stamp() do not run at all.
        brushWidth = brushHeight = 0;
        return;
    }

    brushCapture = engine::RenderTexture::create(brushWidth, brushHeight);
    if (!brushCapture) return;
    brushCapture->setPosition({static_cast<float>(brushWidth) / 2, static_cast<float>(brushHeight) / 2});
    addChild(brushCapture);
    // An earlier capture has left the sprite hidden, and a hidden node draws nothing. It is shown
    // just for the capture and then hidden again, so that the player never sees it.
    brushSprite->setVisible(true);
    engine::RefPtr<engine::Image> image = capture(brushSprite, brushCapture, false);
    brushSprite->setVisible(false);

    engine::RefPtr<CCTexture2DMutable> texture = editableCopy(image.get(), brushWidth, brushHeight);
    if (texture) {
        texture->apply();
        for (int x = 0; x < brushWidth; ++x)
            for (int y = 0; y < brushHeight; ++y)
                brushPixels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    texture->pixelAt(pixel(x, y));
    }
    brushCapture->setVisible(false);
}

// Takes the canvas size from the mask, builds the canvas texture and its sprite, then sets the
// alpha to 0 throughout. The canvas stays invisible until stamp() writes colours into it.
void CCSpriteFloodFillMahendi::createTexture(engine::Sprite* mask, const char* name)
{
    if (canvasTexture) {
        engine::logf(engine::LogLevel::Warning, kLogTag, "the canvas is made once; a second mask is ignored");
        return;
    }
    // The planes have room for kMaxCanvasWidth x kMaxCanvasHeight pixels; a mask outside that
    // (or a missing one, of size 0) gives no canvas, and every stroke then paints nothing.
    const engine::Size maskSize = mask ? mask->getContentSize() : engine::Size();
    // Fractions are dropped and negative sizes become 0, which the range check below refuses.
    const int width = static_cast<int>(std::max(maskSize.width, 0.0f));
    const int height = static_cast<int>(std::max(maskSize.height, 0.0f));
    // This check is what keeps the loops inside the fixed planes: x runs to canvasWidth - 1 and
    // indexes a Plane of 800 columns, y indexes a Column of 1000 pixels.
    if (width < 1 || width > kMaxCanvasWidth || height < 1 || height > kMaxCanvasHeight) {
        engine::logf(
            engine::LogLevel::Error, kLogTag,
            "the mask \"%s\" is %d x %d pixels; a canvas takes 1 to %d x 1 to %d, so nothing will paint",
            name ? name : "", width, height, kMaxCanvasWidth, kMaxCanvasHeight);
        return;
    }
    canvasWidth = width;
    canvasHeight = height;

    mask->setPosition({0, 0});
    mask->setAnchorPoint({0, 0});
    // A read-back lists its rows from the top, while canvas y counts upward. Flipping the sprite
    // before the capture puts the picture's bottom row into row 0, so that array index and y
    // agree.
    mask->setFlippedY(true);

    engine::Sprite* picture = engine::Sprite::create(name ? name : "");
    picture->setPosition({maskSize.width / 2, maskSize.height / 2});
    addChild(picture);
    picture->setFlippedY(true);
    // The picture is centred on half the mask's size, so a picture as large as the mask gets a box
    // that starts at the origin. The box serves the sound probe in onTouchesMoved(); it does not
    // limit where paint goes.
    maskRect = picture->getBoundingBox();

    const int captureWidth = static_cast<int>(static_cast<float>(canvasWidth) * DesignScaleX());
    const int captureHeight = static_cast<int>(static_cast<float>(canvasHeight) * DesignScaleY());
    engine::RenderTexture* maskCapture = engine::RenderTexture::create(captureWidth, captureHeight);
    engine::RefPtr<engine::Image> image;
    if (maskCapture) {
        maskCapture->setPosition(mask->getPosition() + Vec2(maskSize.width / 2, maskSize.height / 2));
        addChild(maskCapture);
        image = capture(mask, maskCapture, false);
    }

    engine::RefPtr<CCTexture2DMutable> canvas = editableCopy(image.get(), canvasWidth, canvasHeight);
    if (!canvas) {
        engine::logf(engine::LogLevel::Error, kLogTag, "no canvas of %d x %d pixels could be made",
                     canvasWidth, canvasHeight);
        // Back to 0, so that the size does not claim a canvas that was not made.
        canvasWidth = canvasHeight = 0;
        return;
    }
    canvas->apply();
    // The local RefPtr gives up its reference when the function returns. The raw member therefore
    // needs its own, which the destructor releases.
    canvasTexture = canvas.get();
    canvasTexture->retain();

    for (int x = 0; x < canvasWidth; ++x)
        for (int y = 0; y < canvasHeight; ++y) {
            // Canvas and plane 0 get the same white, so mode 0 paints white until Change_Texture()
            // loads a picture for it.
            canvasTexture->setPixelAt(pixel(x, y), kOpaqueWhite);
            sourcePlanes[0][static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = kOpaqueWhite;
        }

    canvasSprite = engine::Sprite::createWithTexture(canvasTexture);
    canvasSprite->setScaleX(DesignScaleX());
    canvasSprite->setScaleY(DesignScaleY());
    canvasSprite->setPosition({0, 0});
    canvasSprite->setAnchorPoint({0, 0});
    addChild(canvasSprite);
    // Canvas row 0 is the bottom row, but a texture is shown with row 0 at the top. The flip
    // brings row 0 back to the lower edge, under the finger that painted it.
    canvasSprite->setFlippedY(true);

    for (int x = 0; x < canvasWidth; ++x)
        for (int y = 0; y < canvasHeight; ++y) {
            const Color4B source = sourcePlanes[0][static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // The colour stays and the alpha goes to 0. paintedPlane is already transparent from
            // the constructor, so both agree that nothing is painted.
            canvasTexture->setPixelAt(pixel(x, y), Color4B(source.r, source.g, source.b, 0));
        }
    canvasTexture->apply();

    // These nodes were needed for measuring and capturing; from here on the canvas sprite is what
    // shows.
    picture->setVisible(false);
    mask->setVisible(false);
    if (maskCapture) maskCapture->setVisible(false);
}

void CCSpriteFloodFillMahendi::Change_Texture(const char* file, int mode)
{
    // The mode later indexes sourcePlanes and kModeOffsets, so a value outside 0 to 2 must not
    // reach brushMode.
    if (mode < 0 || mode >= kBrushModes) {
        engine::logf(engine::LogLevel::Error, kLogTag, "brush mode %d is not 0 to %d; \"%s\" is not loaded",
                     mode, kBrushModes - 1, file ? file : "");
        return;
    }
    if (!canvasTexture) return;  // refused when the canvas was (logged there)

    // The target has the canvas size, which does not change once the canvas exists, so it is made
    // on the first call and reused afterwards.
    if (!sourceCaptureMade) {
        sourceCapture = engine::RenderTexture::create(canvasWidth, canvasHeight);
        if (!sourceCapture) return;
        addChild(sourceCapture);
        sourceCaptureMade = true;
    }

    sourceSprite = engine::Sprite::create(file ? file : "");
    sourceSprite->setScaleX(DesignScaleX());
    sourceSprite->setScaleY(DesignScaleY());
    sourceSprite->setPosition({0, 0});
    sourceSprite->setAnchorPoint({0, 0});
    addChild(sourceSprite);
    // Flipped for the same reason as the mask: the plane's row 0 must be the picture's bottom row,
    // or colours would land upside down.
    sourceSprite->setFlippedY(true);

    // Pixels already painted keep their colours. The new picture shows up where later strokes
    // pass.
    brushMode = mode;

    const engine::Size size = sourceSprite->getContentSize();
    sourceCapture->setPosition(sourceSprite->getPosition() + Vec2(size.width / 2, size.height / 2));
    sourceCapture->setVisible(true);
    // The reused target still holds the picture of the previous call, which would show through
    // transparent parts of this one, hence the clear.
    engine::RefPtr<engine::Image> image = capture(sourceSprite, sourceCapture, true);

    engine::RefPtr<CCTexture2DMutable> colours = editableCopy(image.get(), canvasWidth, canvasHeight);
    // A failed read-back still gives a copy, a transparent one, and the plane is then overwritten
    // with transparent pixels. The old plane survives only when no copy could be made.
    if (colours) {
        colours->apply();
        Plane& plane = sourcePlanes[static_cast<std::size_t>(mode)];
        for (int x = 0; x < canvasWidth; ++x)
            for (int y = 0; y < canvasHeight; ++y)
                plane[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    colours->pixelAt(pixel(x, y));
    }

    sourceCapture->setVisible(false);
    sourceSprite->setVisible(false);
}

// --- 4. Touches --------------------------------------------------------------------------------

Vec2 CCSpriteFloodFillMahendi::painterPoint(const Vec2& location) const
{
    // The conversion takes the layer's own position and scale into account. The canvas is a child
    // at the origin, so the painter can be moved without strokes shifting against it.
    return convertToNodeSpace(location);
}

bool CCSpriteFloodFillMahendi::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    // No stamp is laid here, so a tap without movement paints nothing.
    currentPoint = previousPoint = segmentEnd = painterPoint(touch->getLocation());
    // A one-by-one listener gets the moves and the end of a touch only if its began handler
    // returned true.
    return true;
}

void CCSpriteFloodFillMahendi::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    currentPoint = painterPoint(touch->getLocation());
    previousPoint = painterPoint(touch->getPreviousLocation());
    if (brushMode >= 0 && brushMode < kBrushModes) {
        // Both ends shift by the same amount, so the stroke keeps its length and direction. In
        // mode 1 a move from (100, 100) to (112, 100) paints from (100, 150) to (112, 150).
        currentPoint += kModeOffsets[brushMode];
        previousPoint += kModeOffsets[brushMode];
    }
    // The points are updated even while painting is off. Without a canvas, stamp() would
    // dereference a null texture.
    if (!paintEnabled || !canvasTexture) return;

    segmentEnd = currentPoint;
    const engine::Size brushBox = brushSprite->getBoundingBox().size;
    // For a brush of 60 x 40 the offset is (-18, -12), so a point at (100, 100) puts the stamp's
    // lower-left corner at (82, 88).
    const Vec2 stampOffset(-(kStampOffsetShare * brushBox.width), -(kStampOffsetShare * brushBox.height));
    const BrushStamps stamps(previousPoint, segmentEnd, {.spacing = kStampSpacing, .offset = stampOffset});
    if (stamps.tooShort()) {
        canvasTexture->apply();
        return;
    }
    // The probe extends right and up from the current point. At design scale 1 and a box starting
    // at x = 0, a point at x = -4 covers -4 to 1 and meets it, while one at x = -6 ends at -1 and
    // does not.
    const engine::Rect probe(currentPoint.x, currentPoint.y, kSoundProbeSide * DesignScaleX(),
                             kSoundProbeSide * DesignScaleY());
    stamps.forEach([this, &probe](const Vec2& at) {
        // The first stamp that passes sets soundBusy, so the remaining stamps of this move skip
        // the block. The flag is set even when the view has no sound.
        if (!soundBusy && probe.intersectsRect(maskRect)) {
            playPaintSound();
            soundBusy = true;
            scheduleOnce(&CCSpriteFloodFillMahendi::ChotliSFXManage, kSoundGuardSeconds);
        }
        // stamp() takes its position from this member, so it must be set before the call.
        stampPoint = at;
        stamp();
    });
    previousPoint = segmentEnd;
    // The stamps edit pixels, and one apply() for the whole move shows them together, which is
    // cheaper than one per stamp.
    canvasTexture->apply();
}

// Copies source colours to the canvas wherever a brush pixel is opaque enough, and mirrors them in
// paintedPlane. Brush pixels that fall outside the canvas are skipped one by one, so a stamp may
// hang over any edge.
void CCSpriteFloodFillMahendi::stamp()
{
    // Used as an index without a check, so brushMode must be 0 to 2 here; Change_Texture() and
    // setBrushSize() keep it there.
    const auto sourceIndex = static_cast<std::size_t>(brushMode);
    for (int x = 0; x < brushWidth; ++x) {
        const float fx = stampPoint.x + static_cast<float>(x);
        // Truncated toward zero, so the column just left of 0 still lands on 0.
        if (!(fx > -1.0f && fx < static_cast<float>(canvasWidth))) continue;
        // With stampPoint.x at -0.4, brush columns 0 and 1 give -0.4 and 0.6 and both land on
        // canvas column 0. At a canvas width of 400, 399.9 still lands on 399, while 400.0 was
        // skipped above.
        const int px = static_cast<int>(fx);
        const BrushColumn& brush = brushPixels[static_cast<std::size_t>(x)];
        Column& painted = paintedPlane[static_cast<std::size_t>(px)];
        const Column& source = sourcePlanes[sourceIndex][static_cast<std::size_t>(px)];
        for (int y = 0; y < brushHeight; ++y) {
            const float fy = stampPoint.y + static_cast<float>(y);
            if (!(fy > -1.0f && fy < static_cast<float>(canvasHeight))) continue;
            // The brush's alpha decides whether a pixel paints, not how strongly: 20 is skipped,
            // 21 copies the full source colour. Soft brush edges therefore come out hard.
            if (brush[static_cast<std::size_t>(y)].a <= kBrushAlphaThreshold) continue;
            const auto py = static_cast<std::size_t>(static_cast<int>(fy));
            // Modes 1 and 2 paint only over what is painted already.
            if (painted[py].a == 0 && brushMode != 0) continue;
            // The colour is copied with its alpha and not blended. A transparent source pixel
            // makes the canvas transparent there and marks the spot as unpainted again, which
            // closes it to modes 1 and 2.
            const Color4B colour = source[py];
            canvasTexture->setPixelAt(pixel(px, static_cast<int>(py)), colour);
            // Must stay in step with the canvas, because the test for modes 1 and 2 reads this
            // plane and not the texture.
            painted[py] = colour;
        }
    }
}

void CCSpriteFloodFillMahendi::playPaintSound()
{
    // The first matching row wins. View 52 in mode 1 passes over the row for mode 0 and plays the
    // next one, storing its id in TagSFX; view 52 in mode 2 matches no row and stays silent.
    for (const PaintSoundRow& row : kPaintSounds) {
        if (row.view != currentView || (row.mode != -1 && row.mode != brushMode)) continue;
        const unsigned id = audio()->playEffect(row.file, false, 1.0f, 0.0f, 1.0f);
        (row.tagSFX ? TagSFX : soundId) = id;
        return;
    }
}

// The sound stops with the finger, but soundBusy runs on. After a sound begun at 0 s, a new stroke
// at 0.5 s stays silent until the guard ends at 0.72 s.
void CCSpriteFloodFillMahendi::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    currentPoint = painterPoint(touch->getLocation());
    audio()->stopEffect(soundId);
}

// Runs once per started guard. onTouchesMoved() schedules it only while soundBusy is false, so its
// calls do not overlap.
void CCSpriteFloodFillMahendi::ChotliSFXManage(float) { soundBusy = false; }
