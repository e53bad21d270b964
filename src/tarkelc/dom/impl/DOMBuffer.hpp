// The growable character array of a character-data node. The array lives on
// the heap of the document given to every operation that may grow it, has
// room for capacity + 1 characters and always ends with a zero. Released
// buffers are kept by the document for reuse.
#ifndef TARKELC_DOMBUFFER_HPP
#define TARKELC_DOMBUFFER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

class TARKELC_EXPORT DOMBuffer {
public:
    // No array: one is given by reserveArray, setArray or takeArray.
    DOMBuffer() : fBuffer(nullptr), fIndex(0), fCapacity(0) {}
    DOMBuffer(DOMDocumentImpl* doc, XMLSize_t capacity);
    DOMBuffer(DOMDocumentImpl* doc, const XMLCh* string);
    // Exactly the room for the count characters given (text a parser built:
    // it is rarely edited, and appends grow it where it lies when they can).
    DOMBuffer(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    // The longest text a buffer holds.
    static constexpr XMLSize_t kMaxTextChars = 0xffffffffu - 16;
    static XMLSize_t maxChars() { return kMaxTextChars; }
    // An empty array of doc's with room for capacity characters.
    void reserveArray(DOMDocumentImpl* doc, XMLSize_t capacity);
    // The count characters copied into array, which has exactly their room.
    void setArray(XMLCh* array, const XMLCh* chars, XMLSize_t count)
    {
        if (count)
            std::memcpy(array, chars, count * sizeof(XMLCh));
        array[count] = 0;
        fBuffer = array;
        fIndex = static_cast<XMLUInt32>(count);
        fCapacity = static_cast<XMLUInt32>(count);
    }
    // Takes the array of from, which is left without one.
    void takeArray(DOMBuffer& from)
    {
        fBuffer = from.fBuffer;
        fIndex = from.fIndex;
        fCapacity = from.fCapacity;
        from.fBuffer = nullptr;
        from.fIndex = 0;
        from.fCapacity = 0;
    }

    void append(DOMDocumentImpl* doc, const XMLCh* chars);
    void append(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    // append for a parser: grows the array where it lies when it can.
    void appendParsed(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    // append when there is room or the array can grow where it lies; false
    // (and nothing changed) otherwise.
    bool appendInPlace(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    // Replaces the text by count characters in an array of exactly that room.
    void setExact(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    void set(DOMDocumentImpl* doc, const XMLCh* chars);
    void set(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    void reset()
    {
        fIndex = 0;
        fBuffer[0] = 0;
    }
    // Inserts count characters at offset (offset at most the length).
    void insert(DOMDocumentImpl* doc, XMLSize_t offset, const XMLCh* chars, XMLSize_t count);
    // Removes count characters at offset; both must lie within the text.
    void erase(XMLSize_t offset, XMLSize_t count);
    // Cuts the text to its first count characters.
    void chop(XMLSize_t count)
    {
        if (count < fIndex) {
            fIndex = static_cast<XMLUInt32>(count);
            fBuffer[count] = 0;
        }
    }

    const XMLCh* getRawBuffer() const { return fBuffer; }
    XMLSize_t getLen() const { return fIndex; }
    XMLSize_t getCapacity() const { return fCapacity; }

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}

private:
    DOMBuffer(const DOMBuffer&) = delete;
    DOMBuffer& operator=(const DOMBuffer&) = delete;
    void expandCapacity(DOMDocumentImpl* doc, XMLSize_t extraNeeded);

    XMLCh* fBuffer;
    XMLUInt32 fIndex;
    XMLUInt32 fCapacity;
};

} // namespace tarkelc_3_1

#endif
