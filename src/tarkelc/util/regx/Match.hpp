// The group positions of one match: group 0 is the whole match; -1 marks a
// position that is not set.
#ifndef TARKELC_MATCH_HPP
#define TARKELC_MATCH_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT Match : public XMemory {
public:
    explicit Match(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    Match(const Match& toCopy);
    Match& operator=(const Match& toAssign);
    virtual ~Match();

    int getNoGroups() const;
    int getStartPos(int index) const;
    int getEndPos(int index) const;
    void setNoGroups(int n);
    void setStartPos(int index, int value);
    void setEndPos(int index, int value);

    // The arrays themselves, for the matcher (null until setNoGroups).
    int* startPositions() { return fStartPositions; }
    int* endPositions() { return fEndPositions; }

private:
    void checkIndex(int index) const;
    void cleanUp();
    void copy(const Match& other);

    MemoryManager* fMemoryManager;
    int fNoGroups;
    int fPositionsSize;
    int* fStartPositions;
    int* fEndPositions;
};

} // namespace tarkelc_3_1

#endif
