// A key and a value text, each in an owned buffer that is reused until a
// longer text arrives (the scanner refills the same pairs tag after tag).
#ifndef TARKELC_KVSTRINGPAIR_HPP
#define TARKELC_KVSTRINGPAIR_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT KVStringPair : public XMemory {
public:
    explicit KVStringPair(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const XMLCh* key, const XMLCh* value,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const XMLCh* key, XMLSize_t keyLength, const XMLCh* value, XMLSize_t valueLength,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const KVStringPair& toCopy);
    ~KVStringPair();

    // Null until a key (value) has been set.
    const XMLCh* getKey() const { return fKey; }
    XMLCh* getKey() { return fKey; }
    const XMLCh* getValue() const { return fValue; }
    XMLCh* getValue() { return fValue; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // The counted forms copy `length` code units and terminate them.
    void setKey(const XMLCh* newKey);
    void setKey(const XMLCh* newKey, XMLSize_t length);
    void setValue(const XMLCh* newValue);
    void setValue(const XMLCh* newValue, XMLSize_t length);
    void set(const XMLCh* newKey, const XMLCh* newValue);
    void set(const XMLCh* newKey, XMLSize_t keyLength, const XMLCh* newValue,
             XMLSize_t valueLength);

private:
    KVStringPair& operator=(const KVStringPair&) = delete;

    void releaseAll();

    XMLSize_t fKeyAllocSize;
    XMLSize_t fValueAllocSize;
    XMLCh* fKey;
    XMLCh* fValue;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
