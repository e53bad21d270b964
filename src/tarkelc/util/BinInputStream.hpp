// A source of raw bytes, read once from start to end.
#ifndef TARKELC_BININPUTSTREAM_HPP
#define TARKELC_BININPUTSTREAM_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinInputStream : public XMemory {
public:
    virtual ~BinInputStream() {}

    // Bytes delivered so far.
    virtual XMLFilePos curPos() const = 0;
    // Reads at most maxToRead bytes into toFill; 0 at the end of the data.
    virtual XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) = 0;
    // The MIME type when the transport knows it, else null.
    virtual const XMLCh* getContentType() const = 0;

protected:
    BinInputStream() {}

private:
    BinInputStream(const BinInputStream&) = delete;
    BinInputStream& operator=(const BinInputStream&) = delete;
};

} // namespace tarkelc_3_1

#endif
