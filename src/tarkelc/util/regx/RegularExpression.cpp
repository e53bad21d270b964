/*
 * Turns a pattern into a linked graph of operations and matches it against UTF-16 text. setPattern
 * has the text parsed into a token tree, compile lays that tree out as operations, and prepare
 * derives shortcuts for the search. A matching call goes through matchesImpl, which builds a
 * Context of its own for the mutable state; search picks start offsets and runFrom interprets the
 * graph from each. The interpreter first backtracks under a step budget and, where allowed, starts
 * over with results kept per state; replay then recovers the group positions. allMatches repeats
 * the search along the text, and tokenize and replace are built on its list of matches.
 */
#include <tarkelc/util/regx/RegularExpression.hpp>

#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/ParseException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/UnicodeCaseMap.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/BMPattern.hpp>
#include <tarkelc/util/regx/ParserForXMLSchema.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>
#include <tarkelc/util/regx/RangeTokenMap.hpp>
#include <tarkelc/util/regx/RegxParser.hpp>
#include <tarkelc/util/regx/RegxScratch.hpp>
#include <tarkelc/util/regx/RegxUtil.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

// Set by staticInitialize and set back to null by staticCleanup, which does not delete the token.
RangeToken* RegularExpression::fWordRange = nullptr;

using regx::MemoTable;
using regx::ScratchArray;

namespace {

// Tells the unwinding half of run how to treat a result that comes back to a frame. Most kinds
// stand for one branch point; F_CAPTURE merely restores a group position, and F_RUN covers a whole
// run of single characters with one frame.
enum FrameKind {
    F_CAPTURE,
    F_CLOSURE,
    F_EXIT,
    F_NGCLOSURE,
    F_QUESTION,
    F_NGQUESTION,
    F_UNION,
    F_LOOP,
    F_NGFINITE,
    F_RUN
};

// One pending decision of the interpreter. op and off say where it was reached, so another branch
// can start again from exactly there.
struct Frame {
    const Op* op;
    int off;
    int kind;
    // Counts the branches already started: 0 while the first is running. A union uses it as the
    // index of the running alternative, and F_LOOP uses 1 for leaving the loop and 2 for another
    // repetition.
    int stage;
    // Depends on kind: the old group position for F_CAPTURE, the old guard for closures, the trail
    // length for F_UNION and F_LOOP, and the present end of the run for F_RUN.
    int saved;
    // For a union the furthest end so far, or -1; for F_LOOP the end of the repetition's child,
    // which later decides the recorded choice.
    int best;
    int bestIdx;
    int phase;
    // Computed in memo mode when the branch point is reached. It has to be kept, because the
    // guards have changed by the time the result is stored.
    std::uint64_t key;
    // Size of the arena before this frame saved its groups, so both the start of its block and the
    // size to shrink back to.
    XMLSize_t arena;
};

// Differs from -1, which means no match, and from any end offset, which is zero or more, so
// callers can tell an abandoned run from a failed one.
const int kAbort = -2;

// Compares single UTF-16 units. A character above 0xFFFF does not fit, which is why O_CHAR checks
// for that before calling it.
inline bool foldEq(XMLCh a, XMLCh b)
{
    return a == b || UnicodeCaseMap::foldCase(a) == UnicodeCaseMap::foldCase(b);
}

} // namespace

// ---------------------------------------------------------------------------
//  Per-call state.
// ---------------------------------------------------------------------------
class RegularExpression::Context {
public:
    // Group pointers stay null and the budget stays 0 here; matchesImpl fills them in before the
    // first run. There is one guard for each number that compile handed out, so the graph must be
    // complete before a Context is made.
    Context(const RegularExpression* re, const XMLCh* text, XMLSize_t start, XMLSize_t limit,
            MemoryManager* mm)
        : fRE(re), fString(text), fStart((int)start), fLimit((int)limit), fOptions(re->fOptions),
          fGuards(mm), fFrames(mm), fArena(mm), fTrail(mm), fHolders(0), fGroupStart(nullptr), fGroupEnd(nullptr),
          fNoGroups(re->fNoGroups), fRecord(false), fMemo(nullptr), fMemoMode(false), fSteps(0),
          fBudget(0), fWholeText((re->fOptions & XMLSCHEMA_MODE) != 0), fMemoryManager(mm)
    {
        fGuards.resize(re->fNoClosures);
        resetGuards();
    }
    ~Context() { delete fMemo; }

    // -1 equals no text offset, so no closure starts out looking as if it had just come round
    // without consuming anything.
    void resetGuards()
    {
        for (XMLSize_t i = 0; i < fGuards.size(); ++i)
            fGuards[i] = -1;
    }

    // The mode is never switched off again and an existing table is kept. Results stay valid for
    // later start offsets, since a key holds the operation, offset and guard state but not where
    // the attempt began.
    void useMemo()
    {
        fMemoMode = true;
        if (!fMemo)
            fMemo = new (fMemoryManager) MemoTable(fMemoryManager);
    }

    // The character at off (a surrogate pair is one); false for a broken pair.
    bool nextCh(XMLInt32& ch, int& off) const
    {
        // Needs off below fLimit, which callers check first. When it returns false, neither ch nor
        // off has been changed.
        const XMLCh c = fString[off];
        if (RegxUtil::isHighSurrogate(c)) {
            // A pair cut in two by the end of the range counts as broken, even when the text
            // itself goes on with the low half.
            if (off + 1 >= fLimit || !RegxUtil::isLowSurrogate(fString[off + 1]))
                return false;
            ch = RegxUtil::composeFromSurrogate(c, fString[off + 1]);
            off += 2;
            return true;
        }
        if (RegxUtil::isLowSurrogate(c))
            return false;
        ch = c;
        off += 1;
        return true;
    }

    // Counts the closures, from op outwards, whose guard equals off, and stops at the first that
    // differs. With guards 5, 5 and 2 from the inside out and off 5 the result is 2. It indexes
    // fGuards without a check, so the chain may hold only closures with a guard number; compile
    // sees to that.
    int guardCount(const Op* op, int off) const
    {
        int c = 0;
        for (const Op* g = op; g && fGuards[g->fData] == off; g = g->fGuardParent)
            ++c;
        return c;
    }

    // The key of a branch point: operation, phase, offset, and the guard
    // state its result depends on. That is, for the closures around it,
    // how many (from the innermost out) hold this offset: inside a loop a
    // guard never lies below the guard of a loop around it, so these are a
    // prefix. A closure's own guard is apart: it is clear whenever the
    // closure is entered from outside.
    std::uint64_t keyOf(const Op* op, int phase, int off) const
    {
        // Builds the key as a mixed-radix number. With 10 operations, guard depth 1, off 3, fId 4,
        // phase 1, one outer guard holding the offset and self 0, the parts are ((3 * 10 + 4) * 2
        // + 1) * 6 + 2 = 416. Distinct states get distinct keys only while fId is below the
        // operation count and the guard count does not exceed fGuardDepth.
        std::uint64_t self = 0;
        if ((op->fOpType == Op::O_CLOSURE || op->fOpType == Op::O_NONGREEDYCLOSURE) &&
            op->fData >= 0 && fGuards[op->fData] == off)
            self = 1;
        const std::uint64_t c = (std::uint64_t)guardCount(op->fGuardParent, off);
        const std::uint64_t nOps = fRE->fOpFactory.getOpCount();
        return (((std::uint64_t)off * nOps + op->fId) * 2 + (std::uint64_t)phase) *
                   (2 * (std::uint64_t)(fRE->fGuardDepth + 2)) +
               2 * c + self;
    }

    int run(const Op* op, int off);
    void replay(const Op* op, int off);

    const RegularExpression* fRE;
    const XMLCh* fString;
    int fStart;
    int fLimit;
    int fOptions;
    // By guard number: the offset at which the running repetition of that closure began, or -1
    // while none is being tracked.
    ScratchArray<int, 8> fGuards;
    ScratchArray<Frame, 32> fFrames;
    // Saved group positions, used as a stack. An F_LOOP frame owns one block of 2 * fNoGroups
    // values, a union up to two: the state it began with and that of its best alternative.
    ScratchArray<int, 32> fArena;
    ScratchArray<int, 16> fTrail; // guard writes to undo: (guard, old value) pairs
    int fHolders;                 // frames on the stack that may undo them
    int* fGroupStart;
    int* fGroupEnd;
    int fNoGroups;
    // Set when there is a Match to fill or the pattern has back references. While it is off,
    // captures and group saving are skipped and the group pointers may be null.
    bool fRecord;
    MemoTable* fMemo;
    bool fMemoMode;
    // Runs on across the start offsets of one call, because run does not reset it; the budget
    // therefore limits the whole search and not one attempt.
    XMLSize_t fSteps;
    XMLSize_t fBudget;
    bool fWholeText;
    MemoryManager* fMemoryManager;

private:
    static bool isSingleCharacter(const Op* op);
    int longestRun(const Op* single, int off, int most);
    bool matchSimple(const Op*& op, int& off);
    void saveState();
    void restoreState(XMLSize_t at, int trailMark);
    // Logs the old value only while a union or F_LOOP frame is on the stack. Other frames put
    // their own guard back from saved, so without such a frame the trail would grow for nothing.
    void setGuard(int g, int value)
    {
        if (fHolders) {
            fTrail.push(g);
            fTrail.push(fGuards[g]);
        }
        fGuards[g] = value;
    }
};

// Alternations and closures without backtracking start each try from the
// state they began with: the groups are copied to the arena, and the guard
// writes since are undone from the trail (guards are many, writes few).
void RegularExpression::Context::saveState()
{
    // Writes the block at the current end of the arena. The frame must have noted the arena size
    // and the trail length before this call, as those two numbers are what restoreState works
    // from.
    if (fRecord) {
        for (int i = 0; i < fNoGroups; ++i) {
            fArena.push(fGroupStart[i]);
            fArena.push(fGroupEnd[i]);
        }
    }
}

