// A compiled regular expression. It is built from a pattern and an option
// string and is immutable afterwards; every call keeps its own state, so one
// expression may serve several threads.
//
// Matching is linear in the text for every pattern without back references:
// a backtracking run is given a step budget proportional to the text and the
// program, and when it runs out the match is redone with every
// (operation, offset) result remembered, so that no state is computed twice.
// Patterns with back references run only the backtracking interpreter, whose
// budget (MAX_BACKTRACK_STEPS) ends a runaway match with a RuntimeException
// (code NotSupported).
#ifndef TARKELC_REGULAREXPRESSION_HPP
#define TARKELC_REGULAREXPRESSION_HPP

#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/regx/Match.hpp>
#include <tarkelc/util/regx/Op.hpp>

namespace tarkelc_3_1 {

class BMPattern;
class RangeToken;
class RegxParser;
class Token;
class TokenFactory;

class TARKELC_EXPORT RegularExpression : public XMemory {
public:
    enum {
        IGNORE_CASE = 2,
        SINGLE_LINE = 4,
        MULTIPLE_LINE = 8,
        EXTENDED_COMMENT = 16,
        PROHIBIT_HEAD_CHARACTER_OPTIMIZATION = 128,
        PROHIBIT_FIXED_STRING_OPTIMIZATION = 256,
        XMLSCHEMA_MODE = 512
    };

    // The largest compiled form accepted: a pattern whose operations would
    // exceed it (counted repetitions multiply) is refused at construction
    // with the ParseException of a quantity overflow.
    static constexpr XMLSize_t MAX_OPERATIONS = 100000;
    // The step budget of a match of a pattern with back references.
    static constexpr XMLSize_t MAX_BACKTRACK_STEPS = 10000000;

    RegularExpression(const char* pattern,
                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const char* pattern, const char* options,
                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const XMLCh* pattern,
                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const XMLCh* pattern, const XMLCh* options,
                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~RegularExpression();

    bool matches(const char* expression, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const char* expression, XMLSize_t start, XMLSize_t end,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const char* expression, Match* match,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const char* expression, XMLSize_t start, XMLSize_t end, Match* match,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    bool matches(const XMLCh* expression, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* expression, XMLSize_t start, XMLSize_t end,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* expression, Match* match,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* expression, XMLSize_t start, XMLSize_t end, Match* match,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    void allMatches(const XMLCh* matchString, XMLSize_t start, XMLSize_t end,
                    RefVectorOf<Match>* subEx,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    RefArrayVectorOf<XMLCh>* tokenize(const XMLCh* matchString,
                                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    RefArrayVectorOf<XMLCh>* tokenize(const XMLCh* matchString, XMLSize_t start, XMLSize_t end,
                                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    XMLCh* replace(const XMLCh* matchString, const XMLCh* replaceString,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;
    XMLCh* replace(const XMLCh* matchString, const XMLCh* replaceString, XMLSize_t start,
                   XMLSize_t end, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    static int getOptionValue(const XMLCh ch);
    static void staticInitialize(MemoryManager* memoryManager);
    static void staticCleanup();

    int getOptions() const { return fOptions; }
    int getNoGroups() const { return fNoGroups; }
    bool hasBackReferences() const { return fHasBackReferences; }
    const XMLCh* getPattern() const { return fPattern; }
    XMLSize_t getOperationCount() const;

    // Which matcher a call uses. AUTO is what matches() does; the two others
    // exist to compare the matchers with each other.
    enum MatchEngine { ENGINE_AUTO, ENGINE_BACKTRACK, ENGINE_MEMO };
    // Like matches(text, start, end, match); with ENGINE_BACKTRACK the run is
    // abandoned after stepBudget steps and gaveUp is set.
    bool matchWith(MatchEngine engine, const XMLCh* text, XMLSize_t start, XMLSize_t end,
                   Match* match, XMLSize_t stepBudget, bool& gaveUp,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager) const;

    class Context;

protected:
    virtual RegxParser* getRegexParser(int options, MemoryManager* manager);

private:
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    void setPattern(const XMLCh* pattern, const XMLCh* options);
    void prepare();
    void compile(Token* tok);
    void cleanUp();
    bool search(Context& ctx, XMLSize_t from, XMLSize_t end, Match* match, bool allowMemo,
                bool* gaveUp) const;
    int runFrom(Context& ctx, XMLSize_t offset, bool allowMemo) const;
    bool matchesImpl(const XMLCh* text, XMLSize_t start, XMLSize_t end, Match* match,
                     MatchEngine engine, XMLSize_t budget, bool* gaveUp,
                     MemoryManager* manager, XMLSize_t from = 0) const;
    void subInExp(const XMLCh* repString, const XMLCh* origString, const Match* subEx,
                  XMLCh*& out, XMLSize_t& outLen, XMLSize_t& outCap) const;

    bool fHasBackReferences;
    bool fFixedStringOnly;
    int fNoGroups;
    XMLSize_t fMinLength;
    int fNoClosures;
    int fOptions;
    BMPattern* fBMPattern;
    XMLCh* fPattern;
    XMLCh* fFixedString;
    Op* fOperations;
    Token* fTokenTree;
    RangeToken* fFirstChar;
    OpFactory fOpFactory;
    TokenFactory* fTokenFactory;
    MemoryManager* fMemoryManager;
    int fGuardDepth; // deepest nesting of guarded closures

    static RangeToken* fWordRange;
};

} // namespace tarkelc_3_1

#endif
