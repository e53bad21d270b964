/*
 * Turns a pattern string into a Token tree in one left-to-right pass. processNext holds the
 * current token in fState and fCharData with fOffset just past it; the parsing steps expect their
 * token there and leave the following one behind. parse resets the state, parseRegx walks
 * alternations, terms and groups, and parseAtom and parseQuantifier read one factor and its repeat
 * count. parseCharacterClass switches fParseContext so that the same tokenizer reads bracket
 * content by other rules, and switches back before reading on. Back references are collected on
 * the way and checked once the group count is final. Syntax errors leave as exceptions.
 */
#include <tarkelc/util/regx/RegxParser.hpp>

#include <tarkelc/util/ParseException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>
#include <tarkelc/util/regx/RegularExpression.hpp>
#include <tarkelc/util/regx/RegxScratch.hpp>
#include <tarkelc/util/regx/RegxUtil.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <climits>
#include <cstring>

namespace tarkelc_3_1 {

// The token factory starts out null, so setTokenFactory has to be called before parse can produce
// a tree.
RegxParser::RegxParser(MemoryManager* manager)
    : fMemoryManager(manager), fHasBackReferences(false), fOptions(0), fOffset(0), fNoGroups(1),
      fParseContext(regexParserStateNormal), fStringLen(0), fState(REGX_T_EOF), fCharData(0),
      fString(nullptr), fReferences(nullptr), fReferenceCount(0), fReferenceCapacity(0),
      fTokenFactory(nullptr)
{
}

// Frees the pattern copy and the reference array, the two buffers this object owns. The token
// factory is not released here and belongs to whoever set it.
RegxParser::~RegxParser()
{
    if (fString)
        fMemoryManager->deallocate(fString);
    if (fReferences)
        fMemoryManager->deallocate(fReferences);
}

// Appends to a growable array whose capacity goes 8, 16, 32 and so on. The entries are plain
// structs, so moving them with memcpy is enough.
void RegxParser::addReference(int refNo, XMLSize_t position)
{
    if (fReferenceCount == fReferenceCapacity) {
        const XMLSize_t cap = fReferenceCapacity ? fReferenceCapacity * 2 : 8;
        ReferencePosition* grown =
            (ReferencePosition*)fMemoryManager->allocate(cap * sizeof(ReferencePosition));
        if (fReferences) {
            std::memcpy(grown, fReferences, fReferenceCount * sizeof(ReferencePosition));
            fMemoryManager->deallocate(fReferences);
        }
        fReferences = grown;
        fReferenceCapacity = cap;
    }
    fReferences[fReferenceCount++] = {refNo, position};
}

// Returns null without reading the pattern when no factory is set; a malformed pattern throws
// instead. The tokens are made through that factory, so the caller should treat the tree as tied
// to it.
Token* RegxParser::parse(const XMLCh* regxStr, int options)
{
    if (!fTokenFactory)
        return nullptr;
    // Everything left from an earlier parse is reset here, so one parser can take several patterns
    // in turn. The reference array keeps its memory and restarts at count zero.
    fOptions = options;
    fOffset = 0;
    fNoGroups = 1;
    fHasBackReferences = false;
    fReferenceCount = 0;
    setParseContext(regexParserStateNormal);
    if (fString)
        fMemoryManager->deallocate(fString);
    // In extended mode the pattern is stripped first, so offsets and error texts refer to the
    // stripped copy, not to the caller's string. Outside that mode a null pattern is parsed as an
    // empty one.
    if (options & RegularExpression::EXTENDED_COMMENT)
        fString = RegxUtil::stripExtendedComment(regxStr, fMemoryManager);
    else
        fString = XMLString::replicate(regxStr ? regxStr : u"", fMemoryManager);
    fStringLen = XMLString::stringLen(fString);

    // Loads the first token; parseRegx looks at fState before it reads anything itself.
    processNext();
    Token* tok = parseRegx();
    if (fOffset != fStringLen || fState != REGX_T_EOF) {
        XMLCh offset[24];
        XMLString::binToText((unsigned int)fOffset, offset, 23, 10, fMemoryManager);
        ThrowXMLwithMemMgr2(ParseException, XMLExcepts::IllegalCharacterAtOffsetInRegular, offset,
                            fString, fMemoryManager);
    }
    // Checked after the whole pattern because a reference may stand before its group. fNoGroups is
    // one more than the number of groups, so "\1(a)" passes with 1 < 2, while "(a)\2" fails with 2
    // >= 2.
    for (XMLSize_t i = 0; i < fReferenceCount; ++i)
        if (fReferences[i].fReferenceNo >= fNoGroups)
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::InvalidReferenceNumber, fMemoryManager);
    return tok;
}

