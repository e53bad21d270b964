#include <tarkelc/dom/impl/DOMBuffer.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
// Lengths and capacities are kept in 32 bits.
const XMLSize_t kMaxChars = DOMBuffer::kMaxTextChars;

XMLCh* allocChars(DOMDocumentImpl* doc, XMLSize_t capacity)
{
    if (capacity > kMaxChars)
        throw OutOfMemoryException();
    return static_cast<XMLCh*>(doc->heapAllocate((capacity + 1) * sizeof(XMLCh)));
}
} // namespace

void* DOMBuffer::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->heapAllocate(size);
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, XMLSize_t capacity)
    : fBuffer(nullptr), fIndex(0), fCapacity(0)
{
    fBuffer = allocChars(doc, capacity);
    fCapacity = static_cast<XMLUInt32>(capacity);
    fBuffer[0] = 0;
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, const XMLCh* string)
    : fBuffer(nullptr), fIndex(0), fCapacity(0)
{
    const XMLSize_t len = XMLString::stringLen(string);
    fBuffer = allocChars(doc, len + 15);
    fCapacity = static_cast<XMLUInt32>(len + 15);
    if (len)
        std::memcpy(fBuffer, string, len * sizeof(XMLCh));
    fIndex = static_cast<XMLUInt32>(len);
    fBuffer[len] = 0;
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
    : fBuffer(nullptr), fIndex(0), fCapacity(0)
{
    fBuffer = allocChars(doc, count);
    fIndex = static_cast<XMLUInt32>(count);
    fCapacity = static_cast<XMLUInt32>(count);
    if (count)
        std::memcpy(fBuffer, chars, count * sizeof(XMLCh));
    fBuffer[count] = 0;
}

void DOMBuffer::reserveArray(DOMDocumentImpl* doc, XMLSize_t capacity)
{
    fBuffer = allocChars(doc, capacity);
    fBuffer[0] = 0;
    fIndex = 0;
    fCapacity = static_cast<XMLUInt32>(capacity);
}

void DOMBuffer::expandCapacity(DOMDocumentImpl* doc, XMLSize_t extraNeeded)
{
    if (extraNeeded > kMaxChars - fIndex)
        throw OutOfMemoryException();
    const XMLSize_t needed = extraNeeded + fIndex;
    // Grow by a quarter so that repeated appends rarely reallocate.
    XMLSize_t newCap = needed + needed / 4;
    if (newCap > kMaxChars)
        newCap = kMaxChars;
    XMLCh* newBuf = allocChars(doc, newCap);
    std::memcpy(newBuf, fBuffer, fIndex * sizeof(XMLCh));
    newBuf[fIndex] = 0;
    // The old array stays in the heap until the document goes.
    fBuffer = newBuf;
    fCapacity = static_cast<XMLUInt32>(newCap);
}

void DOMBuffer::append(DOMDocumentImpl* doc, const XMLCh* chars)
{
    append(doc, chars, XMLString::stringLen(chars));
}

void DOMBuffer::append(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
{
    if (count >= fCapacity - fIndex)
        expandCapacity(doc, count);
    if (count)
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    fIndex += static_cast<XMLUInt32>(count);
    fBuffer[fIndex] = 0;
}

void DOMBuffer::appendParsed(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
{
    // The array is usually the last thing taken from the document's heap
    // (text growing chunk by chunk while it is parsed): it just gets longer.
    // Otherwise it moves to a larger array.
    if (!appendInPlace(doc, chars, count))
        append(doc, chars, count);
}

bool DOMBuffer::appendInPlace(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
{
    if (count > fCapacity - fIndex) {
        if (count > kMaxChars - fIndex ||
            !doc->growInPlace(fBuffer, (fCapacity + 1) * sizeof(XMLCh),
                              (fIndex + count + 1) * sizeof(XMLCh)))
            return false;
        fCapacity = static_cast<XMLUInt32>(fIndex + count);
    }
    if (count)
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    fIndex += static_cast<XMLUInt32>(count);
    fBuffer[fIndex] = 0;
    return true;
}

void DOMBuffer::setExact(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
{
    // The old array stays in the heap until the document goes.
    setArray(allocChars(doc, count), chars, count);
}

void DOMBuffer::set(DOMDocumentImpl* doc, const XMLCh* chars)
{
    set(doc, chars, XMLString::stringLen(chars));
}

void DOMBuffer::set(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
{
    // Grown arrays are abandoned, not freed, so a source inside this buffer
    // stays readable; memmove covers a source inside the current array.
    if (count >= fCapacity) {
        fIndex = 0;
        expandCapacity(doc, count);
    }
    if (count)
        std::memmove(fBuffer, chars, count * sizeof(XMLCh));
    fIndex = static_cast<XMLUInt32>(count);
    fBuffer[fIndex] = 0;
}

void DOMBuffer::insert(DOMDocumentImpl* doc, XMLSize_t offset, const XMLCh* chars, XMLSize_t count)
{
    // Text taken from this very buffer would move under the copy: work from
    // a fresh array then (the old one stays intact in the heap).
    const bool fromSelf = chars >= fBuffer && chars <= fBuffer + fCapacity;
    if (fromSelf || count >= fCapacity - fIndex)
        expandCapacity(doc, count);
    std::memmove(fBuffer + offset + count, fBuffer + offset, (fIndex - offset) * sizeof(XMLCh));
    if (count)
        std::memcpy(fBuffer + offset, chars, count * sizeof(XMLCh));
    fIndex += static_cast<XMLUInt32>(count);
    fBuffer[fIndex] = 0;
}

void DOMBuffer::erase(XMLSize_t offset, XMLSize_t count)
{
    std::memmove(fBuffer + offset, fBuffer + offset + count,
                 (fIndex - offset - count) * sizeof(XMLCh));
    fIndex -= static_cast<XMLUInt32>(count);
    fBuffer[fIndex] = 0;
}

} // namespace tarkelc_3_1
