/*
 * Compiles a content specification tree into a deterministic state table and checks lists of child
 * elements against it. The constructor numbers the leaves as positions, collects for each position
 * the set of positions that may follow it, groups equal leaves under shared labels, and turns sets
 * of positions into states. Counted loops keep a single position plus an occurrence range on their
 * state; when that cannot judge exactly, the build is discarded and repeated on an unrolled copy
 * of the tree. Validation then walks the finished table from state 0, carrying the state and the
 * current loop count from child to child. Build costs are charged against fixed limits, and an
 * oversized specification ends in an exception.
 */
#include <tarkelc/validators/common/DFAContentModel.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/ValueStackOf.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/common/CMAny.hpp>
#include <tarkelc/validators/common/CMBinaryOp.hpp>
#include <tarkelc/validators/common/CMLeaf.hpp>
#include <tarkelc/validators/common/CMNameIndex.hpp>
#include <tarkelc/validators/common/CMRepeatingLeaf.hpp>
#include <tarkelc/validators/common/CMUnaryOp.hpp>
#include <tarkelc/validators/common/ContentLeafNameTypeVector.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Masking folds each flavour onto its plain kind: ModelGroupChoice, 36, gives 4, which is Choice.
// UnknownType, -1, gives 15, a value with no enumerator, so buildSyntaxTree rejects it.
inline int baseKind(ContentSpecNode::NodeTypes type)
{
    return type & 0x0f;
}

// Covers the lax and skip forms too, because the test is on the base kind: Any_NS_Lax, 24, reduces
// to 8, which is Any_NS.
inline bool isWildcard(ContentSpecNode::NodeTypes type)
{
    const int kind = baseKind(type);
    return kind == ContentSpecNode::Any || kind == ContentSpecNode::Any_Other
        || kind == ContentSpecNode::Any_NS;
}

[[noreturn]] void throwTooLarge(MemoryManager* manager)
{
    ThrowXMLwithMemMgr2(RuntimeException, XMLExcepts::ContentModelOfElementNeedsMore, "",
                        "64 MiB or 32M set operations", manager);
}

// Thrown inside the build when the repetition counters cannot judge the
// specification exactly; the build then starts over with the loops
// unrolled.
struct CountersUnsound {};

// The zero fill is part of the contract: callers read a null pointer as not yet built, a zero hash
// slot as empty and a zero occurrence entry as uncounted. No constructors run, so T must be a type
// that is valid as zero bytes. A count of 0 still yields room for one element.
template <class T>
T* allocArray(XMLSize_t count, MemoryManager* manager)
{
    T* array = static_cast<T*>(ArrayGrowth::allocate(count ? count : 1, sizeof(T), manager));
    std::memset(static_cast<void*>(array), 0, (count ? count : 1) * sizeof(T));
    return array;
}

// Copy of the specification in which each counted loop (with the `+` or
// `*` over it that gives it its repetition) is replaced by its unrolled
// form: min copies of the leaf, then the leaf with `*` (unbounded) or
// max - min optional copies. The caller owns the result.
ContentSpecNode* unrollLoops(const ContentSpecNode* spec, XMLSize_t positionLimit, MemoryManager* manager)
{
    // Runs across the loops of the whole tree, so many moderate ranges together reach the limit
    // just as one huge range does.
    XMLSize_t made = 0;
    auto expand = [&](const ContentSpecNode* loop) -> ContentSpecNode* {
        const ContentSpecNode* leaf = loop->getFirst();
        const int min = loop->getMinOccurs() < 0 ? 0 : loop->getMinOccurs();
        const int max = loop->getMaxOccurs();
        // A range of 2..5 makes 5 leaves, two required and three optional; 2..unbounded makes 3,
        // the last one under `*`. A maximum below the minimum counts as the minimum. The sum is
        // checked before any copy is made, so a huge range is refused without first allocating its
        // nodes.
        const XMLSize_t copies = max < 0 ? XMLSize_t(min) + 1 : XMLSize_t(max > min ? max : min);
        made += copies;
        if (made > positionLimit)
            throwTooLarge(manager);
        ContentSpecNode* result = nullptr;
        auto append = [&](ContentSpecNode* item) {
            result = result ? new (manager) ContentSpecNode(ContentSpecNode::Sequence, result, item, true,
                                                           true, manager)
                            : item;
        };
        try {
            for (int i = 0; i < min; ++i)
                append(new (manager) ContentSpecNode(*leaf));
            if (max < 0) {
                append(new (manager) ContentSpecNode(ContentSpecNode::ZeroOrMore,
                                                     new (manager) ContentSpecNode(*leaf), nullptr, true,
                                                     true, manager));
            } else {
                for (int i = min; i < max; ++i)
                    append(new (manager) ContentSpecNode(ContentSpecNode::ZeroOrOne,
                                                         new (manager) ContentSpecNode(*leaf), nullptr,
                                                         true, true, manager));
            }
            if (!result) {
                // A range of 0..0: only absence matches, so the leaf gets a
                // name no child can have.
                QName never(u"", u"", XMLContentModel::gEpsilonFakeId, manager);
                result = new (manager) ContentSpecNode(
                    ContentSpecNode::ZeroOrOne, new (manager) ContentSpecNode(&never, manager), nullptr,
                    true, true, manager);
            }
        } catch (...) {
            // The chain built so far hangs off result through adopted children, so deleting that
            // one node frees all of it.
            delete result;
            throw;
        }
        return result;
    };
    // The loop a child slot stands for: the loop itself or a `+` or `*`
    // directly over it.
    auto loopOf = [](const ContentSpecNode* node) -> const ContentSpecNode* {
        if (!node)
            return nullptr;
        if (node->getType() == ContentSpecNode::Loop)
            return node;
        // The operator has to go together with its loop. Keeping a `+` over the unrolled form of a
        // 2..3 range would repeat the entire range and accept four children.
        const int kind = baseKind(node->getType());
        if ((kind == ContentSpecNode::ZeroOrMore || kind == ContentSpecNode::OneOrMore) && node->getFirst()
            && node->getFirst()->getType() == ContentSpecNode::Loop)
            return node->getFirst();
        return nullptr;
    };

    // A loop at the root has no parent slot in which it could be replaced, so its expansion
    // becomes the whole result.
    if (const ContentSpecNode* loop = loopOf(spec))
        return expand(loop);
    // Working on a deep copy leaves the caller's tree unchanged. It also gives each reference to a
    // shared subtree its own nodes, so replacing a child in one place does not affect another.
    ContentSpecNode* root = new (manager) ContentSpecNode(*spec);
    try {
        ValueStackOf<ContentSpecNode*> work(32, manager);
        work.push(root);
        while (!work.empty()) {
            ContentSpecNode* node = work.pop();
            for (int side = 0; side < 2; ++side) {
                ContentSpecNode* child = side == 0 ? node->getFirst() : node->getSecond();
                if (!child)
                    continue;
                if (const ContentSpecNode* loop = loopOf(child)) {
                    // The expansion must be complete before the slot is set: loop points into the
                    // old child, and setFirst or setSecond deletes that child.
                    ContentSpecNode* replacement = expand(loop);
                    if (side == 0)
                        node->setFirst(replacement);
                    else
                        node->setSecond(replacement);
                } else {
                    // Only children that stay in the tree are walked further. A replacement is
                    // made of leaf copies and operators over them, so it is not pushed.
                    work.push(child);
                }
            }
        }
    } catch (...) {
        delete root;
        throw;
    }
    return root;
}

} // namespace