// Reads one token under the rules of the current fParseContext. The context must therefore be set
// before the call: a change made afterwards does not affect the token already read.
void RegxParser::processNext()
{
    // At the end the offset stays put, so further calls keep giving the end token. The -1 matches
    // no character, which lets callers compare fCharData without checking the state first.
    if (fOffset >= fStringLen) {
        fCharData = -1;
        fState = REGX_T_EOF;
        return;
    }
    // The character after a backslash.
    auto readEscaped = [this]() {
        if (fOffset >= fStringLen)
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::CharacterExpectedAfterBackslash,
                               fMemoryManager);
        fCharData = fString[fOffset++];
    };
    parserState state;
    XMLCh ch = fString[fOffset++];
    fCharData = ch;
    if (fParseContext == regexParserStateInBrackets) {
        switch (ch) {
        // A backslash and its character form one token, with fCharData holding the character and
        // not the backslash. What the escape means is decided later by parseAtom or
        // parseCharacterClass.
        case u'\\':
            state = REGX_T_BACKSOLIDUS;
            readEscaped();
            break;
        case u'-':
            // "-[" is taken as a single token, so in "[a-z-[aeiou]]" the second '-' never looks
            // like the start of a range. An escaped "\-[" does not get here, as its '-' was
            // consumed with the backslash.
            if (fOffset < fStringLen && fString[fOffset] == u'[') {
                fOffset++;
                state = REGX_T_XMLSCHEMA_CC_SUBTRACTION;
            } else {
                state = REGX_T_CHAR;
            }
            break;
        // '^', '[' and ']' also arrive as plain characters inside brackets, so parseCharacterClass
        // has to tell them apart by fCharData.
        default: state = REGX_T_CHAR; break;
        }
    } else {
        switch (ch) {
        case u'|': state = REGX_T_OR; break;
        case u'*': state = REGX_T_STAR; break;
        case u'+': state = REGX_T_PLUS; break;
        case u'?': state = REGX_T_QUESTION; break;
        case u')': state = REGX_T_RPAREN; break;
        case u'.': state = REGX_T_DOT; break;
        case u'[': state = REGX_T_LBRACKET; break;
        case u'^': state = REGX_T_CARET; break;
        case u'$': state = REGX_T_DOLLAR; break;
        case u'(': state = REGX_T_LPAREN; break;
        case u'\\':
            state = REGX_T_BACKSOLIDUS;
            readEscaped();
            break;
        default: state = REGX_T_CHAR; break;
        }
    }
    // A surrogate pair is one character; a high surrogate that is not followed
    // by a low one is refused, unless it ends the pattern.
    if ((state == REGX_T_CHAR || state == REGX_T_BACKSOLIDUS) &&
        RegxUtil::isHighSurrogate((XMLCh)fCharData) && fOffset < fStringLen) {
        const XMLCh low = fString[fOffset];
        if (!RegxUtil::isLowSurrogate(low)) {
            XMLCh offset[24];
            XMLString::binToText((unsigned int)fOffset, offset, 23, 10, fMemoryManager);
            ThrowXMLwithMemMgr2(ParseException, XMLExcepts::IllegalCharacterAtOffsetInRegular,
                                offset, fString, fMemoryManager);
        }
        // Replaces the high half with the full code point, for example D83D DE00 becomes 0x1F600,
        // and steps over the low half so that a range or quantifier applies to the whole
        // character.
        fCharData = RegxUtil::composeFromSurrogate((XMLCh)fCharData, low);
        fOffset++;
    }
    fState = state;
}

