// Abstract byte sink: the output counterpart of BinInputStream.
#ifndef TARKELC_BINOUTPUTSTREAM_HPP
#define TARKELC_BINOUTPUTSTREAM_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinOutputStream : public XMemory {
public:
    virtual ~BinOutputStream() {}

    // Bytes written so far.
    virtual XMLFilePos curPos() const = 0;
    virtual void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) = 0;

protected:
    BinOutputStream() {}

private:
    BinOutputStream(const BinOutputStream&) = delete;
    BinOutputStream& operator=(const BinOutputStream&) = delete;
};

} // namespace tarkelc_3_1

#endif
