/*
 * Finds a transcoder for an encoding name or a recognizer enum value, and converts whole strings
 * with it. Two process-wide maps of adopted factories back the lookups: initializeTransService
 * creates them empty, initTransService fills them with the built-in encodings and addEncoding adds
 * further names. A lookup that misses its map goes on to the platform's makeNewXMLTranscoder.
 * TranscodeToStr and TranscodeFromStr get a transcoder by name through fgTransService or borrow
 * the caller's, then call it in a loop, growing their buffer until the input is used up. The maps
 * must exist before initTransService runs, since it uses them unchecked.
 */
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/EncodingValidator.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/TransENameMap.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XML88591Transcoder.hpp>
#include <tarkelc/util/XMLASCIITranscoder.hpp>
#include <tarkelc/util/XMLChTranscoder.hpp>
#include <tarkelc/util/XMLEBCDICTranscoder.hpp>
#include <tarkelc/util/XMLIBM1047Transcoder.hpp>
#include <tarkelc/util/XMLIBM1140Transcoder.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUCS4Transcoder.hpp>
#include <tarkelc/util/XMLUTF16Transcoder.hpp>
#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLWin1252Transcoder.hpp>

#include <cstring>
#include <initializer_list>

namespace tarkelc_3_1 {

namespace {

// The name map: upper-case encoding name to an adopted factory. Intrinsic
// entries are keyed by their factory's own name; names given to addEncoding
// are kept as upper-case copies in gAddedKeys.
RefHashTableOf<ENameMap, StringHasher>* gMappings = nullptr;
// The table stores key pointers without copying them, so these strings have to live as long as the
// entries that point at them.
RefArrayVectorOf<XMLCh>* gAddedKeys = nullptr;
// Recognizer map: one adopted factory per intrinsic family (a slot may be null).
RefVectorOf<ENameMap>* gMappingsRecognizer = nullptr;

// Takes ownership of the factory in all cases. If the key is already present, the table deletes
// the old factory and switches the entry to the new key pointer; that switch matters because the
// old key may be the name held inside the deleted factory.
void putMapping(const XMLCh* key, ENameMap* mapping)
{
    // Putting can throw while the table grows or creates a node, and until it returns nothing else
    // owns the factory. The guard lets go only after the table has taken over.
    Janitor<ENameMap> janMapping(mapping);
    gMappings->put(key, mapping);
    janMapping.release();
}

// The key is the name string owned by the factory itself, so key and value live and die together.
// The name is stored as it stands, while lookups use an upper-cased name, so a name passed here
// has to be in upper case already to be found.
void addIntrinsic(ENameMap* mapping)
{
    putMapping(mapping->getKey(), mapping);
}

// Replaces the null that initializeTransService appended for this encoding, so it can only be used
// after that function has run.
void setRecognizerSlot(XMLRecognizer::Encodings slot, ENameMap* mapping)
{
    gMappingsRecognizer->setElementAt(mapping, slot);
}

// The wrappers' transcoder for an encoding name; throws when there is none.
XMLTranscoder* makeTranscoderOrThrow(const char* encoding, MemoryManager* manager)
{
    // The code in res is not looked at: a null result alone decides that the lookup failed. On
    // success the caller owns the transcoder, and the callers here hand it straight to a Janitor.
    XMLTransService::Codes res = XMLTransService::Ok;
    XMLTranscoder* trans =
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding, res, 2048, manager);
    if (!trans)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableToCreateConverterForEncoding,
                            encoding, manager);
    return trans;
}

// UTF-32 in a stated byte order is UCS-4 in that order ("UTF-32" itself is
// among the UCS-4 names).
const XMLCh kUTF32LE[] = u"UTF-32LE";
const XMLCh kUTF32BE[] = u"UTF-32BE";

// Room below which a transcoder that made no progress is given more space
// instead of being reported as stuck: enough for any single character.
const XMLSize_t kMinProgressRoom = 16;

} // namespace