// Undoes guard writes from newest to oldest, so a guard that went -1, 3, 7 passes back through 3
// and ends at -1. The old value lies on top of its guard number, as setGuard pushes the number
// first. Guards are written directly, since going through setGuard would log the undoing as well.
void RegularExpression::Context::restoreState(XMLSize_t at, int trailMark)
{
    while ((int)fTrail.size() > trailMark) {
        const int old = fTrail.back();
        fTrail.pop();
        fGuards[fTrail.back()] = old;
        fTrail.pop();
    }
    if (fRecord) {
        for (int i = 0; i < fNoGroups; ++i) {
            fGroupStart[i] = fArena[at++];
            fGroupEnd[i] = fArena[at++];
        }
    }
}

// These operations take exactly one character, which lets run hold a repetition of them as a
// single end offset and give it back one character at a time. A null operation gives false.
bool RegularExpression::Context::isSingleCharacter(const Op* op)
{
    return op && (op->fOpType == Op::O_CHAR || op->fOpType == Op::O_RANGE ||
                  op->fOpType == Op::O_NRANGE || op->fOpType == Op::O_DOT);
}

// The end of the longest run of characters (at most `most`, unless it is
// negative) that the one-character operation matches from off.
int RegularExpression::Context::longestRun(const Op* single, int off, int most)
{
    // Works on copies of op and off, because matchSimple moves op onward and may move off even
    // when it fails. A negative limit never counts down to zero, so it means no limit. With a
    // limit of 3, "aaaaa" yields 3 for the character a.
    for (; off < fLimit && most != 0; --most) {
        const Op* probe = single;
        int at = off;
        if (!matchSimple(probe, at))
            break;
        off = at;
        ++fSteps;
    }
    return off;
}

// Runs one operation that consumes text or tests a position. Returns false
// when it fails; otherwise op and off move past it.
inline bool RegularExpression::Context::matchSimple(const Op*& op, int& off)
{
    // On failure off may already stand past the rejected character. run can ignore this because
    // each frame that resumes sets off itself; other callers must pass a copy or give up.
    const bool ignoreCase = (fOptions & IGNORE_CASE) != 0;
    switch (op->fOpType) {
    case Op::O_DOT: {
        if (off >= fLimit)
            return false;
        XMLInt32 ch;
        if (!nextCh(ch, off))
            return false;
        // The size test comes before the cast: a supplementary character cut down to 16 bits could
        // look like a line end.
        if (!(fOptions & SINGLE_LINE) && ch < 0x10000 && RegxUtil::isEOLChar((XMLCh)ch))
            return false;
        break;
    }
    case Op::O_CHAR: {
        if (off >= fLimit)
            return false;
        XMLInt32 ch;
        if (!nextCh(ch, off))
            return false;
        if (ch != op->fData) {
            // Beyond 0xFFFF even a match that ignores case needs the same code point, since
            // folding works on one unit.
            if (!ignoreCase || ch > 0xFFFF || op->fData > 0xFFFF ||
                !foldEq((XMLCh)ch, (XMLCh)op->fData))
                return false;
        }
        break;
    }
    case Op::O_RANGE:
    case Op::O_NRANGE: {
        if (off >= fLimit)
            return false;
        XMLInt32 ch;
        if (!nextCh(ch, off))
            return false;
        // Ignoring case needs no step here: compile has already placed the case-insensitive set in
        // fRange.
        if (!op->fRange->match(ch))
            return false;
        break;
    }
    case Op::O_ANCHOR:
        // Any anchor character other than '^' is handled as the end anchor. fStart is the start of
        // the text range and not of the current attempt, so '^' does not hold again at each offset
        // that search tries.
        if (op->fData == u'^') {
            if (fOptions & MULTIPLE_LINE) {
                if (off != fStart && !(off > fStart && RegxUtil::isEOLChar(fString[off - 1])))
                    return false;
            } else if (off != fStart) {
                return false;
            }
        } else {
            // Without MULTIPLE_LINE the end anchor also holds before one final line end, with CR
            // LF counting as one. For "ab" followed by CR LF it holds at offset 4 and at offset 2,
            // but not at 1.
            if (fOptions & MULTIPLE_LINE) {
                if (off != fLimit && !RegxUtil::isEOLChar(fString[off]))
                    return false;
            } else if (!(off == fLimit ||
                         (off + 1 == fLimit && RegxUtil::isEOLChar(fString[off])) ||
                         (off + 2 == fLimit && fString[off] == 0x0D && fString[off + 1] == 0x0A))) {
                return false;
            }
        }
        break;
    case Op::O_STRING: {
        const XMLSize_t len = op->fLiteralLen;
        // The remaining length is tested before any unit is read. off never exceeds fLimit, so the
        // cast to unsigned keeps its value.
        if ((XMLSize_t)(fLimit - off) < len)
            return false;
        const XMLCh* t = fString + off;
        const XMLCh* l = op->fLiteral;
        if (ignoreCase) {
            for (XMLSize_t i = 0; i < len; ++i)
                if (!foldEq(t[i], l[i]))
                    return false;
        } else if (std::memcmp(t, l, len * sizeof(XMLCh)) != 0) {
            return false;
        }
        off += (int)len;
        break;
    }
    case Op::O_BACKREFERENCE: {
        const int n = op->fData;
        // Group 0 is the whole match and is not known yet while matching, so valid numbers run
        // from 1 to fNoGroups - 1.
        if (n <= 0 || n >= fNoGroups)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReferenceNumberMustBeGreaterThan,
                               fMemoryManager);
        const int s = fGroupStart[n], e = fGroupEnd[n];
        // A group that has not been set matches the empty text: the operation succeeds and off
        // stays where it is. The group arrays exist here because matchesImpl supplies a Match of
        // its own for patterns with back references.
        if (s >= 0 && e >= 0) {
            const int len = e - s;
            if (fLimit - off < len)
                return false;
            for (int i = 0; i < len; ++i) {
                const XMLCh a = fString[off + i], b = fString[s + i];
                if (a != b && !(ignoreCase && foldEq(a, b)))
                    return false;
            }
            off += len;
        }
        break;
    }
    case Op::O_CAPTURE:
        break;
    default:
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownTokenType, fMemoryManager);
    }
    op = op->fNextOp;
    return true;
}

