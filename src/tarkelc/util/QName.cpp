#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
void releaseText(XMLCh*& text, MemoryManager* manager)
{
    if (text)
        manager->deallocate(text);
    text = nullptr;
}

// Copies `count` units of `text` into the buffer `buf` of `bufSize` usable
// units, replacing it by one of count + 8 when it is missing or too small.
// The new buffer is filled before the old one is freed, so `text` may point
// into the old buffer.
void copyInto(XMLCh*& buf, XMLSize_t& bufSize, const XMLCh* text, XMLSize_t count,
              MemoryManager* manager)
{
    if (!text)
        count = 0;
    if (!buf || bufSize < count) {
        if (count > ~XMLSize_t(0) / sizeof(XMLCh) - 9)
            throw OutOfMemoryException();
        const XMLSize_t newSize = count + 8;
        XMLCh* newBuf = static_cast<XMLCh*>(manager->allocate((newSize + 1) * sizeof(XMLCh)));
        if (count)
            std::memcpy(newBuf, text, count * sizeof(XMLCh));
        newBuf[count] = 0;
        releaseText(buf, manager);
        buf = newBuf;
        bufSize = newSize;
        return;
    }
    // `text` may lie further on in `buf` itself, never before it, so a
    // forward copy is safe; short names skip the library call.
    if (count < 16) {
        for (XMLSize_t index = 0; index < count; ++index)
            buf[index] = text[index];
    } else {
        std::memmove(buf, text, count * sizeof(XMLCh));
    }
    buf[count] = 0;
}

bool isEmptyText(const XMLCh* text)
{
    return !text || !*text;
}
} // namespace

QName::QName(MemoryManager* manager)
    : fPrefixBufSz(0), fLocalPartBufSz(0), fRawNameBufSz(0), fURIId(0), fPrefix(nullptr),
      fLocalPart(nullptr), fRawName(nullptr), fMemoryManager(manager)
{
}

QName::QName(const XMLCh* prefix, const XMLCh* localPart, unsigned int uriId,
             MemoryManager* manager)
    : QName(manager)
{
    try {
        setName(prefix, localPart, uriId);
    } catch (...) {
        cleanUp();
        throw;
    }
}

QName::QName(const XMLCh* rawName, unsigned int uriId, MemoryManager* manager) : QName(manager)
{
    try {
        setName(rawName, uriId);
    } catch (...) {
        cleanUp();
        throw;
    }
}

QName::QName(const QName& qname) : QName(qname.fMemoryManager)
{
    try {
        setValues(qname);
    } catch (...) {
        cleanUp();
        throw;
    }
}

QName::~QName()
{
    cleanUp();
}

void QName::cleanUp()
{
    releaseText(fPrefix, fMemoryManager);
    releaseText(fLocalPart, fMemoryManager);
    releaseText(fRawName, fMemoryManager);
    fPrefixBufSz = fLocalPartBufSz = fRawNameBufSz = 0;
}

// Joins prefix and local part into the raw name buffer (there is a prefix).
const XMLCh* QName::buildRawName() const
{
    const XMLSize_t prefixLen = XMLString::stringLen(fPrefix);
    const XMLSize_t localLen = XMLString::stringLen(fLocalPart);
    const XMLSize_t needed = prefixLen + 1 + localLen;
    if (!fRawName || fRawNameBufSz < needed) {
        const XMLSize_t newSize = fPrefixBufSz + fLocalPartBufSz + 1;
        XMLCh* newBuf = static_cast<XMLCh*>(fMemoryManager->allocate((newSize + 1) * sizeof(XMLCh)));
        releaseText(fRawName, fMemoryManager);
        fRawName = newBuf;
        fRawNameBufSz = newSize;
    }
    std::memcpy(fRawName, fPrefix, prefixLen * sizeof(XMLCh));
    fRawName[prefixLen] = u':';
    if (localLen)
        std::memcpy(fRawName + prefixLen + 1, fLocalPart, localLen * sizeof(XMLCh));
    fRawName[needed] = 0;
    return fRawName;
}

void QName::setName(const XMLCh* prefix, const XMLCh* localPart, unsigned int uriId)
{
    setNPrefix(prefix, XMLString::stringLen(prefix));
    setNLocalPart(localPart, XMLString::stringLen(localPart));
    fURIId = uriId;
}

void QName::setName(const XMLCh* rawName, unsigned int uriId)
{
    const XMLSize_t rawLen = XMLString::stringLen(rawName);
    XMLSize_t colon = 0;
    while (colon < rawLen && rawName[colon] != u':')
        ++colon;

    if (colon == rawLen) {
        setNPrefix(u"", 0);
        setNLocalPart(rawName, rawLen);
    } else {
        // The raw name is kept as given, and the parts are taken from that
        // copy (the caller's text may be one of this name's own buffers).
        copyInto(fRawName, fRawNameBufSz, rawName, rawLen, fMemoryManager);
        copyInto(fPrefix, fPrefixBufSz, fRawName, colon, fMemoryManager);
        copyInto(fLocalPart, fLocalPartBufSz, fRawName + colon + 1, rawLen - colon - 1,
                 fMemoryManager);
    }
    fURIId = uriId;
}

void QName::setPrefix(const XMLCh* prefix)
{
    setNPrefix(prefix, XMLString::stringLen(prefix));
}

void QName::setNPrefix(const XMLCh* prefix, XMLSize_t count)
{
    copyInto(fPrefix, fPrefixBufSz, prefix, count, fMemoryManager);
    clearRawName();
}

void QName::setLocalPart(const XMLCh* localPart)
{
    setNLocalPart(localPart, XMLString::stringLen(localPart));
}

void QName::setNLocalPart(const XMLCh* localPart, XMLSize_t count)
{
    copyInto(fLocalPart, fLocalPartBufSz, localPart, count, fMemoryManager);
    clearRawName();
}

void QName::setValues(const QName& qname)
{
    if (this == &qname)
        return;
    setNPrefix(qname.fPrefix, XMLString::stringLen(qname.fPrefix));
    setNLocalPart(qname.fLocalPart, XMLString::stringLen(qname.fLocalPart));
    fURIId = qname.fURIId;
}

bool QName::operator==(const QName& qname) const
{
    if (isEmptyText(fPrefix) && isEmptyText(fLocalPart) && isEmptyText(qname.fPrefix)
        && isEmptyText(qname.fLocalPart))
        return true;
    if (fURIId != 0)
        return fURIId == qname.fURIId && XMLString::equals(fLocalPart, qname.fLocalPart);
    return XMLString::equals(getRawName(), qname.getRawName());
}

} // namespace tarkelc_3_1