// ---------------------------------------------------------------------------
// Registry lifetime
// ---------------------------------------------------------------------------
void XMLInitializer::initializeTransService()
{
    // This constructor form, without a flag, makes the table adopting, so deleting it later also
    // deletes the registered factories.
    gMappings = new RefHashTableOf<ENameMap, StringHasher>(103);
    gAddedKeys = new RefArrayVectorOf<XMLCh>(8);
    gMappingsRecognizer = new RefVectorOf<ENameMap>(XMLRecognizer::Encodings_Count);
    // One null per encoding makes the enum value usable as an index from the start. A slot that
    // stays null sends the enum lookup on to the platform.
    for (XMLSize_t i = 0; i < XMLRecognizer::Encodings_Count; ++i)
        gMappingsRecognizer->addElement(nullptr);
}

void XMLInitializer::terminateTransService()
{
    // The name table is deleted before gAddedKeys because its entries point at those strings.
    // Setting the pointers to null makes later lookups skip the maps and makes addEncoding return
    // early, instead of using freed memory.
    delete gMappingsRecognizer;
    gMappingsRecognizer = nullptr;
    delete gMappings;
    gMappings = nullptr;
    delete gAddedKeys;
    gAddedKeys = nullptr;
}

// ---------------------------------------------------------------------------
// XMLTransService
// ---------------------------------------------------------------------------
bool XMLTransService::gStrictIANAEncoding = false;

XMLTransService::XMLTransService()
{
}

XMLTransService::~XMLTransService()
{
}

// Registers a factory under an upper-case copy of the name, so that "My-Enc" is stored as "MY-ENC"
// and found in any ASCII casing. A name already registered, built-in ones included, gets the new
// factory and the old one is deleted.
void XMLTransService::addEncoding(const XMLCh* const encoding, ENameMap* const ownMapping)
{
    // Ownership is taken before the checks, so the factory is also disposed of when there is no
    // map or no name.
    Janitor<ENameMap> janMapping(ownMapping);
    if (!gMappings || !encoding)
        return;
    XMLCh* key = XMLString::replicate(encoding, XMLPlatformUtils::fgMemoryManager);
    XMLString::upperCaseASCII(key);
    // The vector keeps the copy until terminateTransService, even if a later call replaces the
    // entry and its key pointer.
    gAddedKeys->addElement(key);
    putMapping(key, janMapping.release());
}

// The flag is static and so applies to the whole process. It is consulted by the lookup by name,
// but not by the one by recognizer enum.
void XMLTransService::strictIANAEncoding(const bool newState)
{
    gStrictIANAEncoding = newState;
}

bool XMLTransService::isStrictIANAEncoding()
{
    return gStrictIANAEncoding;
}

// The factory stays in its map and the caller owns the transcoder made from it. ENameMapFor and
// EEndianNameMapFor pass their own registered name on, so the transcoder carries that name and not
// the caller's spelling of it.
XMLTranscoder* XMLTransService::makeFromMapping(ENameMap* mapping, Codes& resValue,
                                                XMLSize_t blockSize, MemoryManager* manager)
{
    XMLTranscoder* result = mapping->makeNew(blockSize, manager);
    resValue = result ? Ok : InternalFailure;
    return result;
}

