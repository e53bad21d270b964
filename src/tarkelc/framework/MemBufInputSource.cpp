/*
 * Wraps a caller's byte array as an input source and creates memory streams over it. The adopt
 * flag, fixed at construction, decides who frees the array, and the copy flag decides how streams
 * get at the bytes.
 */
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/util/BinMemInputStream.hpp>

namespace tarkelc_3_1 {

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const XMLCh* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager), fAdopted(adoptBuffer), fByteCount(byteCount),
      fCopyBufToStream(true), fSrcBytes(srcDocBytes)
{
}

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const char* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager), fAdopted(adoptBuffer), fByteCount(byteCount),
      fCopyBufToStream(true), fSrcBytes(srcDocBytes)
{
}

MemBufInputSource::~MemBufInputSource()
{
    if (fAdopted)
        delete[] fSrcBytes;
}

BinInputStream* MemBufInputSource::makeStream() const
{
    // A stream made by reference reads fSrcBytes itself, so the array must outlive it, whoever
    // owns it.
    return new (getMemoryManager()) BinMemInputStream(
        fSrcBytes, fByteCount,
        fCopyBufToStream ? BinMemInputStream::BufOpt_Copy : BinMemInputStream::BufOpt_Reference,
        getMemoryManager());
}

void MemBufInputSource::resetMemBufInputSource(const XMLByte* const srcDocBytes,
                                               const XMLSize_t byteCount)
{
    // Passing the same array again, perhaps with a new length, must not free it.
    if (fAdopted && srcDocBytes != fSrcBytes)
        delete[] fSrcBytes;
    // fAdopted is unchanged, so an adopting source also takes ownership of the new array.
    fSrcBytes = srcDocBytes;
    fByteCount = byteCount;
}

} // namespace tarkelc_3_1
