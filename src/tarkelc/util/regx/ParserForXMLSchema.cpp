/*
 * Overrides the parser's hooks so that they build tokens for the schema dialect or refuse a
 * construct. The hooks for operators and anchors first call processNext to move past the current
 * symbol, then return a token made by fTokenFactory.
 */
#include <tarkelc/util/regx/ParserForXMLSchema.hpp>

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

namespace tarkelc_3_1 {

ParserForXMLSchema::ParserForXMLSchema(MemoryManager* manager) : RegxParser(manager) {}
ParserForXMLSchema::~ParserForXMLSchema() {}

bool ParserForXMLSchema::checkQuestion(XMLSize_t) { return false; }

XMLInt32 ParserForXMLSchema::decodeEscaped() { return decodeCommonEscape(false); }

// A caret becomes an ordinary character token, so it matches itself rather than a position.
Token* ParserForXMLSchema::processCaret()
{
    processNext();
    return fTokenFactory->createChar(u'^');
}

Token* ParserForXMLSchema::processDollar()
{
    processNext();
    return fTokenFactory->createChar(u'$');
}

Token* ParserForXMLSchema::processBackReference()
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}

Token* ParserForXMLSchema::processStar(Token* tok)
{
    processNext();
    return fTokenFactory->createClosure(tok);
}

Token* ParserForXMLSchema::processPlus(Token* tok)
{
    processNext();
    // x+ is built as x followed by x*. Both parts refer to the same tok, so the result shares a
    // node and is not a strict tree.
    return fTokenFactory->createConcat(tok, fTokenFactory->createClosure(tok));
}

Token* ParserForXMLSchema::processQuestion(Token* tok)
{
    processNext();
    // x? becomes a union of x and the empty token, in that order.
    Token* alt = fTokenFactory->createUnion(false);
    alt->addChild(tok, fTokenFactory);
    alt->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
    return alt;
}

// The number is 0 for each group, and processParen ignores its argument and passes 0 too, so no
// group gets a number of its own.
int ParserForXMLSchema::openParen() { return 0; }

Token* ParserForXMLSchema::processParen(Token* content, int)
{
    return fTokenFactory->createParenthesis(content, 0);
}

} // namespace tarkelc_3_1