// Looks the name up in the registry first and asks the platform only when there is no entry. A
// registered factory that returns null ends the search with InternalFailure; the platform is not
// tried then.
XMLTranscoder* XMLTransService::makeNewTranscoderFor(const XMLCh* const encodingName,
                                                     Codes& resValue, const XMLSize_t blockSize,
                                                     MemoryManager* const manager)
{
    if (!encodingName) {
        resValue = UnsupportedEncoding;
        return nullptr;
    }
    // This test comes before the registry lookup, so in strict mode a name added through
    // addEncoding is refused as well unless the validator knows it.
    if (gStrictIANAEncoding && !EncodingValidator::instance()->isValidEncoding(encodingName)) {
        resValue = UnsupportedEncoding;
        return nullptr;
    }

    // The name is folded in a local copy, with one extra unit for the terminator. This leaves the
    // caller's string untouched, and the platform later receives the original spelling. If the
    // copy fails, no lookup is attempted.
    const XMLSize_t kMaxName = 2048;
    XMLCh upName[kMaxName + 1];
    if (!XMLString::copyNString(upName, encodingName, kMaxName)) {
        resValue = InternalFailure;
        return nullptr;
    }
    XMLString::upperCaseASCII(upName);

    // The map is null before initializeTransService and after terminateTransService; the platform
    // alone answers then.
    if (gMappings) {
        if (ENameMap* mapping = gMappings->get(upName))
            return makeFromMapping(mapping, resValue, blockSize, manager);
    }

    // The platform sets resValue itself when it has nothing.
    XMLTranscoder* result = makeNewXMLTranscoder(encodingName, resValue, blockSize, manager);
    if (result)
        resValue = Ok;
    return result;
}

XMLTranscoder* XMLTransService::makeNewTranscoderFor(const char* const encodingName,
                                                     Codes& resValue, const XMLSize_t blockSize,
                                                     MemoryManager* const manager)
{
    if (!encodingName) {
        resValue = UnsupportedEncoding;
        return nullptr;
    }
    XMLCh* name = XMLString::transcode(encodingName, manager);
    // Frees the converted name with the manager that allocated it, once the inner lookup has
    // returned or thrown.
    ArrayJanitor<XMLCh> janName(name, manager);
    return makeNewTranscoderFor(name, resValue, blockSize, manager);
}

// Looks the factory up by position instead of by name, so neither upper-casing nor the strict
// check takes part. A null slot falls back to the platform under the recognizer's name for the
// encoding.
XMLTranscoder* XMLTransService::makeNewTranscoderFor(XMLRecognizer::Encodings encodingEnum,
                                                     Codes& resValue, const XMLSize_t blockSize,
                                                     MemoryManager* const manager)
{
    // The value is used directly as a vector index below, so it must be checked first.
    if (encodingEnum < XMLRecognizer::Encodings_Min || encodingEnum > XMLRecognizer::Encodings_Max) {
        resValue = InternalFailure;
        return nullptr;
    }
    if (gMappingsRecognizer) {
        if (ENameMap* mapping = gMappingsRecognizer->elementAt(encodingEnum))
            return makeFromMapping(mapping, resValue, blockSize, manager);
    }

    XMLTranscoder* result = makeNewXMLTranscoder(XMLRecognizer::nameForEncoding(encodingEnum, manager),
                                                 resValue, blockSize, manager);
    if (result)
        resValue = Ok;
    return result;
}