// Everything the construction needs and frees before the constructor
// returns, with the accounting behind the build limits.
struct DFAContentModel::Builder {
    MemoryManager* fManager;
    unsigned int fLeafCount;
    // Indexed by position and owned here. These leaves are separate objects from the ones in the
    // syntax tree, so they outlive the tree and can still be read when labels are made.
    CMLeaf** fLeafList;
    ContentSpecNode::NodeTypes* fLeafListType;
    // Entry p holds the positions that may come directly after position p. The sets are filled
    // while the tree is built and read during the subset construction.
    CMStateSet** fFollowList;
    // Grows only; storage that is released is not subtracted. The limit therefore bounds the sum
    // of all charges in one build, not the peak use.
    XMLSize_t fMemory;
    XMLSize_t fWork;

    Builder(MemoryManager* manager)
        : fManager(manager)
        , fLeafCount(0)
        , fLeafList(nullptr)
        , fLeafListType(nullptr)
        , fFollowList(nullptr)
        , fMemory(0)
        , fWork(0)
    {
    }

    // Works after a partial build as well: fLeafCount is set before the arrays are allocated, and
    // the arrays start zeroed, so unfilled entries are null and deleting them does nothing.
    ~Builder()
    {
        for (unsigned int i = 0; fLeafList && i < fLeafCount; ++i)
            delete fLeafList[i];
        for (unsigned int i = 0; fFollowList && i < fLeafCount; ++i)
            delete fFollowList[i];
        fManager->deallocate(fLeafList);
        fManager->deallocate(fLeafListType);
        fManager->deallocate(fFollowList);
    }

    void chargeMemory(XMLSize_t bytes)
    {
        fMemory += bytes;
        if (fMemory > kBuildMemoryLimit)
            throwTooLarge(fManager);
    }

    void chargeWork(XMLSize_t units)
    {
        fWork += units;
        if (fWork > kBuildWorkLimit)
            throwTooLarge(fManager);
    }

    XMLSize_t setCost() const
    {
        // The object plus its chunk pointer array.
        return sizeof(CMStateSet) + (fLeafCount > CMStateSet::kSmallBits
                                         ? (fLeafCount + CMStateSet::kChunkBits - 1) / CMStateSet::kChunkBits
                                               * sizeof(void*) + 32
                                         : 0);
    }

    // Expresses a set's size as the number of chunks on its heap plus one, so a set without heap
    // storage still costs one unit of work.
    XMLSize_t chunkUnits(const CMStateSet& set) const
    {
        return set.getHeapBytes() / (CMStateSet::kChunkWords * 8) + 1;
    }

    // to |= from, with the chunks it allocates charged.
    void unite(CMStateSet& to, const CMStateSet& from)
    {
        // Charging the difference keeps repeated unions into the same set from paying for its
        // chunks again. The subtraction is unsigned, so it relies on a union not reducing the heap
        // size.
        const XMLSize_t before = to.getHeapBytes();
        to |= from;
        chargeWork(chunkUnits(from));
        chargeMemory(to.getHeapBytes() - before);
    }

    // Every position in `last` is followed by every position in `first`.
    void addFollow(const CMStateSet& last, const CMStateSet& first)
    {
        // The loop relies on nextSetBit returning at least the bit count when no set bit is left.
        for (XMLSize_t p = last.nextSetBit(0); p < last.getBitCount(); p = last.nextSetBit(p + 1))
            unite(*fFollowList[p], first);
    }

