#include "game/toolkit/HitTest.hpp"

#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"

#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

using toolkittest::PrintTo;

// A 40 x 20 object at (100, 100) in a holder at (50, 0) of a space at the scene's origin.
class HitTestSpaces : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        space_ = engine::Node::create();
        holder_ = engine::Node::create();
        holder_->setPosition(50, 0);
        object_ = engine::Sprite::create();
        object_->setContentSize({40, 20});
        object_->setAnchorPoint({0, 0});  // the off-parent test treats the anchor as the centre
        object_->setPosition(100, 100);
        scene()->addChild(space_);
        space_->addChild(holder_);
        holder_->addChild(object_);
    }
    engine::Node* space_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Node* object_ = nullptr;
};

struct HitCase {
    const char* name;
    bool parentIsSpace;  // test against the holder itself, else against space_
    Vec2 point;
    bool hit;
};

class HitTests : public HitTestSpaces, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTests, BoxInItsParentOrCentredOnItsPositionElsewhere)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(isObjectIntersect(c.point, object_, c.parentIsSpace ? holder_ : space_), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitTests,
    ::testing::Values(
        // In the parent: the bounding box (100..140, 100..120).
        HitCase{"ParentBoxCorner", true, {100, 100}, true},
        HitCase{"ParentBoxFarEdge", true, {140, 120}, true},
        HitCase{"ParentBelowTheAnchor", true, {95, 95}, false},
        // Elsewhere: the position (150, 100) in space_, a 40 x 20 box centred there (130..170, 90..110).
        HitCase{"OtherSpaceCentre", false, {150, 100}, true},
        HitCase{"OtherSpaceEdgeIsInside", false, {170, 110}, true},
        HitCase{"OtherSpaceLowerEdgeIsInside", false, {130, 90}, true},
        HitCase{"OtherSpaceJustOutside", false, {170.5f, 100}, false},
        HitCase{"OtherSpaceWhereTheBoxReallyIs", false, {185, 115}, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(HitTestSpaces, AFlattenedSpaceContainsNothing)
{
    engine::Node* flat = engine::Node::create();
    flat->setScale(0);
    scene()->addChild(flat);
    EXPECT_FALSE(isObjectIntersect({0, 0}, object_, flat));
}

}  // namespace