// The expression grammar without recursion: one frame per open group holds
// the alternation and the term being built.
Token* RegxParser::parseRegx()
{
    struct Frame {
        Token* alternation; // created at the first '|'
        Token* term;        // the current term: one factor or a concatenation
        bool termIsConcat;
        int groupNo;
        bool inGroup;
    };
    // A term is its one factor until a second one makes it a concatenation.
    auto addFactor = [this](Frame& f, Token* factor) {
        if (!f.term) {
            f.term = factor;
            return;
        }
        if (!f.termIsConcat) {
            Token* concat = fTokenFactory->createUnion(true);
            concat->addChild(f.term, fTokenFactory);
            f.term = concat;
            f.termIsConcat = true;
        }
        f.term->addChild(factor, fTokenFactory);
    };
    regx::ScratchArray<Frame, 16> frames(fMemoryManager);
    frames.push({nullptr, nullptr, false, 0, false});
    for (;;) {
        Frame& f = frames.back();
        // A ')' ends a term only inside a group. At the outermost level it falls through to
        // parseAtom, which refuses it.
        const bool endOfTerm = fState == REGX_T_EOF || fState == REGX_T_OR ||
                               (fState == REGX_T_RPAREN && f.inGroup);
        if (endOfTerm) {
            // An empty alternative still needs a token, so "", "()" and the middle of "a||b" each
            // yield T_EMPTY there.
            Token* term = f.term ? f.term : fTokenFactory->createToken(Token::T_EMPTY);
            // The term is cleared before the next alternative; otherwise its factors would be
            // added to the one just finished.
            f.term = nullptr;
            f.termIsConcat = false;
            if (fState == REGX_T_OR) {
                if (!f.alternation) {
                    f.alternation = fTokenFactory->createUnion(false);
                }
                f.alternation->addChild(term, fTokenFactory);
                processNext();
                continue;
            }
            Token* expr = term;
            if (f.alternation) {
                f.alternation->addChild(term, fTokenFactory);
                expr = f.alternation;
            }
            if (!f.inGroup)
                return expr;
            // Only the end of the pattern can get here without a ')', as in "(a", so the open
            // group is reported.
            if (fState != REGX_T_RPAREN)
                ThrowXMLwithMemMgr(ParseException, XMLExcepts::Expected, fMemoryManager);
            // The number is copied out because f refers to the frame that the next line removes.
            // From then on frames.back() is the enclosing group.
            const int groupNo = f.groupNo;
            frames.pop();
            // Moves past ')' first, so that parseQuantifier sees a following '*' or '{' and
            // applies it to the whole group.
            processNext();
            addFactor(frames.back(), parseQuantifier(processParen(expr, groupNo)));
            continue;
        }
        if (fState == REGX_T_LPAREN) {
            // The number is given at the '(' and not at the ')', so outer groups count before
            // inner ones: in "((a)b)" the outer group is 1 and the inner one is 2.
            const int groupNo = openParen();
            processNext();
            frames.push({nullptr, nullptr, false, groupNo, true});
            continue;
        }
        addFactor(f, parseQuantifier(parseAtom()));
    }
}

// Wraps tok if a quantifier is the current token, else returns it unchanged. It takes one
// quantifier per factor, so in "a**" the second '*' goes to parseAtom as a factor and is refused.
Token* RegxParser::parseQuantifier(Token* tok)
{
    switch (fState) {
    case REGX_T_STAR: return processStar(tok);
    case REGX_T_PLUS: return processPlus(tok);
    case REGX_T_QUESTION: return processQuestion(tok);
    case REGX_T_CHAR:
        // A '{' that ends the pattern is not treated as a quantifier; tok is returned and
        // parseAtom then rejects the brace. An escaped brace has the backslash state and never
        // reaches this case.
        if (fCharData == u'{' && fOffset < fStringLen)
            break;
        return tok;
    default: return tok;
    }
    // The counts are scanned with a local offset straight from fString, without tokens. In
    // "a{2,5}?" scanning starts at index 2, reads 2 and 5, finds '}' at 5 and '?' at 6, and ends
    // with off at 7.
    XMLSize_t off = fOffset;
    auto digit = [&](XMLSize_t at) {
        return at < fStringLen && fString[at] >= u'0' && fString[at] <= u'9';
    };
    auto number = [&]() {
        long long value = 0;
        while (digit(off)) {
            value = value * 10 + (fString[off++] - u'0');
            // Testing after each digit keeps value at or below INT_MAX before the next
            // multiplication, so the long long cannot overflow however many digits follow.
            if (value > INT_MAX)
                ThrowXMLwithMemMgr1(ParseException,
                                    XMLExcepts::InvalidQuantifierInQuantityValueOverflow, fString,
                                    fMemoryManager);
        }
        return (int)value;
    };
    if (!digit(off))
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidQuantifierInDigitExpected, fString,
                            fMemoryManager);
    const int min = number();
    // "{3}" means exactly three, so the upper bound starts as the lower one and changes only after
    // a comma.
    int max = min;
    if (off < fStringLen && fString[off] == u',') {
        off++;
        if (off >= fStringLen)
            ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidQuantifierInDigitOrExpected,
                                fString, fMemoryManager);
        if (fString[off] == u'}') {
            // -1 stands for no upper bound, as in "{2,}".
            max = -1;
        } else if (digit(off)) {
            max = number();
            if (max < min)
                ThrowXMLwithMemMgr1(ParseException,
                                    XMLExcepts::InvalidQuantifierInMinQuantityMust, fString,
                                    fMemoryManager);
        }
    }
    // Also catches "{2,x}": there max was left equal to min and off still points at the 'x'.
    if (off >= fStringLen || fString[off] != u'}')
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidQuantifierInInvalidQuantityOr,
                            fString, fMemoryManager);
    off++;
    const bool nonGreedy = checkQuestion(off);
    if (nonGreedy)
        off++;
    // fOffset is moved only now that the quantifier has proved valid, and before processNext,
    // which continues from it.
    fOffset = off;
    Token* closure = fTokenFactory->createClosure(tok, nonGreedy);
    closure->setMin(min);
    closure->setMax(max);
    processNext();
    return closure;
}

