// IBM EBCDIC code page 037 (US/Canada).
#ifndef TARKELC_XMLEBCDICTRANSCODER_HPP
#define TARKELC_XMLEBCDICTRANSCODER_HPP

#include <tarkelc/util/XML256TableTranscoder.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLEBCDICTranscoder : public XML256TableTranscoder {
public:
    // Decodes one byte; used before a transcoder exists.
    static XMLCh xlatThisOne(const XMLByte toXlat);

    XMLEBCDICTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLEBCDICTranscoder() override;
};

} // namespace tarkelc_3_1

#endif