// Fills both maps with the built-in encodings and expects initializeTransService to have run.
void XMLTransService::initTransService()
{
    // The flag passed to the factories below means "swap bytes". On a little-endian host bigEndian
    // is false, so the L variants get false and read directly, while the B variants get !false,
    // which is true, and swap. On a big-endian host it is the other way round.
    const bool bigEndian = XMLPlatformUtils::fgXMLChBigEndian;

    // The slot and the name entry get separate factory objects, even for the same name, because
    // both containers adopt what they hold; a shared object would be deleted twice.
    setRecognizerSlot(XMLRecognizer::TARKEL_XMLCH,
                      new ENameMapFor<XMLChTranscoder>(XMLUni::fgXMLChEncodingString));
    addIntrinsic(new ENameMapFor<XMLChTranscoder>(XMLUni::fgXMLChEncodingString));

    setRecognizerSlot(XMLRecognizer::US_ASCII,
                      new ENameMapFor<XMLASCIITranscoder>(XMLUni::fgUSASCIIEncodingString));
    // Each alias needs its own factory, since the table key is the name stored in that factory.
    for (const XMLCh* name : {XMLUni::fgUSASCIIEncodingString, XMLUni::fgUSASCIIEncodingString2,
                              XMLUni::fgUSASCIIEncodingString3, XMLUni::fgUSASCIIEncodingString4})
        addIntrinsic(new ENameMapFor<XMLASCIITranscoder>(name));

    setRecognizerSlot(XMLRecognizer::UTF_8,
                      new ENameMapFor<XMLUTF8Transcoder>(XMLUni::fgUTF8EncodingString));
    for (const XMLCh* name : {XMLUni::fgUTF8EncodingString, XMLUni::fgUTF8EncodingString2})
        addIntrinsic(new ENameMapFor<XMLUTF8Transcoder>(name));

    // No recognizer slot is set for this family, so these factories are reached by name only.
    for (const XMLCh* name :
         {XMLUni::fgISO88591EncodingString, XMLUni::fgISO88591EncodingString2,
          XMLUni::fgISO88591EncodingString3, XMLUni::fgISO88591EncodingString4,
          XMLUni::fgISO88591EncodingString5, XMLUni::fgISO88591EncodingString6,
          XMLUni::fgISO88591EncodingString7, XMLUni::fgISO88591EncodingString8,
          XMLUni::fgISO88591EncodingString9, XMLUni::fgISO88591EncodingString10,
          XMLUni::fgISO88591EncodingString11, XMLUni::fgISO88591EncodingString12})
        addIntrinsic(new ENameMapFor<XML88591Transcoder>(name));

    // UTF-16 and UCS-4 with an explicit order swap when it differs from the
    // host's; the plain names read host order (the reader decides the real
    // order from the byte-order mark).
    setRecognizerSlot(XMLRecognizer::UTF_16L,
                      new EEndianNameMapFor<XMLUTF16Transcoder>(XMLUni::fgUTF16LEncodingString, bigEndian));
    for (const XMLCh* name : {XMLUni::fgUTF16LEncodingString, XMLUni::fgUTF16LEncodingString2})
        addIntrinsic(new EEndianNameMapFor<XMLUTF16Transcoder>(name, bigEndian));

    setRecognizerSlot(XMLRecognizer::UTF_16B,
                      new EEndianNameMapFor<XMLUTF16Transcoder>(XMLUni::fgUTF16BEncodingString, !bigEndian));
    for (const XMLCh* name : {XMLUni::fgUTF16BEncodingString, XMLUni::fgUTF16BEncodingString2})
        addIntrinsic(new EEndianNameMapFor<XMLUTF16Transcoder>(name, !bigEndian));

    setRecognizerSlot(XMLRecognizer::UCS_4L,
                      new EEndianNameMapFor<XMLUCS4Transcoder>(XMLUni::fgUCS4LEncodingString, bigEndian));
    for (const XMLCh* name : {XMLUni::fgUCS4LEncodingString, XMLUni::fgUCS4LEncodingString2, kUTF32LE})
        addIntrinsic(new EEndianNameMapFor<XMLUCS4Transcoder>(name, bigEndian));

    setRecognizerSlot(XMLRecognizer::UCS_4B,
                      new EEndianNameMapFor<XMLUCS4Transcoder>(XMLUni::fgUCS4BEncodingString, !bigEndian));
    for (const XMLCh* name : {XMLUni::fgUCS4BEncodingString, XMLUni::fgUCS4BEncodingString2, kUTF32BE})
        addIntrinsic(new EEndianNameMapFor<XMLUCS4Transcoder>(name, !bigEndian));

    for (const XMLCh* name :
         {XMLUni::fgUTF16EncodingString, XMLUni::fgUTF16EncodingString2,
          XMLUni::fgUTF16EncodingString3, XMLUni::fgUTF16EncodingString4,
          XMLUni::fgUTF16EncodingString5, XMLUni::fgUTF16EncodingString6,
          XMLUni::fgUTF16EncodingString7})
        addIntrinsic(new EEndianNameMapFor<XMLUTF16Transcoder>(name, false));

    for (const XMLCh* name :
         {XMLUni::fgUCS4EncodingString, XMLUni::fgUCS4EncodingString2, XMLUni::fgUCS4EncodingString3,
          XMLUni::fgUCS4EncodingString4, XMLUni::fgUCS4EncodingString5})
        addIntrinsic(new EEndianNameMapFor<XMLUCS4Transcoder>(name, false));

    // "EBCDIC" names only the recognizer's family, not a registry entry.
    setRecognizerSlot(XMLRecognizer::EBCDIC,
                      new ENameMapFor<XMLEBCDICTranscoder>(XMLUni::fgEBCDICEncodingString));
    // These names give the same transcoder type as the EBCDIC recognizer slot above, whereas the
    // IBM1047 and IBM1140 names below have types of their own.
    for (const XMLCh* name : {XMLUni::fgIBM037EncodingString, XMLUni::fgIBM037EncodingString2})
        addIntrinsic(new ENameMapFor<XMLEBCDICTranscoder>(name));

    for (const XMLCh* name : {XMLUni::fgIBM1047EncodingString, XMLUni::fgIBM1047EncodingString2})
        addIntrinsic(new ENameMapFor<XMLIBM1047Transcoder>(name));

    for (const XMLCh* name :
         {XMLUni::fgIBM1140EncodingString, XMLUni::fgIBM1140EncodingString2,
          XMLUni::fgIBM1140EncodingString3, XMLUni::fgIBM1140EncodingString4})
        addIntrinsic(new ENameMapFor<XMLIBM1140Transcoder>(name));

    addIntrinsic(new ENameMapFor<XMLWin1252Transcoder>(XMLUni::fgWin1252EncodingString));
}

