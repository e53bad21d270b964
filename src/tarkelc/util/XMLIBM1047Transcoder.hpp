// IBM code page 1047 (Latin-1 open systems); bytes 15 and 25 both decode to LF.
#ifndef TARKELC_XMLIBM1047TRANSCODER_HPP
#define TARKELC_XMLIBM1047TRANSCODER_HPP

#include <tarkelc/util/XML256TableTranscoder.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLIBM1047Transcoder : public XML256TableTranscoder {
public:
    // Decodes one byte; used before a transcoder exists.
    static XMLCh xlatThisOne(const XMLByte toXlat);

    XMLIBM1047Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLIBM1047Transcoder() override;
};

} // namespace tarkelc_3_1

#endif
