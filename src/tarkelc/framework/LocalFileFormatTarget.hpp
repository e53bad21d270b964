// Writes formatted bytes to a local file through a buffer that grows from
// 1 KB up to 64 KB; larger blocks go to the file directly.
#ifndef TARKELC_LOCALFILEFORMATTARGET_HPP
#define TARKELC_LOCALFILEFORMATTARGET_HPP

#include <tarkelc/framework/XMLFormatTarget.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT LocalFileFormatTarget : public XMLFormatTarget {
public:
    // Throws IOException when the file cannot be opened for writing.
    LocalFileFormatTarget(const XMLCh* const fileName,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    LocalFileFormatTarget(const char* const fileName,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Flushes and closes the file.
    ~LocalFileFormatTarget() override;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                    XMLFormatter* const formatter) override;
    void flush() override;

private:
    LocalFileFormatTarget(const LocalFileFormatTarget&) = delete;
    LocalFileFormatTarget& operator=(const LocalFileFormatTarget&) = delete;

    void allocateBuffer();

    FileHandle fSource;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
