// A growable XMLCh buffer, the scanner's workhorse. With a full handler
// installed it never grows past the full size: instead it hands its content
// to the handler, which must consume it.
#ifndef TARKELC_XMLBUFFER_HPP
#define TARKELC_XMLBUFFER_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class XMLBuffer;

class TARKELC_EXPORT XMLBufferFullHandler {
public:
    virtual ~XMLBufferFullHandler() {}
    // Must consume the buffer's content (typically hand it on and reset the
    // buffer) and return true if it did.
    virtual bool bufferFull(XMLBuffer& toSend) = 0;

protected:
    XMLBufferFullHandler() {}
};

class TARKELC_EXPORT XMLBuffer : public XMemory {
public:
    explicit XMLBuffer(XMLSize_t capacity = 1023,
                       MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLBuffer();

    // A null handler or a size of 0 removes the handler. Otherwise the
    // capacity is capped at `fullSize`; content already past it goes to the
    // handler at once.
    void setFullHandler(XMLBufferFullHandler* handler, XMLSize_t fullSize);

    void append(XMLCh toAppend)
    {
        if (fIndex >= fCapacity)
            ensureCapacity(1);
        fBuffer[fIndex++] = toAppend;
    }
    // Appends `count` code units (nothing for 0).
    void append(const XMLCh* chars, XMLSize_t count)
    {
        if (!chars || !count)
            return;
        if (fIndex + count >= fCapacity)
            ensureCapacity(count);
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
        fIndex += count;
    }
    // Appends a zero-terminated text; null or empty appends nothing.
    void append(const XMLCh* chars);

    void set(const XMLCh* chars, XMLSize_t count)
    {
        fIndex = 0;
        append(chars, count);
    }
    void set(const XMLCh* chars)
    {
        fIndex = 0;
        append(chars);
    }

    // The content, terminated at the current length.
    const XMLCh* getRawBuffer() const
    {
        fBuffer[fIndex] = 0;
        return fBuffer;
    }
    XMLCh* getRawBuffer()
    {
        fBuffer[fIndex] = 0;
        return fBuffer;
    }

    void reset() { fIndex = 0; }
    bool getInUse() const { return fUsed; }
    void setInUse(bool state) { fUsed = state; }
    XMLSize_t getLen() const { return fIndex; }
    bool isEmpty() const { return fIndex == 0; }
    XMLSize_t getCapacity() const { return fCapacity; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Makes room for `extraNeeded` more code units: twice what is then
    // needed, or the full size under a full handler (which is asked to
    // consume the content when even that is too small). RuntimeException
    // when the room cannot be made.
    void ensureCapacity(XMLSize_t extraNeeded);

private:
    XMLBuffer(const XMLBuffer&) = delete;
    XMLBuffer& operator=(const XMLBuffer&) = delete;

    XMLSize_t fIndex;
    XMLSize_t fCapacity;
    XMLSize_t fFullSize;
    bool fUsed;
    MemoryManager* fMemoryManager;
    XMLBufferFullHandler* fFullHandler;
    // Always at least fCapacity + 1 code units, so a terminator fits.
    XMLCh* fBuffer;
};

} // namespace tarkelc_3_1

#endif