// The interpreter over an explicit stack. Every branch point pushes a frame;
// a frame restores what it changed when its branch fails. In memo mode the
// result and the branch taken at each branch point are kept by key.
int RegularExpression::Context::run(const Op* op, int off)
{
    // Returns the end offset of a match, -1 for none, or kAbort. The stacks are emptied first
    // because an abandoned run leaves its frames behind; guards and groups are reset by runFrom
    // for the same reason.
    fFrames.clear();
    fArena.clear();
    fTrail.clear();
    fHolders = 0;
    // Matters for closures without backtracking: 0 means arriving from outside, 1 means asking for
    // a repetition. It is part of the key, because the same operation and offset give different
    // results in the two phases.
    int phase = 0;
    int ret;
    const bool memo = fMemoMode;
    for (;;) {
        // Dispatch: walk operations until one fails, the list ends, or a
        // branch point is reached.
        for (;;) {
            // A null operation ends the pattern or, inside a closure without backtracking, one
            // repetition. In whole-text mode compile makes no such closure, so there it is the
            // true end and stopping short of fLimit is a failure. That failure sends the
            // interpreter back to try other branches.
            if (!op) {
                ret = (fWholeText && fFrames.empty() && off != fLimit) ? -1 : off;
                if (fWholeText && off != fLimit)
                    ret = -1;
                break;
            }
            // Memo mode ignores the budget: each state is worked out once, which already bounds
            // the work.
            if (++fSteps > fBudget && !memo)
                return kAbort;
            const Op::opType type = op->fOpType;
            if (type == Op::O_CAPTURE) {
                // Positive data marks the start of a group and negative data its end. The frame
                // keeps the old position so that a failed path leaves no trace. Group 0 is left
                // out here, as search sets it after the match.
                if (fRecord && op->fData != 0) {
                    const int n = op->fData > 0 ? op->fData : -op->fData;
                    int* slot = op->fData > 0 ? &fGroupStart[n] : &fGroupEnd[n];
                    Frame f{op, off, F_CAPTURE, 0, *slot, 0, 0, 0, 0, 0};
                    fFrames.push(f);
                    *slot = off;
                }
                op = op->fNextOp;
                continue;
            }
            // Relies on the enumeration listing the plain operations before O_CLOSURE; an
            // operation type added there must be one that matchSimple knows. The shortcuts below
            // leave surrogates to matchSimple, which has to pair them or reject them. A differing
            // character goes there too, since it may still match when case is ignored.
            if (type < Op::O_CLOSURE || type == Op::O_BACKREFERENCE) {
                // The common cases first: one BMP character against a
                // character or a set.
                if (type == Op::O_CHAR && off < fLimit && fString[off] == op->fData &&
                    (fString[off] < 0xD800 || fString[off] > 0xDFFF)) {
                    ++off;
                    op = op->fNextOp;
                    continue;
                }
                if (type == Op::O_RANGE && off < fLimit) {
                    const XMLCh ch = fString[off];
                    if (ch < 0xD800 || ch > 0xDFFF) {
                        if (!op->fRange->match(ch)) {
                            ret = -1;
                            break;
                        }
                        ++off;
                        op = op->fNextOp;
                        continue;
                    }
                }
                if (!matchSimple(op, off)) {
                    ret = -1;
                    break;
                }
                continue;
            }
            // A greedy loop over one character: take the longest run at once
            // and give it back a character at a time, in one frame. Without
            // backtracking into it the run is simply taken.
            // A chain of k greedy optionals over one character is a run of
            // at most k characters (the compiler counted the chain).
            if (!memo && type == Op::O_QUESTION && op->fData > 0) {
                // fData is the chain length that compile counted, and all links share one fNextOp,
                // so the whole chain can be left at once. For x{0,3} on "xxy" the run ends at 2,
                // and the rest is tried from 2, then 1, then 0. Memo mode skips this and steps
                // link by link, so each link has a recorded result.
                const int from = off;
                off = longestRun(op->fChild, off, op->fData);
                // longestRun counts its characters but does not test the budget, so that is done
                // here, before a frame is pushed.
                if (fSteps > fBudget)
                    return kAbort;
                Frame f{op, from, F_RUN, 0, off, 0, 0, 0, 0, 0};
                fFrames.push(f);
                op = op->fNextOp;
                continue;
            }
            if (!memo && (type == Op::O_CLOSURE || type == Op::O_FINITE_CLOSURE) &&
                op->fData < 0 && isSingleCharacter(op->fChild) &&
                op->fChild->fNextOp == (type == Op::O_CLOSURE ? op : nullptr)) {
                // Reached when the child is one character whose next operation leads straight
                // back, or is null for the kind without backtracking. A child with more behind it
                // must take the general path, because a run is stored as nothing but an end
                // offset.
                const int from = off;
                off = longestRun(op->fChild, off, -1);
                if (fSteps > fBudget)
                    return kAbort;
                // Without backtracking no frame is pushed: if the rest fails, the failure passes
                // straight to the frames below and no shorter run is tried.
                if (type == Op::O_CLOSURE) {
                    Frame f{op, from, F_RUN, 0, off, 0, 0, 0, 0, 0};
                    fFrames.push(f);
                }
                op = op->fNextOp;
                continue;
            }
            // A branch point.
            if (type == Op::O_FINITE_CLOSURE)
                phase = 1;
            std::uint64_t key = 0;
            if (memo) {
                // A hit counts as the finished result of this branch point, so no frame is pushed
                // and unwinding starts at once. Captures inside the skipped part are not
                // performed, which is why replay has to rebuild the groups. The choice found here
                // is of use to replay alone.
                key = keyOf(op, phase, off);
                int value, choice;
                if (fMemo->find(key, value, choice)) {
                    ret = value;
                    phase = 0;
                    break;
                }
            }
            // The arena size is taken before saveState adds to it, and best starts at -1 so that
            // any success beats it.
            Frame f{op, off, 0, 0, 0, -1, 0, phase, key, fArena.size()};
            const int g = op->fData;
            switch (type) {
            case Op::O_CLOSURE:
            case Op::O_NONGREEDYCLOSURE:
                // The guard still holds this offset, so the repetition just ended consumed nothing
                // and another would go round forever. The guard is cleared on the way out;
                // otherwise coming back to this closure at the same offset through a loop around
                // it would look like an empty repetition too.
                if (g >= 0 && fGuards[g] == off) {
                    // The last repetition matched nothing: leave the loop.
                    f.kind = F_EXIT;
                    f.saved = fGuards[g];
                    setGuard(g, -1);
                    fFrames.push(f);
                    op = op->fNextOp;
                    break;
                }
                // Greedy enters the child with the guard at off, non-greedy enters the rest with
                // the guard cleared. The old value is kept in the frame for the case that both
                // branches fail.
                f.saved = g >= 0 ? fGuards[g] : -1;
                if (type == Op::O_CLOSURE) {
                    f.kind = F_CLOSURE;
                    if (g >= 0)
                        setGuard(g, off);
                    fFrames.push(f);
                    op = op->fChild;
                } else {
                    f.kind = F_NGCLOSURE;
                    if (g >= 0)
                        setGuard(g, -1);
                    fFrames.push(f);
                    op = op->fNextOp;
                }
                break;
            case Op::O_QUESTION:
                f.kind = F_QUESTION;
                fFrames.push(f);
                op = op->fChild;
                break;
            case Op::O_NONGREEDYQUESTION:
                f.kind = F_NGQUESTION;
                fFrames.push(f);
                op = op->fNextOp;
                break;
            case Op::O_UNION:
                f.kind = F_UNION;
                // The trail mark goes into the frame before fHolders is raised, so guard writes
                // from this point on are logged and can be undone back to the mark.
                f.saved = (int)fTrail.size();
                ++fHolders;
                saveState();
                fFrames.push(f);
                // With nothing to try the union fails, but its frame is already on the stack;
                // unwinding through it gives back the arena block and the holder count.
                if (op->fAltCount == 0) {
                    op = nullptr;
                    ret = -1;
                    goto unwind;
                }
                op = op->fAlternatives[0];
                break;
            case Op::O_FINITE_CLOSURE:
            case Op::O_FINITE_NONGREEDYCLOSURE:
                if (phase == 0) {
                    // Non-greedy: the rest first, then the repetitions.
                    f.kind = F_NGFINITE;
                    fFrames.push(f);
                    op = op->fNextOp;
                } else {
                    // Each repetition gets a frame of its own. The child's list ends in null, so
                    // its end offset comes back to this frame as an ordinary result.
                    f.kind = F_LOOP;
                    f.saved = (int)fTrail.size();
                    ++fHolders;
                    saveState();
                    fFrames.push(f);
                    op = op->fChild;
                }
                // The phase applies to this one dispatch; left at 1 it would make the next
                // non-greedy closure start in its loop phase.
                phase = 0;
                break;
            default:
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownTokenType,
                                   fMemoryManager);
            }
        }
    unwind:
        // Return ret to the frames until one of them starts another branch.
        for (;;) {
            // No frame is left that could try something else, so ret is the answer for this start
            // offset.
            if (fFrames.empty())
                return ret;
            Frame& f = fFrames.back();
            const int g = f.op->fData;
            bool resume = false;
            int choice = 0;
            phase = 0; // only a closure without backtracking resumes in its loop phase
            switch (f.kind) {
            case F_RUN:
                // Tries the rest from ever shorter ends, down to and including the offset where
                // the run began. Stepping over a whole surrogate pair keeps the rest from starting
                // in the middle of a character.
                if (ret < 0 && f.saved > f.off) {
                    // Give back one character (a surrogate pair is one).
                    int at = f.saved - 1;
                    if (at > f.off && RegxUtil::isLowSurrogate(fString[at]) &&
                        RegxUtil::isHighSurrogate(fString[at - 1]))
                        --at;
                    f.saved = at;
                    op = f.op->fNextOp;
                    off = at;
                    resume = true;
                    break;
                }
                fFrames.pop();
                continue;
            case F_CAPTURE:
                // The sign of the data picks the same slot as when the frame was pushed. On
                // success the position stays.
                if (ret < 0) {
                    const int n = g > 0 ? g : -g;
                    (g > 0 ? fGroupStart[n] : fGroupEnd[n]) = f.saved;
                }
                fFrames.pop();
                continue;
            case F_EXIT:
                if (ret < 0)
                    setGuard(g, f.saved);
                // Recorded as a choice of its own, so replay can tell this exit from the ordinary
                // way of leaving the loop.
                choice = 2;
                break;
            case F_CLOSURE:
            case F_NGCLOSURE:
                // Greedy: the child, then the rest; non-greedy the other way
                // round. The guard holds the offset only while in the child.
                if (f.stage == 0) {
                    // The first branch that succeeds decides a closure; 0 stands for the first
                    // tried and 1 for the second, whatever the greediness. Guards stay as the
                    // successful path left them. A union does go on after a success, and it undoes
                    // such changes from the trail.
                    if (ret >= 0) {
                        choice = 0;
                        break;
                    }
                    const bool greedy = f.kind == F_CLOSURE;
                    if (g >= 0)
                        setGuard(g, greedy ? -1 : f.off);
                    f.stage = 1;
                    op = greedy ? f.op->fNextOp : f.op->fChild;
                    off = f.off;
                    resume = true;
                    break;
                }
                if (ret < 0 && g >= 0)
                    setGuard(g, f.saved);
                choice = 1;
                break;
            case F_QUESTION:
            case F_NGQUESTION:
                if (f.stage == 0 && ret < 0) {
                    f.stage = 1;
                    op = f.kind == F_QUESTION ? f.op->fNextOp : f.op->fChild;
                    off = f.off;
                    resume = true;
                    break;
                }
                choice = f.stage;
                break;
            case F_UNION: {
                // Alternatives are compiled to run on into whatever follows the union, so ret is
                // the end of everything up to the end of the list. The furthest end wins, and the
                // earlier alternative wins a tie. For a|ab on "abc" the ends are 1 and 2, so best
                // becomes 2 and bestIdx 1.
                const XMLSize_t idx = (XMLSize_t)f.stage;
                if (ret > f.best) {
                    f.best = ret;
                    f.bestIdx = f.stage;
                    // Keep the groups of the best alternative so far.
                    if (fRecord) {
                        // The second block sits just behind the saved starting state. The arena
                        // grows for the first success; later ones overwrite the same block.
                        XMLSize_t at = f.arena + 2 * fNoGroups;
                        if (fArena.size() < at + 2 * fNoGroups)
                            fArena.resize(at + 2 * fNoGroups);
                        for (int i = 0; i < fNoGroups; ++i) {
                            fArena[at++] = fGroupStart[i];
                            fArena[at++] = fGroupEnd[i];
                        }
                    }
                }
                // An end at fLimit cannot be beaten, so the remaining alternatives are skipped.
                // Otherwise the next one must start from the groups and guards the union began
                // with, even when the last one succeeded.
                if (ret != fLimit && idx + 1 < f.op->fAltCount) {
                    restoreState(f.arena, f.saved);
                    f.stage++;
                    op = f.op->fAlternatives[idx + 1];
                    off = f.off;
                    resume = true;
                    break;
                }
                // The alternative that ran last need not be the best one, so the groups are taken
                // from the kept block and not from what is now in the arrays.
                if (f.best >= 0) {
                    if (fRecord) {
                        XMLSize_t at = f.arena + 2 * fNoGroups;
                        for (int i = 0; i < fNoGroups; ++i) {
                            fGroupStart[i] = fArena[at++];
                            fGroupEnd[i] = fArena[at++];
                        }
                    }
                } else {
                    restoreState(f.arena, f.saved);
                }
                // Replaces the result of the last alternative, which may have been a failure, with
                // the best one.
                ret = f.best;
                choice = f.bestIdx;
                fArena.resize(f.arena);
                break;
            }
            case F_LOOP:
                if (f.stage == 0) {
                    // One repetition of the child has ended at ret.
                    f.best = ret;
                    // Progress leads to another repetition from ret, in the loop phase. A failed
                    // or empty repetition leads to what follows, from where this one began. That
                    // offset is then final: if the rest fails, the frame fails too and no smaller
                    // count is tried.
                    if (ret >= 0 && ret != f.off) {
                        f.stage = 2;
                        op = f.op;
                        off = ret;
                        phase = 1;
                    } else {
                        f.stage = 1;
                        op = f.op->fNextOp;
                        off = f.off;
                    }
                    resume = true;
                    break;
                }
                if (ret < 0)
                    restoreState(f.arena, f.saved);
                fArena.resize(f.arena);
                // 0: repeated; 1: the child failed; 3: it matched nothing
                // (its groups stay set).
                choice = f.stage == 2 ? 0 : (f.best == f.off ? 3 : 1);
                break;
            case F_NGFINITE:
                // The rest failed right here, so the repetitions start. From then on they run as
                // far as they go, because the loop phase continues through F_LOOP frames and does
                // not come back to this kind.
                if (f.stage == 0 && ret < 0) {
                    f.stage = 1;
                    op = f.op;
                    off = f.off;
                    phase = 1;
                    resume = true;
                    break;
                }
                choice = f.stage;
                break;
            }
            if (resume)
                break;
            // Stored when the branch point is fully decided, failures included, with the branch
            // that led to the result. Runs and captures never get this far, so the frames stored
            // here all carry a key.
            if (memo)
                fMemo->put(f.key, ret, choice);
            // With the last of these frames gone nothing can ask for an undo, so the log may be
            // dropped.
            if ((f.kind == F_UNION || f.kind == F_LOOP) && --fHolders == 0)
                fTrail.clear();
            fFrames.pop();
        }
    }
}

