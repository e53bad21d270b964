// One attribute of a start tag as the scanner hands it on: its qualified
// name with the namespace URI id, its value, its type and whether it was
// given in the tag or defaulted. The scanner reuses these records from tag
// to tag, so renaming and revaluing happen in place.
#ifndef TARKELC_XMLATTR_HPP
#define TARKELC_XMLATTR_HPP

#include <tarkelc/framework/XMLAttDef.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/UnitCompare.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class DatatypeValidator;

class TARKELC_EXPORT XMLAttr : public XMemory {
public:
    // Empty, not specified, type CDATA.
    explicit XMLAttr(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // The validator and schema flag are accepted for the schema scanners and
    // not kept.
    XMLAttr(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix,
            const XMLCh* attrValue, XMLAttDef::AttTypes type = XMLAttDef::CData,
            bool specified = true, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager,
            DatatypeValidator* datatypeValidator = nullptr, bool isSchema = false);
    // qName is split at its colon.
    XMLAttr(unsigned int uriId, const XMLCh* qName, const XMLCh* attrValue,
            XMLAttDef::AttTypes type = XMLAttDef::CData, bool specified = true,
            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager,
            DatatypeValidator* datatypeValidator = nullptr, bool isSchema = false);
    ~XMLAttr();

    const QName* getAttName() const { return fAttName; }
    const XMLCh* getName() const { return fAttName->getLocalPart(); }
    const XMLCh* getPrefix() const { return fAttName->getPrefix(); }
    const XMLCh* getQName() const { return fRawLen ? fRawText : fAttName->getRawName(); }
    unsigned int getURIId() const { return fAttName->getURI(); }
    const XMLCh* getValue() const { return fValue; }
    XMLAttDef::AttTypes getType() const { return fType; }
    bool getSpecified() const { return fSpecified; }

    void set(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix,
             const XMLCh* attrValue, XMLAttDef::AttTypes type = XMLAttDef::CData,
             DatatypeValidator* datatypeValidator = nullptr, bool isSchema = false);
    void set(unsigned int uriId, const XMLCh* qName, const XMLCh* attrValue,
             XMLAttDef::AttTypes type = XMLAttDef::CData,
             DatatypeValidator* datatypeValidator = nullptr, bool isSchema = false);
    // The scanner's form: the qualified name with its length and the
    // position of its colon (-1 for none: the whole name is the local part),
    // and the value with its length.
    TARKELC_ALWAYS_INLINE void set(unsigned int uriId, const XMLCh* qName,
                                            XMLSize_t qNameLen, int colonPos,
                                            const XMLCh* attrValue, XMLSize_t valueLen,
                                            XMLAttDef::AttTypes type = XMLAttDef::CData)
    {
        // Records reused from tag to tag mostly get the name they have and
        // a value that fits.
        if (!hasName(qName, qNameLen, colonPos)) {
            setAnew(uriId, qName, qNameLen, colonPos, attrValue, valueLen, type);
            return;
        }
        fAttName->setURI(uriId);
        if (fValue && valueLen <= fValueBufSz) {
            // A local copy: the member would be read again after each store
            // through it.
            XMLCh* const to = fValue;
            // Four characters a word; the last word may overlap the one
            // before.
            if (valueLen >= 4) {
                unsigned long long word;
                for (XMLSize_t index = 0; index + 4 < valueLen; index += 4) {
                    std::memcpy(&word, attrValue + index, sizeof(word));
                    std::memcpy(to + index, &word, sizeof(word));
                }
                std::memcpy(&word, attrValue + valueLen - 4, sizeof(word));
                std::memcpy(to + valueLen - 4, &word, sizeof(word));
            } else if (valueLen >= 2) {
                // Two pairs that may overlap.
                unsigned int pair;
                std::memcpy(&pair, attrValue + valueLen - 2, sizeof(pair));
                std::memcpy(to + valueLen - 2, &pair, sizeof(pair));
                std::memcpy(&pair, attrValue, sizeof(pair));
                std::memcpy(to, &pair, sizeof(pair));
            } else if (valueLen) {
                to[0] = attrValue[0];
            }
            to[valueLen] = 0;
        } else {
            setValue(attrValue, valueLen);
        }
        fType = type;
    }
    void setName(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix);
    void setURIId(unsigned int uriId) { fAttName->setURI(uriId); }
    // Reuses the buffer when the value fits.
    void setValue(const XMLCh* newValue);
    void setValue(const XMLCh* newValue, XMLSize_t length);
    void setType(XMLAttDef::AttTypes newType) { fType = newType; }
    void setSpecified(bool newValue) { fSpecified = newValue; }

private:
    XMLAttr(const XMLAttr&) = delete;
    XMLAttr& operator=(const XMLAttr&) = delete;

    void cleanUp();
    // The qualified name is the one given in the scanner's form.
    bool hasName(const XMLCh* qName, XMLSize_t qNameLen, int colonPos) const
    {
        if (!fRawLen || qNameLen != fRawLen || (colonPos >= 0) != fPrefixed)
            return false;
        return UnitCompare::equal(fRawText, qName, qNameLen);
    }
    void setAnew(unsigned int uriId, const XMLCh* qName, XMLSize_t qNameLen, int colonPos,
                 const XMLCh* attrValue, XMLSize_t valueLen, XMLAttDef::AttTypes type);

    bool fSpecified;
    // False while the name is being changed: a change cut short by running
    // out of memory may leave the parts out of step with the raw name.
    bool fNameWhole;
    // The name was given in the scanner's form: its length (0 when not
    // known that way) and whether it has a prefix.
    bool fPrefixed;
    XMLSize_t fRawLen;
    // The qualified name's text while fRawLen is set.
    const XMLCh* fRawText;
    XMLAttDef::AttTypes fType;
    XMLSize_t fValueBufSz;
    XMLCh* fValue;
    QName* fAttName;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
