// Transcoding interfaces: the transcoding service that turns encoding names
// into transcoders, the transcoder base classes, and whole-string wrappers.
// XMLLCPTranscoder converts the library's own narrow texts (file names,
// exception arguments) to and from the local code page.
#ifndef TARKELC_TRANSSERVICE_HPP
#define TARKELC_TRANSSERVICE_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLRecognizer.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class ENameMap;
class MemoryManager;
class XMLLCPTranscoder;
class XMLTranscoder;

class TARKELC_EXPORT XMLTransService : public XMemory {
public:
    enum Codes {
        Ok = 0,
        UnsupportedEncoding = 1,
        InternalFailure = 2,
        SupportFilesNotFound = 3
    };

    // One entry of a single-byte to-table, sorted by intCh.
    struct TransRec {
        XMLCh intCh;
        XMLByte extCh;
    };

    virtual ~XMLTransService();

    virtual int compareIString(const XMLCh* const comp1, const XMLCh* const comp2) = 0;
    virtual int compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                                const XMLSize_t maxChars) = 0;
    virtual const XMLCh* getId() const = 0;
    virtual XMLLCPTranscoder* makeNewLCPTranscoder(MemoryManager* manager) = 0;
    virtual bool supportsSrcOfs() const = 0;
    virtual void upperCase(XMLCh* const toUpperCase) = 0;
    virtual void lowerCase(XMLCh* const toLowerCase) = 0;

    // The caller owns the result; resValue tells why it is null.
    XMLTranscoder* makeNewTranscoderFor(const XMLCh* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLTranscoder* makeNewTranscoderFor(const char* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLTranscoder* makeNewTranscoderFor(XMLRecognizer::Encodings encodingEnum, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // Adds (or replaces) a registry entry; the registry adopts the mapping.
    static void addEncoding(const XMLCh* const encoding, ENameMap* const ownMapping);

    static void strictIANAEncoding(const bool newState);
    static bool isStrictIANAEncoding();

protected:
    XMLTransService();

    // The platform's own transcoders, for names the intrinsic registry lacks.
    virtual XMLTranscoder* makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                                const XMLSize_t blockSize,
                                                MemoryManager* const manager) = 0;

    // Fills the intrinsic registry; a platform service may extend it.
    virtual void initTransService();

    friend class XMLPlatformUtils;

private:
    XMLTransService(const XMLTransService&) = delete;
    XMLTransService& operator=(const XMLTransService&) = delete;

    XMLTranscoder* makeFromMapping(ENameMap* mapping, Codes& resValue, XMLSize_t blockSize,
                                   MemoryManager* manager);

    static bool gStrictIANAEncoding;
};

class TARKELC_EXPORT XMLTranscoder : public XMemory {
public:
    enum UnRepOpts {
        UnRep_Throw = 0,
        UnRep_RepChar = 1
    };

    virtual ~XMLTranscoder();

    // Decodes whole characters from at most srcCount bytes into at most
    // maxChars code units. charSizes receives, for each unit written, the
    // number of source bytes it came from (0 for the second unit of a
    // surrogate pair); it must have room for maxChars entries. A partial
    // character at the end of the input is left unconsumed.
    virtual XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                    XMLCh* const toFill, const XMLSize_t maxChars,
                                    XMLSize_t& bytesEaten, unsigned char* const charSizes) = 0;

    // Encodes whole characters into at most maxBytes bytes. A high surrogate
    // at the very end of the input is left for the next call.
    virtual XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                  XMLByte* const toFill, const XMLSize_t maxBytes,
                                  XMLSize_t& charsEaten, const UnRepOpts options) = 0;

    virtual bool canTranscodeTo(const unsigned int toCheck) = 0;

    XMLSize_t getBlockSize() const { return fBlockSize; }
    const XMLCh* getEncodingName() const { return fEncodingName; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    XMLTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // Throws code 77 for a character this encoding cannot represent.
    [[noreturn]] void throwUnrepresentable(XMLUInt32 toEncode) const;

private:
    XMLTranscoder(const XMLTranscoder&) = delete;
    XMLTranscoder& operator=(const XMLTranscoder&) = delete;

    XMLSize_t fBlockSize;
    XMLCh* fEncodingName;
    MemoryManager* fMemoryManager;
};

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

// Encodes a whole XMLCh string. The result is followed by four zero bytes,
// a terminator wide enough for any encoding.
class TARKELC_EXPORT TranscodeToStr : public XMemory {
public:
    TranscodeToStr(const XMLCh* in, const char* encoding,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLSize_t length, const char* encoding,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLTranscoder* trans,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~TranscodeToStr();

    const XMLByte* str() const { return fString; }
    XMLSize_t length() const { return fBytesWritten; }
    // Hands the bytes to the caller, who frees them with the same manager.
    XMLByte* adopt();

private:
    TranscodeToStr(const TranscodeToStr&) = delete;
    TranscodeToStr& operator=(const TranscodeToStr&) = delete;

    void transcode(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans);
    void transcodeWith(const XMLCh* in, XMLSize_t length, const char* encoding);

    XMLByte* fString;
    XMLSize_t fBytesWritten;
    MemoryManager* fMemoryManager;
};

// Decodes a whole byte string into a zero-terminated XMLCh string.
class TARKELC_EXPORT TranscodeFromStr : public XMemory {
public:
    TranscodeFromStr(const XMLByte* data, XMLSize_t length, const char* encoding,
                     MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeFromStr(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans,
                     MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~TranscodeFromStr();

    const XMLCh* str() const { return fString; }
    XMLSize_t length() const { return fCharsWritten; }
    // Hands the text to the caller, who frees it with the same manager.
    XMLCh* adopt();

private:
    TranscodeFromStr(const TranscodeFromStr&) = delete;
    TranscodeFromStr& operator=(const TranscodeFromStr&) = delete;

    void transcode(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans);

    XMLCh* fString;
    XMLSize_t fCharsWritten;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