// Walks the successful path that a memo-mode run found, following the kept
// branch at each branch point, and records the group positions on it.
void RegularExpression::Context::replay(const Op* op, int off)
{
    // Where a repetition of a closure without backtracking returns: to the
    // closure again, or (after one that matched nothing) to what follows it.
    struct Return {
        const Op* op;
        bool again;
    };
    // Needs a memo-mode run that succeeded from this same op and off, and group arrays that exist.
    // There is no backtracking here, so guards are written directly, but they must change just as
    // they did in run: they are part of the key, and a wrong guard would miss the entry.
    ScratchArray<Return, 16> returns(fMemoryManager);
    int phase = 0;
    resetGuards();
    // Only the groups on the path count; the search left others behind.
    for (int i = 0; i < fNoGroups; ++i)
        fGroupStart[i] = fGroupEnd[i] = -1;
    for (;;) {
        if (!op) {
            if (returns.empty())
                return;
            // Null with an entry waiting is the end of one repetition and not of the pattern. It
            // goes back to the closure in its loop phase, or past it when that repetition matched
            // nothing.
            const Return r = returns.back();
            returns.pop();
            op = r.again ? r.op : r.op->fNextOp;
            phase = r.again ? 1 : 0;
            continue;
        }
        const Op::opType type = op->fOpType;
        if (type == Op::O_CAPTURE) {
            if (op->fData != 0) {
                // Later visits overwrite earlier ones, so a group inside a loop ends up with the
                // positions of its last repetition.
                const int n = op->fData > 0 ? op->fData : -op->fData;
                (op->fData > 0 ? fGroupStart[n] : fGroupEnd[n]) = off;
            }
            op = op->fNextOp;
            continue;
        }
        if (type < Op::O_CLOSURE || type == Op::O_BACKREFERENCE) {
            if (!matchSimple(op, off))
                return; // cannot happen on a recorded path
            continue;
        }
        if (type == Op::O_FINITE_CLOSURE)
            phase = 1;
        int value = -1, choice = 0;
        if (!fMemo->find(keyOf(op, phase, off), value, choice))
            return;
        const int g = op->fData;
        switch (type) {
        // Choice 0 means the branch tried first, so the child was taken by a greedy closure with 0
        // and by a non-greedy one with 1. The guard is set on entering the child and cleared on
        // leaving, as in run.
        case Op::O_CLOSURE:
        case Op::O_NONGREEDYCLOSURE:
            if (choice == 2) {
                fGuards[g] = -1;
                op = op->fNextOp;
            } else if ((type == Op::O_CLOSURE) == (choice == 0)) {
                if (g >= 0)
                    fGuards[g] = off;
                op = op->fChild;
            } else {
                if (g >= 0)
                    fGuards[g] = -1;
                op = op->fNextOp;
            }
            break;
        case Op::O_QUESTION: op = choice == 0 ? op->fChild : op->fNextOp; break;
        case Op::O_NONGREEDYQUESTION: op = choice == 0 ? op->fNextOp : op->fChild; break;
        case Op::O_UNION: op = op->fAlternatives[choice]; break;
        default: // the two closures without backtracking
            // A non-greedy closure has two entries at this offset. When the first says that the
            // rest failed, the same operation is looked up again in the loop phase; continue skips
            // the reset of phase below for that purpose.
            if (phase == 0) {
                if (choice == 0) {
                    op = op->fNextOp;
                } else {
                    phase = 1;
                }
                continue;
            }
            // An empty repetition is walked as well, since groups inside it were set and have to
            // show in the result.
            if (choice == 0 || choice == 3) {
                returns.push({op, choice == 0});
                op = op->fChild;
            } else {
                op = op->fNextOp;
            }
            break;
        }
        phase = 0;
    }
}

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
RegularExpression::RegularExpression(const char* pattern, MemoryManager* manager)
    : RegularExpression(pattern, (const char*)nullptr, manager)
{
}

