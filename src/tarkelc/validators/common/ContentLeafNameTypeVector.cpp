/*
 * Holds two parallel arrays, one of name pointers and one of leaf types, where equal indexes
 * belong together. Both filling constructors delegate to the empty one and then call setValues,
 * which replaces arrays and count together. The arrays belong to the vector, but the names must be
 * kept alive by someone else for as long as they are used.
 */
#include <tarkelc/validators/common/ContentLeafNameTypeVector.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

ContentLeafNameTypeVector::ContentLeafNameTypeVector(MemoryManager* manager)
    : fMemoryManager(manager)
    , fLeafNames(nullptr)
    , fLeafTypes(nullptr)
    , fLeafCount(0)
{
}

ContentLeafNameTypeVector::ContentLeafNameTypeVector(QName** const qName,
                                                     ContentSpecNode::NodeTypes* const types,
                                                     const XMLSize_t count, MemoryManager* manager)
    : ContentLeafNameTypeVector(manager)
{
    setValues(qName, types, count);
}

// The copy has its own arrays but points to the same name objects as the source.
ContentLeafNameTypeVector::ContentLeafNameTypeVector(const ContentLeafNameTypeVector& toCopy)
    : ContentLeafNameTypeVector(toCopy.fMemoryManager)
{
    setValues(toCopy.fLeafNames, toCopy.fLeafTypes, toCopy.fLeafCount);
}

ContentLeafNameTypeVector::~ContentLeafNameTypeVector()
{
    cleanUp();
}

void ContentLeafNameTypeVector::cleanUp()
{
    fMemoryManager->deallocate(fLeafNames);
    fMemoryManager->deallocate(fLeafTypes);
    fLeafNames = nullptr;
    fLeafTypes = nullptr;
    fLeafCount = 0;
}

void ContentLeafNameTypeVector::setValues(QName** const qName, ContentSpecNode::NodeTypes* const types,
                                          const XMLSize_t count)
{
    QName** names = nullptr;
    ContentSpecNode::NodeTypes* kinds = nullptr;
    // A count of zero allocates nothing and leaves both arrays null.
    if (count) {
        names = static_cast<QName**>(ArrayGrowth::allocate(count, sizeof(QName*), fMemoryManager));
        try {
            kinds = static_cast<ContentSpecNode::NodeTypes*>(
                ArrayGrowth::allocate(count, sizeof(ContentSpecNode::NodeTypes), fMemoryManager));
        } catch (...) {
            // The first array has no owner yet, so it is released before the exception goes on.
            fMemoryManager->deallocate(names);
            throw;
        }
        std::memcpy(names, qName, count * sizeof(QName*));
        std::memcpy(kinds, types, count * sizeof(ContentSpecNode::NodeTypes));
    }
    // The old arrays go only after both copies are complete. A failed allocation thus leaves the
    // vector unchanged, and the arguments may even be the vector's own arrays.
    cleanUp();
    fLeafNames = names;
    fLeafTypes = kinds;
    fLeafCount = count;
}

QName* ContentLeafNameTypeVector::getLeafNameAt(const XMLSize_t pos) const
{
    // The position is unsigned, so this one test also rejects a negative value converted by the
    // caller, and every position in an empty vector.
    if (pos >= fLeafCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondVectorBounds, fMemoryManager);
    return fLeafNames[pos];
}

ContentSpecNode::NodeTypes ContentLeafNameTypeVector::getLeafTypeAt(const XMLSize_t pos) const
{
    if (pos >= fLeafCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondVectorBounds, fMemoryManager);
    return fLeafTypes[pos];
}

} // namespace tarkelc_3_1
