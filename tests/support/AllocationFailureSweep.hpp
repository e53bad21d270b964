// Runs a piece of work once for every allocation it makes, failing that
// allocation (OutOfMemoryException) each time, until a run passes with no
// failure reached. After every run, whatever the work made from the manager
// must have been given back; blocks left over are counted as a leak of
// that failure point and then freed, so that one leak is reported by the
// test that finds it rather than ending the process under the leak checker.
#ifndef TARKELC_TESTS_ALLOCATIONFAILURESWEEP_HPP
#define TARKELC_TESTS_ALLOCATIONFAILURESWEEP_HPP

#include <tarkelc/util/MemoryManager.hpp>

#include "TextHelpers.hpp"

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>

#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarkelc_tests {

// Fails the allocation of a given number (0: the first) once, and keeps
// the blocks it has out.
class FailingMemoryManager : public tarkelc::MemoryManager {
public:
    explicit FailingMemoryManager(long failAt) : fFailAt(failAt) {}
    ~FailingMemoryManager() override { reclaim(); }

    tarkelc::MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(tarkelc::XMLSize_t size) override
    {
        if (fAllocations++ == fFailAt)
            throw tarkelc::OutOfMemoryException();
        void* p = std::malloc(size ? size : 1);
        if (!p)
            throw tarkelc::OutOfMemoryException();
        fBlocks.insert(p);
        return p;
    }
    void deallocate(void* p) override
    {
        if (p && fBlocks.erase(p))
            std::free(p);
    }

    // Allocations asked for, the failed one included.
    long allocations() const { return fAllocations; }
    std::size_t liveBlocks() const { return fBlocks.size(); }
    // Frees the blocks still out.
    void reclaim()
    {
        for (void* p : fBlocks)
            std::free(p);
        fBlocks.clear();
    }

private:
    long fFailAt;
    long fAllocations = 0;
    std::unordered_set<void*> fBlocks;
};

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
        FailingMemoryManager manager(n);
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
        manager.reclaim();
        const bool failureReached = manager.allocations() > n;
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