// Reads one factor without its quantifier and leaves the token after it current. Operators with
// nothing to act on, such as a leading '*', end in the default case and throw.
Token* RegxParser::parseAtom()
{
    Token* tok = nullptr;
    switch (fState) {
    case REGX_T_CHAR:
        // These three have to be escaped to stand for themselves outside brackets. A '{' gets here
        // when no factor precedes it, as in "{2}" at the start, or when it is the last character.
        if (fCharData == u'{' || fCharData == u'}' || fCharData == u']')
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedMetaCharacter,
                               fMemoryManager);
        tok = fTokenFactory->createChar(fCharData);
        processNext();
        return tok;
    case REGX_T_DOT:
        processNext();
        return fTokenFactory->getDot();
    case REGX_T_LBRACKET: return parseCharacterClass(true);
    case REGX_T_CARET: return processCaret();
    case REGX_T_DOLLAR: return processDollar();
    case REGX_T_BACKSOLIDUS:
        switch (fCharData) {
        case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
        case u'i': case u'I': case u'c': case u'C':
            tok = getTokenForShorthand(fCharData);
            processNext();
            return tok;
        case u'p':
        case u'P':
            tok = processBacksolidus_pP(fCharData);
            if (!tok)
                ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnknownProperty, fMemoryManager);
            processNext();
            return tok;
        default:
            // processBackReference may take more digits and moves to the next token itself, so no
            // processNext follows here.
            if (fCharData >= u'0' && fCharData <= u'9')
                return processBackReference();
            {
                // The escape is decoded before processNext, which overwrites the fState and
                // fCharData it is read from.
                const XMLInt32 ch = decodeEscaped();
                // The decoder in this class returns nothing above 0x7D, so the surrogate pair is
                // needed just for an override that can return larger code points.
                if (ch > 0xFFFF) {
                    XMLCh pair[3];
                    RegxUtil::decomposeToSurrogates(ch, pair[0], pair[1]);
                    pair[2] = 0;
                    tok = fTokenFactory->createString(pair);
                } else {
                    tok = fTokenFactory->createChar(ch);
                }
            }
            processNext();
            return tok;
        }
    default:
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedMetaCharacter, fMemoryManager);
    }
}

// An uppercase letter asks for the complement of the same named range: 'd' looks up "Nd" and 'D'
// its complement. Letters outside the listed ones fall into the word range, so callers must check
// the letter first.
RangeToken* RegxParser::getTokenForShorthand(XMLInt32 ch)
{
    const XMLCh* name = nullptr;
    switch (ch) {
    case u'c': case u'C': name = u"xml:isNameChar"; break;
    case u'd': case u'D': name = u"Nd"; break;
    case u'i': case u'I': name = u"xml:isInitialNameChar"; break;
    case u's': case u'S': name = u"xml:isSpace"; break;
    default: name = u"xml:isWord"; break;
    }
    RangeToken* tok = TokenFactory::getRange(name, ch >= u'A' && ch <= u'Z');
    if (!tok)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToGetRangeTokenFor, name,
                            fMemoryManager);
    return tok;
}

