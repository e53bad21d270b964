// Single-byte code pages driven by a 256-entry from-table and a sorted
// to-table. U+0000 is not representable (a table byte of 0 means "absent").
#ifndef TARKELC_XML256TABLETRANSCODER_HPP
#define TARKELC_XML256TABLETRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XML256TableTranscoder : public XMLTranscoder {
public:
    ~XML256TableTranscoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

protected:
    // The tables are static data of the subclass and are not copied.
    XML256TableTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                          const XMLCh* const fromTable, const XMLTransService::TransRec* const toTable,
                          const XMLSize_t toTableSize, MemoryManager* const manager);

    // The byte for toCheck, or 0 when the code page has none.
    XMLByte xlatOneTo(const XMLCh toXlat) const;

private:
    const XMLCh* fFromTable;
    const XMLTransService::TransRec* fToTable;
    XMLSize_t fToSize;
};

} // namespace tarkelc_3_1

#endif
