// The compiled form of a regular expression: operations linked by their
// continuation, made and owned by an OpFactory. The matcher reads the fields
// directly; the virtual accessors give the same data to other users.
#ifndef TARKELC_OP_HPP
#define TARKELC_OP_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class Token;
class RangeToken;

// One node of the compiled graph. Fields for all kinds of operation sit in this base, so code can
// switch on fOpType and read them without a cast or a virtual call; those a kind does not use stay
// null or 0.
class TARKELC_EXPORT Op : public XMemory {
public:
    enum opType {
        O_DOT = 0,
        O_CHAR = 1,
        O_RANGE = 3,
        O_NRANGE = 4,
        O_ANCHOR = 5,
        O_STRING = 6,
        O_CLOSURE = 7,
        O_NONGREEDYCLOSURE = 8,
        O_FINITE_CLOSURE = 9,
        O_FINITE_NONGREEDYCLOSURE = 10,
        O_QUESTION = 11,
        O_NONGREEDYQUESTION = 12,
        O_UNION = 13,
        O_CAPTURE = 15,
        O_BACKREFERENCE = 16
    };

    Op(opType type, MemoryManager* manager);
    // Virtual because the factory deletes through Op*, and UnionOp and StringOp have buffers of
    // their own to free.
    virtual ~Op();

    virtual XMLInt32 getData() const;
    virtual XMLInt32 getData2() const;
    virtual XMLSize_t getSize() const;
    virtual const Op* elementAt(XMLSize_t index) const;
    virtual const Op* getChild() const;
    virtual const Token* getToken() const;
    virtual const XMLCh* getLiteral() const;

    opType getOpType() const { return fOpType; }
    const Op* getNextOp() const { return fNextOp; }
    void setNextOp(Op* next) { fNextOp = next; }
    // Changes only the tag. The object keeps its class, so the new type must suit the fields and
    // accessors that class provides.
    void setOpType(opType type) { fOpType = type; }

    // Read by the matcher.
    opType fOpType;
    // Borrowed, and null until linked.
    Op* fNextOp;
    XMLInt32 fData;           // character, guard id, group number
    Op* fChild;               // closures and optionals
    Op** fAlternatives;       // alternation
    XMLSize_t fAltCount;
    RangeToken* fRange;       // the set tested (its case-insensitive twin when so compiled)
    const RangeToken* fToken; // the set of the token tree
    // Owned by StringOp, which frees it in its destructor.
    XMLCh* fLiteral;
    XMLSize_t fLiteralLen;
    // Assigned by OpFactory::add, not by the constructor, which leaves it 0.
    XMLSize_t fId;            // index among the expression's operations
    // Null from the constructor; not owned.
    const Op* fGuardParent;   // innermost enclosing closure with an empty-iteration guard
    // Must outlive the operation, as derived destructors return their buffers to it.
    MemoryManager* fMemoryManager;

private:
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;
};

class TARKELC_EXPORT CharOp : public Op {
public:
    CharOp(opType type, XMLInt32 data, MemoryManager* manager);
    XMLInt32 getData() const override { return fData; }
};

class TARKELC_EXPORT UnionOp : public Op {
public:
    UnionOp(XMLSize_t size, MemoryManager* manager);
    ~UnionOp() override;
    // Unlike elementAt, this does not check the index, which must be below the size given to the
    // constructor.
    void setElementAt(Op* op, XMLSize_t index) { fAlternatives[index] = op; }
    XMLSize_t getSize() const override { return fAltCount; }
    const Op* elementAt(XMLSize_t index) const override;
};

// Holds a single operand, null until setChild. The child is not owned, so replacing it frees
// nothing.
class TARKELC_EXPORT ChildOp : public Op {
public:
    ChildOp(opType type, MemoryManager* manager);
    const Op* getChild() const override { return fChild; }
    void setChild(Op* child) { fChild = child; }
    XMLInt32 getData() const override { return fData; }
    void setData(XMLInt32 data) { fData = data; }
};

// Adds a second number to ChildOp: v1 goes to the shared fData and v2 to fData2, which is read
// through getData2.
class TARKELC_EXPORT ModifierOp : public ChildOp {
public:
    ModifierOp(opType type, XMLInt32 v1, XMLInt32 v2, MemoryManager* manager);
    XMLInt32 getData() const override { return fData; }
    XMLInt32 getData2() const override { return fData2; }

private:
    XMLInt32 fData2;
};

class TARKELC_EXPORT RangeOp : public Op {
public:
    RangeOp(opType type, const Token* token, MemoryManager* manager);
    const Token* getToken() const override;
};

class TARKELC_EXPORT StringOp : public Op {
public:
    StringOp(opType type, const XMLCh* literal, MemoryManager* manager);
    ~StringOp() override;
    const XMLCh* getLiteral() const override { return fLiteral; }
};

// Sole owner of the operations it creates. Pointers it returns stay valid until reset or
// destruction, even when the array grows, because only the array of pointers moves.
class TARKELC_EXPORT OpFactory : public XMemory {
public:
    explicit OpFactory(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~OpFactory();

    Op* createDotOp();
    CharOp* createCharOp(XMLInt32 data);
    CharOp* createAnchorOp(XMLInt32 data);
    CharOp* createCaptureOp(int number, const Op* next);
    UnionOp* createUnionOp(XMLSize_t size);
    ChildOp* createClosureOp(int id);
    ChildOp* createNonGreedyClosureOp();
    ChildOp* createQuestionOp(bool nonGreedy);
    RangeOp* createRangeOp(const Token* token);
    CharOp* createBackReferenceOp(int refNo);
    StringOp* createStringOp(const XMLCh* literal);

    XMLSize_t getOpCount() const { return fCount; }
    // No range check: index must be below getOpCount().
    Op* getOp(XMLSize_t index) const { return fOps[index]; }
    void reset();

private:
    // A copy would delete the same operations a second time.
    OpFactory(const OpFactory&) = delete;
    OpFactory& operator=(const OpFactory&) = delete;
    template <class T> T* add(T* op);

    Op** fOps;
    XMLSize_t fCount;
    // Slots allocated in fOps, of which the first fCount are in use.
    XMLSize_t fCapacity;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
