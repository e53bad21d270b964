/*
 * Validates the children of an element against a flat list of names and wildcards taken from its
 * content specification. The constructor flattens the specification tree into parallel arrays of
 * names and types, then builds a name index over them; the later checks read these arrays and
 * never the tree. In unordered mode a child may match any entry, in ordered mode the entry at its
 * own position. Occurrence operators are walked through but not recorded, so the model does not
 * enforce how often an entry occurs.
 */
#include <tarkelc/validators/common/MixedContentModel.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/ValueStackOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/validators/common/CMNameIndex.hpp>

namespace tarkelc_3_1 {

MixedContentModel::MixedContentModel(bool dtd, ContentSpecNode* const parentContentSpec, bool ordered,
                                     MemoryManager* const manager)
    : fCount(0)
    , fChildren(nullptr)
    , fChildTypes(nullptr)
    , fOrdered(ordered)
    , fDTD(dtd)
    , fMemoryManager(manager)
    , fNameIndex(nullptr)
    , fHasWildcard(false)
{
    if (!parentContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ParentElementHasNoContentSpec, manager);

    // Leaves and wildcards in document order, through groups and unary
    // operators, with an explicit stack.
    ValueVectorOf<QName*> names(64, manager);
    ValueVectorOf<ContentSpecNode::NodeTypes> types(64, manager);
    ValueStackOf<const ContentSpecNode*> work(32, manager);
    // The stack holds borrowed node pointers, and the tree is only read. Using it instead of
    // recursion keeps deeply nested groups from exhausting the call stack.
    work.push(parentContentSpec);
    while (!work.empty()) {
        const ContentSpecNode* node = work.pop();
        if (!node)
            continue;
        const ContentSpecNode::NodeTypes type = node->getType();
        // The low four bits give the basic kind, so variants that differ in higher bits take the
        // same branch. Leaf is compared on the full value, and the full type is what gets stored.
        const int kind = type & 0x0f;
        if (type == ContentSpecNode::Leaf || kind == ContentSpecNode::Any || kind == ContentSpecNode::Any_Other
            || kind == ContentSpecNode::Any_NS) {
            names.addElement(const_cast<QName*>(node->getElement()));
            types.addElement(type);
        } else if (kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence
                   || kind == ContentSpecNode::ZeroOrOne || kind == ContentSpecNode::ZeroOrMore
                   || kind == ContentSpecNode::OneOrMore) {
            // The second child goes in first because the stack is last in, first out: (a,(b|c))
            // yields a, b, c. A null child pushed here is dropped when popped.
            work.push(node->getSecond());
            work.push(node->getFirst());
        }
    }

    // An empty list still allocates one slot, so neither array is requested with size zero.
    fCount = names.size();
    fChildren = ArrayGrowth::allocatePointers<QName>(fCount ? fCount : 1, manager);
    try {
        fChildTypes = static_cast<ContentSpecNode::NodeTypes*>(
            ArrayGrowth::allocate(fCount ? fCount : 1, sizeof(ContentSpecNode::NodeTypes), manager));
        for (XMLSize_t i = 0; i < fCount; ++i) {
            const QName* name = names.elementAt(i);
            // Names are copied, so the model owns them. A node without a name gets an empty one,
            // which lets later code dereference every entry without a null check.
            fChildren[i] = name ? new (manager) QName(*name) : new (manager) QName(u"", u"", 0, manager);
            fChildTypes[i] = types.elementAt(i);
            if (fChildTypes[i] != ContentSpecNode::Leaf)
                fHasWildcard = true;
        }
        fNameIndex = new (manager) CMNameIndex(dtd, manager);
        fNameIndex->build(fChildren, fChildTypes, fCount);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the arrays are released here.
        // The loop covers all fCount slots and relies on those not yet filled being null.
        for (XMLSize_t i = 0; i < fCount; ++i)
            delete fChildren[i];
        manager->deallocate(fChildren);
        manager->deallocate(fChildTypes);
        throw;
    }
}

MixedContentModel::~MixedContentModel()
{
    for (XMLSize_t i = 0; i < fCount; ++i)
        delete fChildren[i];
    fMemoryManager->deallocate(fChildren);
    fMemoryManager->deallocate(fChildTypes);
    delete fNameIndex;
}

bool MixedContentModel::hasDups() const
{
    if (fCount <= 1)
        return false;
    // The index keeps the first entry of each name: any other name entry
    // that finds a different one is a duplicate.
    for (XMLSize_t i = 0; i < fCount; ++i) {
        if (fChildTypes[i] != ContentSpecNode::Leaf)
            continue;
        // For entries a, b, a the look-up at i = 2 returns 0, which reports the duplicate.
        // Wildcards are skipped above, so overlapping ones do not count.
        if (fNameIndex->find(fChildren[i]) != i)
            return true;
    }
    return false;
}

bool MixedContentModel::matchesEntry(const QName* child, XMLSize_t entry) const
{
    return matchesLabel(child, fChildren[entry], fChildTypes[entry], fDTD);
}

bool MixedContentModel::matchesAny(const QName* child) const
{
    // The indexed look-up comes first; the linear scan runs only for a child with no name entry,
    // and only if a wildcard exists.
    if (fNameIndex->find(child) != CMNameIndex::kNotFound)
        return true;
    if (!fHasWildcard)
        return false;
    for (XMLSize_t i = 0; i < fCount; ++i)
        if (fChildTypes[i] != ContentSpecNode::Leaf && matchesEntry(child, i))
            return true;
    return false;
}

bool MixedContentModel::validateContent(QName** const children, XMLSize_t childCount, unsigned int,
                                        XMLSize_t* indexFailingChild, MemoryManager* const) const
{
    XMLSize_t inIndex = 0;
    for (XMLSize_t outIndex = 0; outIndex < childCount; ++outIndex) {
        const QName* child = children[outIndex];
        if (child->getURI() == XMLElementDecl::fgPCDataElemId)
            continue;
        // inIndex advances only when an entry is compared, so skipped text uses none up. With
        // ordered entries a, b and children a, text, b, c, the child c finds inIndex at 2, fails
        // the range test and is reported as index 3. On success indexFailingChild is left
        // untouched.
        const bool ok = fOrdered ? (inIndex < fCount && matchesEntry(child, inIndex++)) : matchesAny(child);
        if (!ok) {
            *indexFailingChild = outIndex;
            return false;
        }
    }
    return true;
}

bool MixedContentModel::validateContentSpecial(QName** const children, XMLSize_t childCount,
                                               unsigned int emptyNamespaceId, GrammarResolver* const,
                                               XMLStringPool* const, XMLSize_t* indexFailingChild,
                                               MemoryManager* const manager) const
{
    // Without schema grammars there are no substitution groups.
    return validateContent(children, childCount, emptyNamespaceId, indexFailingChild, manager);
}

void MixedContentModel::checkUniqueParticleAttribution(SchemaGrammar* const, GrammarResolver* const,
                                                       XMLStringPool* const, XMLValidator* const,
                                                       unsigned int* const pContentSpecOrgURI,
                                                       const XMLCh*)
{
    // Mixed models have nothing to attribute; only the URI ids are mapped.
    if (!pContentSpecOrgURI)
        return;
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const unsigned int uri = fChildren[i]->getURI();
        // These reserved ids are not positions in the table, so they must be excluded before
        // indexing. Other ids are replaced in place, so a second call would map ids that are
        // already mapped.
        if (uri != XMLElementDecl::fgPCDataElemId && uri != gEOCFakeId && uri != gEpsilonFakeId
            && uri != XMLElementDecl::fgInvalidElemId)
            fChildren[i]->setURI(pContentSpecOrgURI[uri]);
    }
}

} // namespace tarkelc_3_1
