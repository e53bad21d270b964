// Bytes of a local file, or of any file handle the stream adopts (standard input).
#ifndef TARKELC_BINFILEINPUTSTREAM_HPP
#define TARKELC_BINFILEINPUTSTREAM_HPP

#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinFileInputStream : public BinInputStream {
public:
    // A file that cannot be opened leaves the stream closed; no exception.
    BinFileInputStream(const XMLCh* const fileName,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BinFileInputStream(const char* const fileName,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BinFileInputStream(const FileHandle toAdopt,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinFileInputStream() override;

    bool getIsOpen() const { return fSource != nullptr; }
    XMLFilePos getSize() const;
    void reset();

    XMLFilePos curPos() const override { return fBytesRead; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    FileHandle fSource;
    MemoryManager* fMemoryManager;
    // Counted here rather than asked of the handle, so that pipes have a position too.
    XMLFilePos fBytesRead;
};

} // namespace tarkelc_3_1

#endif
