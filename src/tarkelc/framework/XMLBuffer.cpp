/*
 * Holds the slow paths of a growing text buffer: construction, growth and the cap that a full
 * handler brings. The inline appends write straight into the allocation and turn to ensureCapacity
 * only when fIndex would reach fCapacity, so growth, cap and handler all meet there.
 */
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
// Largest capacity whose doubling plus terminator still fits in memory sizes.
constexpr XMLSize_t kMaxCapacity = (~XMLSize_t(0) / sizeof(XMLCh) - 1) / 2;

XMLCh* allocateUnits(XMLSize_t capacity, MemoryManager* manager)
{
    return static_cast<XMLCh*>(manager->allocate((capacity + 1) * sizeof(XMLCh)));
}
} // namespace

XMLBuffer::XMLBuffer(XMLSize_t capacity, MemoryManager* manager)
    : fIndex(0), fCapacity(capacity), fFullSize(0), fUsed(false), fMemoryManager(manager),
      fFullHandler(nullptr), fBuffer(nullptr)
{
    if (capacity > kMaxCapacity)
        throw OutOfMemoryException();
    fBuffer = allocateUnits(capacity, manager);
    fBuffer[0] = 0;
}

XMLBuffer::~XMLBuffer()
{
    fMemoryManager->deallocate(fBuffer);
}

void XMLBuffer::setFullHandler(XMLBufferFullHandler* handler, XMLSize_t fullSize)
{
    if (!handler || !fullSize) {
        fFullHandler = nullptr;
        fFullSize = 0;
        return;
    }
    fFullHandler = handler;
    fFullSize = fullSize;
    if (fFullSize < fCapacity) {
        // The allocation stays; only the usable part shrinks.
        fCapacity = fFullSize;
        if (fIndex >= fCapacity)
            ensureCapacity(0);
    }
}

void XMLBuffer::append(const XMLCh* chars)
{
    if (!chars || !*chars)
        return;
    append(chars, XMLString::stringLen(chars));
}

void XMLBuffer::ensureCapacity(XMLSize_t extraNeeded)
{
    // Testing extraNeeded first keeps the subtraction from wrapping, and past this check the
    // doubling cannot overflow.
    if (extraNeeded > kMaxCapacity || fIndex > kMaxCapacity - extraNeeded)
        throw OutOfMemoryException();
    // With 1023 units held and 1 more needed this gives (1023 + 1) * 2 = 2048.
    XMLSize_t newCap = (fIndex + extraNeeded) * 2;
    if (fFullHandler && newCap > fFullSize) {
        if (fIndex + extraNeeded <= fFullSize) {
            newCap = fFullSize;
        } else if (fFullHandler->bufferFull(*this) && fIndex + extraNeeded <= fFullSize) {
            // The sum was taken again after the call, since a handler that empties the buffer
            // changes fIndex.
            newCap = fFullSize;
        } else {
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NewArraySizeIsLessThan, fMemoryManager);
        }
    }
    if (newCap <= fCapacity)
        return;

    // The old block is freed only after the copy, so a throwing allocation leaves the content
    // intact. No terminator is copied; getRawBuffer() writes it.
    XMLCh* newBuf = allocateUnits(newCap, fMemoryManager);
    std::memcpy(newBuf, fBuffer, fIndex * sizeof(XMLCh));
    fMemoryManager->deallocate(fBuffer);
    fBuffer = newBuf;
    fCapacity = newCap;
}

} // namespace tarkelc_3_1
