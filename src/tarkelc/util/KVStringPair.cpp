/*
 * Keeps a key and a value as terminated copies in two separately sized buffers. Setters without a
 * length measure the text and pass it to the counted ones, which end in store(), the one place
 * where a buffer is filled or replaced. Both buffers come from the pair's memory manager and go
 * back to it in releaseAll().
 */
#include <tarkelc/util/KVStringPair.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
// Copies `length` units of `text` and a terminator into `buf`, which holds
// `allocSize` units; a length that reaches the size gets a buffer of
// length + 1 first. The old buffer is freed only after the copy, so `text`
// may point into it.
void store(XMLCh*& buf, XMLSize_t& allocSize, const XMLCh* text, XMLSize_t length,
           MemoryManager* manager)
{
    // Null text is stored as an empty string, so the buffer is non-null afterwards.
    if (!text)
        length = 0;
    // The size includes the terminator: with allocSize 6, length 5 is copied in place, while
    // length 6 allocates 7 units.
    if (length >= allocSize || !buf) {
        // Keeps (length + 1) * sizeof(XMLCh) from wrapping round to a small allocation.
        if (length >= ~XMLSize_t(0) / sizeof(XMLCh))
            throw OutOfMemoryException();
        XMLCh* newBuf = static_cast<XMLCh*>(manager->allocate((length + 1) * sizeof(XMLCh)));
        if (length)
            std::memcpy(newBuf, text, length * sizeof(XMLCh));
        newBuf[length] = 0;
        if (buf)
            manager->deallocate(buf);
        buf = newBuf;
        allocSize = length + 1;
        return;
    }
    // The text may overlap the buffer, as in setKey(getKey() + 1), so memcpy would not do.
    if (length)
        std::memmove(buf, text, length * sizeof(XMLCh));
    buf[length] = 0;
}
} // namespace

KVStringPair::KVStringPair(MemoryManager* manager)
    : fKeyAllocSize(0), fValueAllocSize(0), fKey(nullptr), fValue(nullptr), fMemoryManager(manager)
{
}

KVStringPair::KVStringPair(const XMLCh* key, const XMLCh* value, MemoryManager* manager)
    : KVStringPair(key, XMLString::stringLen(key), value, XMLString::stringLen(value), manager)
{
}

KVStringPair::KVStringPair(const XMLCh* key, XMLSize_t keyLength, const XMLCh* value,
                           XMLSize_t valueLength, MemoryManager* manager)
    : KVStringPair(manager)
{
    try {
        set(key, keyLength, value, valueLength);
    } catch (...) {
        // The delegated constructor has already completed, so the destructor runs too when this
        // body throws; that second releaseAll() finds only null pointers.
        releaseAll();
        throw;
    }
}

KVStringPair::KVStringPair(const KVStringPair& toCopy)
    : KVStringPair(toCopy.fKey, XMLString::stringLen(toCopy.fKey), toCopy.fValue,
                   XMLString::stringLen(toCopy.fValue), toCopy.fMemoryManager)
{
}

KVStringPair::~KVStringPair()
{
    releaseAll();
}

void KVStringPair::releaseAll()
{
    if (fKey)
        fMemoryManager->deallocate(fKey);
    if (fValue)
        fMemoryManager->deallocate(fValue);
    fKey = fValue = nullptr;
    fKeyAllocSize = fValueAllocSize = 0;
}

void KVStringPair::setKey(const XMLCh* newKey)
{
    setKey(newKey, XMLString::stringLen(newKey));
}

void KVStringPair::setKey(const XMLCh* newKey, XMLSize_t length)
{
    store(fKey, fKeyAllocSize, newKey, length, fMemoryManager);
}

void KVStringPair::setValue(const XMLCh* newValue)
{
    setValue(newValue, XMLString::stringLen(newValue));
}

void KVStringPair::setValue(const XMLCh* newValue, XMLSize_t length)
{
    store(fValue, fValueAllocSize, newValue, length, fMemoryManager);
}

void KVStringPair::set(const XMLCh* newKey, const XMLCh* newValue)
{
    setKey(newKey);
    setValue(newValue);
}

void KVStringPair::set(const XMLCh* newKey, XMLSize_t keyLength, const XMLCh* newValue,
                       XMLSize_t valueLength)
{
    setKey(newKey, keyLength);
    setValue(newValue, valueLength);
}

} // namespace tarkelc_3_1
