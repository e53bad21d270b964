// Bytes collected in a growing memory buffer.
#ifndef TARKELC_BINMEMOUTPUTSTREAM_HPP
#define TARKELC_BINMEMOUTPUTSTREAM_HPP

#include <tarkelc/util/BinOutputStream.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinMemOutputStream : public BinOutputStream {
public:
    explicit BinMemOutputStream(XMLSize_t initCapacity = 1023,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinMemOutputStream() override;

    // The bytes so far; the buffer always has zero bytes after them.
    const XMLByte* getRawBuffer() const { return fDataBuf; }
    XMLFilePos getSize() const { return fIndex; }
    void reset();

    XMLFilePos curPos() const override { return fIndex; }
    void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) override;

private:
    BinMemOutputStream(const BinMemOutputStream&) = delete;
    BinMemOutputStream& operator=(const BinMemOutputStream&) = delete;

    void ensureCapacity(XMLSize_t extraNeeded);

    MemoryManager* fMemoryManager;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
};

} // namespace tarkelc_3_1

#endif