// The transcoded strings may go when this returns, because setPattern keeps its own copy of the
// pattern and turns the options into bits.
RegularExpression::RegularExpression(const char* pattern, const char* options,
                                     MemoryManager* manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0),
      fNoClosures(0), fOptions(0), fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr),
      fOperations(nullptr), fTokenTree(nullptr), fFirstChar(nullptr), fOpFactory(manager),
      fTokenFactory(nullptr), fMemoryManager(manager), fGuardDepth(0)
{
    XMLCh* p = XMLString::transcode(pattern ? pattern : "", manager);
    ArrayJanitor<XMLCh> jp(p, manager);
    XMLCh* o = options ? XMLString::transcode(options, manager) : nullptr;
    ArrayJanitor<XMLCh> jo(o, manager);
    // When a constructor throws, the destructor does not run, so whatever setPattern had built by
    // then has to be released here.
    try {
        setPattern(p, o);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::RegularExpression(const XMLCh* pattern, MemoryManager* manager)
    : RegularExpression(pattern, (const XMLCh*)nullptr, manager)
{
}

RegularExpression::RegularExpression(const XMLCh* pattern, const XMLCh* options,
                                     MemoryManager* manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0),
      fNoClosures(0), fOptions(0), fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr),
      fOperations(nullptr), fTokenTree(nullptr), fFirstChar(nullptr), fOpFactory(manager),
      fTokenFactory(nullptr), fMemoryManager(manager), fGuardDepth(0)
{
    try {
        setPattern(pattern, options);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::~RegularExpression() { cleanUp(); }

// Also runs on a half-built object, so it relies on the pointers starting as null and sets the
// ones it frees back to null. The token tree and the first-character set are made through
// fTokenFactory and are not freed one by one.
void RegularExpression::cleanUp()
{
    if (fPattern)
        fMemoryManager->deallocate(fPattern);
    if (fFixedString)
        fMemoryManager->deallocate(fFixedString);
    delete fBMPattern;
    fOpFactory.reset();
    delete fTokenFactory;
    fPattern = nullptr;
    fFixedString = nullptr;
    fBMPattern = nullptr;
    fTokenFactory = nullptr;
    fOperations = nullptr;
}

XMLSize_t RegularExpression::getOperationCount() const { return fOpFactory.getOpCount(); }

// 0 stands for an unknown letter, and setPattern turns it into an error; an option value must
// therefore never be 0.
int RegularExpression::getOptionValue(const XMLCh ch)
{
    switch (ch) {
    case u'i': return IGNORE_CASE;
    case u's': return SINGLE_LINE;
    case u'm': return MULTIPLE_LINE;
    case u'x': return EXTENDED_COMMENT;
    case u'H': return PROHIBIT_HEAD_CHARACTER_OPTIMIZATION;
    case u'F': return PROHIBIT_FIXED_STRING_OPTIMIZATION;
    case u'X': return XMLSCHEMA_MODE;
    default: return 0;
    }
}

// The caller owns the parser. setPattern holds it in a janitor and drops it once the tree is
// built.
RegxParser* RegularExpression::getRegexParser(int options, MemoryManager* manager)
{
    if (options & XMLSCHEMA_MODE)
        return new (manager) ParserForXMLSchema(manager);
    return new (manager) RegxParser(manager);
}

void RegularExpression::setPattern(const XMLCh* pattern, const XMLCh* options)
{
    // The order matters. The options pick the parser and steer prepare, the token factory has to
    // be in place before parsing, and the group count and the back reference flag can be read only
    // after it. The factory outlives the parser, so the tree can still be used afterwards.
    fTokenFactory = new (fMemoryManager) TokenFactory(fMemoryManager);
    fOptions = 0;
    if (options) {
        for (const XMLCh* p = options; *p; ++p) {
            const int v = getOptionValue(*p);
            if (!v) {
                XMLCh letter[2] = {*p, 0};
                // The message argument must be a terminated string, so the single letter gets a
                // terminator of its own.
                ThrowXMLwithMemMgr1(ParseException, XMLExcepts::OptionUnknown, letter,
                                    fMemoryManager);
            }
            fOptions |= v;
        }
    }
    fPattern = XMLString::replicate(pattern ? pattern : u"", fMemoryManager);
    RegxParser* parser = getRegexParser(fOptions, fMemoryManager);
    Janitor<RegxParser> janParser(parser);
    parser->setTokenFactory(fTokenFactory);
    fTokenTree = parser->parse(fPattern, fOptions);
    fNoGroups = parser->getNoParen();
    fHasBackReferences = parser->hasBackReferences();
    prepare();
}

// ---------------------------------------------------------------------------
//  Compilation
// ---------------------------------------------------------------------------
namespace {

// Returns a whole code point when the string starts with a surrogate pair. 0 stands for a null or
// empty string, which doTokenOverlap takes as an unknown start when it comes from the rest.
// Reading s[1] is fine after a high surrogate, as at worst it is the terminator.
XMLInt32 firstCharOf(const XMLCh* s)
{
    if (!s || !*s)
        return 0;
    if (RegxUtil::isHighSurrogate(s[0]) && RegxUtil::isLowSurrogate(s[1]))
        return RegxUtil::composeFromSurrogate(s[0], s[1]);
    return s[0];
}

// Walks both lists side by side and drops whichever range ends before the other begins, so both
// must be in ascending order. For {10-20, 40-50} and {25-45} the first range is dropped, and then
// 40-50 meets 25-45.
bool rangesIntersect(const RangeToken* a, const RangeToken* b)
{
    XMLSize_t i = 0, j = 0;
    while (i < a->getRangeCount() && j < b->getRangeCount()) {
        if (a->getRangeEnd(i) < b->getRangeStart(j))
            ++i;
        else if (b->getRangeEnd(j) < a->getRangeStart(i))
            ++j;
        else
            return true;
    }
    return false;
}

// Whether what the closure's child matches may also begin the rest; when it
// cannot, the repetitions never have to be given back.
bool doTokenOverlap(const Op* rest, const Token* child)
{
    // Answers true whenever it cannot tell, which costs no more than a loop that can backtrack. In
    // a*b the rest starts with b and the child is a, so the answer is false and the run of a can
    // be taken whole; in a*ab it is true. Of the rest only the first operation is looked at.
    const Token::tokType ck = child->getTokenType();
    switch (rest->fOpType) {
    case Op::O_RANGE:
    case Op::O_NRANGE: {
        const RangeToken* set = rest->fRange;
        if (ck == Token::T_CHAR)
            return set->match(child->getChar());
        if (ck == Token::T_STRING)
            return set->match(firstCharOf(child->getString()));
        if (ck == Token::T_RANGE && rest->fOpType == Op::O_RANGE)
            return rangesIntersect(set, static_cast<const RangeToken*>(child));
        return true;
    }
    case Op::O_CHAR:
    case Op::O_STRING: {
        const XMLInt32 c =
            rest->fOpType == Op::O_CHAR ? rest->fData : firstCharOf(rest->fLiteral);
        if (c == 0)
            return true;
        if (ck == Token::T_CHAR)
            return child->getChar() == c;
        if (ck == Token::T_RANGE || ck == Token::T_NRANGE)
            return static_cast<const RangeToken*>(child)->match(c);
        if (ck == Token::T_STRING)
            return firstCharOf(child->getString()) == c;
        return true;
    }
    // Captures, unions, loops, anchors and dots land here: one look at the operation does not
    // settle what may come next.
    default: return true;
    }
}

// The number of operations a token compiles to, capped just past the limit.
XMLSize_t compiledSize(const Token* root, XMLSize_t cap, MemoryManager* mm)
{
    // One level of the walk, with the token, the index of its next child and the size summed so
    // far. The walk keeps its own stack, so deep nesting in a pattern does not use up the call
    // stack.
    struct F {
        const Token* t;
        XMLSize_t next;
        unsigned long long acc;
    };
    ScratchArray<F, 64> stack(mm);
    stack.push({root, 0, 0});
    // "x+" shares x between its two halves, so the tree is walked as it
    // compiles: a walk far longer than the limit refuses the pattern too.
    unsigned long long visits = 0;
    unsigned long long ret = 0;
    bool have = false;
    // Keeps partial sizes at no more than cap + 1, which still says "too big" while sums cannot
    // run away.
    auto clamp = [cap](unsigned long long v) { return v > cap ? (unsigned long long)cap + 1 : v; };
    while (!stack.empty()) {
        F& f = stack.back();
        const Token::tokType k = f.t->getTokenType();
        if (have) {
            have = false;
            // Mirrors how compile unrolls repetitions, for a child of size 1. x{3} gives 3. x{3,}
            // gives 3 copies, the loop and its child, so 5. x{2,5} gives 5 copies and 3 optionals,
            // so 8. If compile unrolls differently, this has to change with it.
            if (k == Token::T_CLOSURE || k == Token::T_NONGREEDYCLOSURE) {
                const long long mn = f.t->getMin() < 0 ? 0 : f.t->getMin();
                const long long mx = f.t->getMax();
                unsigned long long copies;
                if (mn == mx)
                    copies = ret * (unsigned long long)mn;
                else if (mx < 0)
                    copies = ret * (unsigned long long)(mn + 1) + 1;
                else
                    copies = ret * (unsigned long long)mx + (unsigned long long)(mx - mn);
                if (ret && copies / ret > (unsigned long long)cap + (unsigned long long)mx + 2)
                    copies = (unsigned long long)cap + 1;
                f.acc = clamp(copies);
            } else if (k == Token::T_PAREN) {
                // A group with a number adds two operations, one for its start and one for its
                // end; a group without one adds none.
                f.acc = clamp(ret + (f.t->getNoParen() ? 2 : 0));
            } else {
                f.acc = clamp(f.acc + ret);
            }
        }
        if ((k == Token::T_CONCAT || k == Token::T_UNION || k == Token::T_CLOSURE ||
             k == Token::T_NONGREEDYCLOSURE || k == Token::T_PAREN) &&
            f.next < f.t->size()) {
            if (++visits > 4ull * cap)
                return cap + 1;
            stack.push({f.t->getChild(f.next++), 0, 0});
            continue;
        }
        if (k == Token::T_UNION)
            f.acc = clamp(f.acc + 1);
        else if (k == Token::T_EMPTY)
            f.acc = 0;
        else if (!(k == Token::T_CONCAT || k == Token::T_CLOSURE ||
                   k == Token::T_NONGREEDYCLOSURE || k == Token::T_PAREN))
            f.acc = 1;
        ret = f.acc;
        have = true;
        stack.pop();
    }
    return (XMLSize_t)ret;
}

} // namespace

// Builds the graph from back to front. Compiling a token takes the operation that follows it from
// the value stack and leaves there the first operation of what it made. Tasks run last in, first
// out, so the steps of a construct are pushed in reverse order. The size check must stay first,
// since nested counts multiply and would be unrolled before anything else could stop them.
void RegularExpression::compile(Token* tree)
{
    if (compiledSize(tree, MAX_OPERATIONS, fMemoryManager) > MAX_OPERATIONS) {
        // Refused as a repetition count the compiled form cannot hold.
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidQuantifierInQuantityValueOverflow,
                            fPattern, fMemoryManager);
    }

    // Minimum lengths of closure children, each computed once.
    MemoTable minLengths(fMemoryManager);
    // Tells just whether the minimum length is zero: it returns 0 or 1 and not the length itself.
    // The token's address is the key, so a child that is compiled many times is measured once.
    auto minLengthOf = [&](const Token* t) {
        const std::uint64_t key = (std::uint64_t)(std::uintptr_t)t;
        int value, unused;
        if (minLengths.find(key, value, unused))
            return (XMLSize_t)value;
        const XMLSize_t v = t->getMinLength();
        minLengths.put(key, v > 0 ? 1 : 0, 0);
        return v > 0 ? (XMLSize_t)1 : (XMLSize_t)0;
    };

    const bool ignoreCase = (fOptions & IGNORE_CASE) != 0;
    const bool wholeText = (fOptions & XMLSCHEMA_MODE) != 0;

    // T_PUSHVAL supplies the following operation for the T_COMPILE that runs after it. T_ADD_ALT,
    // T_WRAP_CAPTURE and T_SET_CHILD pick up what such a compile left behind, and T_PUSH_OP leaves
    // a finished union as the result.
    enum { T_COMPILE, T_PUSHVAL, T_ADD_ALT, T_PUSH_OP, T_WRAP_CAPTURE, T_SET_CHILD };
    struct Task {
        int kind;
        Token* tok;
        Op* op;
        // The innermost closure with a guard around the token. It becomes fGuardParent, the chain
        // that guardCount follows.
        const Op* enc;
        // The index for T_ADD_ALT and the group number for T_WRAP_CAPTURE.
        XMLSize_t n;
    };
    ScratchArray<Task, 64> tasks(fMemoryManager);
    ScratchArray<Op*, 64> values(fMemoryManager);
    // Null as the following operation marks the end of the pattern.
    values.push(nullptr);
    tasks.push({T_COMPILE, tree, nullptr, nullptr, 0});

    auto setEnc = [](Op* op, const Op* enc) { op->fGuardParent = enc; };

    while (!tasks.empty()) {
        const Task t = tasks.back();
        tasks.pop();
        switch (t.kind) {
        case T_PUSHVAL: values.push(t.op); continue;
        case T_PUSH_OP: values.push(t.op); continue;
        case T_ADD_ALT: {
            Op* alt = values.back();
            values.pop();
            static_cast<UnionOp*>(t.op)->setElementAt(alt, t.n);
            continue;
        }
        case T_WRAP_CAPTURE: {
            Op* body = values.back();
            values.pop();
            // The start operation can be made only now, because it has to point to the first
            // operation of the finished body.
            Op* start = fOpFactory.createCaptureOp((int)t.n, body);
            setEnc(start, t.enc);
            values.push(start);
            continue;
        }
        case T_SET_CHILD: {
            Op* child = values.back();
            values.pop();
            t.op->fChild = child;
            values.push(t.op);
            continue;
        }
        default: break;
        }

        Token* tok = t.tok;
        Op* next = values.back();
        values.pop();
        Op* made = nullptr;
        switch (tok->getTokenType()) {
        case Token::T_CHAR: made = fOpFactory.createCharOp(tok->getChar()); break;
        case Token::T_DOT: made = fOpFactory.createDotOp(); break;
        case Token::T_ANCHOR: made = fOpFactory.createAnchorOp(tok->getChar()); break;
        case Token::T_STRING: made = fOpFactory.createStringOp(tok->getString()); break;
        case Token::T_BACKREFERENCE:
            made = fOpFactory.createBackReferenceOp(tok->getReferenceNo());
            break;
        case Token::T_RANGE:
        case Token::T_NRANGE: {
            RangeToken* set = static_cast<RangeToken*>(tok);
            made = fOpFactory.createRangeOp(set);
            // When case is ignored, the operation tests the case-insensitive set in place of the
            // token's own, which is why neither run nor matchSimple folds characters for sets.
            RangeToken* tested = ignoreCase ? set->getCaseInsensitiveToken(fTokenFactory) : set;
            if (!tested->isMapped())
                tested->createMap();
            if (!set->isMapped())
                set->createMap();
            made->fRange = tested;
            break;
        }
        // Makes no operation: whatever comes before it links straight to what comes after.
        case Token::T_EMPTY: values.push(next); continue;
        case Token::T_CONCAT:
            values.push(next);
            // Pushed first to last, so the last child is compiled first. For "ab", b is linked to
            // what follows, and then a is linked to b.
            for (XMLSize_t i = 0; i < tok->size(); ++i)
                tasks.push({T_COMPILE, tok->getChild(i), nullptr, t.enc, 0});
            continue;
        case Token::T_UNION: {
            // The alternatives share the same following operation, so each runs on into the rest
            // of the pattern. For each one the tasks run as T_PUSHVAL, T_COMPILE, T_ADD_ALT, and
            // the union itself is pushed after the last of them.
            UnionOp* u = fOpFactory.createUnionOp(tok->size());
            u->fNextOp = next;
            setEnc(u, t.enc);
            tasks.push({T_PUSH_OP, nullptr, u, nullptr, 0});
            for (XMLSize_t i = 0; i < tok->size(); ++i) {
                tasks.push({T_ADD_ALT, nullptr, u, nullptr, i});
                tasks.push({T_COMPILE, tok->getChild(i), nullptr, t.enc, 0});
                tasks.push({T_PUSHVAL, nullptr, next, nullptr, 0});
            }
            continue;
        }
        case Token::T_PAREN: {
            // For a numbered group the result is start n, body, end -n, then what follows. The end
            // is made first because the body needs it as its next operation.
            const int n = tok->getNoParen();
            if (n == 0) {
                values.push(next);
            } else {
                Op* end = fOpFactory.createCaptureOp(-n, next);
                setEnc(end, t.enc);
                values.push(end);
                tasks.push({T_WRAP_CAPTURE, nullptr, nullptr, t.enc, (XMLSize_t)n});
            }
            tasks.push({T_COMPILE, tok->getChild(0), nullptr, t.enc, 0});
            continue;
        }
        case Token::T_CLOSURE:
        case Token::T_NONGREEDYCLOSURE: {
            Token* child = tok->getChild(0);
            int min = tok->getMin();
            int max = tok->getMax();
            const bool nonGreedy = tok->getTokenType() == Token::T_NONGREEDYCLOSURE;
            // Whole-text matching needs no groups, so (y*)*, (y+)*, (y*)+ and
            // (y+)+ repeat y alone: nested loops would otherwise multiply the
            // guard states of the matcher.
            while (wholeText && max < 0 && min <= 1) {
                const Token* inner = child;
                while (inner->getTokenType() == Token::T_PAREN && inner->getNoParen() == 0)
                    inner = inner->getChild(0);
                if (inner->getTokenType() != Token::T_CLOSURE || inner->getMax() >= 0 ||
                    inner->getMin() > 1)
                    break;
                // One repetition stays required only if both loops ask for one: (y+)+ becomes y+,
                // while (y*)+ and (y+)* become y*.
                min = (min == 1 && inner->getMin() == 1) ? 1 : 0;
                child = inner->getChild(0);
            }
            // An exact count is plain repetition: {3} links three copies in a row, and {0} leaves
            // just what follows. The test for min >= 0 lets a closure without bounds pass on to
            // the loop below.
            if (min == max && min >= 0) {
                values.push(next);
                for (int i = 0; i < min; ++i)
                    tasks.push({T_COMPILE, child, nullptr, t.enc, 0});
                continue;
            }
            // From here on max counts only the optional copies, so {2,5} becomes two required and
            // three optional ones. A negative max, which means no limit, is left alone.
            if (min > 0 && max > 0)
                max -= min;
            // The required copies run after (so in front of) the optional part.
            for (int i = 0; i < min; ++i)
                tasks.push({T_COMPILE, child, nullptr, t.enc, 0});
            if (max < 1) {
                // A child that can match nothing needs a guard against
                // repeating an empty match (greedy and non-greedy alike).
                const bool nullable = minLengthOf(child) == 0;
                ChildOp* op = nonGreedy ? fOpFactory.createNonGreedyClosureOp()
                                        : fOpFactory.createClosureOp(nullable ? fNoClosures++ : -1);
                if (nonGreedy && nullable)
                    op->setData(fNoClosures++);
                op->fNextOp = next;
                setEnc(op, t.enc);
                // Whole-text matching always loops: a repetition that cannot
                // be given back may keep the match from reaching the end.
                if (wholeText || (next && doTokenOverlap(next, child))) {
                    // The child's next operation is the closure itself, which is what makes it
                    // loop. Operations inside refer to this closure as their guard parent only
                    // when it has a guard.
                    const Op* childEnc = op->fData >= 0 ? op : t.enc;
                    tasks.push({T_SET_CHILD, nullptr, op, nullptr, 0});
                    tasks.push({T_COMPILE, child, nullptr, childEnc, 0});
                    tasks.push({T_PUSHVAL, nullptr, op, nullptr, 0});
                } else {
                    // Chosen when nothing follows or when what follows cannot begin like the
                    // child, so giving repetitions back would not help. The child ends in null
                    // instead of looping back. Its result therefore cannot depend on the guards of
                    // loops around it, and it gets no guard parent.
                    op->setOpType(nonGreedy ? Op::O_FINITE_NONGREEDYCLOSURE : Op::O_FINITE_CLOSURE);
                    tasks.push({T_SET_CHILD, nullptr, op, nullptr, 0});
                    tasks.push({T_COMPILE, child, nullptr, nullptr, 0});
                    tasks.push({T_PUSHVAL, nullptr, nullptr, nullptr, 0});
                }
            } else {
                // Makes nested optionals, so x{0,3} becomes x followed by an optional x that again
                // holds an optional x. The first one made is the outermost. Each skips to the same
                // following operation, so giving up at any depth leaves the whole chain.
                for (int i = max; i >= 1; --i) {
                    ChildOp* q = fOpFactory.createQuestionOp(nonGreedy);
                    q->fNextOp = next;
                    setEnc(q, t.enc);
                    tasks.push({T_SET_CHILD, nullptr, q, nullptr, 0});
                    tasks.push({T_COMPILE, child, nullptr, t.enc, 0});
                }
                tasks.push({T_PUSHVAL, nullptr, next, nullptr, 0});
            }
            continue;
        }
        default:
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownTokenType, fMemoryManager);
        }
        made->fNextOp = next;
        setEnc(made, t.enc);
        values.push(made);
    }
    fOperations = values.back();

    // Chains of greedy optionals over the same single character (x{n,m}):
    // each link's data is the length of the chain from it. The inner links
    // are made later, so they are counted first.
    for (XMLSize_t i = fOpFactory.getOpCount(); i-- > 0;) {
        // Going from the highest index down visits inner links before outer ones, so link->fData
        // is final when it is read. For x{0,3} the values become 1, 2 and 3 from the inside out.
        Op* q = fOpFactory.getOp(i);
        if (q->fOpType != Op::O_QUESTION || !q->fChild)
            continue;
        q->fData = 0;
        const Op* c = q->fChild;
        if (!(c->fOpType == Op::O_CHAR || c->fOpType == Op::O_RANGE || c->fOpType == Op::O_NRANGE ||
              c->fOpType == Op::O_DOT))
            continue;
        q->fData = 1;
        const Op* link = c->fNextOp;
        // A link extends the chain when it skips to the same place and tests the same thing. If
        // the child is followed by something else, as in (ab)?, the data is 0 and run treats it as
        // an ordinary branch point.
        if (link && link->fOpType == Op::O_QUESTION && link->fNextOp == q->fNextOp && link->fData > 0 &&
            link->fChild->fOpType == c->fOpType && link->fChild->fData == c->fData &&
            link->fChild->fRange == c->fRange)
            q->fData = 1 + link->fData;
        else if (link != q->fNextOp)
            q->fData = 0;
    }

    // The deepest chain of guarded closures bounds the guard part of a key.
    fGuardDepth = 0;
    // An operation counts itself along with its guard parents. keyOf takes its radix from this
    // number, so the loop must run after the last operation has been made.
    for (XMLSize_t i = 0; i < fOpFactory.getOpCount(); ++i) {
        int d = 0;
        for (const Op* g = fOpFactory.getOp(i); g; g = g->fGuardParent)
            if ((g->fOpType == Op::O_CLOSURE || g->fOpType == Op::O_NONGREEDYCLOSURE) &&
                g->fData >= 0)
                ++d;
        if (d > fGuardDepth)
            fGuardDepth = d;
    }
}

void RegularExpression::prepare()
{
    // compile must come first, as the tests for a fixed string below look at the finished
    // operations.
    compile(fTokenTree);
    fMinLength = fTokenTree->getMinLength();
    fFirstChar = nullptr;

    // The first-character set is not kept under IGNORE_CASE: characters
    // compare through full case folding there, which a set cannot mirror.
    if (!(fOptions & (PROHIBIT_HEAD_CHARACTER_OPTIMIZATION | XMLSCHEMA_MODE | IGNORE_CASE))) {
        RangeToken* first = fTokenFactory->createRange();
        const int result = fTokenTree->analyzeFirstCharacter(first, fOptions, fTokenFactory);
        // Only a definite answer gives a usable set. Otherwise fFirstChar stays null and search
        // skips no offset on its account.
        if (result == Token::FC_TERMINAL) {
            first->compactRanges();
            first->createMap();
            fFirstChar = first;
        }
    }

    // A lone surrogate as a character matches nothing in a text, where a
    // search for its code unit would find it: no fixed string for it.
    const bool loneSurrogate = fOperations && fOperations->fOpType == Op::O_CHAR &&
                               fOperations->fData >= 0xD800 && fOperations->fData <= 0xDFFF;
    if (fOperations && !fOperations->fNextOp && !(fOptions & IGNORE_CASE) && !loneSurrogate &&
        (fOperations->fOpType == Op::O_CHAR || fOperations->fOpType == Op::O_STRING)) {
        // The pattern is one operation with nothing after it, so finding the string is the whole
        // match and the interpreter is not needed.
        fFixedStringOnly = true;
        if (fOperations->fOpType == Op::O_CHAR) {
            XMLCh text[3];
            // encode returns the number of units it wrote, which is where the terminator goes;
            // three units hold a surrogate pair and its terminator.
            text[RegxUtil::encode(fOperations->fData, text)] = 0;
            fFixedString = XMLString::replicate(text, fMemoryManager);
        } else {
            fFixedString = XMLString::replicate(fOperations->fLiteral, fMemoryManager);
        }
        fBMPattern = new (fMemoryManager) BMPattern(fFixedString, 256, false, fMemoryManager);
    } else if (!(fOptions & (XMLSCHEMA_MODE | PROHIBIT_FIXED_STRING_OPTIMIZATION | IGNORE_CASE))) {
        // Here the string is only a filter: search refuses a text that lacks it, so it must be one
        // that every match contains. Strings of fewer than two units are not used.
        int fixedOpts = 0;
        Token* tok = fTokenTree->findFixedString(fOptions, fixedOpts);
        const XMLCh* text = tok ? tok->getString() : nullptr;
        if (text && XMLString::stringLen(text) >= 2) {
            fFixedString = XMLString::replicate(text, fMemoryManager);
            fBMPattern = new (fMemoryManager)
                BMPattern(fFixedString, 256, (fixedOpts & IGNORE_CASE) != 0, fMemoryManager);
        }
    }
}

// ---------------------------------------------------------------------------
//  Matching
// ---------------------------------------------------------------------------
int RegularExpression::runFrom(Context& ctx, XMLSize_t offset, bool allowMemo) const
{
    // Goes round at most twice, since a run in memo mode does not abort. The second round starts
    // again from the same offset, with guards and groups reset because the abandoned run left them
    // half changed.
    for (;;) {
        ctx.resetGuards();
        if (ctx.fRecord) {
            for (int i = 0; i < fNoGroups; ++i)
                ctx.fGroupStart[i] = ctx.fGroupEnd[i] = -1;
        }
        const int r = ctx.run(fOperations, (int)offset);
        if (r != kAbort || !allowMemo)
            return r;
        // The backtracking budget is spent: redo with every state kept.
        ctx.useMemo();
    }
}

// Looks for the first match that begins at or after `from`; the context's
// start stays the start of the text range (where '^' holds).
bool RegularExpression::search(Context& ctx, XMLSize_t from, XMLSize_t end, Match* match,
                               bool allowMemo, bool* gaveUp) const
{
    // Expects from <= end, as matchesImpl ensures. Offsets are tried in ascending order and the
    // first that succeeds is taken, so the leftmost match wins. Whole-text mode makes a single
    // attempt, which has to end exactly at end.
    const XMLSize_t start = from;
    auto finish = [&](XMLSize_t from, int to) {
        if (match) {
            // In memo mode the group arrays hold leftovers of the search, so the path is walked
            // again. With just group 0 there is nothing to recover, as its two positions are known
            // here.
            if (fNoGroups > 1 && ctx.fMemoMode)
                ctx.replay(fOperations, (int)from);
            match->setStartPos(0, (int)from);
            match->setEndPos(0, to);
        }
        return true;
    };
    auto spent = [&]() {
        // matchWith passes a flag and gets false together with a raised flag; the public calls
        // pass none and get an exception.
        if (gaveUp) {
            *gaveUp = true;
            return false;
        }
        // A runaway match of a pattern with back references.
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
    };

    if (fOptions & XMLSCHEMA_MODE) {
        const int r = runFrom(ctx, start, allowMemo);
        if (r == kAbort)
            return spent();
        if (r != (int)end)
            return false;
        return finish(start, r);
    }
    if (fFixedStringOnly) {
        const int at = fBMPattern->matches(ctx.fString, start, end);
        if (at < 0)
            return false;
        if (match) {
            match->setStartPos(0, at);
            match->setEndPos(0, at + (int)XMLString::stringLen(fFixedString));
        }
        return true;
    }
    // One look over the remaining range can save all attempts, and it says nothing about where a
    // match would begin.
    if (fBMPattern && fBMPattern->matches(ctx.fString, start, end) < 0)
        return false;
    // This must precede the subtraction below, which is unsigned and would wrap when the range is
    // shorter than the shortest match.
    if (end - start < fMinLength)
        return false;
    // The last offset that leaves room for the shortest match: with end 10 and a minimum of 3 it
    // is 7. A pattern that can match nothing is also tried at end itself.
    const XMLSize_t last = end - fMinLength;
    for (XMLSize_t pos = start; pos <= last; ++pos) {
        // At end there is no character to look at. A broken surrogate pair is not skipped either;
        // the run decides about it.
        if (fFirstChar && pos < end) {
            XMLInt32 ch;
            int o = (int)pos;
            if (ctx.nextCh(ch, o) && !fFirstChar->match(ch))
                continue;
        }
        const int r = runFrom(ctx, pos, allowMemo);
        if (r == kAbort)
            return spent();
        if (r >= 0)
            return finish(pos, r);
    }
    return false;
}

bool RegularExpression::matchesImpl(const XMLCh* text, XMLSize_t start, XMLSize_t end,
                                    Match* match, MatchEngine engine, XMLSize_t budget,
                                    bool* gaveUp, MemoryManager* manager, XMLSize_t from) const
{
    // Bounds are repaired and not reported: null is the empty text, end is cut to the length, so
    // (XMLSize_t)-1 means up to the end, and start is cut to end. A from beyond the end finds
    // nothing, which is how allMatches can step past its last match.
    if (!text)
        text = u"";
    const XMLSize_t len = XMLString::stringLen(text);
    if (end > len)
        end = len;
    if (start > end)
        start = end;
    if (from < start)
        from = start;
    if (from > end)
        return false;
    Context ctx(this, text, start, end, manager);
    Match internal(manager);
    // Back references read group positions during matching, so such a pattern needs a place for
    // them even when the caller wants none.
    Match* m = match;
    if (!m && fHasBackReferences)
        m = &internal;
    if (m) {
        // The group count is set before the position pointers are taken, so that they refer to
        // arrays of the right size.
        m->setNoGroups(fNoGroups);
        ctx.fGroupStart = m->startPositions();
        ctx.fGroupEnd = m->endPositions();
        ctx.fRecord = true;
    }
    bool allowMemo = !fHasBackReferences;
    switch (engine) {
    case ENGINE_AUTO:
        // A few steps per (operation, offset) state; past that the run
        // keeps every state instead.
        ctx.fBudget = fHasBackReferences
                          ? MAX_BACKTRACK_STEPS
                          : 4 * (fOpFactory.getOpCount() + 2) * (end - start + 2) + 10000;
        break;
    case ENGINE_BACKTRACK:
        // Takes the budget as given, and with memo mode ruled out a spent budget ends the call
        // undecided.
        ctx.fBudget = budget;
        allowMemo = false;
        break;
    case ENGINE_MEMO:
        // Back references cannot be kept by state: they run the interpreter.
        ctx.fBudget = budget ? budget : MAX_BACKTRACK_STEPS;
        if (allowMemo)
            ctx.useMemo();
        break;
    }
    const bool found = search(ctx, from, end, m, allowMemo, gaveUp);
    if (!found && match)
        match->setNoGroups(fNoGroups);
    return found;
}

bool RegularExpression::matchWith(MatchEngine engine, const XMLCh* text, XMLSize_t start,
                                  XMLSize_t end, Match* match, XMLSize_t stepBudget, bool& gaveUp,
                                  MemoryManager* manager) const
{
    // Cleared first, so afterwards false with gaveUp set means undecided and false without it
    // means no match.
    gaveUp = false;
    return matchesImpl(text, start, end, match, engine, stepBudget, &gaveUp, manager);
}

// ---------------------------------------------------------------------------
//  The public matching calls
// ---------------------------------------------------------------------------
bool RegularExpression::matches(const XMLCh* expression, MemoryManager* manager) const
{
    return matchesImpl(expression, 0, (XMLSize_t)-1, nullptr, ENGINE_AUTO, 0, nullptr, manager);
}

bool RegularExpression::matches(const XMLCh* expression, XMLSize_t start, XMLSize_t end,
                                MemoryManager* manager) const
{
    return matchesImpl(expression, start, end, nullptr, ENGINE_AUTO, 0, nullptr, manager);
}

bool RegularExpression::matches(const XMLCh* expression, Match* match,
                                MemoryManager* manager) const
{
    return matchesImpl(expression, 0, (XMLSize_t)-1, match, ENGINE_AUTO, 0, nullptr, manager);
}

bool RegularExpression::matches(const XMLCh* expression, XMLSize_t start, XMLSize_t end,
                                Match* match, MemoryManager* manager) const
{
    return matchesImpl(expression, start, end, match, ENGINE_AUTO, 0, nullptr, manager);
}

bool RegularExpression::matches(const char* expression, MemoryManager* manager) const
{
    // Null counts as empty text. The converted copy is freed on return, so positions handed back
    // in a Match by the char versions are offsets into that copy and not byte offsets.
    XMLCh* text = XMLString::transcode(expression ? expression : "", manager);
    ArrayJanitor<XMLCh> jan(text, manager);
    return matches(text, manager);
}

bool RegularExpression::matches(const char* expression, XMLSize_t start, XMLSize_t end,
                                MemoryManager* manager) const
{
    XMLCh* text = XMLString::transcode(expression ? expression : "", manager);
    ArrayJanitor<XMLCh> jan(text, manager);
    return matches(text, start, end, manager);
}

bool RegularExpression::matches(const char* expression, Match* match,
                                MemoryManager* manager) const
{
    XMLCh* text = XMLString::transcode(expression ? expression : "", manager);
    ArrayJanitor<XMLCh> jan(text, manager);
    return matches(text, match, manager);
}

bool RegularExpression::matches(const char* expression, XMLSize_t start, XMLSize_t end,
                                Match* match, MemoryManager* manager) const
{
    XMLCh* text = XMLString::transcode(expression ? expression : "", manager);
    ArrayJanitor<XMLCh> jan(text, manager);
    return matches(text, start, end, match, manager);
}

void RegularExpression::allMatches(const XMLCh* matchString, XMLSize_t start, XMLSize_t end,
                                   RefVectorOf<Match>* subEx, MemoryManager* manager) const
{
    if (!matchString)
        matchString = u"";
    const XMLSize_t len = XMLString::stringLen(matchString);
    if (end > len)
        end = len;
    XMLSize_t i = start;
    // Passes the original start together with i, so '^' still refers to the start of the range and
    // does not hold again after each match. For a* on "ba" the matches are (0,0), (1,2) and (2,2);
    // the last moves i to 3 and ends the loop.
    while (i <= end) {
        Match* m = new (manager) Match(manager);
        Janitor<Match> jan(m);
        if (!matchesImpl(matchString, start, end, m, ENGINE_AUTO, 0, nullptr, manager, i))
            break;
        const int mEnd = m->getEndPos(0);
        const int mStart = m->getStartPos(0);
        // The janitor lets go only here; a Match from a search that found nothing is freed when
        // the loop breaks.
        subEx->addElement(jan.release());
        // A match that ends where it began moves on by one position.
        i = (XMLSize_t)(mEnd > mStart ? mEnd : mEnd + 1);
        // Whole-text mode can match just the complete range, so there is no second match to look
        // for.
        if (fOptions & XMLSCHEMA_MODE)
            break;
    }
}

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const XMLCh* matchString,
                                                     MemoryManager* manager) const
{
    return tokenize(matchString, 0, matchString ? XMLString::stringLen(matchString) : 0, manager);
}

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const XMLCh* matchString, XMLSize_t start,
                                                     XMLSize_t end, MemoryManager* manager) const
{
    // A pattern that matches the empty text would also match between characters, so it is refused
    // before anything is cut.
    if (matches(u"", manager))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReplacePatternCannotMatchZeroLength,
                           manager);
    RefVectorOf<Match> subEx(10, true, manager);
    allMatches(matchString, start, end, &subEx, manager);
    RefArrayVectorOf<XMLCh>* pieces = new (manager) RefArrayVectorOf<XMLCh>(16, true, manager);
    Janitor<RefArrayVectorOf<XMLCh>> jan(pieces);
    // Copies the half-open range [from, to) with a terminator and hands it to the vector, which
    // was created to own its elements.
    auto piece = [&](XMLSize_t from, XMLSize_t to) {
        XMLCh* s = (XMLCh*)manager->allocate((to - from + 1) * sizeof(XMLCh));
        std::memcpy(s, matchString + from, (to - from) * sizeof(XMLCh));
        s[to - from] = 0;
        pieces->addElement(s);
    };
    XMLSize_t from = start;
    // Each match gives the piece in front of it, and the tail comes after the loop, so n matches
    // give n + 1 pieces. Splitting ",a" at the comma starts with an empty piece.
    for (XMLSize_t i = 0; i < subEx.size(); ++i) {
        const Match* m = subEx.elementAt(i);
        piece(from, (XMLSize_t)m->getStartPos(0));
        from = (XMLSize_t)m->getEndPos(0);
    }
    const XMLSize_t len = matchString ? XMLString::stringLen(matchString) : 0;
    piece(from, end > len ? len : end);
    return jan.release();
}

