// The document's block allocator, as offered to applications through
// DOMNode::getFeature("DOMMemoryManager").
#ifndef TARKELC_DOMMEMORYMANAGER_HPP
#define TARKELC_DOMMEMORYMANAGER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Contract for the storage behind a document's nodes and strings. Node storage is requested and
// released with an object type, which sorts released nodes by kind for recycling. Raw blocks and
// cloned strings have no matching release call in this interface.
class DOMNode;

class TARKELC_EXPORT DOMMemoryManager {
public:
    // Selects the recycle stack of a released node.
    enum NodeObjectType {
        // The values run from 0 to 12 without gaps, so they can index a table of 13 entries
        // directly.
        ATTR_OBJECT = 0,
        ATTR_NS_OBJECT = 1,
        CDATA_SECTION_OBJECT = 2,
        COMMENT_OBJECT = 3,
        DOCUMENT_FRAGMENT_OBJECT = 4,
        DOCUMENT_TYPE_OBJECT = 5,
        ELEMENT_OBJECT = 6,
        ELEMENT_NS_OBJECT = 7,
        ENTITY_OBJECT = 8,
        ENTITY_REFERENCE_OBJECT = 9,
        NOTATION_OBJECT = 10,
        PROCESSING_INSTRUCTION_OBJECT = 11,
        TEXT_OBJECT = 12
    };

    virtual ~DOMMemoryManager() {}

    virtual XMLSize_t getMemoryAllocationBlockSize() const = 0;
    virtual void setMemoryAllocationBlockSize(XMLSize_t size) = 0;
    virtual void* allocate(XMLSize_t amount) = 0;
    virtual void* allocate(XMLSize_t amount, NodeObjectType type) = 0;
    // The type should match the one used to allocate the node, because it decides which stack
    // receives the storage.
    virtual void release(DOMNode* object, NodeObjectType type) = 0;
    virtual XMLCh* cloneString(const XMLCh* src) = 0;

protected:
    DOMMemoryManager() {}

private:
    DOMMemoryManager(const DOMMemoryManager&) = delete;
    DOMMemoryManager& operator=(const DOMMemoryManager&) = delete;
};

} // namespace tarkelc_3_1

#endif
