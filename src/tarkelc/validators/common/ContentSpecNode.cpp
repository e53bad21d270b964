/*
 * Builds, copies, prints and measures trees of content particles. Each node has up to two
 * children, and a flag per child says whether the node deletes it. Copying, deletion, formatting
 * and the range sums use explicit stacks instead of recursion, so a deeply nested model does not
 * exhaust the call stack. Because a stack returns the last item first, work is pushed in the
 * reverse of the order in which it must be handled.
 */
#include <tarkelc/validators/common/ContentSpecNode.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/ValueStackOf.hpp>

#include <climits>

namespace tarkelc_3_1 {

namespace {

// Strips the higher type bits, so variants of a kind are treated alike.
inline int baseKind(ContentSpecNode::NodeTypes type)
{
    return type & 0x0f;
}

inline bool isGroup(ContentSpecNode::NodeTypes type)
{
    const int kind = baseKind(type);
    return kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence
        || kind == ContentSpecNode::All;
}

// Saturating arithmetic for the range sums: -1 stays "unbounded".
int addRange(int a, int b)
{
    // Tested before the sum, so that -1 is not added as if it were a number.
    if (a < 0 || b < 0)
        return -1;
    // Compares against INT_MAX - b because computing a + b first could overflow, which is
    // undefined for int.
    return a > INT_MAX - b ? INT_MAX : a + b;
}

int mulRange(int a, int b)
{
    if (a < 0 || b < 0)
        return -1;
    // Besides giving the result directly, this keeps b from being zero in the division below.
    if (a == 0 || b == 0)
        return 0;
    return a > INT_MAX / b ? INT_MAX : a * b;
}

} // namespace

ContentSpecNode::ContentSpecNode(MemoryManager* manager)
    : fMemoryManager(manager)
    , fElement(nullptr)
    , fElementDecl(nullptr)
    , fFirst(nullptr)
    , fSecond(nullptr)
    , fType(Leaf)
    , fAdoptFirst(true)
    , fAdoptSecond(true)
    , fMinOccurs(1)
    , fMaxOccurs(1)
{
}

// The name is copied, so the caller keeps its own object.
ContentSpecNode::ContentSpecNode(QName* toAdopt, MemoryManager* manager)
    : ContentSpecNode(toAdopt, true, manager)
{
}

ContentSpecNode::ContentSpecNode(QName* toAdopt, bool copy, MemoryManager* manager)
    : ContentSpecNode(manager)
{
    // With copy false the node takes over the pointer itself and deletes it in its destructor.
    if (copy)
        fElement = toAdopt ? new (manager) QName(*toAdopt) : nullptr;
    else
        fElement = toAdopt;
}

ContentSpecNode::ContentSpecNode(XMLElementDecl* elemDecl, MemoryManager* manager)
    : ContentSpecNode(manager)
{
    // The declaration is only referenced, while its name is copied into the node.
    fElementDecl = elemDecl;
    if (elemDecl && elemDecl->getElementName())
        fElement = new (manager) QName(*elemDecl->getElementName());
}

ContentSpecNode::ContentSpecNode(NodeTypes type, ContentSpecNode* firstToAdopt,
                                 ContentSpecNode* secondToAdopt, bool adoptFirst,
                                 bool adoptSecond, MemoryManager* manager)
    : ContentSpecNode(manager)
{
    fType = type;
    fFirst = firstToAdopt;
    fSecond = secondToAdopt;
    fAdoptFirst = adoptFirst;
    fAdoptSecond = adoptSecond;
}

ContentSpecNode::ContentSpecNode(const ContentSpecNode& toCopy)
    : ContentSpecNode(toCopy.fMemoryManager)
{
    // Each node is copied without its children, then the children are
    // attached from an explicit stack of (original, copy) pairs.
    struct Pending {
        const ContentSpecNode* from;
        ContentSpecNode* to;
    };
    // Copies everything but the children and the adopt flags. The flags keep their default of
    // true, so a copy owns all of its children even where the original did not. The element
    // declaration is shared with the original.
    auto copyFields = [](const ContentSpecNode& from, ContentSpecNode& to) {
        if (from.fElement)
            to.fElement = new (to.fMemoryManager) QName(*from.fElement);
        to.fElementDecl = from.fElementDecl;
        to.fType = from.fType;
        to.fMinOccurs = from.fMinOccurs;
        to.fMaxOccurs = from.fMaxOccurs;
    };
    copyFields(toCopy, *this);
    ValueStackOf<Pending> pending(16, fMemoryManager);
    pending.push({&toCopy, this});
    try {
        while (!pending.empty()) {
            // Both children of a pair are attached before the next pair is taken, so the order in
            // which pairs are popped does not matter.
            const Pending cur = pending.pop();
            for (int side = 0; side < 2; ++side) {
                const ContentSpecNode* child = side == 0 ? cur.from->fFirst : cur.from->fSecond;
                if (!child)
                    continue;
                ContentSpecNode* copy = new (fMemoryManager) ContentSpecNode(fMemoryManager);
                // Attached before its fields are filled so that a failure
                // below leaves it owned by the tree being built.
                (side == 0 ? cur.to->fFirst : cur.to->fSecond) = copy;
                copyFields(*child, *copy);
                pending.push({child, copy});
            }
        }
    } catch (...) {
        deleteChildren();
        delete fElement;
        throw;
    }
}

ContentSpecNode::~ContentSpecNode()
{
    deleteChildren();
    delete fElement;
}

void ContentSpecNode::deleteChildren()
{
    // Children are detached from their own children before deletion so
    // that no destructor recurses.
    ValueStackOf<ContentSpecNode*> doomed(16, fMemoryManager);
    // A child that is not adopted is left alone; only the pointer to it is cleared.
    if (fFirst && fAdoptFirst)
        doomed.push(fFirst);
    if (fSecond && fAdoptSecond)
        doomed.push(fSecond);
    fFirst = nullptr;
    fSecond = nullptr;
    while (!doomed.empty()) {
        ContentSpecNode* node = doomed.pop();
        if (node->fFirst && node->fAdoptFirst)
            doomed.push(node->fFirst);
        if (node->fSecond && node->fAdoptSecond)
            doomed.push(node->fSecond);
        // With both pointers null, the node's own destructor finds nothing to delete, so the
        // nesting stays one level deep whatever the height of the tree.
        node->fFirst = nullptr;
        node->fSecond = nullptr;
        delete node;
    }
}

ContentSpecNode* ContentSpecNode::orphanFirst()
{
    // Ownership passes to the caller, but fFirst still points to the child. The caller must
    // therefore keep the child alive while this node may still be read.
    ContentSpecNode* ret = fFirst;
    fAdoptFirst = false;
    return ret;
}

ContentSpecNode* ContentSpecNode::orphanSecond()
{
    ContentSpecNode* ret = fSecond;
    fAdoptSecond = false;
    return ret;
}

void ContentSpecNode::setElement(QName* toAdopt)
{
    // The new copy is made before the old name is deleted, so passing the node's current name
    // works and a failed copy leaves the node unchanged.
    QName* old = fElement;
    fElement = toAdopt ? new (fMemoryManager) QName(*toAdopt) : nullptr;
    delete old;
}

void ContentSpecNode::setFirst(ContentSpecNode* toAdopt)
{
    // Setting the same child again must not delete it. A new child must not be an owned part of
    // the old subtree, since it would be deleted along with it.
    if (fAdoptFirst && fFirst != toAdopt) {
        ContentSpecNode* old = fFirst;
        fFirst = nullptr;
        if (old) {
            // Deleted through a holder so that its subtree goes without
            // recursion.
            ContentSpecNode holder(Leaf, old, nullptr, true, false, fMemoryManager);
        }
    }
    fFirst = toAdopt;
}

void ContentSpecNode::setSecond(ContentSpecNode* toAdopt)
{
    if (fAdoptSecond && fSecond != toAdopt) {
        ContentSpecNode* old = fSecond;
        fSecond = nullptr;
        if (old) {
            // The holder adopts only its second child, and its destructor at the end of this block
            // deletes that subtree.
            ContentSpecNode holder(Leaf, nullptr, old, false, true, fMemoryManager);
        }
    }
    fSecond = toAdopt;
}

bool ContentSpecNode::hasAllContent() const
{
    if (fType == All)
        return true;
    // An optional all-group counts too, but only directly below the root.
    return fType == ZeroOrOne && fFirst && fFirst->fType == All;
}

void ContentSpecNode::formatSpec(XMLBuffer& bufToFill) const
{
    bufToFill.reset();

    // Work items: a node to write (with its parent) or a text to append.
    struct Item {
        const ContentSpecNode* node;
        const ContentSpecNode* parent;
        const XMLCh* text;
    };
    // Text that follows a node waits on the stack below it, so it is written once the node's whole
    // subtree is done. For a sequence of a and the choice of b and c the result is (a,(b|c)).
    ValueStackOf<Item> work(32, fMemoryManager);
    const bool rootLeaf = fType == Leaf;
    if (rootLeaf)
        bufToFill.append(u'(');
    work.push({this, nullptr, nullptr});
    while (!work.empty()) {
        const Item item = work.pop();
        if (item.text) {
            bufToFill.append(item.text);
            continue;
        }
        const ContentSpecNode* node = item.node;
        if (!node)
            continue;
        const ContentSpecNode* parent = item.parent;
        const int kind = baseKind(node->fType);
        switch (kind) {
        case Leaf: {
            if (node->fElement && node->fElement->getURI() == XMLElementDecl::fgPCDataElemId)
                bufToFill.append(XMLElementDecl::fgPCDataElemName);
            else if (node->fElement)
                bufToFill.append(node->fElement->getRawName());
            const int min = node->fMinOccurs;
            const int max = node->fMaxOccurs;
            // The suffix is only an approximation, as the notation has no counts: 0 to 5 is
            // written as `*` and 1 to 3 as `+`. A minimum of 2 or more gets no suffix.
            if (min == 0 && (max == -1 || max >= 2))
                bufToFill.append(u'*');
            else if (min == 0 && max == 1)
                bufToFill.append(u'?');
            else if (min == 1 && (max == -1 || max > 1))
                bufToFill.append(u'+');
            break;
        }
        case Choice:
        case Sequence: {
            // A group inside one of the same kind goes without parentheses, so a sequence of (a,b)
            // and c is written (a,b,c).
            const bool parens = !parent || baseKind(parent->fType) != kind;
            if (parens)
                bufToFill.append(u'(');
            if (parens)
                work.push({nullptr, nullptr, u")"});
            if (node->fSecond) {
                // Pushed in reverse: the first child comes off the stack next, then the separator,
                // then the second child.
                work.push({node->fSecond, node, nullptr});
                work.push({nullptr, nullptr, kind == Choice ? u"|" : u","});
            }
            work.push({node->fFirst, node, nullptr});
            break;
        }
        case All: {
            // Nested all-nodes are written as one flat list under a single All( ... ).
            const bool nested = parent && baseKind(parent->fType) == All;
            if (!nested) {
                bufToFill.append(u"All(");
                work.push({nullptr, nullptr, u")"});
            }
            if (node->fSecond) {
                work.push({node->fSecond, node, nullptr});
                work.push({nullptr, nullptr, u","});
            }
            work.push({node->fFirst, node, nullptr});
            break;
        }
        case ZeroOrOne:
        case ZeroOrMore:
        case OneOrMore: {
            const XMLCh* op = kind == ZeroOrOne ? u"?" : kind == ZeroOrMore ? u"*" : u"+";
            const ContentSpecNode* child = node->fFirst;
            const bool childLeaf = child && child->fType == Leaf;
            // A leaf under a root operator gets parentheses here, as in (a)*. A group under a root
            // operator gets none here because it writes its own.
            const bool parens = (!childLeaf && parent) || (childLeaf && !parent);
            // Pushed before the closing parenthesis and the child, so the operator is written
            // after both.
            work.push({nullptr, nullptr, op});
            if (parens) {
                bufToFill.append(u'(');
                work.push({nullptr, nullptr, u")"});
            }
            work.push({child, node, nullptr});
            break;
        }
        default:
            // Wildcards and counted loops have no DTD form.
            break;
        }
    }
    if (rootLeaf)
        bufToFill.append(u')');
}

namespace {

// Post-order evaluation of the range sums with an explicit stack.
int totalRange(const ContentSpecNode* root, bool wantMax, MemoryManager* manager)
{
    struct Frame {
        const ContentSpecNode* node;
        bool expanded;
    };
    ValueStackOf<Frame> work(32, manager);
    ValueStackOf<int> values(32, manager);
    work.push({root, false});
    while (!work.empty()) {
        const Frame frame = work.pop();
        const ContentSpecNode* node = frame.node;
        const int own = wantMax ? node->getMaxOccurs() : node->getMinOccurs();
        // Other kinds, the unary operators included, contribute their own bound without a look at
        // their children, as does a group without a first child.
        if (!isGroup(node->getType()) || !node->getFirst()) {
            values.push(own);
            continue;
        }
        if (!frame.expanded) {
            // The node goes back below its children and is met again once their values are on the
            // value stack.
            work.push({node, true});
            work.push({node->getFirst(), false});
            if (node->getSecond())
                work.push({node->getSecond(), false});
            continue;
        }
        // The first child's value was pushed last.
        int combined = values.pop();
        if (node->getSecond()) {
            const int second = values.pop();
            // A choice takes the smaller minimum or the larger maximum of its branches, where -1
            // counts as the largest; a sequence or an all-group adds them up.
            if (baseKind(node->getType()) == ContentSpecNode::Choice) {
                if (wantMax)
                    combined = (combined < 0 || second < 0) ? -1 : (combined > second ? combined : second);
                else
                    combined = combined < second ? combined : second;
            } else {
                combined = addRange(combined, second);
            }
        }
        // The group's own bound multiplies the result. With minimums 1 and 3 below a group that
        // occurs at least twice, a sequence gives 2 * (1 + 3) = 8 and a choice gives 2 * 1 = 2.
        values.push(mulRange(own, combined));
    }
    // Each finished node leaves exactly one value, so only the root's remains here.
    return values.pop();
}

} // namespace

int ContentSpecNode::getMinTotalRange() const
{
    return totalRange(this, false, fMemoryManager);
}

int ContentSpecNode::getMaxTotalRange() const
{
    return totalRange(this, true, fMemoryManager);
}

} // namespace tarkelc_3_1
