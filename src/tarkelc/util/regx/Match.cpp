/*
 * Keeps the start and end of each group in two parallel arrays that are allocated and replaced
 * together. setNoGroups must run before positions can be read or written, since the accessors
 * throw while the arrays are null. Each call to it also resets the groups to -1, so one object can
 * be reused from match to match.
 */
#include <tarkelc/util/regx/Match.hpp>

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/RuntimeException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

Match::Match(MemoryManager* manager)
    : fMemoryManager(manager), fNoGroups(0), fPositionsSize(0), fStartPositions(nullptr),
      fEndPositions(nullptr)
{
}

Match::Match(const Match& toCopy)
    : XMemory(toCopy), fMemoryManager(toCopy.fMemoryManager), fNoGroups(0), fPositionsSize(0),
      fStartPositions(nullptr), fEndPositions(nullptr)
{
    copy(toCopy);
}

Match& Match::operator=(const Match& toAssign)
{
    // Without this test, self-assignment would reset the positions to -1 in setNoGroups before
    // copying them.
    if (this != &toAssign)
        copy(toAssign);
    return *this;
}

Match::~Match() { cleanUp(); }

void Match::cleanUp()
{
    if (fStartPositions)
        fMemoryManager->deallocate(fStartPositions);
    if (fEndPositions)
        fMemoryManager->deallocate(fEndPositions);
    fStartPositions = nullptr;
    fEndPositions = nullptr;
    fPositionsSize = 0;
}

void Match::copy(const Match& other)
{
    // A source with no result yet makes this object drop its arrays too, so its accessors throw
    // again.
    if (!other.fStartPositions) {
        cleanUp();
        fNoGroups = other.fNoGroups;
        return;
    }
    setNoGroups(other.fNoGroups);
    std::memcpy(fStartPositions, other.fStartPositions, fNoGroups * sizeof(int));
    std::memcpy(fEndPositions, other.fEndPositions, fNoGroups * sizeof(int));
}

void Match::setNoGroups(int n)
{
    if (n < 0)
        n = 0;
    // Arrays that are large enough are kept: going from 3 groups to 2 leaves fPositionsSize at 3,
    // but checkIndex then rejects index 2.
    if (!fStartPositions || n > fPositionsSize) {
        // At least one slot is allocated, so that a result with zero groups still has non-null
        // arrays and differs from no result.
        const int size = n > 0 ? n : 1;
        int* starts = (int*)fMemoryManager->allocate(size * sizeof(int));
        int* ends;
        try {
            ends = (int*)fMemoryManager->allocate(size * sizeof(int));
        } catch (...) {
            fMemoryManager->deallocate(starts);
            throw;
        }
        // The old arrays go only after both allocations have succeeded, so a failure leaves the
        // object as it was. Pointers taken earlier from startPositions or endPositions are invalid
        // from here on.
        cleanUp();
        fStartPositions = starts;
        fEndPositions = ends;
        fPositionsSize = size;
    }
    fNoGroups = n;
    for (int i = 0; i < n; ++i) {
        fStartPositions[i] = -1;
        fEndPositions[i] = -1;
    }
}

void Match::checkIndex(int index) const
{
    if (!fStartPositions)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ResultNotSet, fMemoryManager);
    if (index < 0 || index >= fNoGroups)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondArrayBounds,
                           fMemoryManager);
}

int Match::getNoGroups() const
{
    if (!fStartPositions)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ResultNotSet, fMemoryManager);
    return fNoGroups;
}

int Match::getStartPos(int index) const
{
    checkIndex(index);
    return fStartPositions[index];
}

int Match::getEndPos(int index) const
{
    checkIndex(index);
    return fEndPositions[index];
}

void Match::setStartPos(int index, int value)
{
    checkIndex(index);
    fStartPositions[index] = value;
}

void Match::setEndPos(int index, int value)
{
    checkIndex(index);
    fEndPositions[index] = value;
}

} // namespace tarkelc_3_1
