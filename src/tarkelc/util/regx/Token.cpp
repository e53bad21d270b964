/*
 * Implements the nodes of an expression tree and answers questions about a subtree: its shortest
 * and longest match length, its possible first characters, and a literal that a match must
 * contain. The walks share one scheme: frames on an explicit stack, with a finished child's answer
 * handed to the frame below through ret and haveRet. Concatenations join neighbouring literals
 * while they are being built, so the walks meet strings rather than runs of single characters.
 * Nodes point at their children without deleting them, which lets one token stand in several
 * places of a tree.
 */
#include <tarkelc/util/regx/Token.hpp>

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>
#include <tarkelc/util/regx/RegxScratch.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <cstring>

namespace tarkelc_3_1 {

Token::Token(tokType type, MemoryManager* manager) : fTokenType(type), fMemoryManager(manager) {}
Token::~Token() {}

Token* Token::getChild(XMLSize_t) const { return nullptr; }
XMLSize_t Token::size() const { return 0; }
int Token::getMin() const { return 0; }
int Token::getMax() const { return 0; }
int Token::getNoParen() const { return 0; }
int Token::getReferenceNo() const { return 0; }
const XMLCh* Token::getString() const { return nullptr; }
XMLInt32 Token::getChar() const { return 0; }
void Token::setMin(int) {}
void Token::setMax(int) {}

// The range operations and addChild throw here, so calling one on a kind that does not override it
// fails loudly rather than losing data.
void Token::addRange(XMLInt32, XMLInt32)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::mergeRanges(const Token*)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::sortRanges()
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::compactRanges()
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::subtractRanges(RangeToken*)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::intersectRanges(RangeToken*)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
void Token::addChild(Token*, TokenFactory*)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}

// ---------------------------------------------------------------------------
//  Measures. Token trees may nest without limit, so every walk keeps its own
//  stack instead of recursing.
// ---------------------------------------------------------------------------
namespace {

// One token still being walked. acc builds up its own answer while next remembers where to go on
// after a child; flag serves analyzeFirstCharacter for alternations.
struct WalkFrame {
    Token* tok;
    XMLSize_t next; // next child to visit
    long long acc;  // value gathered from the children so far
    int flag;
};

// Ceiling for measured lengths. Sums and products are clamped to it, so nested repeats cannot
// overflow long long.
const long long kLengthCap = 1LL << 40;

long long capLength(long long v) { return v > kLengthCap ? kLengthCap : v; }

bool hasChildren(Token::tokType kind)
{
    return kind == Token::T_CONCAT || kind == Token::T_UNION || kind == Token::T_CLOSURE ||
           kind == Token::T_NONGREEDYCLOSURE || kind == Token::T_PAREN;
}

// Folds a value over the tree bottom-up: leaf(tok) for a token without
// children; for the others first(tok), then fold(tok, value, child's value)
// for each child in order.
template <class Leaf, class First, class Fold>
long long foldTree(const Token* root, MemoryManager* mm, Leaf leaf, First first, Fold fold)
{
    regx::ScratchArray<WalkFrame, 64> stack(mm);
    stack.push({const_cast<Token*>(root), 0, first(root), 0});
    long long ret = 0;
    bool haveRet = false;
    while (!stack.empty()) {
        // f refers into the stack and may dangle once push grows it, so the loop goes round again
        // right after pushing.
        WalkFrame& f = stack.back();
        // Set when the frame above was just popped; ret then holds the answer of this frame's
        // latest child.
        if (haveRet) {
            haveRet = false;
            f.acc = fold(f.tok, f.acc, ret);
        }
        if (hasChildren(f.tok->getTokenType())) {
            if (f.next < f.tok->size()) {
                Token* child = f.tok->getChild(f.next++);
                stack.push({child, 0, first(child), 0});
                continue;
            }
        } else {
            f.acc = leaf(f.tok);
        }
        ret = f.acc;
        haveRet = true;
        stack.pop();
    }
    return ret;
}

} // namespace