    // Leaves of the expanded tree (a subtree referenced from several places
    // counts once per reference), refused past kMaxPositions.
    static XMLSize_t countLeafNodes(const ContentSpecNode* root, MemoryManager* manager)
    {
        XMLSize_t leaves = 0;
        XMLSize_t visits = 0;
        ValueStackOf<const ContentSpecNode*> work(32, manager);
        work.push(root);
        while (!work.empty()) {
            const ContentSpecNode* node = work.pop();
            if (!node)
                continue;
            // A limit on leaves alone would not stop long chains of unary operators or heavily
            // shared subtrees, so nodes are counted as well. The check also ends the walk long
            // before such a tree is fully expanded.
            if (++visits > 4 * kMaxPositions)
                throwTooLarge(manager);
            const ContentSpecNode::NodeTypes type = node->getType();
            if (type == ContentSpecNode::Leaf || type == ContentSpecNode::Loop || isWildcard(type)) {
                if (++leaves > kMaxPositions)
                    throwTooLarge(manager);
                // The child of a loop is not walked, so a counted loop is one position whatever
                // its range: 2..1000 costs the same as 2..3.
                continue;
            }
            // A missing second child is pushed as null and dropped when it is popped, which is why
            // visits counts real nodes only.
            work.push(node->getSecond());
            work.push(node->getFirst());
        }
        return leaves;
    }

    // The list takes ownership of the leaf; the destructor deletes it. The type is kept beside it
    // because labels are told apart by type as well as by name.
    void recordLeaf(unsigned int pos, CMLeaf* leaf, ContentSpecNode::NodeTypes type)
    {
        fLeafList[pos] = leaf;
        fLeafListType[pos] = type;
    }

    // Post-order construction with an explicit stack; every node computes
    // its position sets and drops its children at once.
    CMNode* buildSyntaxTree(const ContentSpecNode* root)
    {
        struct Frame {
            const ContentSpecNode* node;
            bool expanded;
        };
        ValueStackOf<Frame> work(32, fManager);
        // Holds finished subtrees that wait for their parent. For the sequence (a, b), a is pushed
        // as position 0 and b as position 1; the second visit to the sequence pops b as right and
        // a as left, adds 1 to the follow set of 0, and pushes the joined node.
        ValueStackOf<CMNode*> results(32, fManager);
        unsigned int pos = 0;
        try {
            work.push({root, false});
            while (!work.empty()) {
                const Frame frame = work.pop();
                const ContentSpecNode* node = frame.node;
                const ContentSpecNode::NodeTypes type = node->getType();
                const int kind = baseKind(type);
                if (!frame.expanded) {
                    if (isWildcard(type)) {
                        // A wildcard without a name gets URI 0. The URI is put into a nameless
                        // QName below, where label matching compares it.
                        const unsigned int uri = node->getElement() ? node->getElement()->getURI() : 0;
                        CMNode* any = new (fManager) CMAny(type, uri, pos, fLeafCount, fManager);
                        results.push(any);
                        QName name(u"", u"", uri, fManager);
                        recordLeaf(pos, new (fManager) CMLeaf(&name, pos, fLeafCount, fManager), type);
                        ++pos;
                    } else if (type == ContentSpecNode::Leaf) {
                        results.push(new (fManager) CMLeaf(const_cast<QName*>(node->getElement()), pos,
                                                           fLeafCount, fManager));
                        recordLeaf(pos,
                                   new (fManager) CMLeaf(const_cast<QName*>(node->getElement()), pos,
                                                         fLeafCount, fManager),
                                   ContentSpecNode::Leaf);
                        ++pos;
                    } else if (type == ContentSpecNode::Loop) {
                        const ContentSpecNode* child = node->getFirst();
                        if (!child)
                            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fManager);
                        // The loop node carries the range and its child the name. The type
                        // recorded for the position is the child's, so a counted element is
                        // labelled like a plain one and sharing of its name can be detected later.
                        QName* name = const_cast<QName*>(child->getElement());
                        results.push(new (fManager) CMRepeatingLeaf(name, node->getMinOccurs(),
                                                                    node->getMaxOccurs(), pos, fLeafCount,
                                                                    fManager));
                        recordLeaf(pos,
                                   new (fManager) CMRepeatingLeaf(name, node->getMinOccurs(),
                                                                  node->getMaxOccurs(), pos, fLeafCount,
                                                                  fManager),
                                   child->getType());
                        ++pos;
                    } else if (kind == ContentSpecNode::ZeroOrOne || kind == ContentSpecNode::ZeroOrMore
                               || kind == ContentSpecNode::OneOrMore) {
                        if (!node->getFirst())
                            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fManager);
                        // The parent goes in first and the first child last, so the children are
                        // popped left to right before the parent's second visit. That order hands
                        // out positions in document order.
                        work.push({node, true});
                        work.push({node->getFirst(), false});
                    } else if (kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence) {
                        if (!node->getFirst())
                            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fManager);
                        work.push({node, true});
                        if (node->getSecond())
                            work.push({node->getSecond(), false});
                        work.push({node->getFirst(), false});
                    } else {
                        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fManager);
                    }
                    continue;
                }
                CMNode* built;
                if (kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence) {
                    if (!node->getSecond())
                        continue; // a group of one is its child
                    CMNode* right = results.pop();
                    CMNode* left = results.pop();
                    if (kind == ContentSpecNode::Sequence) {
                        try {
                            // Whatever can end the left side may be followed by whatever can start
                            // the right side. Both nodes have already left the results stack, so
                            // the outer handler cannot see them and a failure here must delete
                            // them itself.
                            addFollow(left->getLastPos(), right->getFirstPos());
                        } catch (...) {
                            delete left;
                            delete right;
                            throw;
                        }
                    }
                    built = new (fManager) CMBinaryOp(type, left, right, fLeafCount, fManager);
                } else {
                    CMNode* child = results.pop();
                    if (kind != ContentSpecNode::ZeroOrOne) {
                        try {
                            // The repetition edge: the end of the child leads back to its start.
                            // For (a, b)+ with positions 0 and 1, the follow set of 1 gains 0.
                            // ZeroOrOne adds no such edge, and its optionality comes from the
                            // node's own position sets.
                            addFollow(child->getLastPos(), child->getFirstPos());
                        } catch (...) {
                            delete child;
                            throw;
                        }
                    }
                    built = new (fManager) CMUnaryOp(type, child, fLeafCount, fManager);
                }
                // Pushed before its sets are computed, so that the outer handler deletes the node
                // if that computation throws.
                results.push(built);
                chargeWork(2);
                // Both sets must be computed before orphanChild, because they are derived from the
                // children that are about to be dropped.
                built->getFirstPos();
                built->getLastPos();
                built->orphanChild();
            }
        } catch (...) {
            while (!results.empty())
                delete results.pop();
            throw;
        }
        return results.pop();
    }
};

