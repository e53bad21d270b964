// A growable byte buffer for HTTP requests and responses; a NUL always fits
// after the data.
#ifndef TARKELC_CHARBUFFER_HPP
#define TARKELC_CHARBUFFER_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT CharBuffer : public XMemory {
public:
    explicit CharBuffer(XMLSize_t capacity = 1023,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~CharBuffer();

    // A null or empty input changes nothing.
    void append(const char* const chars);
    void append(const char* const chars, const XMLSize_t count);
    void appendDecimalNumber(unsigned int n);

    // The data followed by a NUL.
    char* getRawBuffer();
    const char* getRawBuffer() const;
    XMLSize_t getLen() const { return fIndex; }
    void reset() { fIndex = 0; }
    void set(const char* const chars);

private:
    CharBuffer(const CharBuffer&) = delete;
    CharBuffer& operator=(const CharBuffer&) = delete;

    void ensureCapacity(const XMLSize_t extraNeeded);

    XMLSize_t fCapacity;
    XMLSize_t fIndex;
    char* fBuffer;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
