// The factories of the four categories of named classes: each registers its
// names once and builds their sets once.
#ifndef TARKELC_RANGEFACTORY_HPP
#define TARKELC_RANGEFACTORY_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class RangeTokenMap;

// Contract between RangeTokenMap and one category of names. The map calls initializeKeywordMap
// while it is being constructed and buildRanges later, and it deletes the factory through this
// base, which is why the destructor is virtual.
class TARKELC_EXPORT RangeFactory : public XMemory {
public:
    RangeFactory() : fRangesCreated(false), fKeywordsInitialized(false) {}
    virtual ~RangeFactory() {}

    virtual void initializeKeywordMap(RangeTokenMap* rangeTokMap) = 0;
    // Must store its sets under names that initializeKeywordMap registered, because the map
    // rejects unknown ones.
    virtual void buildRanges(RangeTokenMap* rangeTokMap) = 0;

protected:
    // Set by the derived classes at the end of buildRanges, so it stays false if building throws.
    bool fRangesCreated;
    bool fKeywordsInitialized;
};

class TARKELC_EXPORT XMLRangeFactory : public RangeFactory {
public:
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

class TARKELC_EXPORT ASCIIRangeFactory : public RangeFactory {
public:
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

class TARKELC_EXPORT UnicodeRangeFactory : public RangeFactory {
public:
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

class TARKELC_EXPORT BlockRangeFactory : public RangeFactory {
public:
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

} // namespace tarkelc_3_1

#endif
