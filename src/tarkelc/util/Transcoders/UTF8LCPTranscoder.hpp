// Local code-page transcoder for a UTF-8 locale. Malformed input bytes become
// U+FFFD; unpaired surrogates are written as U+FFFD.
#ifndef TARKELC_UTF8LCPTRANSCODER_HPP
#define TARKELC_UTF8LCPTRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT UTF8LCPTranscoder : public XMLLCPTranscoder {
public:
    UTF8LCPTranscoder() {}
    ~UTF8LCPTranscoder() override {}

    bool transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                   MemoryManager* manager) override;
    bool transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                   MemoryManager* manager) override;
    XMLCh* transcode(const char* toTranscode, MemoryManager* manager) override;
    char* transcode(const XMLCh* toTranscode, MemoryManager* manager) override;
    XMLSize_t calcRequiredSize(const XMLCh* srcText, MemoryManager* manager) override;
    XMLSize_t calcRequiredSize(const char* srcText, MemoryManager* manager) override;
};

} // namespace tarkelc_3_1

#endif
