// Bytes of a memory buffer: adopted, copied, or read in place.
#ifndef TARKELC_BINMEMINPUTSTREAM_HPP
#define TARKELC_BINMEMINPUTSTREAM_HPP

#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinMemInputStream : public BinInputStream {
public:
    enum BufOpts {
        BufOpt_Adopt,     // take the caller's buffer; freed with the memory manager
        BufOpt_Copy,      // copy the bytes into a buffer of the stream's own
        BufOpt_Reference  // read the caller's buffer in place; never freed
    };

    BinMemInputStream(const XMLByte* const initData, const XMLSize_t capacity,
                      const BufOpts bufOpt = BufOpt_Copy,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinMemInputStream() override;

    XMLFilePos getSize() const { return fCapacity; }
    void reset() { fCurIndex = 0; }

    XMLFilePos curPos() const override { return fCurIndex; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    const XMLByte* fBuffer;
    BufOpts fBufOpt;
    XMLSize_t fCapacity;
    XMLSize_t fCurIndex;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
