// A fixed pool of 32 XMLBuffers lent out to the scanners, and XMLBufBid, the
// scope guard through which a buffer is normally borrowed.
#ifndef TARKELC_XMLBUFFERMGR_HPP
#define TARKELC_XMLBUFFERMGR_HPP

#include <tarkelc/framework/XMLBuffer.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLBufferMgr : public XMemory {
public:
    explicit XMLBufferMgr(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLBufferMgr();

    // The first buffer not in use (made on first need), reset and marked in
    // use; RuntimeException when all 32 are taken.
    XMLBuffer& bidOnBuffer();
    // Marks a buffer of this pool free again; RuntimeException for a buffer
    // from elsewhere.
    void releaseBuffer(XMLBuffer& toRelease);

    XMLSize_t getBufferCount() const { return kBufferCount; }
    XMLSize_t getAvailableBufferCount() const;

private:
    XMLBufferMgr(const XMLBufferMgr&) = delete;
    XMLBufferMgr& operator=(const XMLBufferMgr&) = delete;

    static constexpr XMLSize_t kBufferCount = 32;

    XMLBuffer* fBufList[kBufferCount];
    MemoryManager* fMemoryManager;
};

// Bids for a buffer on construction and gives it back on destruction.
class TARKELC_EXPORT XMLBufBid : public XMemory {
public:
    explicit XMLBufBid(XMLBufferMgr* srcMgr) : fBuffer(srcMgr->bidOnBuffer()), fMgr(srcMgr) {}
    ~XMLBufBid() { fMgr->releaseBuffer(fBuffer); }

    XMLBuffer& getBuffer() { return fBuffer; }
    const XMLBuffer& getBuffer() const { return fBuffer; }
    const XMLCh* getRawBuffer() const { return fBuffer.getRawBuffer(); }
    XMLCh* getRawBuffer() { return fBuffer.getRawBuffer(); }
    XMLSize_t getLen() const { return fBuffer.getLen(); }
    bool isEmpty() const { return fBuffer.isEmpty(); }
    void reset() { fBuffer.reset(); }
    void append(XMLCh toAppend) { fBuffer.append(toAppend); }
    void append(const XMLCh* chars) { fBuffer.append(chars); }
    void append(const XMLCh* chars, XMLSize_t count) { fBuffer.append(chars, count); }
    void set(const XMLCh* chars) { fBuffer.set(chars); }
    void set(const XMLCh* chars, XMLSize_t count) { fBuffer.set(chars, count); }

private:
    XMLBufBid(const XMLBufBid&) = delete;
    XMLBufBid& operator=(const XMLBufBid&) = delete;

    XMLBuffer& fBuffer;
    XMLBufferMgr* fMgr;
};

} // namespace tarkelc_3_1

#endif
