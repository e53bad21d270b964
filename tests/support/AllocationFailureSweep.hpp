// Runs a piece of work once for every allocation it makes, failing that
// allocation (OutOfMemoryException) each time, until a run passes with no
// failure reached. After every run, whatever the work made from the manager
// must have been given back.
#ifndef TARKELC_TESTS_ALLOCATIONFAILURESWEEP_HPP
#define TARKELC_TESTS_ALLOCATIONFAILURESWEEP_HPP

#include "CountingMemoryManager.hpp"

#include "TextHelpers.hpp"

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>

#include <string>
#include <vector>

namespace tarkelc_tests {

struct AllocationFailureSweep {
    // Runs made, the last one being the run that passed.
    long runs = 0;
    // Failure points whose run left blocks allocated.
    std::vector<long> leakedAt;
    // Failure points whose run ended by something other than
    // OutOfMemoryException, with what it was.
    std::vector<std::string> otherEnds;
    // Failure points where the failed allocation was absorbed and the work
    // still completed as if nothing had happened.
    std::vector<long> absorbedAt;
    bool completed = false;
};

// work(manager) does everything with the manager it is given; it returns
// normally only when the work fully succeeded.
template <class Work>
AllocationFailureSweep sweepAllocationFailures(Work work, long limit = 200000)
{
    AllocationFailureSweep result;
    for (long n = 0; n < limit; ++n) {
        ++result.runs;
        CountingMemoryManager manager;
        manager.failAfter(n);
        bool succeeded = false;
        try {
            work(manager);
            succeeded = true;
        } catch (const tarkelc::OutOfMemoryException&) {
        } catch (const tarkelc::XMLException& e) {
            result.otherEnds.push_back(std::to_string(n) + ": " + ascii(e.getType()) + " "
                                       + ascii(e.getMessage()));
        } catch (const tarkelc::SAXException& e) {
            result.otherEnds.push_back(std::to_string(n) + ": SAXException " + ascii(e.getMessage()));
        } catch (const tarkelc::DOMException& e) {
            result.otherEnds.push_back(std::to_string(n) + ": DOMException " + ascii(e.getMessage()));
        } catch (const std::string& what) {
            result.otherEnds.push_back(std::to_string(n) + ": " + what);
        } catch (...) {
            result.otherEnds.push_back(std::to_string(n) + ": non-standard exception");
        }
        if (manager.liveBlocks() != 0)
            result.leakedAt.push_back(n);
        const bool failureReached = static_cast<long>(manager.totalAllocations()) > n;
        if (succeeded && !failureReached) {
            result.completed = true;
            return result;
        }
        if (succeeded)
            result.absorbedAt.push_back(n);
    }
    return result;
}

inline std::string joinPoints(const std::vector<long>& points)
{
    std::string text;
    for (long p : points)
        text += (text.empty() ? "" : ",") + std::to_string(p);
    return text;
}

} // namespace tarkelc_tests

#endif
