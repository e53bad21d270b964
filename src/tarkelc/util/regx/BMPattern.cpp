/*
 * Finds a fixed string by comparing it with the text from right to left and, after a mismatch,
 * jumping ahead by a precomputed distance. The constructor copies the pattern and sizes the table,
 * initialize fills it, and matches only reads them, so one object can serve many searches.
 */
#include <tarkelc/util/regx/BMPattern.hpp>

#include <tarkelc/util/UnicodeCaseMap.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <initializer_list>

namespace tarkelc_3_1 {

BMPattern::BMPattern(const XMLCh* pattern, bool ignoreCase, MemoryManager* manager)
    : BMPattern(pattern, 256, ignoreCase, manager)
{
}

BMPattern::BMPattern(const XMLCh* pattern, int tableSize, bool ignoreCase, MemoryManager* manager)
    : fIgnoreCase(ignoreCase), fShiftTableLen(tableSize > 0 ? tableSize : 256),
      fShiftTable(nullptr), fPattern(nullptr), fUppercasePattern(nullptr), fLength(0),
      fMemoryManager(manager)
{
    fPattern = XMLString::replicate(pattern, manager);
    fLength = XMLString::stringLen(fPattern);
    try {
        fShiftTable = (XMLSize_t*)manager->allocate(fShiftTableLen * sizeof(XMLSize_t));
        if (fIgnoreCase) {
            fUppercasePattern = XMLString::replicate(pattern, manager);
            for (XMLSize_t i = 0; i < fLength; ++i)
                fUppercasePattern[i] = UnicodeCaseMap::toUpper(fUppercasePattern[i]);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so buffers are
        // released here.
        manager->deallocate(fPattern);
        if (fShiftTable)
            manager->deallocate(fShiftTable);
        throw;
    }
    initialize();
}

BMPattern::~BMPattern()
{
    fMemoryManager->deallocate(fPattern);
    if (fUppercasePattern)
        fMemoryManager->deallocate(fUppercasePattern);
    fMemoryManager->deallocate(fShiftTable);
}

void BMPattern::initialize()
{
    for (unsigned int i = 0; i < fShiftTableLen; ++i)
        fShiftTable[i] = fLength;
    for (XMLSize_t p = 0; p < fLength; ++p) {
        const XMLSize_t shift = fLength - p - 1;
        const XMLCh ch = fPattern[p];
        XMLSize_t& entry = fShiftTable[ch % fShiftTableLen];
        // Characters that share a slot modulo the table length keep the smallest distance, so a
        // collision can shorten a jump but not lengthen it. With 256 slots, "abc" gives a=2, b=1,
        // c=0 and 3 elsewhere.
        if (shift < entry)
            entry = shift;
        if (fIgnoreCase) {
            for (XMLCh other : {UnicodeCaseMap::toUpper(ch), UnicodeCaseMap::toLower(ch)}) {
                XMLSize_t& e2 = fShiftTable[other % fShiftTableLen];
                if (shift < e2)
                    e2 = shift;
            }
        }
    }
}

int BMPattern::matches(const XMLCh* content, XMLSize_t start, XMLSize_t limit) const
{
    // An empty pattern matches at start, without a look at limit.
    if (fLength == 0)
        return (int)start;
    XMLSize_t e = start + fLength;
    while (e <= limit) {
        XMLSize_t k = e;
        XMLSize_t p = fLength;
        XMLCh ch = 0;
        while (p > 0) {
            ch = content[--k];
            --p;
            bool same = ch == fPattern[p];
            if (!same && fIgnoreCase)
                same = UnicodeCaseMap::toUpper(ch) == fUppercasePattern[p];
            if (!same)
                break;
            if (p == 0)
                return (int)k;
        }
        // k is where the comparison failed. Searching "abc" in "xxabc", the window ending at e = 3
        // fails on 'a' at k = 2, so next = 2 + 2 + 1 = 5, and that window matches at 2.
        XMLSize_t next = k + fShiftTable[ch % fShiftTableLen] + 1;
        // Guarantees progress: "abc" against "cbc" fails on 'c' at k = 0, giving 0 + 0 + 1 = 1,
        // which is raised to 4.
        if (next < e + 1)
            next = e + 1;
        e = next;
    }
    return -1;
}

} // namespace tarkelc_3_1
