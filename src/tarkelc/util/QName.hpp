// A qualified name: prefix, local part and the id of its namespace URI in
// the scanner's URI string pool (0 when none is known). The raw name
// (prefix:local) is built on demand and cached. Text buffers are owned and
// reallocated only when a longer text arrives.
#ifndef TARKELC_QNAME_HPP
#define TARKELC_QNAME_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT QName : public XMemory {
public:
    // Empty: no texts, URI id 0.
    explicit QName(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    QName(const XMLCh* prefix, const XMLCh* localPart, unsigned int uriId,
          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Split at the first ':'.
    QName(const XMLCh* rawName, unsigned int uriId,
          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    QName(const QName& qname);
    ~QName();

    const XMLCh* getPrefix() const { return fPrefix; }
    XMLCh* getPrefix() { return fPrefix; }
    const XMLCh* getLocalPart() const { return fLocalPart; }
    XMLCh* getLocalPart() { return fLocalPart; }
    unsigned int getURI() const { return fURIId; }
    // The local part when there is no prefix, else prefix:local.
    const XMLCh* getRawName() const
    {
        if (fRawName && *fRawName)
            return fRawName;
        if (!fPrefix || !*fPrefix)
            return fLocalPart;
        return buildRawName();
    }
    XMLCh* getRawName() { return const_cast<XMLCh*>(static_cast<const QName*>(this)->getRawName()); }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setName(const XMLCh* prefix, const XMLCh* localPart, unsigned int uriId);
    void setName(const XMLCh* rawName, unsigned int uriId);
    void setPrefix(const XMLCh* prefix);
    void setNPrefix(const XMLCh* prefix, XMLSize_t count);
    void setLocalPart(const XMLCh* localPart);
    void setNLocalPart(const XMLCh* localPart, XMLSize_t count);
    void setURI(unsigned int uriId) { fURIId = uriId; }
    // Copies prefix, local part and URI id.
    void setValues(const QName& qname);

    // With a URI id, equal when the URI ids and local parts are; without
    // one, when the raw names are. Two empty names are equal.
    bool operator==(const QName& qname) const;
    bool operator!=(const QName& qname) const { return !(*this == qname); }

    // Frees the texts; the name is empty afterwards.
    void cleanUp();

private:
    QName& operator=(const QName&) = delete;

    const XMLCh* buildRawName() const;
    void clearRawName() const
    {
        if (fRawName)
            *fRawName = 0;
    }

    XMLSize_t fPrefixBufSz;
    XMLSize_t fLocalPartBufSz;
    mutable XMLSize_t fRawNameBufSz;
    unsigned int fURIId;
    XMLCh* fPrefix;
    XMLCh* fLocalPart;
    mutable XMLCh* fRawName;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