// ---------------------------------------------------------------------------
// ENameMap
// ---------------------------------------------------------------------------
ENameMap::ENameMap(const XMLCh* const encodingName)
    : fEncodingName(XMLString::replicate(encodingName, XMLPlatformUtils::fgMemoryManager))
{
}

// The name came from the process manager, whichever manager the factory object itself uses, so
// factories have to be destroyed while fgMemoryManager still exists.
ENameMap::~ENameMap()
{
    XMLPlatformUtils::fgMemoryManager->deallocate(fEncodingName);
}

// ---------------------------------------------------------------------------
// XMLTranscoder
// ---------------------------------------------------------------------------
XMLTranscoder::XMLTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                             MemoryManager* const manager)
    : fBlockSize(blockSize)
    , fEncodingName(XMLString::replicate(encodingName, manager))
    , fMemoryManager(manager)
{
}

// The name was allocated from the manager given at construction, which therefore has to outlive
// the transcoder.
XMLTranscoder::~XMLTranscoder()
{
    fMemoryManager->deallocate(fEncodingName);
}

void XMLTranscoder::throwUnrepresentable(XMLUInt32 toEncode) const
{
    // Upper-case hexadecimal without leading zeros.
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    // A 32-bit value has at most eight hexadecimal digits; the ninth unit is the terminator.
    XMLCh hex[9];
    XMLCh* p = hex + 8;
    *p = 0;
    // Digits are written backwards from the terminator, lowest first. For 0x20AC the loop stores
    // C, A, 0 and 2, leaving p at the start of "20AC". Testing at the end makes the value 0 come
    // out as "0" instead of an empty string.
    do {
        *--p = kDigits[toEncode & 0xF];
        toEncode >>= 4;
    } while (toEncode);
    ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::Char0xIsNotRepresentableIn, p,
                        fEncodingName, fMemoryManager);
}

// ---------------------------------------------------------------------------
// TranscodeToStr
// ---------------------------------------------------------------------------
TranscodeToStr::TranscodeToStr(const XMLCh* in, const char* encoding, MemoryManager* const manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager)
{
    transcodeWith(in, XMLString::stringLen(in), encoding);
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLSize_t length, const char* encoding,
                               MemoryManager* const manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager)
{
    // With a stated length the text need not be terminated and may contain zero units.
    transcodeWith(in, length, encoding);
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLTranscoder* trans, MemoryManager* const manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager)
{
    // The transcoder is borrowed: it is used for this conversion and stays the caller's to delete.
    transcode(in, XMLString::stringLen(in), trans);
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans,
                               MemoryManager* const manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager)
{
    transcode(in, length, trans);
}

