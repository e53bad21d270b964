/*
 * Makes the tokens of an expression tree and holds them in one list until the factory is
 * destroyed. The create methods allocate a token from the manager, set its kind and pass it to
 * adopt; push appends a token to the list and grows the list when full. A token may have several
 * parents, as deletion goes by the list and not by the tree. Named ranges come from RangeTokenMap
 * instead.
 */
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <tarkelc/util/regx/RangeTokenMap.hpp>

#include <cstring>

namespace tarkelc_3_1 {

TokenFactory::TokenFactory(MemoryManager* manager)
    : fTokens(nullptr), fCount(0), fCapacity(0), fLineBegin(nullptr), fLineEnd(nullptr),
      fDot(nullptr), fMemoryManager(manager)
{
}

TokenFactory::~TokenFactory()
{
    for (XMLSize_t i = 0; i < fCount; ++i)
        delete fTokens[i];
    if (fTokens)
        fMemoryManager->deallocate(fTokens);
}

void TokenFactory::push(Token* tok)
{
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : 16;
        Token** grown;
        try {
            grown = (Token**)fMemoryManager->allocate(cap * sizeof(Token*));
        } catch (...) {
            // The token is not in the list yet, so it would leak if it were not deleted when the
            // list cannot grow.
            delete tok;
            throw;
        }
        if (fTokens) {
            std::memcpy(grown, fTokens, fCount * sizeof(Token*));
            fMemoryManager->deallocate(fTokens);
        }
        fTokens = grown;
        fCapacity = cap;
    }
    fTokens[fCount++] = tok;
}

Token* TokenFactory::createToken(Token::tokType type)
{
    return adopt(new (fMemoryManager) Token(type, fMemoryManager));
}

ParenToken* TokenFactory::createParenthesis(Token* child, int noGroups)
{
    return adopt(new (fMemoryManager) ParenToken(Token::T_PAREN, child, noGroups, fMemoryManager));
}

ClosureToken* TokenFactory::createClosure(Token* child, bool isNonGreedy)
{
    return adopt(new (fMemoryManager) ClosureToken(
        isNonGreedy ? Token::T_NONGREEDYCLOSURE : Token::T_CLOSURE, child, fMemoryManager));
}

ConcatToken* TokenFactory::createConcat(Token* first, Token* second)
{
    return adopt(new (fMemoryManager) ConcatToken(first, second, fMemoryManager));
}

UnionToken* TokenFactory::createUnion(bool isConcat)
{
    return adopt(new (fMemoryManager)
                     UnionToken(isConcat ? Token::T_CONCAT : Token::T_UNION, fMemoryManager));
}

RangeToken* TokenFactory::createRange(bool isNegRange)
{
    return adopt(new (fMemoryManager)
                     RangeToken(isNegRange ? Token::T_NRANGE : Token::T_RANGE, fMemoryManager));
}

CharToken* TokenFactory::createChar(XMLInt32 ch, bool isAnchor)
{
    return adopt(new (fMemoryManager)
                     CharToken(isAnchor ? Token::T_ANCHOR : Token::T_CHAR, ch, fMemoryManager));
}

// The token carries the group number and has no text, so getString gives null for it.
StringToken* TokenFactory::createBackReference(int noRefs)
{
    return adopt(new (fMemoryManager)
                     StringToken(Token::T_BACKREFERENCE, nullptr, noRefs, fMemoryManager));
}

StringToken* TokenFactory::createString(const XMLCh* literal)
{
    return adopt(new (fMemoryManager) StringToken(Token::T_STRING, literal, 0, fMemoryManager));
}

// Made on first use and then handed out again; the same token may sit in many places of a tree, so
// callers must not alter it. getLineEnd and getDot work alike.
Token* TokenFactory::getLineBegin()
{
    if (!fLineBegin)
        fLineBegin = createChar(u'^', true);
    return fLineBegin;
}

Token* TokenFactory::getLineEnd()
{
    if (!fLineEnd)
        fLineEnd = createChar(u'$', true);
    return fLineEnd;
}

Token* TokenFactory::getDot()
{
    if (!fDot)
        fDot = createToken(Token::T_DOT);
    return fDot;
}

// Answers null when there is no map. Nothing here puts the range on this factory's list, so the
// destructor does not delete it.
RangeToken* TokenFactory::getRange(const XMLCh* name, bool complement)
{
    RangeTokenMap* map = RangeTokenMap::instance();
    return map ? map->getRange(name, complement) : nullptr;
}

} // namespace tarkelc_3_1
