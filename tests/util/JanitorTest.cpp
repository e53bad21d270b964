/*
 * Exercises the scope guards for single objects, arrays and cleanup methods. The effects are read
 * from counters: live objects, live manager blocks and cleanup calls. Guards sit in inner blocks
 * so that their destructors have run before the checks that follow.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/Janitor.hpp>

using namespace tarkelc;

namespace {

class JanitorTest : public InitializedSuite {};

TEST_F(JanitorTest, DeletesUnlessReleased)
{
    {
        Janitor<Counted> guard(new Counted);
        EXPECT_EQ(Counted::sLive, 1);
    }
    EXPECT_EQ(Counted::sLive, 0);

    Counted* kept = nullptr;
    {
        Janitor<Counted> guard(new Counted);
        kept = guard.release();
        EXPECT_TRUE(guard.isDataNull());
    }
    EXPECT_EQ(Counted::sLive, 1);

    {
        // Takes over the object released above, which has no other owner by now.
        Janitor<Counted> guard(kept);
        guard.reset(kept); // the same object again stays alive
        EXPECT_EQ(Counted::sLive, 1);
        guard.reset(new Counted);
        EXPECT_EQ(Counted::sLive, 1); // the first one went
    }
    EXPECT_EQ(Counted::sLive, 0);
}

TEST_F(JanitorTest, ArrayJanitorFreesThroughItsManager)
{
    TrackingMemoryManager mm;
    {
        ArrayJanitor<XMLCh> guard(static_cast<XMLCh*>(mm.allocate(16)), &mm);
        guard.reset(guard.get(), &mm); // re-taking keeps the array
        EXPECT_EQ(mm.liveBlocks(), 1u);
        // The new array is allocated before the old one is freed, so two blocks exist for a moment
        // and reset must bring the count back to 1.
        guard.reset(static_cast<XMLCh*>(mm.allocate(16)), &mm);
        EXPECT_EQ(mm.liveBlocks(), 1u);
    }
    {
        ArrayJanitor<XMLCh> guard(static_cast<XMLCh*>(mm.allocate(16)), &mm);
        XMLCh* mine = guard.release();
        mm.deallocate(mine);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.badFrees(), 0u);

    {
        ArrayJanitor<int> plain(new int[4]); // no manager: delete[]
    }
}

// Only counts the calls, so that a skipped cleanup and a repeated one can both be noticed.
struct HalfBuilt {
    void cleanUp() { ++fCleanups; }
    int fCleanups = 0;
};

TEST_F(JanitorTest, CleanupRunsUnlessReleased)
{
    HalfBuilt failed, built;
    {
        CleanupType<HalfBuilt> guard(&failed, &HalfBuilt::cleanUp);
    }
    {
        CleanupType<HalfBuilt> guard(&built, &HalfBuilt::cleanUp);
        guard.release();
    }
    EXPECT_EQ(failed.fCleanups, 1);
    EXPECT_EQ(built.fCleanups, 0);
}

} // namespace