TranscodeToStr::~TranscodeToStr()
{
    if (fString)
        fMemoryManager->deallocate(fString);
}

// Passes the buffer to the caller, who must free it with the same memory manager. The destructor
// then has nothing to free, a second call returns null, and fBytesWritten keeps its value.
XMLByte* TranscodeToStr::adopt()
{
    XMLByte* result = fString;
    fString = nullptr;
    return result;
}

void TranscodeToStr::transcodeWith(const XMLCh* in, XMLSize_t length, const char* encoding)
{
    // The transcoder is needed for this one conversion and is deleted on return or on an
    // exception. As it is made before the input is looked at, an unknown encoding throws even when
    // the input is null.
    Janitor<XMLTranscoder> janTrans(makeTranscoderOrThrow(encoding, fMemoryManager));
    transcode(in, length, janTrans.get());
}

// Converts all the input into a buffer that doubles whenever the transcoder stops before the end,
// then adds four zero bytes that fBytesWritten does not count. Null input leaves fString null and
// the count at 0.
void TranscodeToStr::transcode(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans)
{
    if (!in)
        return;

    // Starts with two bytes per code unit but at least 16: a length of 5 gives 16 bytes, a length
    // of 100 gives 200. Even empty input gets a buffer, which then holds just the terminator.
    XMLSize_t allocSize = length * 2 > kMinProgressRoom ? length * 2 : kMinProgressRoom;
    fString = static_cast<XMLByte*>(fMemoryManager->allocate(allocSize));
    try {
        XMLSize_t charsDone = 0;
        while (charsDone < length) {
            XMLSize_t charsEaten = 0;
            fBytesWritten += trans->transcodeTo(in + charsDone, length - charsDone,
                                                fString + fBytesWritten, allocSize - fBytesWritten,
                                                charsEaten, XMLTranscoder::UnRep_Throw);
            charsDone += charsEaten;
            // No progress with ample room means the input itself is stuck.
            if (charsEaten == 0 && allocSize - fBytesWritten >= kMinProgressRoom)
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                   fMemoryManager);
            if (charsDone == length)
                break;
            // Reached with input left over. Say 14 of 16 bytes are used and the next character
            // does not fit: nothing is eaten, but 2 free bytes are below the limit, so the buffer
            // grows to 32. If nothing is eaten with 18 bytes free either, the check above throws.
            const XMLSize_t newSize = allocSize * 2;
            // The new block is obtained before the old one is freed, so if this allocation throws,
            // fString still points at a live block for the handler to free.
            XMLByte* grown = static_cast<XMLByte*>(fMemoryManager->allocate(newSize));
            std::memcpy(grown, fString, fBytesWritten);
            fMemoryManager->deallocate(fString);
            fString = grown;
            allocSize = newSize;
        }
        // The terminator is four bytes wide so that it also ends text in an encoding with
        // four-byte units. With 14 of 16 bytes used there is room for only 2, so the text moves to
        // a block of 18.
        if (allocSize - fBytesWritten < 4) {
            XMLByte* grown = static_cast<XMLByte*>(fMemoryManager->allocate(fBytesWritten + 4));
            std::memcpy(grown, fString, fBytesWritten);
            fMemoryManager->deallocate(fString);
            fString = grown;
        }
    } catch (...) {
        // This runs inside a constructor, and the destructor is not called for an object whose
        // constructor throws, so the buffer must be freed here.
        fMemoryManager->deallocate(fString);
        fString = nullptr;
        fBytesWritten = 0;
        throw;
    }
    std::memset(fString + fBytesWritten, 0, 4);
}