// Entered with fOffset at the '{'. For "\p{Lu}" the name is the two characters between the braces,
// and fOffset ends after the '}'. The next token is not read, and a null result is passed on, so
// the caller must test for it and then call processNext.
RangeToken* RegxParser::processBacksolidus_pP(XMLInt32 ch)
{
    if (fOffset >= fStringLen || fString[fOffset] != u'{')
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::ExpectedBeforeCategoryCharacter,
                           fMemoryManager);
    const XMLSize_t nameStart = ++fOffset;
    while (fOffset < fStringLen && fString[fOffset] != u'}')
        fOffset++;
    if (fOffset >= fStringLen)
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::PropertyNameMustBeClosedWith,
                           fMemoryManager);
    const XMLSize_t nameLen = fOffset - nameStart;
    fOffset++;
    // The lookup needs a terminated string, and the name inside fString is followed by '}', hence
    // the temporary copy.
    XMLCh* name = (XMLCh*)fMemoryManager->allocate((nameLen + 1) * sizeof(XMLCh));
    std::memcpy(name, fString + nameStart, nameLen * sizeof(XMLCh));
    name[nameLen] = 0;
    RangeToken* tok = TokenFactory::getRange(name, ch == u'P');
    fMemoryManager->deallocate(name);
    return tok;
}

