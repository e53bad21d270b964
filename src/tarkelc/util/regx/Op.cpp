/*
 * Builds the operations of a compiled expression and keeps them alive. Each create method
 * allocates an operation from the factory's manager and passes it to add, which records it in a
 * growing array; the caller then links operations through their next, child and alternative
 * pointers. Those links own nothing: reset, also run by the destructor, deletes operations through
 * the array alone, so cycles and shared targets do no harm.
 */
#include <tarkelc/util/regx/Op.hpp>

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>

#include <cstring>

namespace tarkelc_3_1 {

Op::Op(opType type, MemoryManager* manager)
    : fOpType(type), fNextOp(nullptr), fData(0), fChild(nullptr), fAlternatives(nullptr),
      fAltCount(0), fRange(nullptr), fToken(nullptr), fLiteral(nullptr), fLiteralLen(0), fId(0),
      fGuardParent(nullptr), fMemoryManager(manager)
{
}

Op::~Op() {}

XMLInt32 Op::getData() const
{
    // The base accessors throw, so asking an operation for data its class does not offer fails
    // loudly instead of yielding a default.
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
XMLInt32 Op::getData2() const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
XMLSize_t Op::getSize() const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
const Op* Op::elementAt(XMLSize_t) const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
const Op* Op::getChild() const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
const Token* Op::getToken() const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
const XMLCh* Op::getLiteral() const
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}

CharOp::CharOp(opType type, XMLInt32 data, MemoryManager* manager) : Op(type, manager)
{
    fData = data;
}

UnionOp::UnionOp(XMLSize_t size, MemoryManager* manager) : Op(O_UNION, manager)
{
    fAltCount = size;
    // One slot is taken even for size 0, so the request is not for zero bytes. The slots start
    // null, so an alternative not yet set reads as null from elementAt.
    fAlternatives = (Op**)manager->allocate((size ? size : 1) * sizeof(Op*));
    for (XMLSize_t i = 0; i < size; ++i)
        fAlternatives[i] = nullptr;
}

// Frees only the array; the alternatives belong to the factory.
UnionOp::~UnionOp() { fMemoryManager->deallocate(fAlternatives); }

const Op* UnionOp::elementAt(XMLSize_t index) const
{
    return index < fAltCount ? fAlternatives[index] : nullptr;
}

ChildOp::ChildOp(opType type, MemoryManager* manager) : Op(type, manager) {}

ModifierOp::ModifierOp(opType type, XMLInt32 v1, XMLInt32 v2, MemoryManager* manager)
    : ChildOp(type, manager), fData2(v2)
{
    fData = v1;
}

RangeOp::RangeOp(opType type, const Token* token, MemoryManager* manager) : Op(type, manager)
{
    // The cast is unchecked, so the caller must pass a token that really is a RangeToken. The
    // token is borrowed, and fRange starts out as the same set as fToken.
    fToken = static_cast<const RangeToken*>(token);
    fRange = const_cast<RangeToken*>(fToken);
}

const Token* RangeOp::getToken() const { return fToken; }

StringOp::StringOp(opType type, const XMLCh* literal, MemoryManager* manager) : Op(type, manager)
{
    // A private copy, so the caller's string need not outlive the operation.
    fLiteral = XMLString::replicate(literal, manager);
    fLiteralLen = XMLString::stringLen(fLiteral);
}

StringOp::~StringOp() { fMemoryManager->deallocate(fLiteral); }

// ---------------------------------------------------------------------------
OpFactory::OpFactory(MemoryManager* manager)
    : fOps(nullptr), fCount(0), fCapacity(0), fMemoryManager(manager)
{
}

OpFactory::~OpFactory()
{
    reset();
    if (fOps)
        fMemoryManager->deallocate(fOps);
}

void OpFactory::reset()
{
    // Deletes by position without following links. The array itself is kept for the next
    // expression, whose ids start at 0 again.
    for (XMLSize_t i = 0; i < fCount; ++i)
        delete fOps[i];
    fCount = 0;
}

// Takes ownership of op at once: if the array cannot grow, op is deleted before the exception goes
// on. Capacity runs 16, 32, 64 and so on.
template <class T> T* OpFactory::add(T* op)
{
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : 16;
        Op** grown;
        try {
            grown = (Op**)fMemoryManager->allocate(cap * sizeof(Op*));
        } catch (...) {
            delete op;
            throw;
        }
        if (fOps) {
            std::memcpy(grown, fOps, fCount * sizeof(Op*));
            fMemoryManager->deallocate(fOps);
        }
        fOps = grown;
        fCapacity = cap;
    }
    // The id equals the array index, so getOp(op->fId) returns op until reset.
    op->fId = fCount;
    fOps[fCount++] = op;
    return op;
}

Op* OpFactory::createDotOp() { return add(new (fMemoryManager) Op(Op::O_DOT, fMemoryManager)); }

CharOp* OpFactory::createCharOp(XMLInt32 data)
{
    return add(new (fMemoryManager) CharOp(Op::O_CHAR, data, fMemoryManager));
}

CharOp* OpFactory::createAnchorOp(XMLInt32 data)
{
    return add(new (fMemoryManager) CharOp(Op::O_ANCHOR, data, fMemoryManager));
}

CharOp* OpFactory::createCaptureOp(int number, const Op* next)
{
    CharOp* op = add(new (fMemoryManager) CharOp(Op::O_CAPTURE, number, fMemoryManager));
    // The continuation is set here, while the other create methods leave fNextOp null for the
    // caller.
    op->fNextOp = const_cast<Op*>(next);
    return op;
}

UnionOp* OpFactory::createUnionOp(XMLSize_t size)
{
    return add(new (fMemoryManager) UnionOp(size, fMemoryManager));
}

ChildOp* OpFactory::createClosureOp(int id)
{
    ChildOp* op = add(new (fMemoryManager) ChildOp(Op::O_CLOSURE, fMemoryManager));
    op->fData = id;
    return op;
}

ChildOp* OpFactory::createNonGreedyClosureOp()
{
    ChildOp* op = add(new (fMemoryManager) ChildOp(Op::O_NONGREEDYCLOSURE, fMemoryManager));
    // Starts with -1 in place of an id; setData can replace it later.
    op->fData = -1;
    return op;
}

ChildOp* OpFactory::createQuestionOp(bool nonGreedy)
{
    return add(new (fMemoryManager)
                   ChildOp(nonGreedy ? Op::O_NONGREEDYQUESTION : Op::O_QUESTION, fMemoryManager));
}

RangeOp* OpFactory::createRangeOp(const Token* token)
{
    // Token type 5 selects O_NRANGE and any other type O_RANGE. The token is read here, so it must
    // not be null.
    return add(new (fMemoryManager)
                   RangeOp(token->getTokenType() == 5 ? Op::O_NRANGE : Op::O_RANGE, token,
                           fMemoryManager));
}

CharOp* OpFactory::createBackReferenceOp(int refNo)
{
    return add(new (fMemoryManager) CharOp(Op::O_BACKREFERENCE, refNo, fMemoryManager));
}

StringOp* OpFactory::createStringOp(const XMLCh* literal)
{
    return add(new (fMemoryManager) StringOp(Op::O_STRING, literal, fMemoryManager));
}

} // namespace tarkelc_3_1