// ---------------------------------------------------------------------------
// TranscodeFromStr
// ---------------------------------------------------------------------------
TranscodeFromStr::TranscodeFromStr(const XMLByte* data, XMLSize_t length, const char* encoding,
                                   MemoryManager* const manager)
    : fString(nullptr), fCharsWritten(0), fMemoryManager(manager)
{
    Janitor<XMLTranscoder> janTrans(makeTranscoderOrThrow(encoding, fMemoryManager));
    transcode(data, length, janTrans.get());
}

TranscodeFromStr::TranscodeFromStr(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans,
                                   MemoryManager* const manager)
    : fString(nullptr), fCharsWritten(0), fMemoryManager(manager)
{
    transcode(data, length, trans);
}

TranscodeFromStr::~TranscodeFromStr()
{
    if (fString)
        fMemoryManager->deallocate(fString);
}

// The caller takes over the buffer and must free it with the same memory manager; fCharsWritten is
// kept.
XMLCh* TranscodeFromStr::adopt()
{
    XMLCh* result = fString;
    fString = nullptr;
    return result;
}

// The counterpart of TranscodeToStr::transcode: converts all the bytes, doubling the buffer when
// the transcoder stops early, and ends the text with a zero unit that fCharsWritten leaves out.
void TranscodeFromStr::transcode(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans)
{
    if (!data)
        return;

    // Capacity in code units; the size array always has as many entries, so
    // a transcoder may fill sizes for all the free room it is given.
    XMLSize_t csSize = length + 1;
    // Room for one code unit per byte and the terminator. Five ASCII bytes get 6 units and fill 5,
    // so neither the doubling nor the last enlargement is needed.
    fString = static_cast<XMLCh*>(fMemoryManager->allocate(csSize * sizeof(XMLCh)));
    unsigned char* charSizes = nullptr;
    try {
        charSizes = static_cast<unsigned char*>(fMemoryManager->allocate(csSize));
        XMLSize_t bytesDone = 0;
        while (bytesDone < length) {
            XMLSize_t bytesEaten = 0;
            fCharsWritten += trans->transcodeFrom(data + bytesDone, length - bytesDone,
                                                  fString + fCharsWritten, csSize - fCharsWritten,
                                                  bytesEaten, charSizes);
            bytesDone += bytesEaten;
            // Eating nothing is an error only when there was ample room; with fewer than 16 units
            // free, the buffer is enlarged and the same bytes are tried again.
            if (bytesEaten == 0 && csSize - fCharsWritten >= kMinProgressRoom)
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                   fMemoryManager);
            if (bytesDone == length)
                break;
            const XMLSize_t newSize = csSize * 2;
            XMLCh* grown = static_cast<XMLCh*>(fMemoryManager->allocate(newSize * sizeof(XMLCh)));
            // fCharsWritten counts code units, so it has to be scaled to bytes here.
            std::memcpy(grown, fString, fCharsWritten * sizeof(XMLCh));
            fMemoryManager->deallocate(fString);
            fString = grown;
            // The sizes have to grow along with the text buffer, but their contents are not
            // copied: transcodeFrom fills the array from its start on each round and nothing here
            // reads it.
            unsigned char* grownSizes = static_cast<unsigned char*>(fMemoryManager->allocate(newSize));
            fMemoryManager->deallocate(charSizes);
            charSizes = grownSizes;
            csSize = newSize;
        }
        // The terminator needs one unit, so the text moves only when the buffer is exactly full.
        if (fCharsWritten == csSize) {
            XMLCh* grown = static_cast<XMLCh*>(fMemoryManager->allocate((csSize + 1) * sizeof(XMLCh)));
            std::memcpy(grown, fString, fCharsWritten * sizeof(XMLCh));
            fMemoryManager->deallocate(fString);
            fString = grown;
        }
    } catch (...) {
        // Both arrays are freed here because the exception leaves a constructor, so the destructor
        // will not run.
        fMemoryManager->deallocate(charSizes);
        fMemoryManager->deallocate(fString);
        fString = nullptr;
        fCharsWritten = 0;
        throw;
    }
    fMemoryManager->deallocate(charSizes);
    fString[fCharsWritten] = 0;
}

} // namespace tarkelc_3_1
