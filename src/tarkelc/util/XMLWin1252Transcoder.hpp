// Windows code page 1252; its five undefined bytes decode to the same code points.
#ifndef TARKELC_XMLWIN1252TRANSCODER_HPP
#define TARKELC_XMLWIN1252TRANSCODER_HPP

#include <tarkelc/util/XML256TableTranscoder.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLWin1252Transcoder : public XML256TableTranscoder {
public:
    // Decodes one byte; used before a transcoder exists.
    static XMLCh xlatThisOne(const XMLByte toXlat);

    XMLWin1252Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLWin1252Transcoder() override;
};

} // namespace tarkelc_3_1

#endif