DFAContentModel::DFAContentModel(bool dtd, ContentSpecNode* elemContentSpec, MemoryManager* manager)
    : DFAContentModel(dtd, elemContentSpec, false, manager)
{
}

DFAContentModel::DFAContentModel(bool dtd, ContentSpecNode* elemContentSpec, bool isMixed,
                                 MemoryManager* manager)
    : fElemMap(nullptr)
    , fElemMapType(nullptr)
    , fElemMapSize(0)
    , fDTD(dtd)
    , fIsMixed(isMixed)
    , fEmptyOk(false)
    , fEOCPos(0)
    , fFinalStateFlags(nullptr)
    , fLeafCount(0)
    , fTransTable(nullptr)
    , fTransTableSize(0)
    , fCountingStates(nullptr)
    , fLeafNameTypeVector(nullptr)
    , fMemoryManager(manager)
    , fNameIndex(nullptr)
    , fWildcardLabels(nullptr)
    , fWildcardCount(0)
{
    // Checked before anything is allocated, so a null specification needs no clean-up.
    if (!elemContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
    // Two levels are needed because a handler does not catch what a sibling handler throws. The
    // outer one also covers failures during unrolling and the second build.
    try {
        try {
            buildDFA(elemContentSpec);
        } catch (const CountersUnsound&) {
            // The second build appends labels and wildcards to the counts held in the members, so
            // the leftovers of the first must be freed and the counts set back to zero.
            cleanUp();
            ContentSpecNode* unrolled = unrollLoops(elemContentSpec, kMaxPositions, manager);
            try {
                buildDFA(unrolled);
            } catch (...) {
                delete unrolled;
                throw;
            }
            delete unrolled;
        }
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the members have to be
        // released here.
        cleanUp();
        throw;
    }
}

DFAContentModel::~DFAContentModel()
{
    cleanUp();
}

// Frees what a complete or a broken-off build has left and returns the members to a state from
// which buildDFA can start again. Pointers are nulled so that the destructor may run it once more
// after a rebuild.
void DFAContentModel::cleanUp()
{
    for (unsigned int i = 0; fElemMap && i < fElemMapSize; ++i)
        delete fElemMap[i];
    fMemoryManager->deallocate(fElemMap);
    fElemMap = nullptr;
    fMemoryManager->deallocate(fElemMapType);
    fElemMapType = nullptr;
    fElemMapSize = 0;
    for (unsigned int i = 0; fTransTable && i < fTransTableSize; ++i)
        fMemoryManager->deallocate(fTransTable[i]);
    fMemoryManager->deallocate(fTransTable);
    fTransTable = nullptr;
    if (fCountingStates) {
        for (unsigned int i = 0; i < fTransTableSize; ++i)
            fMemoryManager->deallocate(fCountingStates[i]);
        fMemoryManager->deallocate(fCountingStates);
        fCountingStates = nullptr;
    }
    // Reset last among the table members, because both the rows and the counting entries are
    // walked by this size.
    fTransTableSize = 0;
    fMemoryManager->deallocate(fFinalStateFlags);
    fFinalStateFlags = nullptr;
    delete fLeafNameTypeVector;
    fLeafNameTypeVector = nullptr;
    delete fNameIndex;
    fNameIndex = nullptr;
    fMemoryManager->deallocate(fWildcardLabels);
    fWildcardLabels = nullptr;
    fWildcardCount = 0;
}

void DFAContentModel::buildDFA(ContentSpecNode* curNode)
{
    Builder b(fMemoryManager);
    MemoryManager* mm = fMemoryManager;

    // Positions: every leaf, then the end of content.
    const XMLSize_t leafCount = Builder::countLeafNodes(curNode, mm);
    // The extra position is the end of content and has the highest number. For (a, b?) the leaves
    // are 0 and 1, the end is 2, and every position set is sized for 3 bits.
    fLeafCount = static_cast<unsigned int>(leafCount + 1);
    fEOCPos = static_cast<unsigned int>(leafCount);
    b.fLeafCount = fLeafCount;
    // Charged ahead of the allocations below, so an oversized specification is refused before its
    // arrays exist.
    b.chargeMemory(XMLSize_t(fLeafCount) * (b.setCost() + 2 * sizeof(void*) + sizeof(CMLeaf) + 64));
    b.fLeafList = allocArray<CMLeaf*>(fLeafCount, mm);
    b.fLeafListType = allocArray<ContentSpecNode::NodeTypes>(fLeafCount, mm);
    b.fFollowList = allocArray<CMStateSet*>(fLeafCount, mm);
    for (unsigned int i = 0; i < fLeafCount; ++i)
        b.fFollowList[i] = new (mm) CMStateSet(fLeafCount, mm);

    CMNode* tree = b.buildSyntaxTree(curNode);
    CMNode* headNode;
    {
        // Read from the specification alone, before the end marker is joined on. validateContent
        // answers an empty child list from this flag without touching the table.
        fEmptyOk = tree->isNullable();
        QName eocName(u"", u"", gEOCFakeId, mm);
        CMLeaf* eoc;
        try {
            eoc = new (mm) CMLeaf(&eocName, fEOCPos, fLeafCount, mm);
            b.recordLeaf(fEOCPos, new (mm) CMLeaf(&eocName, fEOCPos, fLeafCount, mm), ContentSpecNode::Leaf);
            // Makes the end position a follower of every position that can end the content. A
            // state that contains the end position is therefore one in which the children may
            // stop.
            b.addFollow(tree->getLastPos(), eoc->getFirstPos());
        } catch (...) {
            delete tree;
            throw;
        }
        headNode = new (mm) CMBinaryOp(ContentSpecNode::Sequence, tree, eoc, fLeafCount, mm);
    }

    // State 0 is the head's first set; the tree itself is no longer needed.
    CMStateSet* startSet;
    try {
        // A copy, since the original set belongs to the head node that is deleted next. For a
        // nullable specification it includes the end position, which makes state 0 final.
        startSet = new (mm) CMStateSet(headNode->getFirstPos());
    } catch (...) {
        delete headNode;
        throw;
    }
    delete headNode;

    // Labels: the distinct (type, name) pairs in position order. Name
    // leaves are grouped through a name index over the positions.
    XMLSize_t* labelOf = nullptr;
    QName** positionNames = nullptr;
    CMStateSet** stateSets = nullptr;
    unsigned int stateCount = 0;
    XMLSize_t* hashSlots = nullptr;
    CMStateSet** accum = nullptr;
    XMLSize_t* touched = nullptr;
    XMLSize_t* occurrenceOf = nullptr;
    Occurence* labelOccurrences = nullptr;
    XMLSize_t* repeatPositions = nullptr;
    // Runs on success and on failure. It walks accum by fElemMapSize, so it must run before
    // cleanUp sets that size to zero; the handlers in the constructor come later and keep that
    // order.
    auto freeTemps = [&]() {
        mm->deallocate(labelOf);
        mm->deallocate(positionNames);
        for (unsigned int i = 0; stateSets && i < stateCount; ++i)
            delete stateSets[i];
        mm->deallocate(stateSets);
        mm->deallocate(hashSlots);
        for (unsigned int i = 0; accum && i < fElemMapSize; ++i)
            delete accum[i];
        mm->deallocate(accum);
        mm->deallocate(touched);
        mm->deallocate(occurrenceOf);
        mm->deallocate(labelOccurrences);
        mm->deallocate(repeatPositions);
    };
    // stateSets[0] takes startSet over once the table exists.
    bool startOwned = false;
    try {
        labelOf = allocArray<XMLSize_t>(fLeafCount, mm);
        positionNames = allocArray<QName*>(fLeafCount, mm);
        for (unsigned int i = 0; i < fEOCPos; ++i)
            positionNames[i] = b.fLeafList[i]->getElement();
        CMNameIndex positions(fDTD, mm);
        positions.build(positionNames, b.fLeafListType, fEOCPos);

        // Sized for the worst case of one label per position. fElemMapSize counts the entries in
        // use and grows as labels are found.
        fElemMap = allocArray<QName*>(fEOCPos, mm);
        fElemMapType = allocArray<ContentSpecNode::NodeTypes>(fEOCPos, mm);
        labelOccurrences = allocArray<Occurence>(fEOCPos, mm);
        occurrenceOf = allocArray<XMLSize_t>(fEOCPos, mm); // repeat position + 1 per label
        bool anyWildcard = false;
        bool anyOccurrence = false;
        for (unsigned int pos = 0; pos < fEOCPos; ++pos) {
            const ContentSpecNode::NodeTypes type = b.fLeafListType[pos];
            const QName* name = positionNames[pos];
            XMLSize_t label = kNoLabel;
            if (type == ContentSpecNode::Leaf) {
                // An earlier position with the same name already has a label, and this one shares
                // it. In (a, b, a) the positions 0, 1, 2 get the labels 0, 1, 0.
                const XMLSize_t first = positions.find(name);
                if (first < pos)
                    label = labelOf[first];
            } else {
                for (XMLSize_t w = 0; w < fWildcardCount && label == kNoLabel; ++w) {
                    const XMLSize_t cand = fWildcardLabels ? fWildcardLabels[w] : 0;
                    // The full type is compared, not the base kind, so a lax and a skip wildcard
                    // for the same namespace keep separate labels.
                    if (fElemMapType[cand] == type && fElemMap[cand]->getURI() == name->getURI())
                        label = cand;
                }
            }
            if (label == kNoLabel) {
                // Labels are numbered in order of first appearance, which also leaves
                // fWildcardLabels in ascending order. findLabel depends on that order when it
                // stops its scan early.
                label = fElemMapSize++;
                fElemMap[label] = new (mm) QName(*name);
                fElemMapType[label] = type;
                if (type != ContentSpecNode::Leaf) {
                    anyWildcard = true;
                    if (!fWildcardLabels)
                        fWildcardLabels = allocArray<XMLSize_t>(fEOCPos, mm);
                    fWildcardLabels[fWildcardCount++] = label;
                }
                if (b.fLeafList[pos]->isRepeatableLeaf()) {
                    const CMRepeatingLeaf* rep = static_cast<const CMRepeatingLeaf*>(b.fLeafList[pos]);
                    labelOccurrences[label] = {rep->getMinOccurs(), rep->getMaxOccurs(), label};
                    // Stored as position + 1, so that 0 can mean that the label is not counted.
                    occurrenceOf[label] = pos + 1;
                    anyOccurrence = true;
                }
            }
            labelOf[pos] = label;
        }
        fNameIndex = new (mm) CMNameIndex(fDTD, mm);
        fNameIndex->build(fElemMap, fElemMapType, fElemMapSize);
        // Built only when there is a wildcard, so getContentLeafNameTypeVector returns null for a
        // content model made of names alone.
        if (anyWildcard)
            fLeafNameTypeVector = new (mm) ContentLeafNameTypeVector(fElemMap, fElemMapType, fElemMapSize, mm);
        // A label shared by a counted leaf and other positions cannot be
        // counted at one state.
        bool countersSound = true;
        if (anyOccurrence) {
            repeatPositions = allocArray<XMLSize_t>(fElemMapSize, mm);
            for (unsigned int pos = 0; pos < fEOCPos; ++pos) {
                // Two conditions are gathered: a counted leaf must be the one that created its
                // label, and that label must have no other position. With a counted 2..3 followed
                // by b and a plain a, label a has two positions, and the build is restarted with
                // the loop unrolled.
                ++repeatPositions[labelOf[pos]];
                if (b.fLeafList[pos]->isRepeatableLeaf() && occurrenceOf[labelOf[pos]] != pos + 1)
                    countersSound = false;
            }
            for (XMLSize_t l = 0; l < fElemMapSize; ++l)
                if (occurrenceOf[l] && repeatPositions[l] != 1)
                    countersSound = false;
            if (!countersSound)
                throw CountersUnsound();
        }

        // Subset construction over the follow sets.
        XMLSize_t capacity = XMLSize_t(fLeafCount) * 4;
        const XMLSize_t rowBytes = (fElemMapSize ? fElemMapSize : 1) * sizeof(unsigned int);
        b.chargeMemory(capacity * (sizeof(void*) * 2 + sizeof(bool)));
        stateSets = allocArray<CMStateSet*>(capacity, mm);
        fTransTable = allocArray<unsigned int*>(capacity, mm);
        fFinalStateFlags = allocArray<bool>(capacity, mm);
        XMLSize_t hashSize = 16;
        // The size stays a power of two because the probes wrap by masking with hashSize - 1.
        while (hashSize < capacity)
            hashSize *= 2;
        b.chargeMemory(hashSize * sizeof(XMLSize_t));
        hashSlots = allocArray<XMLSize_t>(hashSize, mm);

        auto newRow = [&]() {
            unsigned int* row = static_cast<unsigned int*>(ArrayGrowth::allocate(rowBytes, 1, mm));
            // Every entry starts as invalid, so a label that gets no target later means that the
            // state refuses it.
            for (XMLSize_t l = 0; l < fElemMapSize; ++l)
                row[l] = gInvalidTrans;
            return row;
        };
        auto insertHash = [&](unsigned int state) {
            // Linear probing; a slot holds state + 1 so that 0 marks it free. There is no check
            // for duplicates, so a set must first have been missed by findState.
            XMLSize_t slot = stateSets[state]->hashCode() & (hashSize - 1);
            while (hashSlots[slot])
                slot = (slot + 1) & (hashSize - 1);
            hashSlots[slot] = state + 1;
        };
        auto addState = [&](CMStateSet* set) -> unsigned int {
            b.chargeMemory(sizeof(CMStateSet) + set->getHeapBytes() + rowBytes + 48);
            if (stateCount == capacity) {
                const XMLSize_t grown = capacity + capacity / 2;
                b.chargeMemory((grown - capacity) * (sizeof(void*) * 2 + sizeof(bool)));
                stateSets = ArrayGrowth::growPointers(stateSets, stateCount, grown, mm);
                fTransTable = ArrayGrowth::growPointers(fTransTable, stateCount, grown, mm);
                bool* flags = allocArray<bool>(grown, mm);
                // Copies the old flags; the rest of the new array is already false from
                // allocArray.
                std::memcpy(flags, fFinalStateFlags, capacity * sizeof(bool));
                mm->deallocate(fFinalStateFlags);
                fFinalStateFlags = flags;
                capacity = grown;
            }
            // Keep the hash table at most half full.
            if (XMLSize_t(stateCount + 1) * 2 > hashSize) {
                // The charge equals the old size, which is what doubling adds. With 16 slots the
                // ninth state triggers it, since 9 * 2 exceeds 16: the table grows to 32 slots and
                // the eight known states are hashed again, because their slots depend on the mask.
                b.chargeMemory(hashSize * sizeof(XMLSize_t));
                mm->deallocate(hashSlots);
                // Nulled before the new allocation, so that freeTemps does not release the old
                // table a second time if that allocation throws.
                hashSlots = nullptr;
                hashSize *= 2;
                hashSlots = allocArray<XMLSize_t>(hashSize, mm);
                for (unsigned int s = 0; s < stateCount; ++s)
                    insertHash(s);
            }
            fTransTable[stateCount] = newRow();
            stateSets[stateCount] = set;
            // Kept in step with each added row, so that cleanUp frees the rows made so far if the
            // build stops midway.
            fTransTableSize = stateCount + 1;
            insertHash(stateCount);
            return stateCount++;
        };
        auto findState = [&](const CMStateSet& set) -> XMLSize_t {
            XMLSize_t slot = set.hashCode() & (hashSize - 1);
            b.chargeWork(b.chunkUnits(set));
            while (hashSlots[slot]) {
                const XMLSize_t state = hashSlots[slot] - 1;
                // Equal hashes are not enough; the sets are compared in full. The probe ends
                // because at least half of the slots are free.
                if (*stateSets[state] == set)
                    return state;
                slot = (slot + 1) & (hashSize - 1);
            }
            return kNoLabel;
        };

        startOwned = true;
        addState(startSet);

        accum = allocArray<CMStateSet*>(fElemMapSize, mm);
        touched = allocArray<XMLSize_t>(fElemMapSize, mm);
        // stateCount grows inside the loop, which makes the state list its own work queue. For (a,
        // b?) state 0 is {0}; label a leads to {1, 2}, which becomes state 1, and label b leads
        // from there to {2}, state 2. States 1 and 2 contain the end position 2 and are final.
        for (unsigned int cur = 0; cur < stateCount; ++cur) {
            // Refers to the set object, not to the array slot, so it stays valid when addState
            // moves stateSets to a larger array.
            const CMStateSet& set = *stateSets[cur];
            fFinalStateFlags[cur] = set.getBit(fEOCPos);
            // One pass over the state's positions gathers the follow union
            // of every label at once.
            XMLSize_t touchedCount = 0;
            // Stops before the end position, which has no label and no followers.
            for (XMLSize_t p = set.nextSetBit(0); p < fEOCPos; p = set.nextSetBit(p + 1)) {
                const XMLSize_t label = labelOf[p];
                if (!accum[label]) {
                    b.chargeMemory(b.setCost());
                    accum[label] = new (mm) CMStateSet(fLeafCount, mm);
                }
                // Tested before the union, so a label is listed once per state: at the moment its
                // empty set is about to gain its first followers.
                if (accum[label]->isEmpty() && !b.fFollowList[p]->isEmpty())
                    touched[touchedCount++] = label;
                b.unite(*accum[label], *b.fFollowList[p]);
            }
            // Labels in ascending order, so that states are numbered as a
            // label-by-label walk would number them.
            for (XMLSize_t i = 1; i < touchedCount; ++i) {
                const XMLSize_t v = touched[i];
                XMLSize_t j = i;
                for (; j > 0 && touched[j - 1] > v; --j)
                    touched[j] = touched[j - 1];
                touched[j] = v;
            }
            b.chargeWork(touchedCount);
            for (XMLSize_t i = 0; i < touchedCount; ++i) {
                const XMLSize_t label = touched[i];
                CMStateSet& next = *accum[label];
                XMLSize_t target = findState(next);
                if (target == kNoLabel) {
                    // The accumulator is reused for the next state, so a new state needs a set of
                    // its own.
                    CMStateSet* copy = new (mm) CMStateSet(next);
                    try {
                        target = addState(copy);
                    } catch (...) {
                        delete copy;
                        throw;
                    }
                }
                fTransTable[cur][label] = static_cast<unsigned int>(target);
                // The emptiness test above relies on this. A set left filled would carry followers
                // into the next state and keep its label off the touched list there.
                next.zeroBits();
            }
        }

        // Counters: a state whose first self-looping label is counted.
        if (anyOccurrence) {
            fCountingStates = allocArray<Occurence*>(fTransTableSize, mm);
            for (unsigned int s = 0; s < fTransTableSize; ++s) {
                for (XMLSize_t l = 0; l < fElemMapSize; ++l) {
                    // A state that leads back to itself is where repetitions pile up. For a
                    // counted 2..4 under `+`, the first a goes from state 0 to state 1, and
                    // further ones stay in state 1, which becomes the counting state.
                    if (fTransTable[s][l] != s)
                        continue;
                    if (occurrenceOf[l]) {
                        fCountingStates[s] = static_cast<Occurence*>(mm->allocate(sizeof(Occurence)));
                        *fCountingStates[s] = labelOccurrences[l];
                    }
                    // Only the lowest self-looping label is looked at; further ones are caught by
                    // the checks below.
                    break;
                }
            }
            // The counters judge exactly only when each counted label has
            // one counting state that loops on that label alone, entered
            // only by that label (or, for a minimum of 0, being the start).
            XMLSize_t* countingStateOf = repeatPositions; // reused: state + 1 per label
            std::memset(countingStateOf, 0, fElemMapSize * sizeof(XMLSize_t));
            for (unsigned int s = 0; s < fTransTableSize && countersSound; ++s) {
                const Occurence* occ = fCountingStates[s];
                if (!occ)
                    continue;
                if (countingStateOf[occ->elemIndex])
                    countersSound = false;
                countingStateOf[occ->elemIndex] = s + 1;
                if (s == 0 && occ->minOccurs > 0)
                    countersSound = false;
                // handleRepetitions adds one for any transition back to the same state, whatever
                // its label. If b looped here as well, each b would be counted as an occurrence of
                // a.
                for (XMLSize_t l = 0; l < fElemMapSize; ++l)
                    if (l != occ->elemIndex && fTransTable[s][l] == s)
                        countersSound = false;
            }
            // Catches a counted leaf whose range has no state to live on, such as a loop node with
            // no repeating operator over it: nothing loops back, so the range would go unchecked.
            for (XMLSize_t l = 0; l < fElemMapSize && countersSound; ++l)
                if (occurrenceOf[l] && !countingStateOf[l])
                    countersSound = false;
            for (unsigned int t = 0; t < fTransTableSize && countersSound; ++t) {
                for (XMLSize_t l = 0; l < fElemMapSize; ++l) {
                    const unsigned int n = fTransTable[t][l];
                    if (n == gInvalidTrans || n == t || !fCountingStates[n])
                        continue;
                    // With b followed by a counted 0..3 under `*`, the state after b already loops
                    // on a, and it is entered by b. That specification is therefore unrolled.
                    if (fCountingStates[n]->elemIndex != l)
                        countersSound = false;
                }
            }
            if (!countersSound)
                throw CountersUnsound();
        }
    } catch (...) {
        if (!startOwned)
            delete startSet;
        freeTemps();
        throw;
    }
    freeTemps();
}

// Returns the lowest label above after that matches the child and has a transition from this
// state, or kNoLabel. Passing kNoLabel as after starts from the first label. A name and a wildcard
// may both match, and the smaller label number wins.
XMLSize_t DFAContentModel::findLabel(const QName* child, unsigned int state, XMLSize_t after) const
{
    const unsigned int* row = fTransTable[state];
    XMLSize_t best = kNoLabel;
    // In mixed content, text is not looked up by name.
    if (child->getURI() != XMLElementDecl::fgPCDataElemId || !fIsMixed) {
        const XMLSize_t named = fNameIndex->find(child);
        if (named != CMNameIndex::kNotFound && (after == kNoLabel || named > after) && row[named] != gInvalidTrans)
            best = named;
    }
    for (XMLSize_t i = 0; i < fWildcardCount; ++i) {
        const XMLSize_t w = fWildcardLabels[i];
        if (after != kNoLabel && w <= after)
            continue;
        // Wildcard labels ascend, so none of the remaining ones can beat the name already found.
        // When no name was found, this relies on kNoLabel comparing greater than any real label.
        if (w > best)
            break;
        if (row[w] != gInvalidTrans && matchesLabel(child, fElemMap[w], fElemMapType[w], fDTD))
            return w;
    }
    return best;
}

bool DFAContentModel::validateContent(QName** const children, XMLSize_t childCount, unsigned int,
                                      XMLSize_t* indexFailingChild, MemoryManager* const) const
{
    if (childCount == 0) {
        if (fEmptyOk)
            return true;
        *indexFailingChild = 0;
        return false;
    }
    unsigned int state = 0;
    unsigned int loop = 0;
    for (XMLSize_t i = 0; i < childCount; ++i) {
        const QName* child = children[i];
        // Text in mixed content moves neither the state nor the loop count. If all children are
        // text, the verdict comes from the final flag of state 0.
        if (fIsMixed && child->getURI() == XMLElementDecl::fgPCDataElemId)
            continue;
        const XMLSize_t label = findLabel(child, state, kNoLabel);
        if (label == kNoLabel) {
            *indexFailingChild = i;
            return false;
        }
        // Only a proposal: handleRepetitions may redirect next when the loop is exhausted, so
        // state is assigned after that call.
        unsigned int next = fTransTable[state][label];
        unsigned int nextLoop = 0;
        if (!handleRepetitions(child, state, loop, next, nextLoop, label, nullptr)) {
            *indexFailingChild = i;
            return false;
        }
        state = next;
        loop = nextLoop;
    }
    // A final state is not enough while a count is open. For a counted 2..4, a single a reaches
    // the final state 1 with a count of 1, so the check fails with index 1, the number of
    // children, meaning that more content was expected.
    if (!fFinalStateFlags[state]
        || (fCountingStates && fCountingStates[state]
            && loop < static_cast<unsigned int>(fCountingStates[state]->minOccurs))) {
        *indexFailingChild = childCount;
        return false;
    }
    return true;
}

bool DFAContentModel::validateContentSpecial(QName** const children, XMLSize_t childCount,
                                             unsigned int emptyNamespaceId, GrammarResolver* const,
                                             XMLStringPool* const, XMLSize_t* indexFailingChild,
                                             MemoryManager* const manager) const
{
    // Without schema grammars there are no substitution groups: names match
    // as in validateContent.
    return validateContent(children, childCount, emptyNamespaceId, indexFailingChild, manager);
}

// Applies the occurrence range to one transition. Staying in a counting state raises the count up
// to the maximum, leaving it requires the minimum, and entering one starts a new count. The output
// arguments are meaningful only when it returns true.
bool DFAContentModel::handleRepetitions(const QName* const curElem, unsigned int curState,
                                        unsigned int currentLoop, unsigned int& nextState,
                                        unsigned int& nextLoop, XMLSize_t elementIndex,
                                        SubstitutionGroupComparator*) const
{
    if (!fCountingStates) {
        nextLoop = 0;
        return true;
    }
    // The child that enters a counting state is itself the first occurrence, so the count starts
    // at 1, provided that it came in on the counted label.
    auto entryCount = [this](unsigned int state, XMLSize_t label) -> unsigned int {
        const Occurence* occ = state < fTransTableSize ? fCountingStates[state] : nullptr;
        return occ && occ->elemIndex == label ? 1 : 0;
    };
    const Occurence* current = curState < fTransTableSize ? fCountingStates[curState] : nullptr;
    if (!current) {
        nextLoop = entryCount(nextState, elementIndex);
        return true;
    }
    if (nextState == curState) {
        nextLoop = currentLoop + 1;
        // A maximum of -1 is unbounded. With a range of 2..4 the fifth a would make the count 5,
        // so a later matching label, for example a wildcard, is tried; without one the fifth
        // child, index 4, is reported.
        if (current->maxOccurs != -1 && static_cast<unsigned int>(current->maxOccurs) < nextLoop) {
            // The loop is exhausted: a later label may still take the child.
            const XMLSize_t other = findLabel(curElem, curState, elementIndex);
            if (other == kNoLabel)
                return false;
            nextState = fTransTable[curState][other];
            nextLoop = entryCount(nextState, other);
        }
        return true;
    }
    // Leaving too early fails outright; unlike an exhausted loop, no other label is tried. A
    // negative minimum is taken as 0.
    if (currentLoop < static_cast<unsigned int>(current->minOccurs < 0 ? 0 : current->minOccurs))
        return false;
    nextLoop = entryCount(nextState, elementIndex);
    return true;
}

unsigned int DFAContentModel::getNextState(unsigned int currentState, XMLSize_t elementIndex) const
{
    // An invalid state is passed through instead of being refused as out of range, so a caller can
    // keep stepping after a miss and test the result once.
    if (currentState == gInvalidTrans)
        return gInvalidTrans;
    if (currentState >= fTransTableSize || elementIndex >= fElemMapSize)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondArrayBounds, fMemoryManager);
    return fTransTable[currentState][elementIndex];
}

// The model keeps ownership, and the vector goes away with it.
ContentLeafNameTypeVector* DFAContentModel::getContentLeafNameTypeVector() const
{
    return fLeafNameTypeVector;
}

void DFAContentModel::checkUniqueParticleAttribution(SchemaGrammar* const, GrammarResolver* const,
                                                     XMLStringPool* const, XMLValidator* const,
                                                     unsigned int* const, const XMLCh*)
{
}

} // namespace tarkelc_3_1
