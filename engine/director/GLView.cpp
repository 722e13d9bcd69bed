/*
 * Derives the scales from design points to frame pixels and converts points both ways with them.
 * The size setters store their values and run updateScales(), which works out the scales and the
 * effective design size; the visible area, viewport and conversions are computed from those on
 * demand.
 */
#include "engine/director/GLView.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

namespace engine {

GLView* GLView::create(const std::string& viewName) { return createAutoreleased<GLView>(viewName); }

bool GLView::init(const std::string& viewName)
{
    viewName_ = viewName;
    return true;
}

void GLView::setFrameSize(float width, float height)
{
    // Written as a negated comparison so that NaN is refused too; a zero size would end up as a
    // divisor in the scales.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        logf(LogLevel::Warning, "view", "frame size %g x %g ignored: both must be positive",
             static_cast<double>(width), static_cast<double>(height));
        return;
    }
    frameSize_ = Size(width, height);
    // Until a design resolution is set, the design follows the frame, which keeps both scales at
    // 1.
    if (!designSet_) requestedDesignSize_ = frameSize_;
    updateScales();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (!(width > 0.0f) || !(height > 0.0f)) {
        logf(LogLevel::Warning, "view", "design resolution %g x %g ignored: both must be positive",
             static_cast<double>(width), static_cast<double>(height));
        return;
    }
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    designSet_ = true;
    updateScales();
}

void GLView::updateScales()
{
    // Starts again from the requested size because the FIXED policies overwrite one side of
    // designSize_.
    designSize_ = requestedDesignSize_;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::NO_BORDER:
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::SHOW_ALL:
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        // A 1024 x 768 design in a 1920 x 1080 frame gets scale 1.40625 and a design width of
        // about 1365.
        scaleX_ = scaleY_;
        designSize_.width = frameSize_.width / scaleX_;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        scaleY_ = scaleX_;
        designSize_.height = frameSize_.height / scaleY_;
        break;
    }
}

Size GLView::getVisibleSize() const
{
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    // A 1024 x 768 design in a 1920 x 1080 frame has scale 1.875, so 1024 x 576 shows, starting at
    // y = 96.
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 GLView::getVisibleOrigin() const
{
    const Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2.0f, (designSize_.height - visible.height) / 2.0f);
}

Rect GLView::getViewportRect() const
{
    const float width = designSize_.width * scaleX_;
    const float height = designSize_.height * scaleY_;
    // The origin goes negative when NO_BORDER pushes the design past the frame's edges.
    return Rect((frameSize_.width - width) / 2.0f, (frameSize_.height - height) / 2.0f, width, height);
}

Vec2 GLView::convertToGL(const Vec2& viewPoint) const
{
    const Rect viewport = getViewportRect();
    // The flip comes first because the viewport is measured from the bottom left.
    const float fromBottom = frameSize_.height - viewPoint.y;
    return Vec2((viewPoint.x - viewport.getMinX()) / scaleX_, (fromBottom - viewport.getMinY()) / scaleY_);
}

Vec2 GLView::convertToUI(const Vec2& glPoint) const
{
    const Rect viewport = getViewportRect();
    const float fromBottom = glPoint.y * scaleY_ + viewport.getMinY();
    return Vec2(glPoint.x * scaleX_ + viewport.getMinX(), frameSize_.height - fromBottom);
}

}  // namespace engine
