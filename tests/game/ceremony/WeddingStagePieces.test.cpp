// The wedding stage as the doli arrival and the rounds around the fire build it.

#include "game/ceremony/WeddingStagePieces.hpp"

#include "CeremonyFixture.hpp"

#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/ceremony/DoliComingInChori.hpp"
#include "game/ceremony/FeraFeri.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

template <class T> class StageTest : public ceremonytest::CeremonyFixture<T> {
};

using StageScenes = ::testing::Types<DoliComingInChori, FeraFeri>;
TYPED_TEST_SUITE(StageTest, StageScenes);

TYPED_TEST(StageTest, EveryRowStandsWhereTheTableSays)
{
    TypeParam* scene = this->open();
    for (int n = 1; n <= static_cast<int>(WeddingStagePieces::kRows.size()); ++n) {
        const WeddingStagePieces::Row& row = WeddingStagePieces::kRows[static_cast<std::size_t>(n - 1)];
        const engine::Node* node = scene->stage.node(n);
        ASSERT_NE(node, nullptr) << "row " << n;
        EXPECT_EQ(node->getParent(), scene);
        EXPECT_EQ(node->getPosition(), row.fullWidth ? engine::Vec2(512, row.position.y) : row.position) << n;
        EXPECT_EQ(node->getLocalZOrder(), row.z) << n;
        EXPECT_EQ(scene->stage.skeleton(n) != nullptr, row.atlas != nullptr) << n;
        if (row.atlas) {
            EXPECT_FLOAT_EQ(node->getScaleX(), row.scale) << n;
        }
    }
}

TEST(StageRows, OutsideTheTableGiveNothing)
{
    WeddingStagePieces stage;
    EXPECT_EQ(stage.node(0), nullptr);
    EXPECT_EQ(stage.node(16), nullptr);
    EXPECT_EQ(stage.node(1), nullptr);  // not added yet
}

class DoliStageOrder : public ceremonytest::CeremonyFixture<DoliComingInChori> {};

// Of the nodes at z 0, the doli goes in after the grass and before the carpet and the back of the
// fire pit, which so draw over it.
TEST_F(DoliStageOrder, CarpetAndFirePitBackDrawOverTheDoli)
{
    DoliComingInChori* doli = open();
    ASSERT_NE(doli, nullptr);
    const auto& children = doli->getChildren();
    auto indexOf = [&](const engine::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_LT(indexOf(doli->stage.node(3)), indexOf(doli->doliLayer));
    EXPECT_LT(indexOf(doli->doliLayer), indexOf(doli->stage.node(4)));
    EXPECT_LT(indexOf(doli->doliLayer), indexOf(doli->stage.node(9)));
    EXPECT_EQ(doli->doliLayer->getLocalZOrder(), 0);
}

}  // namespace
