/*
 * Validates children against a group whose entries may come in any order. The constructor flattens
 * the content tree into parallel arrays of names and optional flags, then links entries of the
 * same name through fNextSame, using the name index to find the first of each. validateContent
 * follows those links to give each child an entry of its own and counts the required ones it used.
 * Its progress lives in a scratch array made for the call, so the model itself stays unchanged
 * after construction.
 */
#include <tarkelc/validators/common/AllContentModel.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/ValueStackOf.hpp>
#include <tarkelc/validators/common/CMNameIndex.hpp>

#include <cstring>

namespace tarkelc_3_1 {

AllContentModel::AllContentModel(ContentSpecNode* const parentContentSpec, const bool isMixed,
                                 MemoryManager* const manager)
    : fMemoryManager(manager)
    , fCount(0)
    , fChildren(nullptr)
    , fChildOptional(nullptr)
    , fNumRequired(0)
    , fIsMixed(isMixed)
    , fHasOptionalContent(false)
    , fNameIndex(nullptr)
    , fNextSame(nullptr)
{
    // Thrown before anything is allocated, so there is nothing to release yet.
    if (!parentContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
    const ContentSpecNode* root = parentContentSpec;
    // An optional wrapper around the whole group is only noted in a flag. If it wraps nothing, the
    // null node is caught when it is popped below.
    if (root->getType() == ContentSpecNode::ZeroOrOne) {
        fHasOptionalContent = true;
        root = root->getFirst();
    }
    XMLSize_t capacity = 0;
    try {
        // An explicit stack replaces recursion, so a deeply nested tree does not use up the call
        // stack.
        ValueStackOf<const ContentSpecNode*> work(16, manager);
        work.push(root);
        while (!work.empty()) {
            const ContentSpecNode* node = work.pop();
            if (!node)
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
            const ContentSpecNode* first = node->getFirst();
            switch (node->getType()) {
            case ContentSpecNode::All:
                // The second child is pushed first so that the first is popped first. For ((a, b),
                // c) the entries come out as a, b, c.
                if (node->getSecond())
                    work.push(node->getSecond());
                if (first)
                    work.push(first);
                break;
            case ContentSpecNode::Leaf:
                addEntry(node->getElement(), false, capacity);
                break;
            case ContentSpecNode::ZeroOrOne:
                // Inside the group only a single element can be optional; a nested optional group
                // is refused.
                if (!first || first->getType() != ContentSpecNode::Leaf)
                    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
                addEntry(first->getElement(), true, capacity);
                break;
            case ContentSpecNode::ZeroOrMore:
                // The wrapper adds nothing of its own: the loop beneath is pushed and its own
                // bounds decide the entries.
                if (!first || first->getType() != ContentSpecNode::Loop)
                    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
                work.push(first);
                break;
            case ContentSpecNode::Loop: {
                if (!first)
                    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
                // A counted loop becomes separate entries, required ones first. With bounds 2 and
                // 4 the name gets two required entries and then two optional ones. A negative
                // minimum counts as 0.
                const int min = node->getMinOccurs() < 0 ? 0 : node->getMinOccurs();
                const int max = node->getMaxOccurs();
                const XMLSize_t entries = max < 0 ? XMLSize_t(min) : XMLSize_t(max > min ? max : min);
                // Tested before expanding, so a huge bound is refused without first building
                // thousands of entries.
                if (fCount + entries > kMaxEntries)
                    ThrowXMLwithMemMgr2(RuntimeException, XMLExcepts::ContentModelOfElementNeedsMore, "",
                                        "100000 entries", manager);
                for (int i = 0; i < min; ++i)
                    addEntry(first->getElement(), false, capacity);
                for (int i = min; max >= 0 && i < max; ++i)
                    addEntry(first->getElement(), true, capacity);
                break;
            }
            default:
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
            }
        }
        // Chain the entries of each name in order.
        ContentSpecNode::NodeTypes* types = static_cast<ContentSpecNode::NodeTypes*>(
            ArrayGrowth::allocate(fCount ? fCount : 1, sizeof(ContentSpecNode::NodeTypes), manager));
        // The name index takes a node type for each name; all entries here are plain element
        // names.
        for (XMLSize_t i = 0; i < fCount; ++i)
            types[i] = ContentSpecNode::Leaf;
        fNameIndex = new (manager) CMNameIndex(false, manager);
        try {
            fNameIndex->build(fChildren, types, fCount);
        } catch (...) {
            // This array is local to the block, so the outer handler cannot free it.
            manager->deallocate(types);
            throw;
        }
        manager->deallocate(types);
        fNextSame = static_cast<XMLSize_t*>(ArrayGrowth::allocate(fCount ? fCount : 1, sizeof(XMLSize_t), manager));
        XMLSize_t* lastOfName = static_cast<XMLSize_t*>(
            ArrayGrowth::allocate(fCount ? fCount : 1, sizeof(XMLSize_t), manager));
        // Links each entry to the next of the same name, with fCount as the end mark. This relies
        // on find returning the first entry of a name. For a, b, a the result is 2, 3, 3: entry 0
        // leads to entry 2, the others end their chains.
        for (XMLSize_t i = 0; i < fCount; ++i) {
            fNextSame[i] = fCount;
            const XMLSize_t head = fNameIndex->find(fChildren[i]);
            if (head != i)
                fNextSame[lastOfName[head]] = i;
            lastOfName[head] = i;
        }
        manager->deallocate(lastOfName);
    } catch (...) {
        // The destructor does not run when a constructor throws, so what has been built so far is
        // released here. fCount covers only finished entries, which keeps the loop off unset
        // slots.
        for (XMLSize_t i = 0; i < fCount; ++i)
            delete fChildren[i];
        manager->deallocate(fChildren);
        manager->deallocate(fChildOptional);
        delete fNameIndex;
        manager->deallocate(fNextSame);
        throw;
    }
}

void AllContentModel::addEntry(const QName* name, bool optional, XMLSize_t& capacity)
{
    if (!name)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fMemoryManager);
    // Single leaves reach the limit only through this test; loops are also checked as a whole
    // beforehand.
    if (fCount >= kMaxEntries)
        ThrowXMLwithMemMgr2(RuntimeException, XMLExcepts::ContentModelOfElementNeedsMore, "", "100000 entries",
                            fMemoryManager);
    if (fCount == capacity) {
        const XMLSize_t grown = capacity ? capacity * 2 : 64;
        // The new name array is stored at once, so if allocating the flags throws, the
        // constructor's handler frees the array now in use. The capacity changes only after both
        // arrays have grown, from 64 to 128 and so on.
        QName** names = ArrayGrowth::growPointers(fChildren, fCount, grown, fMemoryManager);
        fChildren = names;
        bool* flags = static_cast<bool*>(ArrayGrowth::allocate(grown, sizeof(bool), fMemoryManager));
        if (fCount)
            std::memcpy(flags, fChildOptional, fCount * sizeof(bool));
        fMemoryManager->deallocate(fChildOptional);
        fChildOptional = flags;
        capacity = grown;
    }
    // The model owns this copy of the name. The count goes up only after the slot is filled, which
    // the cleanup after an exception depends on.
    fChildren[fCount] = new (fMemoryManager) QName(*name);
    fChildOptional[fCount] = optional;
    ++fCount;
    if (!optional)
        ++fNumRequired;
}

AllContentModel::~AllContentModel()
{
    for (XMLSize_t i = 0; i < fCount; ++i)
        delete fChildren[i];
    fMemoryManager->deallocate(fChildren);
    fMemoryManager->deallocate(fChildOptional);
    delete fNameIndex;
    fMemoryManager->deallocate(fNextSame);
}

bool AllContentModel::validateContent(QName** const children, XMLSize_t childCount, unsigned int,
                                      XMLSize_t* indexFailingChild, MemoryManager* const manager) const
{
    // No children is fine if the whole group may be absent or if none of its entries is required.
    if (childCount == 0 && (fHasOptionalContent || fNumRequired == 0))
        return true;
    // Per name, the next entry not seen yet: entries of one name are taken
    // in order.
    XMLSize_t* nextFree = static_cast<XMLSize_t*>(
        ArrayGrowth::allocate(fCount ? fCount : 1, sizeof(XMLSize_t), manager));
    // Only the slot of a name's first entry is read later; it moves along the chain as children
    // use entries up.
    for (XMLSize_t k = 0; k < fCount; ++k)
        nextFree[k] = k;
    unsigned int required = 0;
    bool ok = true;
    for (XMLSize_t i = 0; i < childCount; ++i) {
        const QName* child = children[i];
        // In mixed content, character data takes up no entry.
        if (fIsMixed && child->getURI() == XMLElementDecl::fgPCDataElemId)
            continue;
        const XMLSize_t head = fNameIndex->find(child);
        const XMLSize_t entry = head == CMNameIndex::kNotFound ? fCount : nextFree[head];
        // Reached when the name is not in the group or its entries are used up. With entries a, b,
        // a the slot for "a" goes 0, 2, 3, so a third "a" finds 3, the count, and fails at its own
        // position.
        if (entry == fCount) {
            *indexFailingChild = i;
            ok = false;
            break;
        }
        nextFree[head] = fNextSame[entry];
        // An entry is used at most once, so this count equals fNumRequired only when no required
        // entry is left over.
        if (!fChildOptional[entry])
            ++required;
    }
    manager->deallocate(nextFree);
    if (!ok)
        return false;
    // A group that may be absent accepts only character data too.
    if (required == fNumRequired)
        return true;
    *indexFailingChild = childCount;
    // The children all found entries, but a required one is still unused. The index is set to
    // childCount, one past the last child, which tells content that ended too soon from a child
    // that does not fit.
    return false;
}

// The resolver and string pool are ignored, so the result is the same as from validateContent.
bool AllContentModel::validateContentSpecial(QName** const children, XMLSize_t childCount,
                                             unsigned int emptyNamespaceId, GrammarResolver* const,
                                             XMLStringPool* const, XMLSize_t* indexFailingChild,
                                             MemoryManager* const manager) const
{
    // Without schema grammars there are no substitution groups.
    return validateContent(children, childCount, emptyNamespaceId, indexFailingChild, manager);
}

// Does nothing: names that repeat in the group are not reported, and validateContent settles them
// by taking entries in order.
void AllContentModel::checkUniqueParticleAttribution(SchemaGrammar* const, GrammarResolver* const,
                                                     XMLStringPool* const, XMLValidator* const,
                                                     unsigned int* const, const XMLCh*)
{
}

} // namespace tarkelc_3_1
