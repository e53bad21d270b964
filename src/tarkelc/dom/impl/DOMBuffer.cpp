#include <tarkelc/dom/impl/DOMBuffer.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>
#include <limits>

namespace tarkelc_3_1 {

namespace {
const XMLSize_t kMaxChars = std::numeric_limits<XMLSize_t>::max() / (2 * sizeof(XMLCh)) - 16;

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
    : fBuffer(nullptr), fIndex(0), fCapacity(capacity), fDoc(doc)
{
    fBuffer = allocChars(doc, capacity);
    fBuffer[0] = 0;
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, const XMLCh* string)
    : fBuffer(nullptr), fIndex(0), fCapacity(0), fDoc(doc)
{
    const XMLSize_t len = XMLString::stringLen(string);
    fCapacity = len + 15;
    fBuffer = allocChars(doc, fCapacity);
    if (len)
        std::memcpy(fBuffer, string, len * sizeof(XMLCh));
    fIndex = len;
    fBuffer[len] = 0;
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
    : fBuffer(nullptr), fIndex(count), fCapacity(count), fDoc(doc)
{
    fBuffer = allocChars(doc, count);
    if (count)
        std::memcpy(fBuffer, chars, count * sizeof(XMLCh));
    fBuffer[count] = 0;
}

void DOMBuffer::expandCapacity(XMLSize_t extraNeeded)
{
    if (extraNeeded > kMaxChars - fIndex)
        throw OutOfMemoryException();
    const XMLSize_t needed = extraNeeded + fIndex;
    // Grow by a quarter so that repeated appends rarely reallocate.
    const XMLSize_t newCap = needed + needed / 4;
    XMLCh* newBuf = allocChars(fDoc, newCap);
    std::memcpy(newBuf, fBuffer, fIndex * sizeof(XMLCh));
    newBuf[fIndex] = 0;
    // The old array stays in the heap until the document goes.
    fBuffer = newBuf;
    fCapacity = newCap;
}

void DOMBuffer::append(const XMLCh* chars)
{
    append(chars, XMLString::stringLen(chars));
}

void DOMBuffer::append(const XMLCh* chars, XMLSize_t count)
{
    if (count >= fCapacity - fIndex)
        expandCapacity(count);
    if (count)
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    fIndex += count;
    fBuffer[fIndex] = 0;
}

void DOMBuffer::appendParsed(const XMLCh* chars, XMLSize_t count)
{
    // The array is usually the last thing taken from the document's heap
    // (text growing chunk by chunk while it is parsed): it just gets longer.
    if (count > fCapacity - fIndex) {
        if (count <= kMaxChars - fIndex &&
            fDoc->growInPlace(fBuffer, (fCapacity + 1) * sizeof(XMLCh),
                              (fIndex + count + 1) * sizeof(XMLCh)))
            fCapacity = fIndex + count;
        else
            expandCapacity(count);
    }
    if (count)
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    fIndex += count;
    fBuffer[fIndex] = 0;
}

bool DOMBuffer::appendInPlace(const XMLCh* chars, XMLSize_t count)
{
    if (count > fCapacity - fIndex) {
        if (count > kMaxChars - fIndex ||
            !fDoc->growInPlace(fBuffer, (fCapacity + 1) * sizeof(XMLCh),
                               (fIndex + count + 1) * sizeof(XMLCh)))
            return false;
        fCapacity = fIndex + count;
    }
    if (count)
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    fIndex += count;
    fBuffer[fIndex] = 0;
    return true;
}

void DOMBuffer::setExact(const XMLCh* chars, XMLSize_t count)
{
    XMLCh* newBuf = allocChars(fDoc, count);
    if (count)
        std::memcpy(newBuf, chars, count * sizeof(XMLCh));
    newBuf[count] = 0;
    // The old array stays in the heap until the document goes.
    fBuffer = newBuf;
    fIndex = count;
    fCapacity = count;
}

void DOMBuffer::set(const XMLCh* chars)
{
    set(chars, XMLString::stringLen(chars));
}

void DOMBuffer::set(const XMLCh* chars, XMLSize_t count)
{
    // Grown arrays are abandoned, not freed, so a source inside this buffer
    // stays readable; memmove covers a source inside the current array.
    if (count >= fCapacity) {
        fIndex = 0;
        expandCapacity(count);
    }
    if (count)
        std::memmove(fBuffer, chars, count * sizeof(XMLCh));
    fIndex = count;
    fBuffer[fIndex] = 0;
}

void DOMBuffer::insert(XMLSize_t offset, const XMLCh* chars, XMLSize_t count)
{
    // Text taken from this very buffer would move under the copy: work from
    // a fresh array then (the old one stays intact in the heap).
    const bool fromSelf = chars >= fBuffer && chars <= fBuffer + fCapacity;
    if (fromSelf || count >= fCapacity - fIndex)
        expandCapacity(count);
    std::memmove(fBuffer + offset + count, fBuffer + offset, (fIndex - offset) * sizeof(XMLCh));
    if (count)
        std::memcpy(fBuffer + offset, chars, count * sizeof(XMLCh));
    fIndex += count;
    fBuffer[fIndex] = 0;
}

void DOMBuffer::erase(XMLSize_t offset, XMLSize_t count)
{
    std::memmove(fBuffer + offset, fBuffer + offset + count,
                 (fIndex - offset - count) * sizeof(XMLCh));
    fIndex -= count;
    fBuffer[fIndex] = 0;
}

} // namespace tarkelc_3_1