// A lower bound in code units. For (ab|c){3} the alternation starts at the cap and drops to 2,
// then 1; the group passes 1 on and the closure makes it 3.
XMLSize_t Token::getMinLength() const
{
    const long long v = foldTree(
        this, fMemoryManager,
        [](const Token* t) -> long long {
            // A back reference counts 0, as its group may have matched nothing; a character counts
            // 1 even where it needs a surrogate pair, which keeps the bound low.
            switch (t->getTokenType()) {
            case T_EMPTY:
            case T_ANCHOR:
            case T_BACKREFERENCE: return 0;
            case T_STRING: return (long long)XMLString::stringLen(t->getString());
            default: return 1;
            }
        },
        [](const Token* t) -> long long {
            // An alternation keeps its shortest child (0 with none).
            return t->getTokenType() == T_UNION && t->size() > 0 ? kLengthCap : 0;
        },
        [](const Token* t, long long acc, long long v) -> long long {
            switch (t->getTokenType()) {
            case T_CONCAT: return capLength(acc + v);
            case T_UNION: return v < acc ? v : acc;
            case T_CLOSURE:
            case T_NONGREEDYCLOSURE:
                // A minimum of -1, which a new ClosureToken has, counts as no required repeat.
                if (t->getMin() <= 0 || v == 0)
                    return 0;
                // Dividing first avoids the overflow that multiplying before the comparison could
                // cause.
                return v > kLengthCap / t->getMin() ? kLengthCap : v * t->getMin();
            default: return v;
            }
        });
    return (XMLSize_t)v;
}

// An upper bound in code units, with -1 for no known bound. The -1 passes up through concatenation
// and alternation: a|bcd gives 3, but with a back reference as a further branch the whole becomes
// -1.
int Token::getMaxLength() const
{
    const long long v = foldTree(
        this, fMemoryManager,
        [](const Token* t) -> long long {
            switch (t->getTokenType()) {
            case T_EMPTY:
            case T_ANCHOR: return 0;
            case T_BACKREFERENCE: return -1;
            case T_STRING: return (long long)XMLString::stringLen(t->getString());
            case T_CHAR: return t->getChar() > 0xFFFF ? 2 : 1;
            default: return 2; // one character, perhaps a surrogate pair
            }
        },
        [](const Token*) -> long long { return 0; },
        [](const Token* t, long long acc, long long v) -> long long {
            switch (t->getTokenType()) {
            case T_CONCAT: return (acc < 0 || v < 0) ? -1 : capLength(acc + v);
            case T_UNION: return (acc < 0 || v < 0) ? -1 : (v > acc ? v : acc);
            case T_CLOSURE:
            case T_NONGREEDYCLOSURE:
                // Tested before the unbounded case, so an anchor under * still has length 0.
                if (v == 0)
                    return 0;
                if (v < 0 || t->getMax() < 0)
                    return -1;
                return v > kLengthCap / t->getMax() ? kLengthCap : v * t->getMax();
            default: return v;
            }
        });
    return v >= kLengthCap ? -1 : (int)v;
}

// Collects into rangeTok the characters a match may start with. FC_TERMINAL means the subtree
// settles the question, FC_CONTINUE that it may match nothing and what follows counts too, FC_ANY
// that no set narrows it; the set may then be only partly filled. For a*b the closure adds a and
// answers FC_CONTINUE, so the concatenation goes on to b, adds it and answers FC_TERMINAL.
int Token::analyzeFirstCharacter(RangeToken* rangeTok, int options, TokenFactory* factory)
{
    const bool ignoreCase = (options & 2) != 0; // IGNORE_CASE
    regx::ScratchArray<WalkFrame, 64> stack(fMemoryManager);
    stack.push({this, 0, FC_CONTINUE, 0});
    int ret = FC_CONTINUE;
    bool haveRet = false;
    while (!stack.empty()) {
        WalkFrame& f = stack.back();
        const tokType kind = f.tok->getTokenType();
        if (haveRet) {
            haveRet = false;
            // An alternation answers FC_ANY when any child does, and
            // FC_CONTINUE when any child may match nothing.
            if (kind == T_UNION) {
                if (ret == FC_ANY)
                    f.flag |= 1;
                else if (ret == FC_CONTINUE)
                    f.flag |= 2;
            }
            f.acc = ret;
        }
        bool done = true;
        switch (kind) {
        case T_CONCAT:
            // Later children matter only while the ones before them may match nothing.
            if (f.next < f.tok->size() && f.acc == FC_CONTINUE) {
                stack.push({f.tok->getChild(f.next++), 0, FC_CONTINUE, 0});
                done = false;
            }
            break;
        case T_UNION:
            if (f.next < f.tok->size()) {
                stack.push({f.tok->getChild(f.next++), 0, FC_CONTINUE, 0});
                done = false;
            } else if (f.flag & 1) {
                // FC_ANY outranks FC_CONTINUE; with neither flag the last child's FC_TERMINAL
                // stands.
                f.acc = FC_ANY;
            } else if (f.flag & 2) {
                f.acc = FC_CONTINUE;
            }
            break;
        case T_CLOSURE:
        case T_NONGREEDYCLOSURE:
            // A closure may match nothing, so the rest still counts; a child
            // that may begin with anything keeps that answer.
            if (f.next < 1) {
                stack.push({f.tok->getChild(f.next++), 0, FC_CONTINUE, 0});
                done = false;
            } else if (f.acc != FC_ANY) {
                f.acc = FC_CONTINUE;
            }
            break;
        case T_PAREN:
            if (f.next < 1) {
                stack.push({f.tok->getChild(f.next++), 0, FC_CONTINUE, 0});
                done = false;
            }
            break;
        case T_CHAR: {
            const XMLInt32 ch = f.tok->getChar();
            rangeTok->addRange(ch, ch);
            f.acc = FC_TERMINAL;
            break;
        }
        case T_STRING: {
            const XMLCh* s = f.tok->getString();
            XMLInt32 ch = s[0];
            // Takes a whole character from the string: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. Reading s[1] stays within bounds, since after a surrogate in s[0]
            // there is at least the terminator.
            if (ch >= 0xD800 && ch <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF)
                ch = 0x10000 + ((ch - 0xD800) << 10) + (s[1] - 0xDC00);
            rangeTok->addRange(ch, ch);
            f.acc = FC_TERMINAL;
            break;
        }
        case T_RANGE:
        case T_NRANGE: {
            RangeToken* set = static_cast<RangeToken*>(f.tok);
            // The case-insensitive form is taken before complementing: the complement of {a} still
            // holds A, whose other case would bring a back.
            if (ignoreCase)
                set = set->getCaseInsensitiveToken(factory);
            if (kind == T_NRANGE) {
                RangeToken* comp = RangeToken::complementRanges(set, factory, fMemoryManager);
                rangeTok->mergeRanges(comp);
            } else {
                rangeTok->mergeRanges(set);
            }
            f.acc = FC_TERMINAL;
            break;
        }
        case T_DOT: f.acc = FC_ANY; break;
        case T_BACKREFERENCE:
            rangeTok->addRange(0, UTF16_MAX);
            f.acc = FC_ANY;
            break;
        default: f.acc = FC_CONTINUE; break;
        }
        if (done) {
            ret = (int)f.acc;
            haveRet = true;
            stack.pop();
        }
    }
    return ret;
}

