// A hash index from element names to the first name entry (leaf type Leaf)
// of a content model's label or entry list, so that a child is matched
// without a scan over every name. Names compare by raw name (dtd) or by URI
// id and local part; the hash is seeded, as for every table fed by
// document names.
#ifndef TARKELC_CMNAMEINDEX_HPP
#define TARKELC_CMNAMEINDEX_HPP

#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

class QName;

class TARKELC_EXPORT CMNameIndex : public XMemory {
public:
    static constexpr XMLSize_t kNotFound = ~XMLSize_t(0);

    CMNameIndex(bool dtd, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~CMNameIndex();

    // Indexes the name entries of the arrays; the arrays must outlive the
    // index.
    void build(QName* const* names, const ContentSpecNode::NodeTypes* types, XMLSize_t count);

    // The lowest index of a name entry equal to the child, or kNotFound.
    XMLSize_t find(const QName* child) const;

private:
    CMNameIndex(const CMNameIndex&) = delete;
    CMNameIndex& operator=(const CMNameIndex&) = delete;

    std::uint64_t hashOf(const QName* name) const;
    bool sameName(const QName* a, const QName* b) const;

    bool fDTD;
    MemoryManager* fMemoryManager;
    QName* const* fNames;
    // Entry index + 1 per slot; 0 marks a free slot.
    XMLSize_t* fSlots;
    XMLSize_t fMask;
    std::uint64_t fSeed;
};

} // namespace tarkelc_3_1

#endif
