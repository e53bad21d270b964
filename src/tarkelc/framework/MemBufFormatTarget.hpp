// Collects formatted bytes in a growing memory buffer.
#ifndef TARKELC_MEMBUFFORMATTARGET_HPP
#define TARKELC_MEMBUFFORMATTARGET_HPP

#include <tarkelc/framework/XMLFormatTarget.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

// Appends each write at fIndex and moves to a larger block when the capacity is reached, so the
// output stays contiguous. The object owns the block and frees it in its destructor.
class TARKELC_EXPORT MemBufFormatTarget : public XMLFormatTarget {
public:
    explicit MemBufFormatTarget(XMLSize_t initCapacity = 1023,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MemBufFormatTarget() override;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                    XMLFormatter* const formatter) override;

    // The bytes so far, followed by four zero bytes.
    const XMLByte* getRawBuffer() const;
    // Leaves out the four terminating zeros.
    XMLSize_t getLen() const { return fIndex; }
    // Keeps the allocated memory for the next output; only the length returns to zero.
    void reset();

private:
    MemBufFormatTarget(const MemBufFormatTarget&) = delete;
    MemBufFormatTarget& operator=(const MemBufFormatTarget&) = delete;

    // Replaces the block, so pointers obtained earlier from getRawBuffer become stale.
    void grow(XMLSize_t needed);

    MemoryManager* fMemoryManager;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    // Excludes the four spare bytes allocated behind it.
    XMLSize_t fCapacity;
};

} // namespace tarkelc_3_1

#endif