// Returns null when no string token is certain to appear. For ab(cde)f* the group passes up cde,
// which beats ab; the closure offers nothing, as it may match zero times, and an alternation
// offers nothing, as another branch may match.
Token* Token::findFixedString(int options, int& outOptions)
{
    // Every concatenation keeps the longest string among its children.
    struct Frame {
        Token* tok;
        XMLSize_t next;
        Token* best;
        XMLSize_t bestLen;
    };
    regx::ScratchArray<Frame, 64> stack(fMemoryManager);
    stack.push({this, 0, nullptr, 0});
    Token* ret = nullptr;
    bool haveRet = false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const tokType kind = f.tok->getTokenType();
        if (haveRet) {
            haveRet = false;
            if (ret) {
                const XMLSize_t len = XMLString::stringLen(ret->getString());
                // On equal length the earlier string stays.
                if (!f.best || len > f.bestLen) {
                    f.best = ret;
                    f.bestLen = len;
                }
            }
        }
        bool done = true;
        if (kind == T_CONCAT || kind == T_PAREN) {
            if (f.next < f.tok->size()) {
                stack.push({f.tok->getChild(f.next++), 0, nullptr, 0});
                done = false;
            }
        } else if (kind == T_STRING && f.tok->getReferenceNo() == 0) {
            f.best = f.tok;
            // Left untouched when no string is met, so the caller should read it only with a
            // non-null result.
            outOptions = options;
        }
        if (done) {
            ret = f.best;
            haveRet = true;
            stack.pop();
        }
    }
    return ret;
}

// ---------------------------------------------------------------------------
CharToken::CharToken(tokType type, XMLInt32 ch, MemoryManager* manager)
    : Token(type, manager), fCharData(ch)
{
}

// A null text leaves the token without a buffer: back references stay that way, while a merged
// string starts so and grows by append.
StringToken::StringToken(tokType type, const XMLCh* text, int refNo, MemoryManager* manager)
    : Token(type, manager), fString(nullptr), fLength(0), fCapacity(0), fRefNo(refNo)
{
    if (text) {
        fLength = XMLString::stringLen(text);
        fCapacity = fLength + 1;
        fString = (XMLCh*)manager->allocate(fCapacity * sizeof(XMLCh));
        std::memcpy(fString, text, (fLength + 1) * sizeof(XMLCh));
    }
}

StringToken::~StringToken()
{
    if (fString)
        fMemoryManager->deallocate(fString);
}