XMLCh* RegularExpression::replace(const XMLCh* matchString, const XMLCh* replaceString,
                                  MemoryManager* manager) const
{
    return replace(matchString, replaceString, 0,
                   matchString ? XMLString::stringLen(matchString) : 0, manager);
}

namespace {

void appendText(XMLCh*& out, XMLSize_t& len, XMLSize_t& cap, const XMLCh* text, XMLSize_t n,
                MemoryManager* mm)
{
    // Leaves room for the terminator at all times, so out is a valid string after each call. A
    // start with capacity 0 gives 16 units; with capacity 16, length 10 and 100 more units,
    // doubling gives 48, which is too few, so 111 are taken. The new block is allocated before the
    // old one is freed, so if allocation throws, the caller still holds a valid buffer.
    if (len + n + 1 > cap) {
        XMLSize_t newCap = cap * 2 + 16;
        if (newCap < len + n + 1)
            newCap = len + n + 1;
        XMLCh* grown = (XMLCh*)mm->allocate(newCap * sizeof(XMLCh));
        if (out) {
            std::memcpy(grown, out, len * sizeof(XMLCh));
            mm->deallocate(out);
        }
        out = grown;
        cap = newCap;
    }
    std::memcpy(out + len, text, n * sizeof(XMLCh));
    len += n;
    out[len] = 0;
}

} // namespace

