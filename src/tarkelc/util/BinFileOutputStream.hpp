// Bytes written to a local file through the platform file functions.
#ifndef TARKELC_BINFILEOUTPUTSTREAM_HPP
#define TARKELC_BINFILEOUTPUTSTREAM_HPP

#include <tarkelc/util/BinOutputStream.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinFileOutputStream : public BinOutputStream {
public:
    // A file that cannot be opened leaves the stream closed (getIsOpen).
    BinFileOutputStream(const XMLCh* const fileName,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BinFileOutputStream(const char* const fileName,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinFileOutputStream() override;

    bool getIsOpen() const { return fSource != nullptr; }
    XMLFilePos getSize() const;
    // Back to the start of the file.
    void reset();

    XMLFilePos curPos() const override;
    void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) override;

private:
    FileHandle fSource;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