// Character classes, with "-[...]" subtractions nested to any depth through
// an explicit stack of the classes being built.
RangeToken* RegxParser::parseCharacterClass(bool useNRange)
{
    struct Frame {
        RangeToken* tok;
        bool nrange;
        bool useNRange;
        // True until the class has its first member; a leading '^' does not clear it.
        bool first;
    };
    regx::ScratchArray<Frame, 16> frames(fMemoryManager);
    // Carries a completed nested class to the next round of the loop, where the enclosing class
    // subtracts it.
    RangeToken* finished = nullptr;

    // Starts a class at the outer '[' or at a "-[". The context changes before the first read so
    // that "[*]" gives a plain '*'. Nested classes pass false, because a subtraction needs the
    // real set and not a negation mark.
    auto open = [&](bool negKind) {
        setParseContext(regexParserStateInBrackets);
        processNext();
        Frame fr{fTokenFactory->createRange(), false, negKind, true};
        if (fState == REGX_T_CHAR && fCharData == u'^') {
            fr.nrange = true;
            processNext();
        }
        frames.push(fr);
    };
    auto invalidRange = [&](XMLInt32 c) {
        XMLCh text[3];
        XMLSize_t n = 0;
        if (c > 0xFFFF) {
            RegxUtil::decomposeToSurrogates(c, text[0], text[1]);
            n = 2;
        } else {
            text[n++] = (XMLCh)c;
        }
        text[n] = 0;
        ThrowXMLwithMemMgr2(ParseException, XMLExcepts::IsInvalidCharacterRangeUseInstead, text,
                            text, fMemoryManager);
    };

    open(useNRange);
    for (;;) {
        Frame& f = frames.back();
        if (finished) {
            // A nested class of a subtraction is complete.
            f.tok->subtractRanges(finished);
            finished = nullptr;
            // A subtraction must be the last thing in its class, so "[a-z-[aeiou]x]" is refused at
            // the 'x'. A valid ']' falls through to the closing code below.
            if (fState != REGX_T_CHAR || fCharData != u']')
                ThrowXMLwithMemMgr(ParseException, XMLExcepts::Expected_118, fMemoryManager);
        } else {
            if (fState == REGX_T_EOF)
                ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedEndOfPatternInCharacter,
                                   fMemoryManager);
            const parserState type = fState;
            XMLInt32 c = fCharData;
            bool isSet = false;
            bool escaped = false;
            // A ']' in first position does not close the class and is refused further down, which
            // makes both "[]" and "[^]" errors.
            if (type == REGX_T_CHAR && c == u']' && !f.first) {
                // ends the class: handled below
            } else {
                if (type == REGX_T_BACKSOLIDUS) {
                    switch (c) {
                    case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
                    case u'i': case u'I': case u'c': case u'C':
                        f.tok->mergeRanges(getTokenForShorthand(c));
                        isSet = true;
                        break;
                    case u'p':
                    case u'P': {
                        RangeToken* t = processBacksolidus_pP(c);
                        if (!t)
                            ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnknownProperty,
                                               fMemoryManager);
                        f.tok->mergeRanges(t);
                        isSet = true;
                        break;
                    }
                    default:
                        c = decodeEscaped();
                        escaped = true;
                        break;
                    }
                } else if (type == REGX_T_XMLSCHEMA_CC_SUBTRACTION) {
                    // There must be something to subtract from, so a class may not begin with
                    // "-[".
                    if (f.first)
                        invalidRange(u'-');
                    // Negation applies before subtraction: "[^a-z-[0-9]]" is everything outside
                    // a-z, minus the digits. Clearing nrange stops the closing code from negating
                    // a second time.
                    if (f.nrange) {
                        f.nrange = false;
                        f.tok = RangeToken::complementRanges(f.tok, fTokenFactory,
                                                             fMemoryManager);
                    }
                    // Set before open, which pushes a new top frame; f is not used after that.
                    f.first = false;
                    open(false);
                    continue;
                }
                if (isSet) {
                    processNext();
                } else {
                    // Looks at the token after c to tell a single character from the start of a
                    // range. c and type were saved earlier because this call replaces them.
                    processNext();
                    const bool plain = type == REGX_T_CHAR;
                    // Unescaped brackets are never members, and a '-' alone, as in "[-]", is
                    // refused. In "[-a]" the '-' is accepted as a member.
                    if (plain && (c == u'[' || c == u']' ||
                                  (c == u'-' && f.first && fState == REGX_T_CHAR &&
                                   fCharData == u']')))
                        invalidRange(c);
                    if (plain && c == u'-' && !escaped && fState == REGX_T_CHAR &&
                        fCharData == u'-')
                        invalidRange(c);
                    if (fState != REGX_T_CHAR || fCharData != u'-') {
                        f.tok->addRange(c, c);
                    } else {
                        processNext();
                        if (fState == REGX_T_EOF)
                            ThrowXMLwithMemMgr(ParseException,
                                               XMLExcepts::UnexpectedEndOfPatternInCharacter,
                                               fMemoryManager);
                        // A '-' just before the closing bracket is literal, so "[a-]" holds 'a'
                        // and '-'. The ']' stays current and closes the class in the next round.
                        if (fState == REGX_T_CHAR && fCharData == u']') {
                            f.tok->addRange(c, c);
                            f.tok->addRange(u'-', u'-');
                        } else if (fState == REGX_T_XMLSCHEMA_CC_SUBTRACTION) {
                            invalidRange(u'-');
                        } else {
                            XMLInt32 e = fCharData;
                            if (fState == REGX_T_CHAR) {
                                if (e == u'[' || e == u']' || e == u'-')
                                    invalidRange(e);
                            } else if (fState == REGX_T_BACKSOLIDUS) {
                                // A range end can be an escaped single character but not a set: in
                                // "[a-\d]" the decoder throws on 'd'.
                                e = decodeEscaped();
                            }
                            processNext();
                            // Equal ends are allowed, so "[a-a]" is just 'a', while "[z-a]" is
                            // refused. The buffers hold up to two code units plus the terminator.
                            if (e < c) {
                                XMLCh te[3], tc[3];
                                te[RegxUtil::encode(e, te)] = 0;
                                tc[RegxUtil::encode(c, tc)] = 0;
                                ThrowXMLwithMemMgr2(ParseException,
                                                    XMLExcepts::RangeEndCodePointIsLess, te, tc,
                                                    fMemoryManager);
                            }
                            f.tok->addRange(c, e);
                        }
                    }
                }
                f.first = false;
                continue;
            }
        }
        // The class ends at its ']' (the current token).
        RangeToken* tok = f.tok;
        if (f.nrange) {
            if (f.useNRange)
                tok->setTokenType(Token::T_NRANGE);
            else
                tok = RangeToken::complementRanges(tok, fTokenFactory, fMemoryManager);
        }
        tok->sortRanges();
        tok->compactRanges();
        frames.pop();
        // The context is restored before the token after ']' is read. In "[a]*" the '*' would
        // otherwise come back as a plain character and the repeat would be lost.
        setParseContext(frames.empty() ? regexParserStateNormal : regexParserStateInBrackets);
        if (frames.empty()) {
            if (fOptions & RegularExpression::IGNORE_CASE)
                tok->getCaseInsensitiveToken(fTokenFactory);
            processNext();
            return tok;
        }
        // The ']' of a nested class is read in the enclosing class's context.
        processNext();
        finished = tok;
    }
}

