// Drains the autorelease pool after every test, as the director does after every
// frame, so objects a test left to the pool are freed before the next one runs.
#include "engine/core/Ref.hpp"

#include <gtest/gtest.h>

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

}  // namespace
