/*
 * Checks reference counting by counting live objects: Counted raises a static counter when built
 * and lowers it when destroyed. Each test must therefore end with no object alive, or the exact
 * counts in the next one are off.
 */
#include "engine/core/Ref.hpp"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;

struct FailsInit : Counted {
    bool init() { return false; }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained)
{
    auto& pool = engine::AutoreleasePool::current();
    // Empties the pool of earlier leftovers, so the drain below concerns these two objects alone.
    pool.drain();
    Counted* kept = engine::createAutoreleased<Counted>();
    Counted* dropped = engine::createAutoreleased<Counted>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Counted::alive, 2);
    // The count goes to 2; the drain takes back the pool's reference and leaves 1, which the
    // release below gives up.
    kept->retain();
    pool.drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, FailedInitGivesNullAndFreesTheObject)
{
    EXPECT_EQ(engine::createAutoreleased<FailsInit>(), nullptr);
    // Checked without a drain: the failed object is already gone.
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, RefPtrRetainsCopiesAndReleasesOnDrop)
{
    {
        auto owner = engine::RefPtr<Counted>::adopt(new Counted());
        EXPECT_EQ(owner->getReferenceCount(), 1u);
        {
            engine::RefPtr<Counted> copy = owner;
            EXPECT_EQ(owner->getReferenceCount(), 2u);
        }
        EXPECT_EQ(owner->getReferenceCount(), 1u);
        const auto& same = owner;
        owner = same;  // self-assignment keeps the object
        EXPECT_EQ(Counted::alive, 1);
        engine::RefPtr<Counted> moved = std::move(owner);
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved->getReferenceCount(), 1u);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, ObjectsAutoreleasedDuringDrainWaitForTheNextDrain)
{
    struct Chain : Counted {
        Counted* next = nullptr;
        ~Chain() override
        {
            // Runs while the pool is draining, so the pool gains an entry in the middle of its own
            // drain.
            if (next) next->autorelease();
        }
    };
    auto& pool = engine::AutoreleasePool::current();
    auto* head = new Chain();
    head->next = new Counted();
    head->autorelease();
    pool.drain();
    // Only head has died; next now waits in the pool.
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.drain();
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
