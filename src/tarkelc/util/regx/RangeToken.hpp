// A set of code points as sorted inclusive ranges (kind 4), or the complement
// of such a set (kind 5), with a bitmap answering for code points below 256.
#ifndef TARKELC_RANGETOKEN_HPP
#define TARKELC_RANGETOKEN_HPP

#include <tarkelc/util/regx/Token.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT RangeToken : public Token {
public:
    static constexpr int MAPSIZE = 256;
    static constexpr XMLSize_t INITIALSIZE = 16;

    RangeToken(tokType type, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~RangeToken() override;

    void addRange(XMLInt32 start, XMLInt32 end) override;
    void mergeRanges(const Token* tok) override;
    void sortRanges() override;
    void compactRanges() override;
    void subtractRanges(RangeToken* tok) override;
    void intersectRanges(RangeToken* tok) override;

    static RangeToken* complementRanges(RangeToken* tok, TokenFactory* factory,
                                        MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // Whether ch belongs to the set (for kind 5: lies outside the ranges).
    // Without the bitmap (createMap) the ranges answer.
    bool match(XMLInt32 ch) const
    {
        bool in;
        if (ch >= 0 && ch < MAPSIZE && fMapped)
            in = (fMap[ch >> 5] >> (ch & 31)) & 1u;
        else
            in = inRanges(ch);
        return fTokenType == T_RANGE ? in : !in;
    }
    bool inRanges(XMLInt32 ch) const;

    RangeToken* getCaseInsensitiveToken(TokenFactory* factory);
    void setCaseInsensitiveToken(RangeToken* tok) { fCaseIToken = tok; }

    XMLSize_t getRangeCount() const { return fElemCount / 2; }
    XMLInt32 getRangeStart(XMLSize_t i) const { return fRanges[2 * i]; }
    XMLInt32 getRangeEnd(XMLSize_t i) const { return fRanges[2 * i + 1]; }
    bool isEmptySet() const { return fElemCount == 0; }

    void createMap();
    bool isMapped() const { return fMapped; }

private:
    void expand(XMLSize_t length);
    void doCompact();
    void replaceRanges(XMLInt32* ranges, XMLSize_t count, XMLSize_t capacity);
    XMLInt32* prepareOperands(RangeToken* tok, XMLSize_t& cap);

    XMLSize_t fNonMapIndex;
    XMLSize_t fElemCount;
    XMLSize_t fMaxCount;
    XMLUInt32 fMap[MAPSIZE / 32];
    XMLInt32* fRanges;
    RangeToken* fCaseIToken;
    bool fSorted;
    bool fCompacted;
    bool fMapped;
};

} // namespace tarkelc_3_1

#endif
