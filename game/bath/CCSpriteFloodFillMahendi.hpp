#pragma once
// The brush painter: a layer that paints by revealing. It holds a transparent canvas the size
// of a mask picture and, wherever the finger drags the brush, copies the pixels of a prepared
// colour picture into the canvas. The decoration scenes give it the same nail picture as mask
// and colour, so a stroke over a nail shows that nail's colour and a stroke beside it nothing.
//
// Use (in this order): create (init), add to a layer, createTexture(mask, name) once,
// Change_Texture(file, 0), position it, setBrushSize(scale), setCurrentView(view). The scene
// switches painting on and off by writing paintEnabled. The painter hears its own touches
// through a one-by-one listener that swallows nothing, alongside the scene's.
//
// Frame: canvas pixel (x, y), the source planes and paintedPlane share the painter's own
// coordinates, x right and y up from its origin. brushPixels[x][0] is the brush image's top
// row, so a stamp lays the brush mirrored top to bottom.
//
// Limits: the canvas is at most kMaxCanvasWidth x kMaxCanvasHeight pixels and the scaled brush
// at most kMaxBrushSize square; all pixel arrays are fixed members (about 12.8 MB), so a stroke
// allocates nothing. A mask outside the canvas limits (or none) is refused with one log line
// and the painter then paints nothing; a brush larger than the limit is cut to it.
//
// Reading pixels back needs a GL renderer on the director; without one the captures read as
// transparent. Engine thread only.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include <array>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class CCTexture2DMutable;

class CCSpriteFloodFillMahendi : public engine::Layer {
  public:
    static constexpr int kMaxCanvasWidth = 800;
    static constexpr int kMaxCanvasHeight = 1000;
    static constexpr int kMaxBrushSize = 100;
    static constexpr int kBrushModes = 3;
    // Brush pixels whose alpha is at most this never paint.
    static constexpr int kBrushAlphaThreshold = 20;
    // Stamps lie this many pixels apart along a stroke.
    static constexpr int kStampSpacing = 4;
    // A paint sound is started at most once per this many seconds.
    static constexpr float kSoundGuardSeconds = 0.72f;

    using Column = std::array<engine::Color4B, kMaxCanvasHeight>;
    using Plane = std::array<Column, kMaxCanvasWidth>;
    using BrushColumn = std::array<engine::Color4B, kMaxBrushSize>;

    // A new scene holding a new painter; no flow uses it.
    static engine::Scene* scene();

    CCSpriteFloodFillMahendi();
    ~CCSpriteFloodFillMahendi() override;
    bool init() override;
    // Does nothing; nothing schedules it.
    void update(float dt) override;

    // The transparent canvas of the mask's size and the picture's sprite; call once, after init.
    void createTexture(engine::Sprite* mask, const char* name);
    // Loads the colour picture `file` into sourcePlanes[mode]; brushMode becomes `mode`.
    void Change_Texture(const char* file, int mode);
    // The brush's scale, captured again; brushMode back to 0.
    void setBrushSize(float scale);
    void setCurrentView(int view) { currentView = view; }
    // Captures brushSprite into brushPixels.
    void Get_BrushData();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // The paint-sound guard's end.
    void ChotliSFXManage(float dt = 0.0f);
    void setTapDelay(float delay) { tapDelay = delay; }

    // Whether a canvas was made (createTexture took the mask).
    bool hasCanvas() const { return canvasTexture != nullptr; }
    // The brush's captured size in whole pixels (what a stamp covers).
    int getBrushWidth() const { return brushWidth; }
    int getBrushHeight() const { return brushHeight; }

    // --- State (zero, empty or null at construction) ---
    unsigned int soundId = 0;
    engine::Rect maskRect;
    bool soundBusy = false;
    std::array<Plane, kBrushModes> sourcePlanes;
    std::array<BrushColumn, kMaxBrushSize> brushPixels;
    Plane paintedPlane;
    int canvasWidth = 0;
    int canvasHeight = 0;
    bool sourceCaptureMade = false;
    CCTexture2DMutable* canvasTexture = nullptr;  // held
    engine::Sprite* canvasSprite = nullptr;
    engine::Sprite* sourceSprite = nullptr;
    engine::RenderTexture* sourceCapture = nullptr;
    engine::RenderTexture* brushCapture = nullptr;
    int brushMode = 0;
    engine::Vec2 currentPoint;
    engine::Vec2 previousPoint;
    engine::Vec2 segmentEnd;
    engine::Sprite* brushSprite = nullptr;
    engine::Vec2 stampPoint;
    bool paintEnabled = false;
    engine::EventListenerTouchOneByOne* paintListener = nullptr;
    int currentView = 0;
    float tapDelay = 0.0f;

  private:
    // A touch in the painter's coordinates.
    engine::Vec2 painterPoint(const engine::Vec2& location) const;
    void playPaintSound();
    void stamp();

    int brushWidth = 0;
    int brushHeight = 0;
};
