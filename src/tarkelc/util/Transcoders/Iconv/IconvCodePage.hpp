// What iconv tells about one encoding, learnt once at first use and shared by
// every transcoder of that encoding: for a single-byte code page the 256-entry
// decoding table and its inverse; for a multi-byte one the length of each
// character by its first two bytes, with which decoded blocks get their
// per-character byte sizes without a second pass through iconv; and for a
// double-byte one (characters of one or two bytes, each one code unit) the
// unit of every byte and byte pair, through which it decodes without iconv.
#ifndef TARKELC_ICONVCODEPAGE_HPP
#define TARKELC_ICONVCODEPAGE_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT IconvCodePage : public XMemory {
public:
    // Decoding-table entry of a byte the code page leaves undefined.
    static const XMLCh kUndefined = 0xFFFF;

    // Probes the encoding named iconvName (upper case, ASCII). Null when iconv
    // cannot convert between it and UTF-16 in both directions.
    static IconvCodePage* probe(const XMLCh* const upperName, const char* const iconvName,
                                MemoryManager* const manager);
    ~IconvCodePage();

    const XMLCh* getKey() const { return fKey; }
    const char* getIconvName() const { return fIconvName; }
    // The iconv name of UTF-16 in host order.
    static const char* wideName();

    bool isSingleByte() const { return fFromTable != nullptr; }
    const XMLCh* fromTable() const { return fFromTable; }
    const XMLTransService::TransRec* toTable() const { return fToTable; }
    XMLSize_t toTableSize() const { return fToSize; }
    bool hasUndefinedBytes() const { return fHasUndefined; }

    // Multi-byte: whether the byte lengths below can be trusted (false for
    // encodings with shift states, whose bytes mean different things in
    // different states).
    bool hasLengths() const { return fLengths != nullptr; }
    // Length in bytes of the character starting at src (avail bytes there):
    // 1 to 4, 0 when the bytes cannot start a character, or kNeedMore when
    // avail is too short to tell.
    static const unsigned kNeedMore = 0xFF;
    unsigned charLength(const XMLByte* const src, const XMLSize_t avail) const;

    // Double-byte: the unit of a one-byte character, of a pair by lead and
    // trail byte (kUndefined where the pair is invalid), and the length by
    // first byte (1, 2 for a lead byte, 0 invalid).
    bool isDoubleByte() const { return fPairs != nullptr; }
    const XMLCh* singles() const { return fSingles; }
    const XMLCh* pairs() const { return fPairs; }
    const unsigned char* lengths() const { return fLengths; }

private:
    IconvCodePage(MemoryManager* const manager);
    IconvCodePage(const IconvCodePage&) = delete;
    IconvCodePage& operator=(const IconvCodePage&) = delete;

    bool buildTables(void* const toWide, void* const fromWide);
    void buildLengths(void* const toWide);

    XMLCh* fKey;
    char* fIconvName;
    XMLCh* fFromTable;
    XMLTransService::TransRec* fToTable;
    XMLSize_t fToSize;
    bool fHasUndefined;
    // By first byte: 1 a whole character, 0 invalid, 2 a lead byte whose
    // length fLengths2 gives by the second byte.
    unsigned char* fLengths;
    // 256 x 256: length (2 to 4) by first and second byte, 0 when invalid.
    unsigned char* fLengths2;
    XMLCh* fSingles;
    XMLCh* fPairs;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
