// User-defined types made while allocations fail: every failure point ends
// with OutOfMemoryException and leaves nothing allocated behind.
#include "support/AllocationFailureSweep.hpp"
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <gtest/gtest.h>

using namespace tarkelc;
using tarkelc_tests::AllocationFailureSweep;
using tarkelc_tests::builtIn;
using tarkelc_tests::joinPoints;
using tarkelc_tests::sweepAllocationFailures;

namespace {

class DatatypeAllocationFailureTest : public tarkelc_tests::PlatformTest {};

// Turns the record of one sweep into test failures. The checks are EXPECTs, so one bad sweep
// reports its leaks, absorbed failures and foreign exceptions together.
void expectClean(const AllocationFailureSweep& sweep)
{
    EXPECT_TRUE(sweep.completed) << "no run passed in " << sweep.runs;
    // Guards against an empty success: work that hardly allocates would pass the other checks
    // without testing anything.
    EXPECT_GT(sweep.runs, 3) << "the work allocates almost nothing: the sweep tested little";
    EXPECT_TRUE(sweep.leakedAt.empty())
        << "blocks left at failure points " << joinPoints(sweep.leakedAt) << " of " << sweep.runs;
    EXPECT_TRUE(sweep.absorbedAt.empty())
        << "failed allocations absorbed at " << joinPoints(sweep.absorbedAt);
    for (const std::string& end : sweep.otherEnds)
        ADD_FAILURE() << "ended by another exception at " << end;
}

TEST_F(DatatypeAllocationFailureTest, UnionAndRestrictionOfIt)
{
    expectClean(sweepAllocationFailures([](MemoryManager& mm) {
        DatatypeValidatorFactory factory(&mm);
        // Starts with room for one member although two are added, so growing the vector is among
        // the allocations that get to fail.
        auto* members = new (&mm) RefVectorOf<DatatypeValidator>(1, false, &mm);
        Janitor<RefVectorOf<DatatypeValidator>> janMembers(members);
        members->addElement(builtIn(u"int"));
        members->addElement(builtIn(u"date"));
        // The factory takes the member list over, also when it fails.
        DatatypeValidator* intOrDate =
            factory.createDatatypeValidator(u"urn:t,u", janMembers.release(), 0, true, &mm);
        // The text is no int, so the union has to get past its first member before date accepts
        // it.
        intOrDate->validate(u"2001-01-01", nullptr, &mm);
        auto* enums = new (&mm) RefArrayVectorOf<XMLCh>(1, true, &mm);
        Janitor<RefArrayVectorOf<XMLCh>> janEnums(enums);
        XMLCh* one = XMLString::replicate(u"1", &mm);
        // Holds the string until addElement has returned. Releasing earlier would leak it if
        // addElement threw; not releasing would free it twice, since the vector owns its elements.
        ArrayJanitor<XMLCh> janOne(one, &mm);
        enums->addElement(one);
        janOne.release();
        DatatypeValidator* justOne = factory.createDatatypeValidator(
            u"urn:t,one", intOrDate, nullptr, janEnums.release(), false, 0, true, &mm);
        // "01" differs from "1" as text but is equal as an int, so the enumeration accepts it.
        justOne->validate(u"01", nullptr, &mm);
    }));
}

} // namespace
