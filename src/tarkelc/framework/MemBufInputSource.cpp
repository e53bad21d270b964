/*
 * Serves a document from a byte array, holding the caller's pointer rather than a copy.
 * Construction and reset both reject a null pointer with a nonzero count, and each new stream
 * starts from the current pointer and count. The adopt flag, set only at construction, decides
 * whether reset and the destructor free the array.
 */
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/BinMemInputStream.hpp>

namespace tarkelc_3_1 {

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const XMLCh* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager), fAdopted(adoptBuffer), fByteCount(byteCount),
      fCopyBufToStream(true), fSrcBytes(srcDocBytes)
{
    checkBytes();
}

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const char* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager), fAdopted(adoptBuffer), fByteCount(byteCount),
      fCopyBufToStream(true), fSrcBytes(srcDocBytes)
{
    checkBytes();
}

// Bytes promised without a buffer to hold them would be read from nowhere.
void MemBufInputSource::checkBytes() const
{
    // Null with count 0 passes as an empty source; null with count 5 throws.
    if (!fSrcBytes && fByteCount)
        ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, getMemoryManager());
}

MemBufInputSource::~MemBufInputSource()
{
    if (fAdopted)
        delete[] fSrcBytes;
}

BinInputStream* MemBufInputSource::makeStream() const
{
    // In reference mode the bytes must outlive the stream, so a reset that frees them must wait.
    return new (getMemoryManager()) BinMemInputStream(
        fSrcBytes, fByteCount,
        fCopyBufToStream ? BinMemInputStream::BufOpt_Copy : BinMemInputStream::BufOpt_Reference,
        getMemoryManager());
}

void MemBufInputSource::resetMemBufInputSource(const XMLByte* const srcDocBytes,
                                               const XMLSize_t byteCount)
{
    if (!srcDocBytes && byteCount)
        ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, getMemoryManager());
    // Passing the same pointer again only changes the count. Adoption carries over, so an adopting
    // source's new buffer must also come from new[].
    if (fAdopted && srcDocBytes != fSrcBytes)
        delete[] fSrcBytes;
    fSrcBytes = srcDocBytes;
    fByteCount = byteCount;
}

} // namespace tarkelc_3_1
