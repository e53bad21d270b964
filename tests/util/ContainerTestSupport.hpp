// Support for the container tests: a suite fixture that keeps the library
// initialised, a memory manager that tracks and can fail allocations, and
// an object that counts its live instances.
#ifndef TARKELC_TESTS_CONTAINERTESTSUPPORT_HPP
#define TARKELC_TESTS_CONTAINERTESTSUPPORT_HPP

#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

// Initialises the library once around a whole suite.
class InitializedSuite : public ::testing::Test {
public:
    static void SetUpTestSuite() { tarkelc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { tarkelc::XMLPlatformUtils::Terminate(); }
};

// Runs `action`, expecting an exception of type TExc with `code`; returns its
// message (empty when the expectation failed).
template <class TExc, class TAction>
std::u16string expectThrowCode(TAction action, tarkelc::XMLExcepts::Codes code)
{
    try {
        action();
    } catch (const TExc& e) {
        EXPECT_EQ(e.getCode(), code);
        return e.getMessage();
    } catch (...) {
        ADD_FAILURE() << "unexpected exception type";
        return std::u16string();
    }
    ADD_FAILURE() << "no exception thrown";
    return std::u16string();
}

// Counts its live instances; carries a key so that tables can key on it,
// and takes the id a pool gives it.
struct Counted : public tarkelc::XMemory {
    explicit Counted(const char16_t* key = u"", int value = 0) : fKey(key), fValue(value) { ++sLive; }
    ~Counted() { --sLive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    const char16_t* getKey() const { return fKey.c_str(); }
    void setId(tarkelc::XMLSize_t id) { fId = id; }

    std::u16string fKey;
    int fValue;
    tarkelc::XMLSize_t fId = 0;
    static int sLive;
};
inline int Counted::sLive = 0;

class TrackingMemoryManager : public tarkelc::MemoryManager {
public:
    ~TrackingMemoryManager() override
    {
        for (void* p : fLive)
            std::free(p);
    }

    tarkelc::MemoryManager* getExceptionMemoryManager() override
    {
        return tarkelc::XMLPlatformUtils::fgMemoryManager;
    }
    void* allocate(tarkelc::XMLSize_t size) override
    {
        if (fFailAfter == 0)
            throw tarkelc::OutOfMemoryException();
        if (fFailAfter > 0)
            --fFailAfter;
        void* p = std::malloc(size ? size : 1);
        if (!p)
            throw tarkelc::OutOfMemoryException();
        fLive.insert(p);
        ++fAllocations;
        return p;
    }
    void deallocate(void* p) override
    {
        // Null must never reach a manager from the library.
        ++fDeallocations;
        if (!p || fLive.erase(p) != 1) {
            ++fBadFrees;
            return;
        }
        std::free(p);
    }

    // Lets `count` more allocations succeed, then fails every one; -1 never fails.
    void failAfter(long count) { fFailAfter = count; }

    std::size_t liveBlocks() const { return fLive.size(); }
    std::size_t allocations() const { return fAllocations; }
    std::size_t badFrees() const { return fBadFrees; }

private:
    std::set<void*> fLive;
    std::size_t fAllocations = 0;
    std::size_t fDeallocations = 0;
    std::size_t fBadFrees = 0;
    long fFailAfter = -1;
};

#endif
