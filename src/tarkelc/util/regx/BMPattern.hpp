// Boyer-Moore-Horspool search for a fixed string.
#ifndef TARKELC_BMPATTERN_HPP
#define TARKELC_BMPATTERN_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Owns its buffers, obtained from fMemoryManager, and so can be neither copied nor assigned: a
// member-wise copy would free them twice.
class TARKELC_EXPORT BMPattern : public XMemory {
public:
    BMPattern(const XMLCh* pattern, bool ignoreCase,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // A tableSize of zero or less falls back to 256 slots. A smaller table saves memory but makes
    // more characters share a distance.
    BMPattern(const XMLCh* pattern, int tableSize, bool ignoreCase,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~BMPattern();

    // The start of the first occurrence in [start, limit), or -1.
    int matches(const XMLCh* content, XMLSize_t start, XMLSize_t limit) const;

private:
    BMPattern(const BMPattern&) = delete;
    BMPattern& operator=(const BMPattern&) = delete;
    void initialize();

    bool fIgnoreCase;
    unsigned int fShiftTableLen;
    XMLSize_t* fShiftTable;
    XMLCh* fPattern;
    // Null unless case is ignored.
    XMLCh* fUppercasePattern;
    XMLSize_t fLength;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
