// IBM code page 1140: code page 037 with the euro sign at 9F.
#ifndef TARKELC_XMLIBM1140TRANSCODER_HPP
#define TARKELC_XMLIBM1140TRANSCODER_HPP

#include <tarkelc/util/XML256TableTranscoder.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLIBM1140Transcoder : public XML256TableTranscoder {
public:
    // Decodes one byte; used before a transcoder exists.
    static XMLCh xlatThisOne(const XMLByte toXlat);

    XMLIBM1140Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLIBM1140Transcoder() override;
};

} // namespace tarkelc_3_1

#endif