// ---------------------------------------------------------------------------
//  Dialect hooks of the general dialect.
// ---------------------------------------------------------------------------
bool RegxParser::checkQuestion(XMLSize_t off)
{
    return off < fStringLen && fString[off] == u'?';
}

// Maps the current escape token to one character without moving on. dollarToo decides whether "\$"
// is accepted; escapes not listed here throw with the sequence in the message.
XMLInt32 RegxParser::decodeCommonEscape(bool dollarToo)
{
    if (fState != REGX_T_BACKSOLIDUS)
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::CharacterExpectedAfterBackslash,
                           fMemoryManager);
    const XMLInt32 c = fCharData;
    switch (c) {
    case u'n': return 0x0A;
    case u'r': return 0x0D;
    case u't': return 0x09;
    case u'(': case u')': case u'*': case u'+': case u'-': case u'.': case u'?':
    case u'[': case u'\\': case u']': case u'^': case u'{': case u'|': case u'}':
        return c;
    case u'$':
        if (dollarToo)
            return c;
        break;
    default: break;
    }
    // Sized for the backslash, a character of up to two code units and the terminator.
    XMLCh text[4];
    text[0] = u'\\';
    text[1 + RegxUtil::encode(c, text + 1)] = 0;
    ThrowXMLwithMemMgr1(ParseException, XMLExcepts::IsInvalidCharacterEscapeSequence, text,
                        fMemoryManager);
}

XMLInt32 RegxParser::decodeEscaped() { return decodeCommonEscape(true); }

Token* RegxParser::processCaret()
{
    processNext();
    return fTokenFactory->getLineBegin();
}

Token* RegxParser::processDollar()
{
    processNext();
    return fTokenFactory->getLineEnd();
}

Token* RegxParser::processBackReference()
{
    // processNext has consumed the backslash and the first digit, so two back is the backslash
    // itself: 3 in "(a)\1".
    const XMLSize_t position = fOffset - 2;
    int refNo = (int)(fCharData - u'0');
    while (fOffset < fStringLen && fString[fOffset] >= u'0' && fString[fOffset] <= u'9') {
        const long long next = (long long)refNo * 10 + (fString[fOffset] - u'0');
        // Another digit is taken only if the number then names a group already opened. With three
        // groups so far, "\12" is reference 1 followed by a literal '2'; with twelve it is
        // reference 12. The limit also keeps the value within int.
        if (next >= fNoGroups)
            break;
        refNo = (int)next;
        fOffset++;
    }
    // Only the lower bound is tested here, since a single-digit reference may point to a later
    // group; parse checks the upper bound at the end.
    if (refNo < 1)
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::InvalidReferenceNumber, fMemoryManager);
    fHasBackReferences = true;
    addReference(refNo, position);
    processNext();
    return fTokenFactory->createBackReference(refNo);
}

Token* RegxParser::processStar(Token* tok)
{
    // Here fOffset is just past the '*', so a '?' found there is consumed as part of the
    // quantifier before the next token is read.
    const bool nonGreedy = checkQuestion(fOffset);
    if (nonGreedy)
        fOffset++;
    processNext();
    return fTokenFactory->createClosure(tok, nonGreedy);
}

Token* RegxParser::processPlus(Token* tok)
{
    const bool nonGreedy = checkQuestion(fOffset);
    if (nonGreedy)
        fOffset++;
    processNext();
    // x+ is built as x followed by x*. The same tok is used in both places, so the result is not a
    // strict tree: a change to that node shows in both, and a walk over the tokens meets it twice.
    return fTokenFactory->createConcat(tok, fTokenFactory->createClosure(tok, nonGreedy));
}

Token* RegxParser::processQuestion(Token* tok)
{
    const bool nonGreedy = checkQuestion(fOffset);
    if (nonGreedy)
        fOffset++;
    processNext();
    Token* alt = fTokenFactory->createUnion(false);
    if (nonGreedy) {
        alt->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
        alt->addChild(tok, fTokenFactory);
    } else {
        alt->addChild(tok, fTokenFactory);
        alt->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
    }
    return alt;
}

// Returns the current value and then raises it, so the first group gets 1 and fNoGroups stays one
// above the highest number given.
int RegxParser::openParen() { return fNoGroups++; }

Token* RegxParser::processParen(Token* content, int groupNo)
{
    return fTokenFactory->createParenthesis(content, groupNo);
}

} // namespace tarkelc_3_1
