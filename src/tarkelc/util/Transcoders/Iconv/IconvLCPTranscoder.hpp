// Local code-page transcoder for a non-UTF-8 codeset, converting through
// iconv. Bytes the codeset cannot decode become U+FFFD; characters it cannot
// represent (and unpaired surrogates) become '?'.
#ifndef TARKELC_ICONVLCPTRANSCODER_HPP
#define TARKELC_ICONVLCPTRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class XMLMutex;

class TARKELC_EXPORT IconvLCPTranscoder : public XMLLCPTranscoder {
public:
    // Null when iconv cannot convert between the codeset and UTF-16.
    static IconvLCPTranscoder* create(const char* const codeset, MemoryManager* const manager);
    ~IconvLCPTranscoder() override;

    bool transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                   MemoryManager* manager) override;
    bool transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                   MemoryManager* manager) override;
    XMLCh* transcode(const char* toTranscode, MemoryManager* manager) override;
    char* transcode(const XMLCh* toTranscode, MemoryManager* manager) override;
    // Sizes without the terminator: bytes for XMLCh text, code units for narrow text.
    XMLSize_t calcRequiredSize(const XMLCh* srcText, MemoryManager* manager) override;
    XMLSize_t calcRequiredSize(const char* srcText, MemoryManager* manager) override;

private:
    IconvLCPTranscoder(void* toWide, void* fromWide, MemoryManager* manager);

    // Converts inLen bytes into at most outCap bytes (just counts when out is
    // null); complete is false when the output ran out of room.
    XMLSize_t convert(void* cd, const char* in, XMLSize_t inLen, char* out, XMLSize_t outCap,
                      XMLSize_t inUnit, const char* repl, XMLSize_t replLen, bool& complete);

    // iconv descriptors carry state, so one conversion runs at a time.
    void* fToWide;
    void* fFromWide;
    XMLMutex* fMutex;
};

} // namespace tarkelc_3_1

#endif
