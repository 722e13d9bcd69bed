/*
 * Divides the window's current size by a 1024 x 768 design frame that is turned to match the
 * window's orientation.
 */
#include "game/toolkit/DesignScale.hpp"

#include "engine/director/Director.hpp"

float DesignScaleX()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Both comparisons are strict, so a square window divides by 1024 on both axes.
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float DesignScaleY()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

float DesignScale() { return (DesignScaleX() + DesignScaleY()) / 2.0f; }

engine::Vec2 designPoint(const engine::Vec2& p) { return {p.x * DesignScaleX(), p.y * DesignScaleY()}; }
