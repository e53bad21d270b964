// Transcoding interfaces. XMLLCPTranscoder converts the library's own narrow
// texts (file names, exception arguments) to and from the local code page.
#ifndef TARKELC_TRANSSERVICE_HPP
#define TARKELC_TRANSSERVICE_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT XMLLCPTranscoder : public XMemory {
public:
    virtual ~XMLLCPTranscoder() {}

    // Into a caller's buffer of maxChars units (plus terminator); false if it does not fit.
    virtual bool transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                           MemoryManager* manager) = 0;
    virtual bool transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                           MemoryManager* manager) = 0;
    // New strings owned by the caller.
    virtual XMLCh* transcode(const char* toTranscode, MemoryManager* manager) = 0;
    virtual char* transcode(const XMLCh* toTranscode, MemoryManager* manager) = 0;
    virtual XMLSize_t calcRequiredSize(const XMLCh* srcText, MemoryManager* manager) = 0;
    virtual XMLSize_t calcRequiredSize(const char* srcText, MemoryManager* manager) = 0;

protected:
    XMLLCPTranscoder() {}

private:
    XMLLCPTranscoder(const XMLLCPTranscoder&) = delete;
    XMLLCPTranscoder& operator=(const XMLLCPTranscoder&) = delete;
};

} // namespace tarkelc_3_1

#endif
