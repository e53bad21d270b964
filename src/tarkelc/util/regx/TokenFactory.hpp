// Makes every token of one regular expression and owns them all.
#ifndef TARKELC_TOKENFACTORY_HPP
#define TARKELC_TOKENFACTORY_HPP

#include <tarkelc/util/regx/RangeToken.hpp>
#include <tarkelc/util/regx/Token.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT TokenFactory : public XMemory {
public:
    explicit TokenFactory(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~TokenFactory();

    Token* createToken(Token::tokType type);
    ParenToken* createParenthesis(Token* child, int noGroups);
    ClosureToken* createClosure(Token* child, bool isNonGreedy = false);
    ConcatToken* createConcat(Token* first, Token* second);
    UnionToken* createUnion(bool isConcat = false);
    RangeToken* createRange(bool isNegRange = false);
    CharToken* createChar(XMLInt32 ch, bool isAnchor = false);
    StringToken* createBackReference(int noRefs);
    StringToken* createString(const XMLCh* literal);

    Token* getLineBegin();
    Token* getLineEnd();
    Token* getDot();

    // A shared named class of the process-wide registry (not to be changed).
    static RangeToken* getRange(const XMLCh* name, bool complement = false);

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Takes ownership of a token made elsewhere.
    template <class T> T* adopt(T* tok)
    {
        push(tok);
        return tok;
    }

private:
    TokenFactory(const TokenFactory&) = delete;
    TokenFactory& operator=(const TokenFactory&) = delete;
    void push(Token* tok);

    Token** fTokens;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    Token* fLineBegin;
    Token* fLineEnd;
    Token* fDot;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
