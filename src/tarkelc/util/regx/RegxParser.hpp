// Parses the general regular-expression dialect into a token tree. Groups and
// class subtractions are handled with explicit stacks, so any nesting depth
// parses without recursion.
#ifndef TARKELC_REGXPARSER_HPP
#define TARKELC_REGXPARSER_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class Token;
class RangeToken;
class TokenFactory;

class TARKELC_EXPORT RegxParser : public XMemory {
public:
    // The kinds of token processNext produces. Inside brackets it uses just the character, end,
    // backslash and subtraction kinds.
    enum parserState {
        REGX_T_CHAR = 0,
        REGX_T_EOF = 1,
        REGX_T_OR = 2,
        REGX_T_STAR = 3,
        REGX_T_PLUS = 4,
        REGX_T_QUESTION = 5,
        REGX_T_LPAREN = 6,
        REGX_T_RPAREN = 7,
        REGX_T_DOT = 8,
        REGX_T_LBRACKET = 9,
        REGX_T_BACKSOLIDUS = 10,
        REGX_T_CARET = 11,
        REGX_T_DOLLAR = 12,
        REGX_T_XMLSCHEMA_CC_SUBTRACTION = 13
    };

    // Selects the rules processNext applies to the next token; most operators are plain characters
    // inside brackets.
    enum parserStateContext { regexParserStateNormal = 0, regexParserStateInBrackets = 1 };

    // A back reference met during the parse, with the index of its backslash in the parsed
    // pattern.
    struct ReferencePosition {
        int fReferenceNo;
        XMLSize_t fPosition;
    };

    explicit RegxParser(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~RegxParser();

    Token* parse(const XMLCh* regxStr, int options);

    // One more than the number of capturing groups: 3 after "(a)(b)".
    int getNoParen() const { return fNoGroups; }
    bool hasBackReferences() const { return fHasBackReferences; }
    int getOptions() const { return fOptions; }
    // parse replaces this value with its own options argument.
    void setOptions(int options) { fOptions = options; }
    parserState getState() const { return fState; }
    XMLInt32 getCharData() const { return fCharData; }
    XMLSize_t getOffset() const { return fOffset; }
    int getParseContext() const { return fParseContext; }
    void setParseContext(int value) { fParseContext = value; }
    TokenFactory* getTokenFactory() const { return fTokenFactory; }
    void setTokenFactory(TokenFactory* tokFactory) { fTokenFactory = tokFactory; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    // Hooks a dialect can override. parseAtom and parseQuantifier return the result of the process
    // hooks directly, so an override must itself call processNext to leave the following token
    // current. decodeEscaped is the exception: it must not move on, because its callers do.
    virtual bool checkQuestion(XMLSize_t off);
    virtual XMLInt32 decodeEscaped();
    virtual Token* processCaret();
    virtual Token* processDollar();
    virtual Token* processBackReference();
    virtual Token* processStar(Token* tok);
    virtual Token* processPlus(Token* tok);
    virtual Token* processQuestion(Token* tok);
    // The group number a '(' opens (0: not capturing), and the token made of
    // the group's parsed content once its ')' is read.
    virtual int openParen();
    virtual Token* processParen(Token* content, int groupNo);

    void processNext();
    XMLInt32 decodeCommonEscape(bool dollarToo);
    RangeToken* getTokenForShorthand(XMLInt32 ch);
    RangeToken* processBacksolidus_pP(XMLInt32 ch);
    RangeToken* parseCharacterClass(bool useNRange);
    Token* parseAtom();
    Token* parseQuantifier(Token* atom);

    MemoryManager* fMemoryManager;
    bool fHasBackReferences;
    int fOptions;
    // Index of the first character after the current token, not of the token itself.
    XMLSize_t fOffset;
    int fNoGroups;
    int fParseContext;
    XMLSize_t fStringLen;
    parserState fState;
    // A full code point for a surrogate pair, the escaped character for a backslash token, and -1
    // at the end.
    XMLInt32 fCharData;
    // Own copy of the pattern, kept until the next parse or destruction.
    XMLCh* fString;
    ReferencePosition* fReferences;
    XMLSize_t fReferenceCount;
    XMLSize_t fReferenceCapacity;
    TokenFactory* fTokenFactory;

private:
    // Copying is disabled because the destructor frees fString and fReferences, which two copies
    // would share.
    RegxParser(const RegxParser&) = delete;
    RegxParser& operator=(const RegxParser&) = delete;
    Token* parseRegx();
    void addReference(int refNo, XMLSize_t position);
};

} // namespace tarkelc_3_1

#endif