void RegularExpression::subInExp(const XMLCh* repString, const XMLCh* origString,
                                 const Match* subEx, XMLCh*& out, XMLSize_t& outLen,
                                 XMLSize_t& outCap) const
{
    MemoryManager* mm = fMemoryManager;
    // Group 0 is the whole match, so the highest number a replacement can name is one less than
    // the group count.
    const int numSubExp = subEx->getNoGroups() - 1;
    for (const XMLCh* p = repString; *p; ++p) {
        const XMLCh c = *p;
        if (c == u'$') {
            // At the end of the string this reads the terminator, which is no digit, so a lone '$'
            // at the end is an error.
            const XMLCh d = p[1];
            if (d < u'0' || d > u'9')
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidReplacePattern, mm);
            ++p;
            int index = d - u'0';
            if (index > numSubExp) {
                // A first digit beyond the groups inserts nothing.
                continue;
            }
            // Takes further digits as long as the number still names a group. With 12 groups
            // "$123" inserts group 12 and then the character 3.
            while (p[1] >= u'0' && p[1] <= u'9') {
                const int next = index * 10 + (p[1] - u'0');
                if (next > numSubExp)
                    break;
                index = next;
                ++p;
            }
            // A group that took no part in the match has negative positions and inserts nothing.
            const int s = subEx->getStartPos(index), e = subEx->getEndPos(index);
            if (s >= 0 && e >= s)
                appendText(out, outLen, outCap, origString + s, (XMLSize_t)(e - s), mm);
        } else if (c == u'\\') {
            // A backslash may stand only before '$' or another backslash, and it drops out of the
            // result.
            const XMLCh d = p[1];
            if (d != u'$' && d != u'\\')
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidReplacePattern, mm);
            ++p;
            appendText(out, outLen, outCap, p, 1, mm);
        } else {
            appendText(out, outLen, outCap, p, 1, mm);
        }
    }
}

