#pragma once
// The window the engine draws into: its frame size in pixels and the design
// resolution that the scenes are written for, with the policy that maps one onto
// the other. View points are window pixels with the origin at the top left, y
// down (what a host's touches arrive in); GL points are design points with the
// origin at the bottom left, y up.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,     // the design fills the frame, x and y stretched independently
    NO_BORDER,     // one scale that fills the frame; the design's edges may be cut off
    SHOW_ALL,      // one scale that shows all of the design; bars where the frame is left over
    FIXED_HEIGHT,  // the design height fills the frame; the design width follows the frame's shape
    FIXED_WIDTH,   // the design width fills the frame; the design height follows the frame's shape
};

class GLView : public Ref {
  public:
    static constexpr float kDefaultWidth = 1024.0f;
    static constexpr float kDefaultHeight = 768.0f;

    // A view of the default frame size; the design resolution is the frame until set.
    static GLView* create(const std::string& viewName);
    bool init(const std::string& viewName);

    const std::string& getViewName() const { return viewName_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The part of the design space that shows, and where it starts.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design space lands in the frame, in pixels from the bottom left.
    Rect getViewportRect() const;

    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

  private:
    void updateScales();

    std::string viewName_;
    Size frameSize_{kDefaultWidth, kDefaultHeight};
    Size requestedDesignSize_{kDefaultWidth, kDefaultHeight};
    Size designSize_{kDefaultWidth, kDefaultHeight};
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
    bool designSet_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace engine
