// The transcoding service of this platform. It serves the intrinsic encodings,
// and every other encoding iconv knows: single-byte code pages through tables
// learnt from iconv once per encoding, multi-byte ones through iconv itself.
// It maps case through the library's Unicode case tables, and gives the local
// code page: the environment's codeset through iconv, UTF-8 when that is what
// the codeset is or when it cannot be told.
#ifndef TARKELC_ICONVTRANSSERVICE_HPP
#define TARKELC_ICONVTRANSSERVICE_HPP

#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>

namespace tarkelc_3_1 {

class IconvCodePage;
class XMLMutex;

class TARKELC_EXPORT IconvTransService : public XMLTransService {
public:
    explicit IconvTransService(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~IconvTransService() override;

    int compareIString(const XMLCh* const comp1, const XMLCh* const comp2) override;
    int compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                        const XMLSize_t maxChars) override;
    const XMLCh* getId() const override;
    XMLLCPTranscoder* makeNewLCPTranscoder(MemoryManager* manager) override;
    bool supportsSrcOfs() const override;
    void upperCase(XMLCh* const toUpperCase) override;
    void lowerCase(XMLCh* const toLowerCase) override;

    // The codeset of the environment's character-type locale, read without
    // changing the process locale; "UTF-8" when it cannot be told. The C
    // locale's ASCII counts as UTF-8, of which it is a subset.
    static void localCodeset(char* const toFill, const XMLSize_t maxChars);

protected:
    XMLTranscoder* makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager) override;

private:
    // What iconv told about each encoding asked for so far, by upper-case
    // name; only names iconv accepts get in, so it stays bounded.
    IconvCodePage* codePageFor(const XMLCh* const upperName, const char* const iconvName);

    MemoryManager* fMemoryManager;
    RefHashTableOf<IconvCodePage, StringHasher>* fCodePages;
    XMLMutex* fCodePagesMutex;
};

} // namespace tarkelc_3_1

#endif
