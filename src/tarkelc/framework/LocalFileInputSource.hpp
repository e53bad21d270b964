// A local file. Its system id is the absolute path, or the path resolved
// against the directory of a base path.
#ifndef TARKELC_LOCALFILEINPUTSOURCE_HPP
#define TARKELC_LOCALFILEINPUTSOURCE_HPP

#include <tarkelc/framework/InputSource.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT LocalFileInputSource : public InputSource {
public:
    LocalFileInputSource(const XMLCh* const basePath, const XMLCh* const relativePath,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    LocalFileInputSource(const XMLCh* const filePath,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~LocalFileInputSource() override {}

    BinInputStream* makeStream() const override;
};

} // namespace tarkelc_3_1

#endif