XMLCh* RegularExpression::replace(const XMLCh* matchString, const XMLCh* replaceString,
                                  XMLSize_t start, XMLSize_t end, MemoryManager* manager) const
{
    if (matches(u"", manager))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReplacePatternCannotMatchZeroLength,
                           manager);
    if (!matchString)
        matchString = u"";
    if (!replaceString)
        replaceString = u"";
    RefVectorOf<Match> subEx(10, true, manager);
    allMatches(matchString, start, end, &subEx, manager);
    XMLCh* out = nullptr;
    XMLSize_t len = 0, cap = 0;
    // The buffer is a plain pointer, and a bad replacement string throws in the middle of the
    // work, so it has to be released by hand.
    try {
        // Appending nothing still allocates, so an empty result comes back as an empty string and
        // not as null.
        appendText(out, len, cap, u"", 0, manager);
        XMLSize_t from = start;
        for (XMLSize_t i = 0; i < subEx.size(); ++i) {
            const Match* m = subEx.elementAt(i);
            // Copies the text between the previous match and this one. The difference cannot go
            // negative, as allMatches resumes at or after the end of the last match. Replacing b
            // by X in "abc" appends a, X and finally c.
            appendText(out, len, cap, matchString + from, (XMLSize_t)m->getStartPos(0) - from,
                       manager);
            subInExp(replaceString, matchString, m, out, len, cap);
            from = (XMLSize_t)m->getEndPos(0);
        }
        const XMLSize_t textLen = XMLString::stringLen(matchString);
        // The result covers just the range from start to end; text outside it is left out. The
        // comparison that follows keeps the unsigned difference from wrapping when start lies
        // beyond the end.
        const XMLSize_t stop = end > textLen ? textLen : end;
        if (stop > from)
            appendText(out, len, cap, matchString + from, stop - from, manager);
    } catch (...) {
        if (out)
            manager->deallocate(out);
        throw;
    }
    return out;
}

// ---------------------------------------------------------------------------
void RegularExpression::staticInitialize(MemoryManager*)
{
    // The lookup must find the range already registered, so the range tables have to be set up
    // before this runs; otherwise it throws.
    fWordRange = TokenFactory::getRange(u"IsWord");
    if (!fWordRange)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToGetRangeTokenFor, u"IsWord",
                            XMLPlatformUtils::fgMemoryManager);
}

void RegularExpression::staticCleanup() { fWordRange = nullptr; }

void XMLInitializer::initializeRegularExpression()
{
    RegularExpression::staticInitialize(XMLPlatformUtils::fgMemoryManager);
}

void XMLInitializer::terminateRegularExpression() { RegularExpression::staticCleanup(); }

} // namespace tarkelc_3_1