// Keeps the string zero-terminated and at least doubles a full buffer, so joining n characters one
// by one copies in proportion to n. text must not point into this string's buffer, which growth
// frees before the copy.
void StringToken::append(const XMLCh* text, XMLSize_t len)
{
    if (fLength + len + 1 > fCapacity) {
        XMLSize_t cap = fCapacity * 2;
        if (cap < fLength + len + 1)
            cap = fLength + len + 1;
        XMLCh* grown = (XMLCh*)fMemoryManager->allocate(cap * sizeof(XMLCh));
        if (fString) {
            std::memcpy(grown, fString, fLength * sizeof(XMLCh));
            fMemoryManager->deallocate(fString);
        }
        fString = grown;
        fCapacity = cap;
    }
    std::memcpy(fString + fLength, text, len * sizeof(XMLCh));
    fLength += len;
    fString[fLength] = 0;
}

// Both bounds start at -1, read as no minimum and no maximum until setMin and setMax are called.
ClosureToken::ClosureToken(tokType type, Token* child, MemoryManager* manager)
    : Token(type, manager), fMin(-1), fMax(-1), fChild(child)
{
}

ParenToken::ParenToken(tokType type, Token* child, int noParen, MemoryManager* manager)
    : Token(type, manager), fChild(child), fNoParen(noParen)
{
}

ConcatToken::ConcatToken(Token* first, Token* second, MemoryManager* manager)
    : Token(T_CONCAT, manager), fFirst(first), fSecond(second)
{
}

UnionToken::UnionToken(tokType type, MemoryManager* manager)
    : Token(type, manager), fChildren(nullptr), fCount(0), fCapacity(0), fOwnString(nullptr)
{
}

// Frees the array only; the children belong to the factory.
UnionToken::~UnionToken()
{
    if (fChildren)
        fMemoryManager->deallocate(fChildren);
}

Token* UnionToken::getChild(XMLSize_t index) const
{
    return index < fCount ? fChildren[index] : nullptr;
}

void UnionToken::append(Token* child)
{
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : INITIALSIZE;
        Token** grown = (Token**)fMemoryManager->allocate(cap * sizeof(Token*));
        if (fChildren) {
            std::memcpy(grown, fChildren, fCount * sizeof(Token*));
            fMemoryManager->deallocate(fChildren);
        }
        fChildren = grown;
        fCapacity = cap;
    }
    fChildren[fCount++] = child;
}

namespace {

// The code units of a character or string token.
XMLSize_t literalUnits(const Token* tok, XMLCh pair[2], const XMLCh*& text)
{
    // On return text may point at pair, so pair has to live as long as text is in use.
    if (tok->getTokenType() == Token::T_STRING) {
        text = tok->getString();
        return XMLString::stringLen(text);
    }
    const XMLInt32 ch = tok->getChar();
    if (ch > 0xFFFF) {
        pair[0] = (XMLCh)(((ch - 0x10000) >> 10) + 0xD800);
        pair[1] = (XMLCh)(((ch - 0x10000) & 0x3FF) + 0xDC00);
        text = pair;
        return 2;
    }
    pair[0] = (XMLCh)ch;
    text = pair;
    return 1;
}

bool isLiteral(const Token* tok)
{
    return tok->getTokenType() == Token::T_CHAR ||
           (tok->getTokenType() == Token::T_STRING && tok->getReferenceNo() == 0);
}

} // namespace

void UnionToken::addChild(Token* child, TokenFactory* factory)
{
    if (!child)
        return;
    if (fTokenType == T_UNION) {
        append(child);
        return;
    }
    // A nested concatenation is opened up so that its literals can merge too: b followed by a+,
    // held as a and a*, becomes ba and a*.
    if (child->getTokenType() == T_CONCAT) {
        for (XMLSize_t i = 0; i < child->size(); ++i)
            addChild(child->getChild(i), factory);
        return;
    }
    if (fCount == 0 || !isLiteral(child) || !isLiteral(fChildren[fCount - 1])) {
        append(child);
        return;
    }
    // Two literals in a row become one string. The first merge makes a string
    // of this concatenation's own, which later literals extend in place (the
    // previous token may be shared with another part of the tree).
    XMLCh pair[2];
    const XMLCh* text = nullptr;
    Token* prev = fChildren[fCount - 1];
    if (prev != fOwnString) {
        XMLSize_t len = literalUnits(prev, pair, text);
        StringToken* merged = factory->createString(nullptr);
        // Copies the units of prev before pair is filled again for child.
        merged->append(text, len);
        fOwnString = merged;
        fChildren[fCount - 1] = merged;
    }
    const XMLSize_t len = literalUnits(child, pair, text);
    fOwnString->append(text, len);
}

} // namespace tarkelc_3_1
