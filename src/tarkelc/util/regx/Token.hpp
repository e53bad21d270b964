// The parsed form of a regular expression: a tree of tokens made and owned by
// a TokenFactory. Token is the base of every kind; the subclasses below carry
// the data of one kind each (RangeToken has a header of its own).
#ifndef TARKELC_TOKEN_HPP
#define TARKELC_TOKEN_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class RangeToken;
class TokenFactory;

class TARKELC_EXPORT Token : public XMemory {
public:
    enum tokType {
        T_CHAR = 0,
        T_CONCAT = 1,
        T_UNION = 2,
        T_CLOSURE = 3,
        T_RANGE = 4,
        T_NRANGE = 5,
        T_PAREN = 6,
        T_EMPTY = 7,
        T_ANCHOR = 8,
        T_NONGREEDYCLOSURE = 9,
        T_STRING = 10,
        T_DOT = 11,
        T_BACKREFERENCE = 12
    };

    // Answers of analyzeFirstCharacter.
    enum firstCharacterOptions { FC_CONTINUE = 0, FC_TERMINAL = 1, FC_ANY = 2 };

    static constexpr XMLInt32 UTF16_MAX = 0x10FFFF;

    Token(tokType type, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~Token();

    virtual Token* getChild(XMLSize_t index) const;
    virtual XMLSize_t size() const;
    virtual int getMin() const;
    virtual int getMax() const;
    virtual int getNoParen() const;
    virtual int getReferenceNo() const;
    virtual const XMLCh* getString() const;
    virtual XMLInt32 getChar() const;
    virtual void setMin(int min);
    virtual void setMax(int max);
    virtual void addRange(XMLInt32 start, XMLInt32 end);
    virtual void mergeRanges(const Token* tok);
    virtual void sortRanges();
    virtual void compactRanges();
    virtual void subtractRanges(RangeToken* tok);
    virtual void intersectRanges(RangeToken* tok);
    virtual void addChild(Token* child, TokenFactory* factory);

    tokType getTokenType() const { return fTokenType; }
    void setTokenType(tokType type) { fTokenType = type; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Measures of the subtree, computed without recursion.
    XMLSize_t getMinLength() const;
    int getMaxLength() const; // -1 when unbounded
    int analyzeFirstCharacter(RangeToken* rangeTok, int options, TokenFactory* factory);
    // The longest literal that every match must contain, or null.
    Token* findFixedString(int options, int& outOptions);

protected:
    tokType fTokenType;
    MemoryManager* fMemoryManager;

private:
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
};

class TARKELC_EXPORT CharToken : public Token {
public:
    CharToken(tokType type, XMLInt32 ch, MemoryManager* manager);
    XMLInt32 getChar() const override { return fCharData; }

private:
    XMLInt32 fCharData;
};

class TARKELC_EXPORT StringToken : public Token {
public:
    StringToken(tokType type, const XMLCh* text, int refNo, MemoryManager* manager);
    ~StringToken() override;
    const XMLCh* getString() const override { return fString; }
    int getReferenceNo() const override { return fRefNo; }
    XMLSize_t getLength() const { return fLength; }
    // Appends text; used only on a string a concatenation made for itself.
    void append(const XMLCh* text, XMLSize_t len);

private:
    XMLCh* fString;
    XMLSize_t fLength;
    XMLSize_t fCapacity;
    int fRefNo;
};

class TARKELC_EXPORT ClosureToken : public Token {
public:
    ClosureToken(tokType type, Token* child, MemoryManager* manager);
    Token* getChild(XMLSize_t) const override { return fChild; }
    XMLSize_t size() const override { return 1; }
    int getMin() const override { return fMin; }
    int getMax() const override { return fMax; }
    void setMin(int min) override { fMin = min; }
    void setMax(int max) override { fMax = max; }

private:
    int fMin;
    int fMax;
    Token* fChild;
};

class TARKELC_EXPORT ParenToken : public Token {
public:
    ParenToken(tokType type, Token* child, int noParen, MemoryManager* manager);
    Token* getChild(XMLSize_t) const override { return fChild; }
    XMLSize_t size() const override { return 1; }
    int getNoParen() const override { return fNoParen; }

private:
    Token* fChild;
    int fNoParen;
};

// Concatenation (kind 1) or alternation (kind 2) of any number of children.
class TARKELC_EXPORT UnionToken : public Token {
public:
    static constexpr XMLSize_t INITIALSIZE = 8;

    UnionToken(tokType type, MemoryManager* manager);
    ~UnionToken() override;
    Token* getChild(XMLSize_t index) const override;
    XMLSize_t size() const override { return fCount; }
    void addChild(Token* child, TokenFactory* factory) override;

private:
    void append(Token* child);

    Token** fChildren;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    StringToken* fOwnString; // the string token this concatenation made by merging
};

// Two children in order: what "x+" becomes (x followed by x*).
class TARKELC_EXPORT ConcatToken : public Token {
public:
    ConcatToken(Token* first, Token* second, MemoryManager* manager);
    Token* getChild(XMLSize_t index) const override { return index == 0 ? fFirst : fSecond; }
    XMLSize_t size() const override { return 2; }

private:
    Token* fFirst;
    Token* fSecond;
};

} // namespace tarkelc_3_1

#endif
